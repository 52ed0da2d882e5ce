#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/schema/create_database.h"
#include "data/schema/upgrade.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::test::TestDatabase;

namespace {

int rowCount(Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.dialect().ident(table)))
        .toInt();
}

// An older database: a table missing, columns missing, rows present, an older stamp.
void makeOlder(Connection& c) {
    c.exec(QStringLiteral("DROP TABLE CAISSES"));
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES ('A001', 'Martin')"));
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES ('A002', 'Durand')"));
    c.exec(QStringLiteral("ALTER TABLE OD DROP COLUMN OD_prenoms"));
    c.exec(QStringLiteral("ALTER TABLE LICENCE DROP COLUMN CESU_body"));
    c.exec(QStringLiteral("UPDATE LICENCE SET QMR_version = '0.9.0'"));
}

}  // namespace

TEST(SchemaCreation, NewDatabaseIsCompleteAndPlansNothing) {
    TestDatabase db;
    QStringList problems;
    EXPECT_TRUE(verifyDatabase(db.conn(), &problems)) << problems.join('\n').toStdString();
    EXPECT_TRUE(planUpgrade(db.conn()).isEmpty());
    EXPECT_EQ(schemaState(db.conn()), SchemaState::Current);
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("LICENCE")), 1);
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("LOCKED")), 1);
    // Every catalogue table of both databases exists, the conditional ones included.
    for (const TableDef& t : Catalogue::instance().tables(Db::Gestion))
        EXPECT_TRUE(db.conn().tableExists(t.name)) << t.name.toStdString();
    for (const TableDef& t : Catalogue::instance().tables(Db::Compta))
        EXPECT_TRUE(db.conn().tableExists(t.name, Db::Compta)) << t.name.toStdString();
    // The administrator's password is stored hashed.
    EXPECT_TRUE(db.conn()
                    .scalar(QStringLiteral("SELECT UTIL_pwd FROM UTILISATEURS"))
                    .toString()
                    .startsWith(QLatin1String("$argon2id$")));
}

TEST(SchemaCreation, RefusesToOverwriteOrToCreateOutsideAFolder) {
    TestDatabase db;
    EXPECT_THROW(createDatabase(db.target(), CreateOptions{}), DbError);
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("LICENCE")), 1);

    QTemporaryDir dir;
    const DataTarget absent = DataTarget::from(dir.path() + QStringLiteral("/absent"));
    EXPECT_THROW(createDatabase(absent, CreateOptions{}), DbError);
    EXPECT_FALSE(QFile::exists(absent.gestionPath()));
    EXPECT_FALSE(QFile::exists(absent.comptaPath()));
}

TEST(SchemaCreation, WithoutComptaNoAccountingFileAppears) {
    TestDatabase::Options options;
    options.withCompta = false;
    TestDatabase db(options);
    EXPECT_FALSE(db.conn().isComptaOpen());
    EXPECT_FALSE(QFile::exists(db.target().comptaPath()));
    auto again = db.openAnother();
    EXPECT_FALSE(again->isComptaOpen());
    EXPECT_FALSE(QFile::exists(db.target().comptaPath()));
}

TEST(SchemaUpgrade, OlderDatabaseKeepsEveryRow) {
    TestDatabase db;
    makeOlder(db.conn());
    EXPECT_EQ(schemaState(db.conn()), SchemaState::Older);

    const QList<UpgradeStep> plan = planUpgrade(db.conn());
    QStringList described;
    for (const UpgradeStep& s : plan) described << s.description();
    EXPECT_EQ(plan.size(), 3) << described.join(" | ").toStdString();

    upgradeDatabase(db.conn());
    QStringList problems;
    EXPECT_TRUE(verifyDatabase(db.conn(), &problems)) << problems.join('\n').toStdString();
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("OD")), 2);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT OD_nom FROM OD WHERE OD_matricule = ?"),
                               {QStringLiteral("A002")}),
              QStringLiteral("Durand"));
    EXPECT_TRUE(planUpgrade(db.conn()).isEmpty());
}

TEST(SchemaUpgrade, FailingStepLeavesSchemaAndVersionUnchanged) {
    TestDatabase db;
    makeOlder(db.conn());
    const QList<UpgradeStep> plan = planUpgrade(db.conn());
    ASSERT_GE(plan.size(), 2);
    int seen = 0;
    EXPECT_THROW(applyUpgrade(db.conn(), plan, nullptr,
                              [&](const UpgradeStep&) {
                                  if (++seen == plan.size())
                                      throw DbError(QStringLiteral("échec provoqué"));
                              }),
                 DbError);
    EXPECT_EQ(db.conn().transactionDepth(), 0);
    EXPECT_EQ(planUpgrade(db.conn()).size(), plan.size());
    EXPECT_FALSE(db.conn().tableExists(QStringLiteral("CAISSES")));
    EXPECT_EQ(storedVersion(db.conn()), QStringLiteral("0.9.0"));
}

TEST(SchemaUpgrade, NewerDatabaseIsRefusedUntouched) {
    TestDatabase db;
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET QMR_version = '99.0.0'"));
    db.conn().exec(QStringLiteral("DROP TABLE CAISSES"));
    try {
        upgradeDatabase(db.conn());
        FAIL() << "a newer database must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("plus récente")));
    }
    EXPECT_FALSE(db.conn().tableExists(QStringLiteral("CAISSES")));
    EXPECT_EQ(storedVersion(db.conn()), QStringLiteral("99.0.0"));
}

TEST(SchemaUpgrade, ConditionalTablesFollowTheirConditions) {
    TestDatabase db;
    Connection& c = db.conn();
    // An installation without the media library and the hidden module.
    for (const char* t : {"MEDIA_tarifs", "MEDIA_parametres", "MEDIA_articles", "BSPECTACLES_achat",
                          "BSPECTACLES_tarif", "BSPECTACLES", "PARTNERJOUET"})
        c.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(t)));
    EXPECT_TRUE(planUpgrade(c).isEmpty());

    // With MEDIA_articles present, the two others are created beside it.
    c.exec(QStringLiteral("CREATE TABLE MEDIA_articles (Enr INTEGER PRIMARY KEY, MEDIA_id TEXT)"));
    QStringList created;
    for (const UpgradeStep& s : planUpgrade(c))
        if (s.kind == UpgradeStep::Kind::CreateTable)
            created << s.table;
    EXPECT_EQ(created,
              (QStringList{QStringLiteral("MEDIA_parametres"), QStringLiteral("MEDIA_tarifs")}));
}
