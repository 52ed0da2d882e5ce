#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/schema/create_database.h"
#include "data/schema/upgrade.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::test::EngineTest;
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

QStringList described(const QList<UpgradeStep>& plan) {
    QStringList out;
    for (const UpgradeStep& s : plan) out << s.description();
    return out;
}

}  // namespace

class SchemaCreation : public EngineTest {};
QM_ON_EVERY_ENGINE(SchemaCreation);

TEST_P(SchemaCreation, NewDatabaseIsCompleteAndPlansNothing) {
    TestDatabase db;
    QStringList problems;
    EXPECT_TRUE(verifyDatabase(db.conn(), &problems)) << problems.join('\n').toStdString();
    EXPECT_TRUE(planUpgrade(db.conn()).isEmpty())
        << described(planUpgrade(db.conn())).join('\n').toStdString();
    EXPECT_EQ(schemaState(db.conn()), SchemaState::Current);
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("LICENCE")), 1);
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("LOCKED")), 1);
    // Every catalogue table of both databases exists, the conditional ones included, and the
    // live names read in the catalogue's spelling.
    const QStringList gestion = db.conn().liveTables(Db::Gestion);
    for (const TableDef& t : Catalogue::instance().tables(Db::Gestion)) {
        EXPECT_TRUE(db.conn().tableExists(t.name)) << t.name.toStdString();
        EXPECT_TRUE(gestion.contains(t.name)) << t.name.toStdString();
    }
    for (const TableDef& t : Catalogue::instance().tables(Db::Compta))
        EXPECT_TRUE(db.conn().tableExists(t.name, Db::Compta)) << t.name.toStdString();
    EXPECT_TRUE(db.conn()
                    .liveColumns(QStringLiteral("OPTIONS"))
                    .contains(QStringLiteral("OD_agence2"), Qt::CaseSensitive));
    // The administrator's password is stored hashed.
    EXPECT_TRUE(db.conn()
                    .scalar(QStringLiteral("SELECT UTIL_pwd FROM UTILISATEURS"))
                    .toString()
                    .startsWith(QLatin1String("$argon2id$")));
}

TEST_P(SchemaCreation, RefusesToOverwriteAnExistingDatabase) {
    TestDatabase db;
    db.conn().exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"),
                   {QStringLiteral("gardé")});
    try {
        createDatabase(db.target(), CreateOptions{});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("existe déjà")) ||
                    e.message().contains(QStringLiteral("contient déjà")))
            << qPrintable(e.message());
    }
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("LICENCE")), 1);
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("VBA")), 1);
}

TEST(SchemaCreationSqlite, RefusesToCreateOutsideAFolder) {
    QTemporaryDir dir;
    const DataTarget absent = DataTarget::from(dir.path() + QStringLiteral("/absent"));
    EXPECT_THROW(createDatabase(absent, CreateOptions{}), DbError);
    EXPECT_FALSE(QFile::exists(absent.gestionPath()));
    EXPECT_FALSE(QFile::exists(absent.comptaPath()));
}

TEST_P(SchemaCreation, WithoutComptaNoAccountingAppears) {
    TestDatabase::Options options;
    options.withCompta = false;
    TestDatabase db(options);
    EXPECT_FALSE(db.conn().isComptaOpen());
    EXPECT_FALSE(db.conn().tableExists(QStringLiteral("DOSSIERS"), Db::Compta));
    auto again = db.openAnother();
    EXPECT_FALSE(again->isComptaOpen());
    EXPECT_TRUE(again->liveTables(Db::Compta).isEmpty());
    if (!onServer()) {
        EXPECT_FALSE(QFile::exists(db.target().comptaPath()));
    }
}

class SchemaUpgrade : public EngineTest {};
QM_ON_EVERY_ENGINE(SchemaUpgrade);

TEST_P(SchemaUpgrade, OlderDatabaseKeepsEveryRow) {
    TestDatabase db;
    makeOlder(db.conn());
    EXPECT_EQ(schemaState(db.conn()), SchemaState::Older);

    const QList<UpgradeStep> plan = planUpgrade(db.conn());
    EXPECT_EQ(plan.size(), 3) << described(plan).join(" | ").toStdString();

    upgradeDatabase(db.conn());
    QStringList problems;
    EXPECT_TRUE(verifyDatabase(db.conn(), &problems)) << problems.join('\n').toStdString();
    EXPECT_EQ(rowCount(db.conn(), QStringLiteral("OD")), 2);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT OD_nom FROM OD WHERE OD_matricule = ?"),
                               {QStringLiteral("A002")}),
              QStringLiteral("Durand"));
    EXPECT_TRUE(planUpgrade(db.conn()).isEmpty());
}

