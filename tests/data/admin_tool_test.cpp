#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/instance_lock.h"
#include "support/test_database.h"

using qm::test::EngineTest;
using qm::test::TestDatabase;

namespace {

struct AdminRun {
    int code;
    QString out;
};

AdminRun admin(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(QM_BINARY_DIR "/quilmera-admin"), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

class AdminTool : public EngineTest {};
QM_ON_EVERY_ENGINE(AdminTool);

// On a server the tool is given an empty database, as its administrator made it.
TEST_P(AdminTool, CreateVerifyUpgradeAndRefusals) {
    TestDatabase::Options empty;
    empty.createTables = false;
    TestDatabase db(empty);
    const QString where = db.location();
    AdminRun created =
        admin({QStringLiteral("create"), where, QStringLiteral("--password-stdin")}, "secret\n");
    ASSERT_EQ(created.code, 0) << created.out.toStdString();
    if (!onServer()) {
        EXPECT_TRUE(QFile::exists(where + QStringLiteral("/Quilmera Gestion.sqlite")));
        EXPECT_TRUE(QFile::exists(where + QStringLiteral("/Quilmera Compta.sqlite")));
    }

    AdminRun verified = admin({QStringLiteral("verify"), where});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString();
    EXPECT_FALSE(verified.out.contains(QStringLiteral("Remarque"))) << verified.out.toStdString();
    AdminRun upgraded = admin({QStringLiteral("upgrade"), where});
    EXPECT_EQ(upgraded.code, 0) << upgraded.out.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral(
        "Bases de données Quilmera : La mise à niveau est terminée ! (0 opérations)")))
        << upgraded.out.toStdString();

    // A second create never overwrites; an unknown base is not found; bad usage says how.
    EXPECT_EQ(
        admin({QStringLiteral("create"), where, QStringLiteral("--password-stdin")}, "x\n").code,
        1);
    const QString unknown =
        onServer() ? db.target().withPostgresDatabase(QStringLiteral("quilmera_absente")).location()
                   : where;
    EXPECT_EQ(admin({QStringLiteral("verify"), unknown, QStringLiteral("Autre")}).code, 1);
    EXPECT_EQ(admin({QStringLiteral("purge"), where}).code, 2);

    // A program open on the folder keeps the upgrade out (the server checks its sessions).
    if (!onServer()) {
        qm::data::InstanceLock running(qm::data::InstanceLock::pathFor(db.target()));
        ASSERT_TRUE(running.acquireShared());
        const AdminRun refused = admin({QStringLiteral("upgrade"), where});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.out.contains(QStringLiteral("accès exclusif")))
            << refused.out.toStdString();
        running.release();
        EXPECT_EQ(admin({QStringLiteral("upgrade"), where}).code, 0);
    }
}

// A file that is not one of ours is refused by name, and the upgrade builds nothing into it.
TEST(AdminToolFiles, UpgradeAndVerifyRefuseFilesThatAreNotOurs) {
    const struct {
        const char* what;
        void (*damage)(const qm::data::DataTarget&);
        const char* named;
    } cases[] = {
        {"Gestion vide",
         [](const qm::data::DataTarget& t) {
             QFile f(t.gestionPath());
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
         },
         "Gestion"},
        {"Gestion d'un autre logiciel",
         [](const qm::data::DataTarget& t) {
             QFile::remove(t.gestionPath());
             {
                 QSqlDatabase db =
                     QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre"));
                 db.setDatabaseName(t.gestionPath());
                 db.open();
                 QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (texte TEXT)"));
             }
             QSqlDatabase::removeDatabase(QStringLiteral("autre"));
         },
         "Gestion"},
        {"Gestion et Compta inversés",
         [](const qm::data::DataTarget& t) {
             QFile::rename(t.gestionPath(), t.gestionPath() + QStringLiteral(".x"));
             QFile::rename(t.comptaPath(), t.gestionPath());
             QFile::rename(t.gestionPath() + QStringLiteral(".x"), t.comptaPath());
         },
         "Gestion"},
    };
    for (const auto& c : cases) {
        TestDatabase::Options options;
        options.engine = qm::data::Engine::SQLite;
        TestDatabase db(options);
        c.damage(db.target());
        const auto content = [&db] {
            QFile f(db.target().gestionPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        const QByteArray before = content();
        for (const char* command : {"upgrade", "verify"}) {
            const AdminRun r = admin({QString::fromLatin1(command), db.location()});
            EXPECT_EQ(r.code, 1) << c.what << " " << command;
            EXPECT_TRUE(
                r.out.contains(QStringLiteral("Quilmera %1.sqlite").arg(QLatin1String(c.named))))
                << c.what << " " << command << ": " << r.out.toStdString();
        }
        EXPECT_EQ(content(), before) << c.what;
    }
}

TEST(AdminToolFiles, VerifyReportsAMissingAccountingFileWhileAccountingIsKept) {
    TestDatabase::Options options;
    options.engine = qm::data::Engine::SQLite;
    TestDatabase db(options);
    ASSERT_TRUE(QFile::remove(db.target().comptaPath()));
    AdminRun r = admin({QStringLiteral("verify"), db.location()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("La base comptable"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(db.target().comptaPath())) << r.out.toStdString();

    // Without accounting by choice, nothing is missing.
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET QMR_sans_compta = 1"));
    r = admin({QStringLiteral("verify"), db.location()});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
}

}  // namespace
