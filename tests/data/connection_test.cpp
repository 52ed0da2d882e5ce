#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

#include "data/db_error.h"
#include "data/schema/program_version.h"
#include "data/schema/upgrade.h"
#include "data/statement.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::core::Money;
using qm::test::EngineTest;
using qm::test::TestDatabase;

TEST(DataTarget, FolderUriBaseAndExtension) {
    const DataTarget t =
        DataTarget::from(QStringLiteral("/srv/cse"), QStringLiteral("Ville"), QStringLiteral("db"));
    EXPECT_EQ(t.gestionPath(), QStringLiteral("/srv/cse/Ville Gestion.db"));
    EXPECT_EQ(t.comptaPath(), QStringLiteral("/srv/cse/Ville Compta.db"));
    EXPECT_EQ(DataTarget::from(QStringLiteral("/x"), {}, QStringLiteral("~")).gestionPath(),
              QStringLiteral("/x/Quilmera Gestion"));
    const DataTarget pg =
        DataTarget::from(QStringLiteral("postgresql://srv/cse?sslmode=require,x"));
    EXPECT_TRUE(pg.isPostgres());
    EXPECT_EQ(pg.postgresUri, QStringLiteral("postgresql://srv/cse?sslmode=require,x"));
}

TEST(DataTarget, ServerAddressesAsLibpqTakesThem) {
    const struct {
        const char* uri;
        const char* hosts;
        const char* ports;
        const char* user;
        const char* database;
        bool password;
    } cases[] = {
        {"postgresql://cse@srv/quilmera", "srv", "", "cse", "quilmera", false},
        {"postgres://srv1:5432,srv2:5433/db", "srv1,srv2", "5432,5433", "", "db", false},
        {"postgresql://[::1]:6543/db", "::1", "6543", "", "db", false},
        {"postgresql://a%40b@srv/base%20cse", "srv", "", "a@b", "base cse", false},
        {"postgresql://cse:secret@srv/db", "srv", "", "cse", "db", true},
        {"postgresql://cse:@srv/db", "srv", "", "cse", "db", true},
        {"postgresql://srv/db?password=x&sslmode=require", "srv", "", "", "db", true},
        {"postgresql:///db", "", "", "", "db", false},
    };
    for (const auto& c : cases) {
        PostgresAddress a;
        ASSERT_TRUE(PostgresAddress::parse(QString::fromUtf8(c.uri), &a)) << c.uri;
        EXPECT_EQ(a.hosts, QString::fromUtf8(c.hosts)) << c.uri;
        EXPECT_EQ(a.ports, QString::fromUtf8(c.ports)) << c.uri;
        EXPECT_EQ(a.user, QString::fromUtf8(c.user)) << c.uri;
        EXPECT_EQ(a.database, QString::fromUtf8(c.database)) << c.uri;
        EXPECT_EQ(a.hasPassword, c.password) << c.uri;
        // Written again, an address never carries the password and reads the same.
        PostgresAddress again;
        ASSERT_TRUE(PostgresAddress::parse(a.uri(), &again)) << c.uri;
        EXPECT_FALSE(a.uri().contains(QLatin1String("secret"))) << c.uri;
        EXPECT_EQ(again.hosts, a.hosts) << c.uri;
        EXPECT_EQ(again.ports, a.ports) << c.uri;
        EXPECT_EQ(again.database, a.database) << c.uri;
        EXPECT_EQ(again.user, a.user) << c.uri;
    }
    for (const char* bad : {"/srv/cse", "postgresql://srv/db?nokey", "postgresql://h:x:1/db"})
        EXPECT_FALSE(PostgresAddress::parse(QString::fromUtf8(bad), nullptr)) << bad;
    EXPECT_EQ(DataTarget::from(QStringLiteral("postgresql://u@h:1/a?sslmode=require"))
                  .withPostgresDatabase(QStringLiteral("b"))
                  .postgresUri,
              QStringLiteral("postgresql://u@h:1/b?sslmode=require"));
}

TEST(DataTarget, PasswordInAServerAddressIsRefusedBeforeConnecting) {
    for (const char* uri : {"postgresql://cse:secret@127.0.0.1:1/db",
                            "postgresql://127.0.0.1:1/db?password=secret"}) {
        try {
            Connection::open(DataTarget::from(QString::fromUtf8(uri)));
            ADD_FAILURE() << uri;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("~/.pgpass"))) << uri;
            EXPECT_FALSE(e.message().contains(QLatin1String("secret"))) << uri;
        }
    }
}

