// Two programs as two workstations on the same databases: the saves of new rows wait for each
// other, and a row lock dies with the program that held it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "data/lock_backend_postgres.h"
#include "data/locks.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::test::EngineTest;
using qm::test::TestDatabase;

namespace {

QString helper(const char* name) {
    return QStringLiteral(QM_BINARY_DIR "/") + QLatin1String(name);
}

// Waits for the line starting with `word` and answers what follows it ("SAVING 1700000000000").
QString waitFor(QProcess& p, const QString& word, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).trimmed();
            if (line.startsWith(word))
                return line.mid(word.size()).trimmed();
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            break;
        p.waitForReadyRead(200);
    }
    ADD_FAILURE() << "no " << word.toStdString() << " from " << p.program().toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    return {};
}

class Workstations : public EngineTest {};
QM_ON_EVERY_ENGINE(Workstations);

TEST_P(Workstations, SavesOfNewRowsFromTwoProgramsRunOneAfterTheOther) {
    TestDatabase db;
    QProcess first, second;
    first.start(helper("qm_new_row_saver_main"), {db.location(), "PREMIER", "POSTE1", "3000"});
    waitFor(first, QStringLiteral("SAVING"));
    second.start(helper("qm_new_row_saver_main"), {db.location(), "SECOND", "POSTE2", "0"});
    const qint64 secondReady = waitFor(second, QStringLiteral("READY")).toLongLong();
    const qint64 firstCommitting = waitFor(first, QStringLiteral("COMMITTING")).toLongLong();
    const qint64 firstSaved = waitFor(first, QStringLiteral("SAVED")).toLongLong();
    const qint64 secondSaving = waitFor(second, QStringLiteral("SAVING")).toLongLong();
    waitFor(second, QStringLiteral("SAVED"));
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    // The second was ready while the first held its save, waited for the commit, and went on
    // within about a second of it.
    ASSERT_LT(secondReady, firstCommitting) << "the second program started too late to test";
    EXPECT_GE(secondSaving, firstCommitting);
    EXPECT_LT(secondSaving - firstSaved, 1000);
    EXPECT_EQ(db.conn().scalar("SELECT COUNT(*) FROM VBA WHERE VBA_table IN (?, ?)",
                               {QStringLiteral("PREMIER"), QStringLiteral("SECOND")}),
              2);
}

class ServerWorkstations : public EngineTest {};
QM_ON_SERVER_ONLY(ServerWorkstations);

TEST_P(ServerWorkstations, RowLockIsRefusedNamingItsHolderAndDiesWithItsProgram) {
    TestDatabase db;
    QProcess holder;
    holder.start(helper("qm_server_lock_holder_main"),
                 {db.location(), "ACTIVITES", "42", "DURAND", "POSTE-ACCUEIL"});
    waitFor(holder, QStringLiteral("LOCKED"));

    const QString row = recordLockKey(QStringLiteral("ACTIVITES"), 42);
    PostgresAdvisoryLock mine(db.conn());
    LockAttempt attempt = mine.tryAcquire(row);
    EXPECT_EQ(attempt.status, LockStatus::Held);
    EXPECT_EQ(attempt.holder.user, QStringLiteral("DURAND"));
    EXPECT_EQ(attempt.holder.workstation, QStringLiteral("POSTE-ACCUEIL"));
    EXPECT_FALSE(mine.isHeld());
    // Other rows, and the module of the same name, are free.
    for (const QString& key :
         {recordLockKey(QStringLiteral("ACTIVITES"), 43), recordLockKey(QStringLiteral("OD"), 42),
          moduleLockKey(QStringLiteral("ACTIVITES#42"))}) {
        EXPECT_EQ(mine.tryAcquire(key).status, LockStatus::Acquired) << key.toStdString();
        mine.release();
    }

    // The server drops the lock with the session of the killed program.
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    QElapsedTimer clock;
    clock.start();
    while ((attempt = mine.tryAcquire(row)).status != LockStatus::Acquired &&
           clock.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(attempt.status, LockStatus::Acquired);
    EXPECT_TRUE(mine.isHeld());

    // Advisory locks nest within a session: a second holder of this connection is refused too.
    PostgresAdvisoryLock again(db.conn());
    attempt = again.tryAcquire(row);
    EXPECT_EQ(attempt.status, LockStatus::Held);
    EXPECT_EQ(attempt.holder.user, QStringLiteral("TEST"));
    mine.release();
    EXPECT_EQ(again.tryAcquire(row).status, LockStatus::Acquired);
    // And the lock is a lock for other sessions again.
    auto other = db.openAnother();
    PostgresAdvisoryLock theirs(*other);
    EXPECT_EQ(theirs.tryAcquire(row).status, LockStatus::Held);
}

}  // namespace
