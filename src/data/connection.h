#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

#include "data/data_target.h"
#include "data/dialect.h"
#include "data/query.h"

namespace qm::data {

class Transaction;

// Who is working: kept for stamps, lock messages and the server's application name.
struct Identity {
    QString user;
    QString workstation;
};

// "Quilmera <user>@<workstation>": how a server session names its workstation to the others
// (pg_stat_activity). Characters other than letters, digits, "-", "_" and "." are
// percent-encoded, since the server keeps only printable ASCII there.
QString applicationName(const Identity& identity);
// The identity back from an application name; nullopt when it is not one of ours.
std::optional<Identity> identityFromApplicationName(const QString& name);

// The one physical connection that holds Gestion and, when its database exists, Compta.
// SQLite: the Gestion file with the Compta file attached. PostgreSQL: one server database whose
// schemas gestion (on the search path) and compta hold the tables.
class Connection {
public:
    struct Options {
        Identity identity;
        bool createMissing = false;  // admin "create" only: makes both files / both schemas
        bool withCompta = true;      // with createMissing: also the Compta file / schema
        int busyTimeoutMs = 10000;   // how long a save waits for another workstation's save
    };

    // Opens the target; throws DbError with a French message (a SQLite file on a network file
    // system is refused and the message points to PostgreSQL; a server address that carries a
    // password is refused: it belongs in ~/.pgpass).
    static std::unique_ptr<Connection> open(const DataTarget& target, const Options& options);
    static std::unique_ptr<Connection> open(const DataTarget& target) {
        return open(target, Options{});
    }
    ~Connection();

    const DataTarget& target() const { return target_; }
    const Identity& identity() const { return identity_; }
    const Dialect& dialect() const { return *dialect_; }
    Engine engine() const { return dialect_->engine(); }
    bool isGestionOpen() const { return true; }
    bool isComptaOpen() const { return comptaOpen_; }
    QSqlDatabase& sqlDatabase() { return db_; }
    int busyTimeoutMs() const { return busyTimeoutMs_; }
    // Why French sorting is only approximate on this server; empty when it is French.
    const QString& collationNote() const { return collationNote_; }

    // Runs one statement with bound values; returns the rows affected.
    int exec(const QString& sql, const QVariantList& binds = {});
    // Runs a query; iterate with next().
    Query query(const QString& sql, const QVariantList& binds = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // INSERT … RETURNING Enr: the new row's key.
    qint64 insert(const QString& sql, const QVariantList& binds = {});

    // Nested calls become savepoints. Roll back unless committed. SQLite: BEGIN IMMEDIATE, so
    // that the transaction waits at most busyTimeoutMs for another writer (then throws DbError)
    // instead of being refused when it first writes after a read.
    Transaction transaction();
    // The transaction of the save of new rows: as transaction(), and on PostgreSQL also a
    // transaction advisory lock under lock_timeout, so that saves of new rows wait for each other.
    Transaction writeTransaction();
    int transactionDepth() const { return depth_; }
    // Which outermost transaction this is (or was last): it rises when one begins.
    quint64 transactionSerial() const { return transactionSerial_; }

    // Schema of the live database. Names compare without case, as the engines do; on the server
    // (which folds unquoted names) they come back in the catalogue's spelling.
    bool tableExists(const QString& table, Db db = Db::Gestion);
    QStringList liveTables(Db db = Db::Gestion);
    QStringList liveColumns(const QString& table, Db db = Db::Gestion);
    // Declared sizes of the text columns, by lower-case name; -1 for unlimited. Empty on SQLite,
    // which keeps no sizes.
    QHash<QString, int> liveTextSizes(const QString& table, Db db = Db::Gestion);

    // Server only, inside the creation transaction: the schemas and the collations the tables
    // use. Nothing to do on SQLite.
    void prepareSchemas();
    // Server only, inside the upgrade's transaction: refuses (DbError naming them) while other
    // workstations are connected, and keeps new ones out until the transaction ends.
    void claimExclusiveAccess();

private:
    friend class Transaction;
    Connection() = default;
    void openSqlite(const Options& options);
    void openPostgres(const Options& options);
    void checkRoles();
    void detectCollations();
    QSqlQuery run(const QString& sql, const QVariantList& binds);
    void begin(bool newRowSave);
    void lockNewRowSaves();
    void commitLevel();
    void rollbackLevel();
    bool isPostgres() const { return dialect_->engine() == Engine::PostgreSQL; }

    DataTarget target_;
    Identity identity_;
    std::unique_ptr<Dialect> dialect_;
    QSqlDatabase db_;
    QString connectionName_;
    QString collationNote_;
    QString lastErrorCode_;  // the engine's code of the last failure (SQLSTATE on the server)
    bool comptaOpen_ = false;
    // Server: a statement failed inside the transaction, which then commits nothing.
    bool aborted_ = false;
    int busyTimeoutMs_ = 10000;
    int depth_ = 0;
    quint64 transactionSerial_ = 0;
};

// RAII transaction or savepoint: rolled back on destruction unless committed.
class Transaction {
public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    void commit();
    void rollback();
    bool isActive() const { return active_; }

private:
    friend class Connection;
    explicit Transaction(Connection* c) : c_(c), active_(true) {}
    Connection* c_;
    bool active_;
};

// True on NFS, CIFS/SMB, sshfs and other network file systems.
bool isOnNetworkFileSystem(const QString& path);
bool isNetworkFileSystemType(const QString& fsType);

}  // namespace qm::data