TEST(ApplicationName, CarriesUserAndWorkstationBothWays) {
    const Identity cases[] = {
        {QStringLiteral("DURAND"), QStringLiteral("POSTE-ACCUEIL")},
        {QStringLiteral("Hélène d'Arc"), QStringLiteral("poste 2")},
        {QStringLiteral("a@b.fr"), QStringLiteral("x%y;z")},
    };
    for (const Identity& id : cases) {
        const QString name = applicationName(id);
        EXPECT_TRUE(name.startsWith(QLatin1String("Quilmera "))) << qPrintable(name);
        // The server keeps only printable ASCII; quotes and ";" would break the connection
        // options.
        for (QChar ch : name)
            EXPECT_TRUE(ch == ' ' ||
                        (ch.unicode() > 32 && ch.unicode() < 127 && ch != '\'' && ch != ';'))
                << qPrintable(name);
        const std::optional<Identity> back = identityFromApplicationName(name);
        ASSERT_TRUE(back) << qPrintable(name);
        EXPECT_EQ(back->user, id.user);
        EXPECT_EQ(back->workstation, id.workstation);
    }
    EXPECT_FALSE(identityFromApplicationName(QStringLiteral("psql")));
    // Cut by the server in the middle of an encoded character: the rest still reads.
    EXPECT_EQ(identityFromApplicationName(QStringLiteral("Quilmera DURAND@POSTE%C"))->workstation,
              QStringLiteral("POSTE"));
}

TEST(NetworkFileSystem, NetworkTypesAreRecognised) {
    for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p", "fuse.gvfsd-fuse",
                          "fuse.kio-fuse", "vboxsf", "fuse.vmhgfs-fuse", "fuse.s3fs"})
        EXPECT_TRUE(isNetworkFileSystemType(QString::fromLatin1(t))) << t;
    for (const char* t : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "fuse.portal"})
        EXPECT_FALSE(isNetworkFileSystemType(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(isOnNetworkFileSystem(QStringLiteral("/tmp")));
}

TEST(Connection, MissingDatabaseIsReportedInFrench) {
    TestDatabase::Options options;
    options.engine = Engine::SQLite;
    TestDatabase db(options);
    try {
        Connection::open(DataTarget::from(db.folder(), QStringLiteral("Autre")));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("introuvable")));
    }
    EXPECT_FALSE(
        QFile::exists(DataTarget::from(db.folder(), QStringLiteral("Autre")).gestionPath()));
}

class ConnectionTest : public EngineTest {};
QM_ON_EVERY_ENGINE(ConnectionTest);

TEST_P(ConnectionTest, MoneySumsExactlyInSql) {
    TestDatabase db;
    Connection& c = db.conn();
    const qint64 id =
        c.insert(QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, TOTAL_famille) "
                                "VALUES (?, ?)"),
                 {QStringLiteral("Billetterie"), QVariant::fromValue(Money::fromCents(10000))});
    {
        Transaction tx = c.transaction();
        for (int i = 0; i < 1000; ++i)
            c.exec(
                QStringLiteral("INSERT INTO ACTIVITES_reglements (REGLEMENT_id, REGLEMENT_montant) "
                               "VALUES (?, ?)"),
                {id, QVariant::fromValue(Money::fromCents(10))});
        tx.commit();
    }
    Query sum = c.query(QStringLiteral("SELECT SUM(REGLEMENT_montant) FROM ACTIVITES_reglements"));
    ASSERT_TRUE(sum.next());
    EXPECT_EQ(sum.money(0), Money::fromUnits(100));
    // Beyond what a double holds exactly: the server's sum is exact decimal text.
    const Money huge = Money::fromRaw(Q_INT64_C(4503599627370497));
    c.exec(QStringLiteral("INSERT INTO ACTIVITES_reglements (REGLEMENT_id, REGLEMENT_montant) "
                          "VALUES (?, ?), (?, ?)"),
           {id, QVariant::fromValue(huge), id, QVariant::fromValue(huge)});
    Query big = c.query(QStringLiteral("SELECT SUM(REGLEMENT_montant) AS total FROM "
                                       "ACTIVITES_reglements WHERE REGLEMENT_montant > ?"),
                        {QVariant::fromValue(Money::fromUnits(1))});
    ASSERT_TRUE(big.next());
    EXPECT_EQ(big.money(QStringLiteral("TOTAL")).raw(), Q_INT64_C(9007199254740994));
    // A fully paid registration has no balance left.
    c.exec(QStringLiteral("DELETE FROM ACTIVITES_reglements WHERE REGLEMENT_montant > ?"),
           {QVariant::fromValue(Money::fromUnits(1))});
    const QString balance =
        QStringLiteral("SELECT a.Enr FROM ACTIVITES a WHERE a.TOTAL_famille - %1 <> 0")
            .arg(c.dialect().nullToZero(
                QStringLiteral("(SELECT SUM(r.REGLEMENT_montant) FROM ACTIVITES_reglements r "
                               "WHERE r.REGLEMENT_id = a.Enr)")));
    EXPECT_FALSE(c.query(balance).next());
}

