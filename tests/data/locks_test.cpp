#include "data/locks.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>

#include "core/services/scripted_message_service.h"
#include "data/db_error.h"
#include "support/test_database.h"

namespace qm::data {
namespace {

using core::MsgAnswer;
using core::MsgKind;
using core::ScriptedMessageService;

const Identity kOther{QStringLiteral("MARTIN"), QStringLiteral("POSTE-COMPTA")};

// Runs `onAsk` while the question is on screen: what the other workstation does meanwhile.
class MessagesWithAction : public ScriptedMessageService {
public:
    std::function<void()> onAsk;
    core::MsgResult ask(const core::MsgRequest& request) override {
        if (onAsk)
            onAsk();
        return ScriptedMessageService::ask(request);
    }
};

// Two workstations on the same databases, on each engine.
class LocksTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        other = db.openAnother(kOther);
    }
    test::TestDatabase db;
    std::unique_ptr<Connection> other;
    ScriptedMessageService messages;
};
QM_ON_EVERY_ENGINE(LocksTest);

// The lock file beside a SQLite database, which a server has no counterpart of.
class LockFileTest : public ::testing::Test {
protected:
    static test::TestDatabase::Options onSQLite() {
        test::TestDatabase::Options options;
        options.engine = Engine::SQLite;
        return options;
    }
    // The lock file cannot be opened as a file, even by root.
    void breakTheLockFile() {
        QFile::remove(db.target().lockPath());
        ASSERT_TRUE(QDir().mkdir(db.target().lockPath()));
    }
    test::TestDatabase db{onSQLite()};
    ScriptedMessageService messages;
};

TEST_P(LocksTest, RecordHeldByAnotherConnectionIsRefusedNamingTheHolder) {
    Lock mine;
    ASSERT_TRUE(lockRecord(*other, messages, mine, "ACTIVITES", 7, "Modification"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(mine.kind(), Lock::Kind::Record);

    Lock theirs;
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(lockRecord(db.conn(), messages, theirs, "ACTIVITES", 7,
                            "Modification de l'inscription N° 7"));
    EXPECT_FALSE(theirs.isHeld());
    ASSERT_EQ(messages.count(), 1);
    const core::MsgRequest& asked = messages.requests()[0];
    EXPECT_EQ(asked.kind, MsgKind::OkCancel);
    EXPECT_EQ(asked.defaultAnswer, MsgAnswer::Cancel);
    EXPECT_EQ(asked.seconds, 30);
    EXPECT_EQ(asked.title, "Modification de l'inscription N° 7");
    EXPECT_TRUE(asked.text.contains("MARTIN")) << qPrintable(asked.text);
    EXPECT_TRUE(asked.text.contains("POSTE-COMPTA")) << qPrintable(asked.text);

    // The countdown running out gives up too.
    messages.timeOut();
    EXPECT_FALSE(lockRecord(db.conn(), messages, theirs, "ACTIVITES", 7, "Modification"));
    EXPECT_EQ(messages.count(), 2);
}

TEST_P(LocksTest, OkRetriesAndGetsTheRowOnceTheHolderHasReleasedIt) {
    Lock held;
    ASSERT_TRUE(lockRecord(*other, messages, held, "ACTIVITES", 7, "Modification"));

    MessagesWithAction asked;
    asked.answer(MsgAnswer::Ok).answer(MsgAnswer::Ok).answer(MsgAnswer::Cancel);
    int questions = 0;
    asked.onAsk = [&] {
        if (++questions == 2)
            releaseLock(held);  // the other workstation saves meanwhile
    };
    Lock mine;
    EXPECT_TRUE(lockRecord(db.conn(), asked, mine, "ACTIVITES", 7, "Modification"));
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.pending(), 1);

    // Now the first workstation is the one refused.
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(lockRecord(*other, messages, held, "ACTIVITES", 7, "Modification"));
    EXPECT_TRUE(messages.lastText().contains("TEST")) << qPrintable(messages.lastText());
}

TEST_P(LocksTest, ReleaseByCallOrByDestructionFreesTheRowAndIsSafeTwice) {
    {
        Lock scoped;
        ASSERT_TRUE(lockRecord(*other, messages, scoped, "OD", 3, "Adhérent"));
    }
    Lock lock;
    ASSERT_TRUE(lockRecord(db.conn(), messages, lock, "OD", 3, "Adhérent"));
    releaseLock(lock);
    releaseLock(lock);
    EXPECT_FALSE(lock.isHeld());

    Lock again;
    EXPECT_TRUE(lockRecord(*other, messages, again, "OD", 3, "Adhérent"));
    EXPECT_EQ(messages.count(), 0);

    // A moved lock is still held, by its new owner only.
    Lock moved = std::move(again);
    EXPECT_FALSE(again.isHeld());
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(lockRecord(db.conn(), messages, lock, "OD", 3, "Adhérent"));
}

TEST_P(LocksTest, OnlyTheSameRowOfTheSameTableConflicts) {
    Lock held;
    ASSERT_TRUE(lockRecord(*other, messages, held, "ACTIVITES", 7, "Modification"));
    struct Case {
        const char* table;
        qint64 enr;
        bool free;
    } cases[] = {
        {"ACTIVITES", 7, false}, {"ACTIVITES", 8, true}, {"ACTIVITES", 70, true},
        {"OD", 7, true},         {"activites", 7, true},  // names are compared exactly
    };
    for (const Case& c : cases) {
        Lock lock;
        messages.clear();
        messages.answer(MsgAnswer::Cancel);
        EXPECT_EQ(lockRecord(db.conn(), messages, lock, c.table, c.enr, "Modification"), c.free)
            << c.table << " " << c.enr;
        EXPECT_EQ(messages.count(), c.free ? 0 : 1) << c.table << " " << c.enr;
    }
    // A second lock object of the same connection is another holder: two sheets never edit
    // one row at once.
    Lock twice;
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(lockRecord(*other, messages, twice, "ACTIVITES", 7, "Modification"));
}

TEST_F(LockFileTest, RowLockFailureShowsTheSystemErrorAndLetsTheUserRetry) {
    breakTheLockFile();
    Lock lock;
    messages.answer(MsgAnswer::Ok).answer(MsgAnswer::Cancel);
    EXPECT_FALSE(lockRecord(db.conn(), messages, lock, "ACTIVITES", 7, "Modification"));
    EXPECT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.lastText().contains("ne peut pas être ouvert"))
        << qPrintable(messages.lastText());
    EXPECT_FALSE(messages.lastText().contains("en cours de modification"));
}

