#include "app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/connection.h"
#include "data/instance_lock.h"
#include "data/schema/create_database.h"
#include "support/test_database.h"

using namespace qm::app;
using qm::data::SchemaState;

TEST(Startup, RefusesToStartWithoutAGestionDatabase) {
    QTemporaryDir dir;
    const CommandLine cl = parseCommandLine({dir.path() + QStringLiteral(",Comite")});
    const StartupResult r = openDataTarget(cl, {QStringLiteral(""), QStringLiteral("POSTE1")});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.connection);
    EXPECT_TRUE(
        r.message.contains(QDir(dir.path()).filePath(QStringLiteral("Comite Gestion.sqlite"))))
        << qPrintable(r.message);
    EXPECT_TRUE(r.message.contains(QStringLiteral("ne peut pas démarrer")));
    // Nothing was created in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const StartupResult noFolder =
        openDataTarget(parseCommandLine({dir.filePath(QStringLiteral("absent"))}), {});
    EXPECT_FALSE(noFolder.ok);
    EXPECT_TRUE(noFolder.message.contains(QStringLiteral("introuvable")));
}

TEST(Startup, OpensTheDatabasesAndHoldsTheInstanceLock) {
    QTemporaryDir dir;
    const CommandLine cl = parseCommandLine({dir.path() + QStringLiteral(", Comite, .db")});
    qm::data::CreateOptions create;
    create.organisation = QStringLiteral("CSE Exemple");
    create.withCompta = false;
    qm::data::createDatabase(cl.target(), create).reset();

    StartupResult r = openDataTarget(cl, {QString(), workstationName()});
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    EXPECT_FALSE(r.comptaFound);
    EXPECT_EQ(r.settings.organisationName(), QStringLiteral("CSE Exemple"));
    ASSERT_TRUE(r.instanceLock);
    EXPECT_TRUE(r.instanceLock->isHeld());
    // Another instance may run beside it, but may not have the files to itself.
    qm::data::InstanceLock other(qm::data::InstanceLock::pathFor(cl.target()));
    ASSERT_TRUE(other.acquireShared());
    EXPECT_FALSE(other.tryExclusive());

    QString error;
    ASSERT_TRUE(reopenAs(r.connection, {QStringLiteral("ADMIN"), QStringLiteral("POSTE1")}, &error))
        << qPrintable(error);
    EXPECT_EQ(r.connection->identity().user, QStringLiteral("ADMIN"));
}

namespace {
class ServerStartup : public qm::test::EngineTest {};
QM_ON_SERVER_ONLY(ServerStartup);
}  // namespace

// A server address is opened as given: no data folder to find, no instance lock beside it.
TEST_P(ServerStartup, OpensTheServerDatabaseGivenAsItsAddress) {
    qm::test::TestDatabase db;
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET LICENCE_nom = ?"),
                   {QStringLiteral("CSE Exemple")});
    StartupResult r =
        openDataTarget(parseCommandLine({db.location()}), {QString(), QStringLiteral("POSTE1")});
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    EXPECT_TRUE(r.comptaFound);
    EXPECT_EQ(r.settings.organisationName(), QStringLiteral("CSE Exemple"));
    EXPECT_FALSE(r.instanceLock);

    QString error;
    ASSERT_TRUE(reopenAs(r.connection, {QStringLiteral("ADMIN"), QStringLiteral("POSTE1")}, &error))
        << qPrintable(error);
    EXPECT_EQ(r.connection->identity().user, QStringLiteral("ADMIN"));
    EXPECT_EQ(r.connection->engine(), qm::data::Engine::PostgreSQL);
}

TEST(Startup, SchemaDecisionByLevel) {
    for (int level : {1, 2, 3, 4, 10, 15}) {
        SCOPED_TRACE(level);
        const bool mayUpgrade = level == 3 || level == 4 || level == 10;
        EXPECT_EQ(schemaDecision(SchemaState::Current, level), SchemaDecision::UpToDate);
        EXPECT_EQ(schemaDecision(SchemaState::Newer, level), SchemaDecision::RefuseNewer);
        for (SchemaState s : {SchemaState::Older, SchemaState::Unstamped})
            EXPECT_EQ(schemaDecision(s, level),
                      mayUpgrade ? SchemaDecision::OfferUpgrade : SchemaDecision::AskAdministrator);
    }
}