TEST_P(ConnectionTest, DatesRoundTripAndCompareByDay) {
    TestDatabase db;
    Connection& c = db.conn();
    const QDate day(2024, 2, 29);
    const QDateTime late(QDate(2024, 3, 1), QTime(23, 59, 59));
    const QTime noon(12, 30, 5);
    c.insert(QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_inscription, Cree_le) VALUES (?, ?)"),
             {day, late});
    Query q = c.query(QStringLiteral("SELECT ACTIVITE_inscription, Cree_le FROM ACTIVITES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.date(QStringLiteral("ACTIVITE_inscription")), day);
    EXPECT_EQ(q.dateTime(QStringLiteral("cree_le")), late);
    EXPECT_EQ(q.dateTime(QStringLiteral("cree_le")).timeSpec(), Qt::LocalTime);
    // A period filter is a half-open range of days: the last second of the day is inside.
    auto count = [&](const QDate& from, const QDate& to) {
        return c
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE Cree_le >= ? AND "
                                   "Cree_le < ?"),
                    {from, to})
            .toInt();
    };
    EXPECT_EQ(count(QDate(2024, 3, 1), QDate(2024, 3, 2)), 1);
    EXPECT_EQ(count(QDate(2024, 3, 2), QDate(2024, 3, 3)), 0);
    // Month keys group by the calendar month.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM ACTIVITES")
                           .arg(c.dialect().monthKey(QStringLiteral("Cree_le"))))
                  .toString(),
              QStringLiteral("202403"));
    c.exec(QStringLiteral("INSERT INTO BSPECTACLES (BILLETTERIE_horaire) VALUES (?)"), {noon});
    Query t = c.query(QStringLiteral("SELECT BILLETTERIE_horaire FROM BSPECTACLES"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.time(QStringLiteral("BILLETTERIE_horaire")), noon);
}

TEST_P(ConnectionTest, NestedTransactionsAreSavepoints) {
    TestDatabase db;
    Connection& c = db.conn();
    Transaction outer = c.transaction();
    c.exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES ('A')"));
    {
        Transaction inner = c.transaction();
        c.exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES ('B')"));
    }  // rolled back
    outer.commit();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM VBA")).toInt(), 1);
    EXPECT_EQ(c.transactionDepth(), 0);
}

// Bulk writes prepare once and run many times, on the server too (one prepared statement).
TEST_P(ConnectionTest, PreparedStatementRunsManyTimes) {
    TestDatabase db;
    Connection& c = db.conn();
    Statement insert(c, QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, TOTAL_ce, "
                                       "ACTIVITE_inscription) VALUES (?, ?, ?) RETURNING Enr"));
    QList<qint64> keys;
    for (int i = 1; i <= 3; ++i)
        keys << insert.insert(
            {QStringLiteral("CD"), QVariant::fromValue(Money::fromUnits(i)), QDate(2024, 1, i)});
    EXPECT_TRUE(keys[0] < keys[1] && keys[1] < keys[2]);
    Statement update(c, QStringLiteral("UPDATE ACTIVITES SET TOTAL_ce = ? WHERE Enr = ?"));
    EXPECT_EQ(update.exec({QVariant::fromValue(Money::fromUnits(9)), keys[1]}), 1);
    EXPECT_EQ(update.exec({QVariant::fromValue(Money::fromUnits(9)), keys[2] + 1}), 0);
    Query q = c.query(QStringLiteral("SELECT SUM(TOTAL_ce) FROM ACTIVITES WHERE "
                                     "ACTIVITE_inscription >= ?"),
                      {QDate(2024, 1, 2)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(0), Money::fromUnits(12));
}

