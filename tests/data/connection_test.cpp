#include <gtest/gtest.h>

#include <QFile>

#include "data/db_error.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::core::Money;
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

TEST(NetworkFileSystem, NetworkTypesAreRecognised) {
    for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p"})
        EXPECT_TRUE(isNetworkFileSystemType(QString::fromLatin1(t))) << t;
    for (const char* t : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "fuse.portal"})
        EXPECT_FALSE(isNetworkFileSystemType(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(isOnNetworkFileSystem(QStringLiteral("/tmp")));
}

TEST(Connection, MissingDatabaseIsReportedInFrench) {
    TestDatabase db;
    try {
        Connection::open(DataTarget::from(db.folder(), QStringLiteral("Autre")));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("introuvable")));
    }
    EXPECT_FALSE(
        QFile::exists(DataTarget::from(db.folder(), QStringLiteral("Autre")).gestionPath()));
}

TEST(Connection, MoneySumsExactlyInSql) {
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
    // A fully paid registration has no balance left.
    const QString balance =
        QStringLiteral("SELECT a.Enr FROM ACTIVITES a WHERE a.TOTAL_famille - %1 <> 0")
            .arg(c.dialect().nullToZero(
                QStringLiteral("(SELECT SUM(r.REGLEMENT_montant) FROM ACTIVITES_reglements r "
                               "WHERE r.REGLEMENT_id = a.Enr)")));
    EXPECT_FALSE(c.query(balance).next());
}

TEST(Connection, DatesRoundTripAndCompareByDay) {
    TestDatabase db;
    Connection& c = db.conn();
    const QDate day(2024, 2, 29);
    const QDateTime late(QDate(2024, 3, 1), QTime(23, 59, 59));
    c.insert(QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_inscription, Cree_le) VALUES (?, ?)"),
             {day, late});
    Query q = c.query(QStringLiteral("SELECT ACTIVITE_inscription, Cree_le FROM ACTIVITES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.date(QStringLiteral("ACTIVITE_inscription")), day);
    EXPECT_EQ(q.dateTime(QStringLiteral("cree_le")), late);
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
}

TEST(Connection, NestedTransactionsAreSavepoints) {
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

TEST(Connection, HostileInputsFindNothingAndChangeNothing) {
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
    // Member numbers are unique without case, and found without case.
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO OD (OD_matricule) VALUES ('m1')")), DbError);
    EXPECT_TRUE(
        c.query(QStringLiteral("SELECT 1 FROM OD WHERE OD_matricule = ?"), {QStringLiteral("m1")})
            .next());
}

TEST(Connection, FrenchSortingOrdersAccentsWithTheirLetter) {
    TestDatabase db;
    Connection& c = db.conn();
    for (const char* n : {"Zola", "Émile", "eric", "Ébert", "Durand"})
        c.exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"), {QString::fromUtf8(n)});
    QStringList order;
    Query q = c.query(QStringLiteral("SELECT VBA_table FROM VBA ORDER BY %1")
                          .arg(c.dialect().collateFrench(QStringLiteral("VBA_table"))));
    while (q.next()) order << q.value(0).toString();
    EXPECT_EQ(order, (QStringList{"Durand", "Ébert", "Émile", "eric", "Zola"}));
}