TEST_P(LocksTest, RowHeldByAnotherProcessIsFreedWhenThatProcessIsKilled) {
    const QString helper = QCoreApplication::applicationDirPath() + "/qm_lock_holder_main";
    ASSERT_TRUE(QFile::exists(helper)) << qPrintable(helper);
    QProcess holder;
    holder.start(helper, {db.location(), "ACTIVITES", "42", "DURAND", "POSTE-ACCUEIL"});
    ASSERT_TRUE(holder.waitForStarted(5000));
    QByteArray out;
    while (!out.contains('\n') && holder.waitForReadyRead(10000))
        out += holder.readAllStandardOutput();
    ASSERT_EQ(out.trimmed(), "LOCKED") << holder.readAllStandardError().constData();

    Lock lock;
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(lockRecord(db.conn(), messages, lock, "ACTIVITES", 42, "Modification"));
    EXPECT_TRUE(messages.lastText().contains("DURAND")) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.lastText().contains("POSTE-ACCUEIL"));

    // The lock goes with its holder: at once on SQLite, on a server once it has seen the
    // session end.
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    QElapsedTimer clock;
    clock.start();
    bool freed = lockRecord(db.conn(), messages, lock, "ACTIVITES", 42, "Modification");
    while (!freed && onServer() && clock.elapsed() < 10000) {
        QThread::msleep(50);
        freed = lockRecord(db.conn(), messages, lock, "ACTIVITES", 42, "Modification");
    }
    EXPECT_TRUE(freed);
    if (!onServer())
        EXPECT_EQ(messages.count(), 1);
}

TEST_P(LocksTest, ModuleIsRefusedOnlyWhileAnotherWorkstationHasItOpen) {
    const QString lettrage = QStringLiteral("Lettrage des Ecritures");
    Lock first;
    ASSERT_TRUE(lockComptaModule(*other, messages, first, lettrage));

    Lock second;
    EXPECT_FALSE(lockComptaModule(db.conn(), messages, second, lettrage));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastText(),
              "Le module 'Lettrage des Ecritures' est déjà utilisé par un autre poste !");
    EXPECT_EQ(messages.requests()[0].title, "Quilmera - Contrôle de saisie");
    EXPECT_EQ(messages.requests()[0].kind, MsgKind::Ok);

    // Other modules are free, a caption with a quote included.
    Lock closing, quoted;
    EXPECT_TRUE(lockComptaModule(db.conn(), messages, closing, "Clôture de l'exercice"));
    EXPECT_TRUE(lockComptaModule(*other, messages, quoted, "Remise de chèques"));
    EXPECT_EQ(messages.count(), 1);

    releaseLock(first);
    EXPECT_TRUE(lockComptaModule(db.conn(), messages, second, lettrage));
    EXPECT_EQ(second.kind(), Lock::Kind::Module);
    messages.clear();
    EXPECT_FALSE(lockComptaModule(*other, messages, first, "Clôture de l'exercice"));
    EXPECT_EQ(messages.lastText(),
              "Le module 'Clôture de l'exercice' est déjà utilisé par un autre poste !");
}