TEST_P(ConnectionTest, HostileInputsFindNothingAndChangeNothing) {
    TestDatabase db;
    Connection& c = db.conn();
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES (?, ?)"),
           {QStringLiteral("M1"), QStringLiteral("Martin")});
    const QStringList hostile = {QStringLiteral("\" OR \"\"=\""),
                                 QStringLiteral("' OR '1'='1"),
                                 QStringLiteral("x'); DROP TABLE OD; --"),
                                 QStringLiteral("OD_matricule"),
                                 QStringLiteral("%"),
                                 QStringLiteral("M1\" OR 1=1 --")};
    for (const QString& h : hostile) {
        EXPECT_FALSE(c.query(QStringLiteral("SELECT 1 FROM OD WHERE OD_matricule = ?"), {h}).next())
            << h.toStdString();
        EXPECT_FALSE(c.query(QStringLiteral("SELECT 1 FROM OD WHERE %1")
                                 .arg(c.dialect().likeNoCase(QStringLiteral("OD_nom"))),
                             {Dialect::escapeLike(h)})
                         .next())
            << h.toStdString();
        c.exec(QStringLiteral("UPDATE OD SET OD_nom = 'X' WHERE OD_matricule = ?"), {h});
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT OD_nom FROM OD")), QStringLiteral("Martin"));
    // Member numbers are unique without case, and found without case, LIKE included.
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO OD (OD_matricule) VALUES ('m1')")), DbError);
    EXPECT_TRUE(
        c.query(QStringLiteral("SELECT 1 FROM OD WHERE OD_matricule = ?"), {QStringLiteral("m1")})
            .next());
    EXPECT_TRUE(c.query(QStringLiteral("SELECT 1 FROM OD WHERE %1")
                            .arg(c.dialect().likeNoCase(QStringLiteral("OD_matricule"))),
                        {QStringLiteral("m%")})
                    .next());
    EXPECT_TRUE(c.query(QStringLiteral("SELECT 1 FROM OD WHERE %1")
                            .arg(c.dialect().equalsNoCase(QStringLiteral("OD_nom"))),
                        {QStringLiteral("MARTIN")})
                    .next());
}

TEST_P(ConnectionTest, ForeignKeysAreEnforcedAndMatchMemberNumbersWithoutCase) {
    TestDatabase db;
    Connection& c = db.conn();
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES (?, ?)"),
           {QStringLiteral("A001"), QStringLiteral("Martin")});
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO CONJOINTS (CONJOINT_matricule) VALUES (?)"),
                        {QStringLiteral("Z999")}),
                 DbError);
    c.exec(QStringLiteral("INSERT INTO CONJOINTS (CONJOINT_matricule) VALUES (?)"),
           {QStringLiteral("a001")});
    const qint64 registration =
        c.insert(QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table) VALUES (?)"),
                 {QStringLiteral("Billetterie")});
    EXPECT_THROW(
        c.exec(QStringLiteral("INSERT INTO ACTIVITES_participants (PARTICIPANT_id) VALUES (?)"),
               {registration + 1}),
        DbError);
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM OD")), DbError);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CONJOINTS")).toInt(), 1);
}

TEST_P(ConnectionTest, FrenchSortingOrdersAccentsWithTheirLetter) {
    TestDatabase db;
    Connection& c = db.conn();
    for (const char* n : {"Zola", "Émile", "eric", "Ébert", "Durand", "Poste 10", "Poste 9"})
        c.exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"), {QString::fromUtf8(n)});
    QStringList order;
    Query q = c.query(QStringLiteral("SELECT VBA_table FROM VBA ORDER BY %1")
                          .arg(c.dialect().collateFrench(QStringLiteral("VBA_table"))));
    while (q.next()) order << q.value(0).toString();
    EXPECT_EQ(order,
              (QStringList{"Durand", "Ébert", "Émile", "eric", "Poste 9", "Poste 10", "Zola"}));
    EXPECT_TRUE(c.collationNote().isEmpty()) << qPrintable(c.collationNote());
}

class ServerConnectionTest : public EngineTest {};
QM_ON_SERVER_ONLY(ServerConnectionTest);

