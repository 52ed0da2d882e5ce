#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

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

// The one physical connection that holds Gestion and, when its database exists, Compta.
class Connection {
public:
    struct Options {
        Identity identity;
        bool createMissing = false;  // admin "create" only: makes both files
        int busyTimeoutMs = 10000;   // how long a save waits for another workstation's save
    };

    // Opens the target; throws DbError with a French message (a SQLite file on a network file
    // system is refused and the message points to PostgreSQL).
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

    // Runs one statement with bound values; returns the rows affected.
    int exec(const QString& sql, const QVariantList& binds = {});
    // Runs a query; iterate with next().
    Query query(const QString& sql, const QVariantList& binds = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // INSERT … RETURNING Enr: the new row's key.
    qint64 insert(const QString& sql, const QVariantList& binds = {});

    // Nested calls become savepoints. Roll back unless committed.
    Transaction transaction();
    // Begin a transaction that takes the database's write lock at once (the save of new rows):
    // waits at most busyTimeoutMs for another writer, then throws DbError.
    Transaction writeTransaction();
    int transactionDepth() const { return depth_; }

    // Schema of the live database.
    bool tableExists(const QString& table, Db db = Db::Gestion);
    QStringList liveColumns(const QString& table, Db db = Db::Gestion);

private:
    friend class Transaction;
    Connection() = default;
    void begin(bool immediate);
    void commitLevel();
    void rollbackLevel();

    DataTarget target_;
    Identity identity_;
    std::unique_ptr<Dialect> dialect_;
    QSqlDatabase db_;
    QString connectionName_;
    bool comptaOpen_ = false;
    int busyTimeoutMs_ = 10000;
    int depth_ = 0;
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