TEST_P(SchemaUpgrade, FailingStepLeavesSchemaAndVersionUnchanged) {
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

TEST_P(SchemaUpgrade, NewerDatabaseIsRefusedUntouched) {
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

TEST_P(SchemaUpgrade, ConditionalTablesFollowTheirConditions) {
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

// A link the engine no longer checks is reported: on SQLite a row written with the checks off,
// on the server a constraint added without validation over such a row.
TEST_P(SchemaUpgrade, VerifyReportsLinksTheEngineDoesNotCheck) {
    TestDatabase db;
    Connection& c = db.conn();
    if (onServer()) {
        const QString name =
            c.scalar(QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'f' AND "
                                    "conrelid = 'gestion.enfants'::regclass"))
                .toString();
        ASSERT_FALSE(name.isEmpty());
        c.exec(QStringLiteral("ALTER TABLE ENFANTS DROP CONSTRAINT %1").arg(name));
        c.exec(QStringLiteral("INSERT INTO ENFANTS (ENFANT_matricule) VALUES (?)"),
               {QStringLiteral("Z999")});
        c.exec(QStringLiteral("ALTER TABLE ENFANTS ADD CONSTRAINT %1 FOREIGN KEY "
                              "(ENFANT_matricule) REFERENCES OD (OD_matricule) NOT VALID")
                   .arg(name));
    } else {
        c.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        c.exec(QStringLiteral("INSERT INTO ENFANTS (ENFANT_matricule) VALUES (?)"),
               {QStringLiteral("Z999")});
        c.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    QStringList problems;
    EXPECT_FALSE(verifyDatabase(c, &problems));
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("ENFANTS"), Qt::CaseInsensitive))
        << problems[0].toStdString();
}

class ServerSchemaUpgrade : public EngineTest {};
QM_ON_SERVER_ONLY(ServerSchemaUpgrade);

// The server keeps declared sizes: a column shorter than the catalogue's is widened, with its
// rows; a wider one is left alone (never narrowed).
TEST_P(ServerSchemaUpgrade, ShortTextColumnsAreWidenedAndNeverNarrowed) {
    TestDatabase db;
    Connection& c = db.conn();
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom, OD_identite) VALUES (?, ?, ?)"),
           {QStringLiteral("A1"), QStringLiteral("Roy"), QStringLiteral("né à Brest")});
    c.exec(QStringLiteral("ALTER TABLE OD ALTER COLUMN OD_nom TYPE varchar(5)"));
    c.exec(QStringLiteral("ALTER TABLE OD ALTER COLUMN OD_identite TYPE varchar(20)"));
    c.exec(QStringLiteral("ALTER TABLE OD ALTER COLUMN OD_prenoms TYPE varchar(200)"));
    c.exec(
        QStringLiteral("ALTER TABLE OD ALTER COLUMN OD_matricule TYPE varchar(4) COLLATE "
                       "gestion.qm_nocase"));

    QStringList widened;
    for (const UpgradeStep& s : planUpgrade(c)) {
        EXPECT_EQ(s.kind, UpgradeStep::Kind::WidenColumn) << s.description().toStdString();
        widened << s.column;
    }
    widened.sort();
    EXPECT_EQ(widened, (QStringList{"OD_identite", "OD_matricule", "OD_nom"}));

    upgradeDatabase(c);
    EXPECT_TRUE(planUpgrade(c).isEmpty());
    const TableDef* od = Catalogue::instance().table(QStringLiteral("OD"));
    const QHash<QString, int> sizes = c.liveTextSizes(QStringLiteral("OD"));
    EXPECT_EQ(sizes.value("od_nom"), od->column(QStringLiteral("OD_nom"))->size);
    EXPECT_EQ(sizes.value("od_matricule"), od->column(QStringLiteral("OD_matricule"))->size);
    EXPECT_EQ(sizes.value("od_identite"), -1);
    EXPECT_EQ(sizes.value("od_prenoms"), 200);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT OD_nom FROM OD WHERE OD_matricule = ?"),
                       {QStringLiteral("a1")}),
              QStringLiteral("Roy"));
    // The widened member number still ignores case.
    EXPECT_THROW(
        c.exec(QStringLiteral("INSERT INTO OD (OD_matricule) VALUES (?)"), {QStringLiteral("a1")}),
        DbError);
}

TEST_P(ServerSchemaUpgrade, RefusedWhileAnotherWorkstationIsConnectedAndKeepsNewOnesOut) {
    TestDatabase db;
    makeOlder(db.conn());
    {
        auto other = db.openAnother({QStringLiteral("MARTIN"), QStringLiteral("POSTE-COMPTA")});
        try {
            upgradeDatabase(db.conn());
            FAIL() << "another workstation is connected";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("MARTIN sur POSTE-COMPTA")))
                << qPrintable(e.message());
        }
        EXPECT_FALSE(db.conn().tableExists(QStringLiteral("CAISSES")));
        EXPECT_EQ(storedVersion(db.conn()), QStringLiteral("0.9.0"));
    }
    // Alone now; while the upgrade runs, a workstation that starts is turned away.
    bool refused = false;
    applyUpgrade(db.conn(), planUpgrade(db.conn()), nullptr, [&](const UpgradeStep&) {
        if (refused)
            return;
        try {
            db.openAnother();
        } catch (const DbError& e) {
            refused = e.message().contains(QStringLiteral("mise à niveau"));
        }
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(db.conn().tableExists(QStringLiteral("CAISSES")));
    EXPECT_NO_THROW(db.openAnother());
}
