#include "app/database_maintenance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/services/recording_status_service.h"
#include "core/services/scripted_message_service.h"
#include "data/connection.h"
#include "data/instance_lock.h"
#include "data/schema/create_database.h"
#include "data/service_password.h"

using qm::data::ServicePasswordCheck;
using qm::data::setServicePassword;
using qm::data::verifyServicePassword;

using namespace qm::app;
using qm::core::MsgAnswer;
using qm::core::ScriptedMessageService;
using qm::data::Connection;
using qm::data::DataTarget;

namespace {

// A database pair of a data folder, open as the program opens it, with its instance lock.
class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = DataTarget::from(dir.path(), QStringLiteral("Comite"));
        qm::data::CreateOptions create;
        create.adminPassword = QStringLiteral("admin");
        conn = qm::data::createDatabase(target, create);
        lock = std::make_unique<qm::data::InstanceLock>(qm::data::InstanceLock::pathFor(target));
        ASSERT_TRUE(lock->acquireShared());
        // Rows to delete, so that compaction has free pages to give back.
        conn->exec(QStringLiteral("CREATE TABLE bulk (v TEXT)"));
        qm::data::Transaction tx = conn->transaction();
        for (int i = 0; i < 400; ++i)
            conn->exec(QStringLiteral("INSERT INTO bulk (v) VALUES (?)"),
                       {QString(2000, QLatin1Char('x'))});
        conn->exec(QStringLiteral("DELETE FROM bulk"));
        tx.commit();
        setName(QStringLiteral("Avant"));
    }
    void setName(const QString& name) {
        conn->exec(QStringLiteral("UPDATE LICENCE SET LICENCE_nom = ?"), {name});
    }
    QString name() {
        return conn->scalar(QStringLiteral("SELECT LICENCE_nom FROM LICENCE")).toString();
    }
    QStringList folderFiles() { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    DataTarget target;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<qm::data::InstanceLock> lock;
    qm::core::RecordingStatusService status;
};

}  // namespace

TEST(InstanceLockTest, SharedByAllExclusiveForOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Comite Instances.lock"));
    qm::data::InstanceLock first(path);
    qm::data::InstanceLock second(path);
    ASSERT_TRUE(first.acquireShared());
    ASSERT_TRUE(second.acquireShared());
    EXPECT_FALSE(first.tryExclusive());
    EXPECT_TRUE(first.isHeld());  // still shared after the refusal

    second.release();
    {
        qm::data::ExclusiveAccess access(first);
        ASSERT_TRUE(access.held());
        qm::data::InstanceLock late(path);
        QString why;
        EXPECT_FALSE(late.acquireShared(&why));  // no instance starts meanwhile
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_FALSE(first.isExclusive());
    EXPECT_TRUE(second.acquireShared());
}

TEST_F(MaintenanceTest, CompactionReplacesTheFilesAndReopens) {
    const qint64 before = QFileInfo(target.gestionPath()).size();
    DatabaseMaintenance maintenance(conn, *lock, &status);
    const MaintenanceReport r = maintenance.compact();
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Le compactage des données est terminé !")));
    EXPECT_EQ(r.title, QStringLiteral("Bases de données Quilmera"));
    EXPECT_LT(QFileInfo(target.gestionPath()).size(), before);
    ASSERT_TRUE(conn);
    EXPECT_TRUE(conn->isComptaOpen());
    EXPECT_EQ(name(), QStringLiteral("Avant"));
    // No copy is left behind, and the lock is shared again.
    for (const QString& file : folderFiles()) EXPECT_FALSE(file.contains(QStringLiteral("Comp.")));
    EXPECT_TRUE(folderFiles().contains(QStringLiteral("Comite Compta.sqlite")));
    EXPECT_FALSE(lock->isExclusive());
}

TEST_F(MaintenanceTest, CompactionNeedsExclusiveAccess) {
    qm::data::InstanceLock otherInstance(qm::data::InstanceLock::pathFor(target));
    ASSERT_TRUE(otherInstance.acquireShared());
    DatabaseMaintenance maintenance(conn, *lock, &status);
    const MaintenanceReport r = maintenance.compact();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("accès exclusif"))) << qPrintable(r.message);
    EXPECT_EQ(name(), QStringLiteral("Avant"));

    // Nor during a save.
    otherInstance.release();
    qm::data::Transaction tx = conn->transaction();
    EXPECT_FALSE(maintenance.compact().ok);
}