TEST_F(LockFileTest, ModuleLockFailureIsNotReportedAsAnotherWorkstation) {
    breakTheLockFile();
    Lock lock;
    EXPECT_FALSE(lockComptaModule(db.conn(), messages, lock, "Validation du Brouillard"));
    EXPECT_FALSE(lock.isHeld());
    ASSERT_EQ(messages.count(), 1);
    const QString text = messages.lastText();
    EXPECT_FALSE(text.contains("autre poste")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Validation du Brouillard")) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << qPrintable(text);
}

class GlobalLockTest : public LocksTest {
protected:
    std::unique_ptr<Connection> impatient() {
        Connection::Options options;
        options.identity = kOther;
        options.busyTimeoutMs = 150;
        return Connection::open(db.target(), options);
    }
    qint64 lockRows(Connection& c) {
        return c.scalar("SELECT COUNT(*) FROM " + c.dialect().tableRef("LOCKED", Db::Gestion))
            .toLongLong();
    }
};
QM_ON_EVERY_ENGINE(GlobalLockTest);

TEST_P(GlobalLockTest, WaitsOnlyTheBusyTimeoutThenAsksAndCancelEndsIt) {
    auto second = impatient();
    Transaction saving = db.conn().writeTransaction();

    Lock lock;
    messages.answer(MsgAnswer::Ok).answer(MsgAnswer::Cancel);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(acquireGlobalLock(*second, messages, lock, "Nouvelle inscription"));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(second->transactionDepth(), 0);
    ASSERT_EQ(messages.count(), 2);
    const core::MsgRequest& asked = messages.requests()[1];
    EXPECT_EQ(asked.kind, MsgKind::OkCancel);
    EXPECT_EQ(asked.defaultAnswer, MsgAnswer::Cancel);
    EXPECT_EQ(asked.seconds, 30);
    EXPECT_EQ(asked.title, "Nouvelle inscription");
    EXPECT_TRUE(asked.text.contains("autre poste")) << qPrintable(asked.text);

    // No answer at all: the countdown gives up as well.
    messages.timeOut();
    EXPECT_FALSE(acquireGlobalLock(*second, messages, lock));
    EXPECT_EQ(messages.count(), 3);
}

TEST_P(GlobalLockTest, RetryAfterTheOtherSaveCommitsHoldsTheWriteTransaction) {
    auto second = impatient();
    auto saving = std::make_unique<Transaction>(db.conn().writeTransaction());

    MessagesWithAction asked;
    asked.answer(MsgAnswer::Ok);
    asked.onAsk = [&] { saving->commit(); };
    Lock lock;
    ASSERT_TRUE(acquireGlobalLock(*second, asked, lock));
    EXPECT_EQ(asked.count(), 1);
    ASSERT_EQ(lock.kind(), Lock::Kind::Global);
    ASSERT_NE(lock.transaction(), nullptr);
    EXPECT_TRUE(lock.transaction()->isActive());

    // While it is held the other workstation cannot save.
    Connection::Options options;
    options.busyTimeoutMs = 150;
    auto third = Connection::open(db.target(), options);
    Lock blocked;  // after its connection: a global lock must not outlive it
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(acquireGlobalLock(*third, messages, blocked));

    const qint64 before = lockRows(*second);
    second->exec(
        "INSERT INTO " + second->dialect().tableRef("LOCKED", Db::Gestion) + " (Locked) VALUES (?)",
        {0});
    lock.transaction()->commit();
    releaseLock(lock);
    releaseLock(lock);
    EXPECT_EQ(lockRows(db.conn()), before + 1);
    EXPECT_TRUE(acquireGlobalLock(*third, messages, blocked));
}

TEST_P(GlobalLockTest, ReleaseRollsBackWhatWasNotCommitted) {
    Lock lock;
    ASSERT_TRUE(acquireGlobalLock(db.conn(), messages, lock));
    const qint64 before = lockRows(db.conn());
    db.conn().exec("INSERT INTO " + db.conn().dialect().tableRef("LOCKED", Db::Gestion) +
                       " (Locked) VALUES (?)",
                   {0});
    releaseLock(lock);
    EXPECT_EQ(db.conn().transactionDepth(), 0);
    EXPECT_EQ(lockRows(db.conn()), before);

    // A new acquisition first drops the one still held.
    ASSERT_TRUE(acquireGlobalLock(*other, messages, lock));
    ASSERT_TRUE(acquireGlobalLock(*other, messages, lock));
    releaseLock(lock);
    EXPECT_TRUE(acquireGlobalLock(db.conn(), messages, lock));
    EXPECT_EQ(messages.count(), 0);
}

}  // namespace
}  // namespace qm::data