TEST_P(ServerConnectionTest, SessionNamesItsWorkstationAndKeepsAlive) {
    TestDatabase db;
    Connection& c = db.conn();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = "
                                      "pg_backend_pid()")),
              QStringLiteral("Quilmera TEST@POSTE1"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT current_setting('tcp_keepalives_idle')")),
              QStringLiteral("20"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT current_setting('tcp_keepalives_count')")),
              QStringLiteral("3"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT current_schema()")), QStringLiteral("gestion"));
    // Gestion and Compta are one database: one transaction covers both.
    {
        Transaction tx = c.transaction();
        c.exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"), {QStringLiteral("G")});
        c.exec(QStringLiteral("INSERT INTO %1 (MODULE) VALUES (?)")
                   .arg(c.dialect().tableRef(QStringLiteral("LOCKED"), Db::Compta)),
               {QStringLiteral("C")});
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM VBA")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                           .arg(c.dialect().tableRef(QStringLiteral("LOCKED"), Db::Compta)))
                  .toInt(),
              0);
}

TEST_P(ServerConnectionTest, FailedStatementMakesTheCommitFailInsteadOfLosingTheSaveSilently) {
    TestDatabase db;
    Connection& c = db.conn();
    Transaction tx = c.transaction();
    c.exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"), {QStringLiteral("A")});
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO CONJOINTS (CONJOINT_matricule) VALUES (?)"),
                        {QStringLiteral("Z999")}),
                 DbError);
    EXPECT_THROW(tx.commit(), DbError);
    EXPECT_EQ(c.transactionDepth(), 0);
    // The connection works on afterwards.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM VBA")).toInt(), 0);
}

TEST_P(ServerConnectionTest, DatabaseWithoutOurTablesIsNotOpened) {
    TestDatabase::Options options;
    options.createTables = false;
    TestDatabase db(options);
    try {
        Connection::open(db.target());
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("quilmera-admin create")))
            << qPrintable(e.message());
    }
    try {
        Connection::open(db.target().withPostgresDatabase(QStringLiteral("quilmera_absente")));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("~/.pgpass"))) << qPrintable(e.message());
        EXPECT_TRUE(e.detail().contains(QLatin1String("quilmera_absente")))
            << qPrintable(e.detail());
    }
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A SQLite file of another program.
void makeForeignDatabase(const QString& path) {
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (texte TEXT)"));
    }
    QSqlDatabase::removeDatabase(path);
}

struct DamagedPair {
    const char* what;
    std::function<void(const DataTarget&)> damage;
    const char* named;   // the file the refusal names
    const char* saying;  // and what it says of it
};

}  // namespace

// Whatever is wrong with the files, the refusal is French, names the file, and nothing is built
// into a file that is not ours.
TEST(Connection, DamagedOrForeignFilesAreRefusedNamingTheFile) {
    const std::vector<DamagedPair> cases = {
        {"Gestion vide", [](auto& t) { writeFile(t.gestionPath(), {}); }, "Gestion", "vide"},
        {"Compta vide", [](auto& t) { writeFile(t.comptaPath(), {}); }, "Compta", "vide"},
        {"Gestion illisible",
         [](auto& t) { writeFile(t.gestionPath(), "ceci n'est pas une base"); }, "Gestion",
         "n'est pas une base de données"},
        {"Gestion d'un autre logiciel", [](auto& t) { makeForeignDatabase(t.gestionPath()); },
         "Gestion", "ne contient pas les tables de Quilmera"},
        {"Compta d'un autre logiciel", [](auto& t) { makeForeignDatabase(t.comptaPath()); },
         "Compta", "ne contient pas les tables de Quilmera"},
        {"Gestion et Compta inversés",
         [](auto& t) {
             QFile::rename(t.gestionPath(), t.gestionPath() + QStringLiteral(".x"));
             QFile::rename(t.comptaPath(), t.gestionPath());
             QFile::rename(t.gestionPath() + QStringLiteral(".x"), t.comptaPath());
         },
         "Gestion", "inversés"},
        {"Compta copie de Gestion",
         [](auto& t) {
             QFile::remove(t.comptaPath());
             QFile::copy(t.gestionPath(), t.comptaPath());
         },
         "Compta", "inversés"},
    };
    for (const DamagedPair& c : cases) {
        TestDatabase::Options options;
        options.engine = Engine::SQLite;
        TestDatabase db(options);
        const DataTarget target = db.target();
        c.damage(target);
        const QByteArray before = [&] {
            QFile f(target.gestionPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        try {
            Connection::open(target);
            ADD_FAILURE() << c.what;
        } catch (const DbError& e) {
            const QString file = QStringLiteral("Quilmera %1.sqlite").arg(QLatin1String(c.named));
            EXPECT_TRUE(e.message().contains(file)) << c.what << ": " << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.saying)))
                << c.what << ": " << qPrintable(e.message());
            EXPECT_FALSE(e.message().contains(QLatin1String("SELECT")));
            EXPECT_FALSE(e.message().contains(QLatin1String("file is not a database")));
        }
        QFile f(target.gestionPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << c.what;  // the upgrade found nothing to build into
    }
}