TEST_F(MaintenanceTest, ADamagedCopyNeverReplacesTheLiveFile) {
    const QByteArray live = [this] {
        QFile f(target.gestionPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    DatabaseMaintenance maintenance(conn, *lock, &status);
    maintenance.beforeVerify = [](const QString& copy) {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(4096);
        f.write(QByteArray(8192, '\xAB'));
    };
    // A compacted copy left by an earlier run does not stop the new one.
    QFile stale(QDir(dir.path()).filePath(QStringLiteral("Comite GestionComp.sqlite")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("reste");
    stale.close();

    const MaintenanceReport r = maintenance.compact();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("n'ont pas été modifiées")))
        << qPrintable(r.message);
    QFile f(target.gestionPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), live);
    EXPECT_FALSE(QFile::exists(stale.fileName()));
    ASSERT_TRUE(conn);
    EXPECT_EQ(name(), QStringLiteral("Avant"));
}

TEST_F(MaintenanceTest, BackupAndRestoreWithConfirmation) {
    QTemporaryDir backups;
    DatabaseMaintenance maintenance(conn, *lock, &status);
    const MaintenanceReport saved =
        maintenance.backup(backups.path(), QDateTime(QDate(2024, 3, 15), QTime(18, 30)));
    ASSERT_TRUE(saved.ok) << qPrintable(saved.message);
    const QString folder =
        QDir(backups.path()).filePath(QStringLiteral("Comite Sauvegarde 2024-03-15 18.30.00"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Comite Gestion.sqlite"))));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Comite Compta.sqlite"))));
    EXPECT_TRUE(saved.message.contains(folder));

    setName(QStringLiteral("Après"));

    ScriptedMessageService messages;
    messages.timeOut();  // left alone, the question answers No
    MaintenanceReport r = maintenance.restore(folder, messages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(messages.requests().front().defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(name(), QStringLiteral("Après"));

    // Another instance running: refused after the question, nothing touched.
    qm::data::InstanceLock otherInstance(qm::data::InstanceLock::pathFor(target));
    ASSERT_TRUE(otherInstance.acquireShared());
    messages.answer(MsgAnswer::Yes);
    r = maintenance.restore(folder, messages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(name(), QStringLiteral("Après"));
    otherInstance.release();

    messages.answer(MsgAnswer::Yes);
    r = maintenance.restore(folder, messages);
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    ASSERT_TRUE(conn);
    EXPECT_EQ(name(), QStringLiteral("Avant"));
    EXPECT_TRUE(conn->isComptaOpen());

    // The replaced data are kept beside.
    const QString kept =
        QDir(dir.path()).filePath(QStringLiteral("Comite Gestion avant restauration.sqlite"));
    ASSERT_TRUE(QFile::exists(kept));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kept"));
        db.setDatabaseName(kept);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT LICENCE_nom FROM LICENCE")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Après"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kept"));
}

TEST_F(MaintenanceTest, RestoreRefusesADamagedBackup) {
    QTemporaryDir fake;
    QFile f(QDir(fake.path()).filePath(QStringLiteral("Comite Gestion.sqlite")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    f.close();
    ScriptedMessageService messages;
    messages.answer(MsgAnswer::Yes);
    DatabaseMaintenance maintenance(conn, *lock, &status);
    const MaintenanceReport r = maintenance.restore(fake.path(), messages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(messages.count(), 0);  // not even asked
    EXPECT_EQ(name(), QStringLiteral("Avant"));

    QTemporaryDir empty;
    EXPECT_FALSE(maintenance.restore(empty.path(), messages).ok);
}

TEST(ServicePassword, KeptAsAHashInTheInstallationFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("etc/installation.ini"));
    EXPECT_EQ(verifyServicePassword(file, QStringLiteral("x")),
              ServicePasswordCheck::NotConfigured);
    ASSERT_TRUE(setServicePassword(file, QStringLiteral("motdeservice")));
    EXPECT_EQ(verifyServicePassword(file, QStringLiteral("motdeservice")),
              ServicePasswordCheck::Accepted);
    EXPECT_EQ(verifyServicePassword(file, QStringLiteral("MotDeService")),
              ServicePasswordCheck::Refused);
    EXPECT_EQ(verifyServicePassword(file, QString()), ServicePasswordCheck::Refused);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("motdeservice"));
    EXPECT_FALSE(setServicePassword(file, QString()));
}
