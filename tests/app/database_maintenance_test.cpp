#include "app/database_maintenance.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/services/recording_status_service.h"
#include "core/services/scripted_message_service.h"
#include "data/connection.h"
#include "data/instance_lock.h"
#include "data/schema/create_database.h"
#include "data/schema/program_version.h"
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

// Another program saving pairs of rows (one in Gestion, one in Compta, one transaction each).
class PairSaver {
public:
    PairSaver(const QString& folder, int count) {
        process_.setProgram(QStringLiteral(QM_BINARY_DIR "/qm_pair_saver_main"));
        process_.setArguments(
            {folder, QStringLiteral("Comite"), QStringLiteral("saisie"), QString::number(count)});
        process_.start();
    }
    // Waits for the first acknowledged save: the maintenance then runs among the others.
    bool waitForSaves() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return false;
        return true;
    }
    // The saves acknowledged when the program has ended.
    int finish() {
        process_.waitForFinished(120000);
        EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
        return QString::fromUtf8(process_.readAllStandardOutput()).count(QStringLiteral("SAVED"));
    }
    ~PairSaver() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QProcess process_;
};

// The rows of the pair saver in a database pair (a live folder or a backup folder).
struct Pairs {
    QStringList gestion;
    QStringList compta;
};

Pairs pairsIn(const QString& gestion, const QString& compta) {
    Pairs p;
    const QString name = QStringLiteral("pairs-") + QFileInfo(gestion).absolutePath();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(gestion);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS c").arg(compta));
        q.exec(
            QStringLiteral("SELECT VBA_table FROM VBA WHERE VBA_table LIKE 'saisie-%' "
                           "ORDER BY VBA_table"));
        while (q.next()) p.gestion << q.value(0).toString();
        q.exec(
            QStringLiteral("SELECT MODULE FROM c.LOCKED WHERE MODULE LIKE 'saisie-%' "
                           "ORDER BY MODULE"));
        while (q.next()) p.compta << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return p;
}

// One statement on a database file, outside the program.
void runOn(const QString& path, const QString& sql) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql));
    }
    QSqlDatabase::removeDatabase(path);
}

QByteArray digest(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST_F(MaintenanceTest, SavesOfAnotherProgramSurviveCompaction) {
    // The other program holds no instance lock, as when the lock file was removed.
    PairSaver saver(dir.path(), 150);
    ASSERT_TRUE(saver.waitForSaves());
    DatabaseMaintenance maintenance(conn, *lock, &status);
    for (int i = 0; i < 3; ++i) {
        const MaintenanceReport r = maintenance.compact();
        ASSERT_TRUE(r.ok) << qPrintable(r.message);
    }
    const int acknowledged = saver.finish();
    EXPECT_EQ(acknowledged, 150);
    const Pairs live = pairsIn(target.gestionPath(), target.comptaPath());
    EXPECT_EQ(live.gestion.size(), acknowledged);
    EXPECT_EQ(live.compta.size(), acknowledged);
}

TEST_F(MaintenanceTest, BackupWhileAnotherProgramSavesHoldsOneMomentAndRestores) {
    QTemporaryDir backups;
    PairSaver saver(dir.path(), 300);
    ASSERT_TRUE(saver.waitForSaves());
    DatabaseMaintenance maintenance(conn, *lock, &status);
    QStringList folders;
    for (int i = 0; i < 4; ++i) {
        const QDateTime when(QDate(2024, 3, 15), QTime(18, 30, i));
        const MaintenanceReport r = maintenance.backup(backups.path(), when);
        ASSERT_TRUE(r.ok) << qPrintable(r.message);
        folders << QDir(backups.path())
                       .filePath(QStringLiteral("Comite Sauvegarde ") +
                                 when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    }
    const int acknowledged = saver.finish();
    for (const QString& folder : folders) {
        const Pairs copy = pairsIn(QDir(folder).filePath(QStringLiteral("Comite Gestion.sqlite")),
                                   QDir(folder).filePath(QStringLiteral("Comite Compta.sqlite")));
        EXPECT_EQ(copy.gestion, copy.compta) << qPrintable(folder);
        EXPECT_LE(copy.gestion.size(), acknowledged);
    }

    const Pairs kept =
        pairsIn(QDir(folders.at(1)).filePath(QStringLiteral("Comite Gestion.sqlite")),
                QDir(folders.at(1)).filePath(QStringLiteral("Comite Compta.sqlite")));
    ScriptedMessageService messages;
    messages.answer(MsgAnswer::Yes);
    const MaintenanceReport r = maintenance.restore(folders.at(1), messages);
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    const Pairs live = pairsIn(target.gestionPath(), target.comptaPath());
    EXPECT_EQ(live.gestion, kept.gestion);
    EXPECT_EQ(live.compta, kept.compta);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM compta.LOCKED WHERE MODULE LIKE "
                                          "'saisie-%'"))
                  .toInt(),
              kept.compta.size());
    // No staging copy is left beside the live files.
    for (const QString& file : folderFiles())
        EXPECT_FALSE(file.contains(QStringLiteral("restauration Gestion"))) << qPrintable(file);
}

// How a backup folder can be damaged or incomplete; restore refuses each before touching
// anything.
struct DamagedBackup {
    const char* what;
    std::function<void(const QString& gestion, const QString& compta)> damage;
    const char* named;  // the file the message names
};