// Rights are tried as a user without special rights (the helper leaves root first).
TEST(Connection, AFolderOrFileThatRefusesWritingIsSaidAtOpen) {
    // The test program's own temporary folder: others may pass through it to the data folder.
    ASSERT_TRUE(QFile::setPermissions(QDir::tempPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ExeGroup |
                                                            QFile::ExeOther));
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions fileAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const QFile::Permissions fileReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const struct {
        const char* what;
        QFile::Permissions folder;
        QFile::Permissions files;
        const char* saying;  // empty: opens
    } cases[] = {
        {"tout accessible", all, fileAll, ""},
        {"fichiers modifiables, dossier non", readOnly, fileAll, "Le dossier des données"},
        {"fichiers en lecture seule", all, fileReadOnly, "n'accepte pas l'écriture"},
    };
    for (const auto& c : cases) {
        TestDatabase::Options options;
        options.engine = Engine::SQLite;
        TestDatabase db(options);
        const DataTarget target = db.target();
        for (const QString& file : QDir(target.folder).entryList(QDir::Files))
            ASSERT_TRUE(QFile::setPermissions(QDir(target.folder).filePath(file), c.files));
        ASSERT_TRUE(QFile::setPermissions(target.folder, c.folder));
        QProcess p;
        p.start(QStringLiteral(QM_BINARY_DIR "/qm_open_check_main"), {target.folder});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QFile::setPermissions(target.folder, all);
        if (!*c.saying) {
            EXPECT_EQ(p.exitCode(), 0)
                << c.what << ": " << qPrintable(out) << p.readAllStandardError().toStdString();
            continue;
        }
        EXPECT_EQ(p.exitCode(), 3) << c.what << p.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.saying))) << c.what << ": " << qPrintable(out);
        EXPECT_TRUE(out.contains(target.folder)) << c.what << ": " << qPrintable(out);
    }
}

TEST(ProgramVersion, StampsAreComparedComponentByComponent) {
    const ProgramVersion running = ProgramVersion::running();  // 1.0.0
    const struct {
        const char* stamp;
        int order;  // against the running version; 2: unreadable
    } cases[] = {
        {"1.0.0", 0},      {"1.0", 0},         {"1.0.0.0", 0},      {" 1.0.0 ", 0},
        {"0.9.12", -1},    {"1.0.0-beta", -1}, {"1.0.0+build7", 0}, {"2.0", 1},
        {"1.1.0-beta", 1}, {"1.0.0.1", 1},     {"10.0.0", 1},       {"1.0.10", 1},
        {"abc", 2},        {"1..0", 2},        {"v1.0.0", 2},       {"1.0.x", 2},
    };
    for (const auto& c : cases) {
        const ProgramVersion v = ProgramVersion::parse(QString::fromLatin1(c.stamp));
        if (c.order == 2) {
            EXPECT_FALSE(v.isValid()) << c.stamp;
            continue;
        }
        ASSERT_TRUE(v.isValid()) << c.stamp;
        const auto order = v <=> running;
        EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.order) << c.stamp;
    }
    EXPECT_LT(ProgramVersion::parse(QStringLiteral("1.1.0-alpha")),
              ProgramVersion::parse(QStringLiteral("1.1.0-beta")));
}

// A stamp written by a newer or unknown program is never stamped over by this one.
TEST(ProgramVersion, AStampThatDoesNotReadOlderIsNeverReplaced) {
    for (const char* stamp : {"2.0", "1.1.0-beta", "n/a"}) {
        TestDatabase::Options options;
        options.engine = Engine::SQLite;
        TestDatabase db(options);
        db.conn().exec(QStringLiteral("UPDATE LICENCE SET QMR_version = ?"),
                       {QString::fromLatin1(stamp)});
        EXPECT_EQ(schemaState(db.conn()), SchemaState::Newer) << stamp;
        EXPECT_THROW(upgradeDatabase(db.conn()), DbError) << stamp;
        EXPECT_EQ(storedVersion(db.conn()), QString::fromLatin1(stamp));
    }
}