TEST_F(MaintenanceTest, RestoreRefusesADamagedOrIncompleteBackupAndTouchesNothing) {
    QTemporaryDir backups;
    DatabaseMaintenance maintenance(conn, *lock, &status);
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const auto truncate = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.resize(f.size() / 2));
    };
    const std::vector<DamagedBackup> cases = {
        {"Gestion coupé à mi-chemin", [&](auto& g, auto&) { truncate(g); }, "Gestion"},
        {"Compta coupé à mi-chemin", [&](auto&, auto& c) { truncate(c); }, "Compta"},
        {"Gestion seul", [](auto&, auto& c) { QFile::remove(c); }, "Compta"},
        {"Gestion vide", [&](auto& g, auto&) { write(g, {}); }, "Gestion"},
        {"Gestion illisible", [&](auto& g, auto&) { write(g, QByteArray(4096, 'z')); }, "Gestion"},
        {"Gestion et Compta inversés",
         [](auto& g, auto& c) {
             QFile::rename(g, g + QStringLiteral(".x"));
             QFile::rename(c, g);
             QFile::rename(g + QStringLiteral(".x"), c);
         },
         "Gestion"},
        {"Gestion d'un autre logiciel",
         [](auto& g, auto&) {
             QFile::remove(g);
             runOn(g, QStringLiteral("CREATE TABLE notes (texte TEXT)"));
         },
         "Gestion"},
        {"version plus récente",
         [](auto& g, auto&) {
             runOn(g, QStringLiteral("UPDATE LICENCE SET QMR_version = '99.0.0'"));
         },
         ""},
    };
    setName(QStringLiteral("En cours"));
    const QByteArray liveGestion = digest(target.gestionPath());
    const QByteArray liveCompta = digest(target.comptaPath());
    const QStringList liveFiles = folderFiles();
    int second = 0;
    for (const DamagedBackup& c : cases) {
        const QDateTime when(QDate(2024, 1, 1), QTime(9, 0, second++));
        ASSERT_TRUE(maintenance.backup(backups.path(), when).ok) << c.what;
        const QString folder = QDir(backups.path())
                                   .filePath(QStringLiteral("Comite Sauvegarde ") +
                                             when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
        const QString gestion = QDir(folder).filePath(QStringLiteral("Comite Gestion.sqlite"));
        const QString compta = QDir(folder).filePath(QStringLiteral("Comite Compta.sqlite"));
        c.damage(gestion, compta);

        ScriptedMessageService messages;
        messages.answer(MsgAnswer::Yes);
        const MaintenanceReport r = maintenance.restore(folder, messages);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(messages.count(), 0) << c.what;  // not even asked
        EXPECT_TRUE(r.message.contains(QStringLiteral("n'ont pas été modifiées")))
            << c.what << ": " << qPrintable(r.message);
        if (*c.named)
            EXPECT_TRUE(r.message.contains(
                QStringLiteral("Comite %1.sqlite").arg(QString::fromLatin1(c.named))))
                << c.what << ": " << qPrintable(r.message);
        EXPECT_FALSE(r.message.contains(QStringLiteral("SELECT"))) << c.what;
        EXPECT_EQ(digest(target.gestionPath()), liveGestion) << c.what;
        EXPECT_EQ(digest(target.comptaPath()), liveCompta) << c.what;
        EXPECT_EQ(folderFiles(), liveFiles) << c.what;
    }
    ASSERT_TRUE(conn);
    EXPECT_EQ(name(), QStringLiteral("En cours"));
}

TEST_F(MaintenanceTest, AnActionWithoutItsFolderSaysSo) {
    ScriptedMessageService messages;
    DatabaseMaintenance maintenance(conn, *lock, &status);
    for (const MaintenanceReport& r :
         {maintenance.backup(QString()), maintenance.backup(QStringLiteral("  ")),
          maintenance.restore(QString(), messages)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Indiquez le dossier")))
            << qPrintable(r.message);
    }
    QTemporaryDir empty;
    const MaintenanceReport none = maintenance.restore(empty.path(), messages);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.message.contains(QStringLiteral("ne contient pas de sauvegarde")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MaintenanceTest, RestoringAccountingWhereThereWasNoneAttachesIt) {
    QTemporaryDir backups;
    DatabaseMaintenance maintenance(conn, *lock, &status);
    const QDateTime when(QDate(2024, 5, 2), QTime(8, 0));
    ASSERT_TRUE(maintenance.backup(backups.path(), when).ok);
    conn.reset();
    ASSERT_TRUE(QFile::remove(target.comptaPath()));
    conn = Connection::open(target);
    ASSERT_FALSE(conn->isComptaOpen());

    ScriptedMessageService messages;
    messages.answer(MsgAnswer::Yes);
    const MaintenanceReport r = maintenance.restore(
        QDir(backups.path()).filePath(QStringLiteral("Comite Sauvegarde 2024-05-02 08.00.00")),
        messages);
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    ASSERT_TRUE(conn);
    EXPECT_TRUE(conn->isComptaOpen());
    EXPECT_TRUE(conn->tableExists(QStringLiteral("DOSSIERS"), qm::data::Db::Compta));
}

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
    // Left by crashes and by an interrupted compaction of an earlier version.
    for (const char* left : {"Comite Gestion.sqlite-mj4F2A91C03", "Comite GestionComp.sqlite"}) {
        QFile f(dir.filePath(QString::fromLatin1(left)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("reste");
    }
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
    for (const QString& file : folderFiles()) {
        EXPECT_FALSE(file.contains(QStringLiteral("Comp."))) << qPrintable(file);
        EXPECT_FALSE(file.contains(QStringLiteral("-mj"))) << qPrintable(file);
    }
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
    // Only the complete folder is left, under its own name.
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(folder).fileName()});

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
