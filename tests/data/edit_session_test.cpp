#include "data/edit_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "core/services/scripted_message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "support/test_database.h"

namespace qm::data {
namespace {

using core::MsgAnswer;
using core::ScriptedMessageService;
using SaveStatus = RecordEditSession::SaveStatus;

const QDateTime kStart(QDate(2024, 3, 15), QTime(10, 0));

const TableDef& commissions() {
    return *Catalogue::instance().table(QStringLiteral("COMMISSIONS"));
}

QString helperPath(const char* name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/qm_") +
           QString::fromLatin1(name);
}

// A helper program, killed at the end of the test whatever happens.
struct Helper {
    QProcess process;
    ~Helper() {
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished(5000);
        }
    }
};

class EditSessionTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        db.emplace();
        other = db->openAnother();
    }
    Connection& conn() { return db->conn(); }
    qint64 addCommission(const QString& label, const QVariant& count = QVariant()) {
        return conn().insert(
            "INSERT INTO COMMISSIONS (COMMISSION_libelle, Modifie_nombre) VALUES (?, ?)",
            {label, count});
    }
    QString label(qint64 enr) {
        return conn()
            .scalar("SELECT COMMISSION_libelle FROM COMMISSIONS WHERE Enr = ?", {enr})
            .toString();
    }
    int rows() { return conn().scalar("SELECT COUNT(*) FROM COMMISSIONS").toInt(); }
    // Whether another workstation could take the row now (it lets go at once).
    bool freeForOthers(qint64 enr) {
        ScriptedMessageService quiet;
        Lock probe;
        return lockRecord(*other, quiet, probe, "COMMISSIONS", enr, "x");
    }
    static RecordEditSession::SaveSteps labelled(const QString& text) {
        RecordEditSession::SaveSteps steps;
        steps.fill = [text](Record& row) { row.setValue("COMMISSION_libelle", text); };
        return steps;
    }

    std::optional<test::TestDatabase> db;
    std::unique_ptr<Connection> other;
    ScriptedMessageService messages;
};
QM_ON_EVERY_ENGINE(EditSessionTest);

TEST_P(EditSessionTest, HeldRowIsRefusedNamingItsHolderEveryTime) {
    const QString program = helperPath("lock_churn_main");
    ASSERT_TRUE(QFile::exists(program)) << qPrintable(program);
    const qint64 enr = addCommission("Noël");
    Helper churn;
    churn.process.start(
        program, {db->location(), "COMMISSIONS", QString::number(enr), "DURAND", "POSTE-ACCUEIL"});
    ASSERT_TRUE(churn.process.waitForStarted(5000));
    QByteArray out;
    while (!out.contains('\n') && churn.process.waitForReadyRead(10000))
        out += churn.process.readAllStandardOutput();
    ASSERT_EQ(out.trimmed(), "LOCKED") << churn.process.readAllStandardError().constData();

    // The other workstation takes and lets go of the row all along: whenever it refuses this
    // one, the refusal names it.
    int refusals = 0;
    for (int attempt = 0; attempt < 20000 && refusals < 300; ++attempt) {
        RecordEditSession edit;
        messages.clear();
        messages.answer(MsgAnswer::Cancel);
        if (edit.beginModify(conn(), messages, commissions(), enr, kStart, "Modification")) {
            edit.end();
            continue;
        }
        ++refusals;
        ASSERT_EQ(messages.count(), 1);
        const QString text = messages.lastText();
        ASSERT_TRUE(text.contains("DURAND") && text.contains("POSTE-ACCUEIL"))
            << "refusal " << refusals << ": " << qPrintable(text);
    }
    EXPECT_GT(refusals, 0);
}

TEST_P(EditSessionTest, SaveAfterAnotherWorkstationChangedTheRowWritesNothing) {
    struct Case {
        const char* name;
        QVariant countAtStart;
        const char* meanwhile;  // what another workstation did, on row ?
        const char* said;
    } cases[] = {
        {"first save counted elsewhere", QVariant(),
         "UPDATE COMMISSIONS SET Modifie_nombre = 1, COMMISSION_libelle = 'autre' WHERE Enr = ?",
         "modifié sur un autre poste"},
        {"count moved on", 3,
         "UPDATE COMMISSIONS SET Modifie_nombre = 4, COMMISSION_libelle = 'autre' WHERE Enr = ?",
         "modifié sur un autre poste"},
        {"row deleted", 3, "DELETE FROM COMMISSIONS WHERE Enr = ?", "supprimé sur un autre poste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 enr = addCommission("Pâques", c.countAtStart);
        RecordEditSession edit;
        ASSERT_TRUE(edit.beginModify(conn(), messages, commissions(), enr, kStart, "x"));
        other->exec(c.meanwhile, {enr});
        const int before = rows();
        bool afterWrite = false;
        RecordEditSession::SaveSteps steps = labelled("Pâques 2024");
        steps.afterWrite = [&](qint64) { afterWrite = true; };
        messages.clear();

        const auto outcome = edit.save(conn(), messages, kStart.addSecs(10), "Commissions", steps);
        EXPECT_EQ(outcome.status, SaveStatus::Failed);
        EXPECT_TRUE(outcome.message.contains(c.said)) << qPrintable(outcome.message);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastText(), outcome.message);
        EXPECT_EQ(messages.requests()[0].title, "Commissions");
        EXPECT_FALSE(afterWrite);
        EXPECT_EQ(rows(), before);
        EXPECT_NE(label(enr), "Pâques 2024");
        EXPECT_TRUE(edit.isModification());
        EXPECT_FALSE(freeForOthers(enr));
        EXPECT_EQ(conn().transactionDepth(), 0);
    }
}

TEST_P(EditSessionTest, FailedSaveRollsBackAndKeepsTheEditAndItsLock) {
    enum class Failing { Fill, AfterWrite, Engine };
    struct Case {
        const char* name;
        bool modification;
        Failing failing;
    } cases[] = {
        {"new row, a value refused", false, Failing::Fill},
        {"new row, what follows its write", false, Failing::AfterWrite},
        {"new row, the engine refuses what follows", false, Failing::Engine},
        {"modification, a value refused", true, Failing::Fill},
        {"modification, what follows its write", true, Failing::AfterWrite},
        {"modification, the engine refuses what follows", true, Failing::Engine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 enr = addCommission("Été", 2);
        RecordEditSession edit;
        if (c.modification)
            ASSERT_TRUE(edit.beginModify(conn(), messages, commissions(), enr, kStart, "x"));
        else
            edit.beginNew(commissions(), kStart);
        const int before = rows();

        RecordEditSession::SaveSteps steps = labelled("Été 2024");
        if (c.failing == Failing::Fill)
            steps.fill = [](Record& row) { row.setValue("COMMISSION_rang", "douze"); };
        else if (c.failing == Failing::AfterWrite)
            steps.afterWrite = [](qint64) { throw DbError("Le transfert a échoué."); };
        else
            steps.afterWrite = [this](qint64 saved) {
                conn().exec("INSERT INTO COMMISSIONS (Enr) VALUES (?)", {saved});
            };
        messages.clear();
        const auto failed = edit.save(conn(), messages, kStart.addSecs(10), "Commissions", steps);
        EXPECT_EQ(failed.status, SaveStatus::Failed);
        EXPECT_TRUE(failed.message.startsWith("L'enregistrement ne peut être effectué :"))
            << qPrintable(failed.message);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(label(enr), "Été");
        EXPECT_EQ(conn().transactionDepth(), 0);
        EXPECT_TRUE(edit.isEditing());
        EXPECT_EQ(edit.isModification(), c.modification);
        EXPECT_EQ(freeForOthers(enr), !c.modification);
        // The save lock went with the failure: another workstation saves a new row at once.
        {
            ScriptedMessageService none;
            Lock saving;
            EXPECT_TRUE(acquireGlobalLock(*other, none, saving));
            EXPECT_EQ(none.count(), 0);
        }

        // Corrected, the same edit saves, once, and lets go of the row.
        const auto saved =
            edit.save(conn(), messages, kStart.addSecs(20), "Commissions", labelled("Été 2024"));
        ASSERT_TRUE(saved.saved()) << qPrintable(messages.lastText());
        EXPECT_EQ(rows(), before + (c.modification ? 0 : 1));
        EXPECT_EQ(label(saved.enr), "Été 2024");
        EXPECT_EQ(saved.enr == enr, c.modification);
        EXPECT_FALSE(edit.isEditing());
        EXPECT_TRUE(freeForOthers(enr));
    }
}

TEST_P(EditSessionTest, StampsCountEditsAndTimeAndCutLongNamesToTheirColumns) {
    const QString user = QString(60, QChar(u'é'));
    const QString station = QStringLiteral("POSTE-") + QString(60, QLatin1Char('X'));
    auto longNamed = db->openAnother({user, station});

    RecordEditSession edit;
    edit.beginNew(commissions(), kStart);
    auto outcome = edit.save(*longNamed, messages, kStart.addSecs(95), "x", labelled("Rentrée"));
    ASSERT_TRUE(outcome.saved()) << qPrintable(messages.lastText());
    const qint64 enr = outcome.enr;

    ASSERT_TRUE(
        edit.beginModify(*longNamed, messages, commissions(), enr, kStart.addSecs(200), "x"));
    outcome = edit.save(*longNamed, messages, kStart.addSecs(230), "x", labelled("Rentrée 2"));
    ASSERT_TRUE(outcome.saved()) << qPrintable(messages.lastText());
    // A clock gone back counts no seconds.
    ASSERT_TRUE(edit.beginModify(conn(), messages, commissions(), enr, kStart.addSecs(300), "x"));
    outcome = edit.save(conn(), messages, kStart.addSecs(290), "x", labelled("Rentrée 3"));
    ASSERT_TRUE(outcome.saved()) << qPrintable(messages.lastText());

    Query q = conn().query(
        "SELECT Cree_le, Cree_par, Cree_poste, Modifie_le, Modifie_par, Modifie_poste, "
        "Modifie_nombre, Modifie_temps FROM COMMISSIONS WHERE Enr = ?",
        {enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateTime("Cree_le"), kStart);
    EXPECT_EQ(q.text("Cree_par"), user.left(50));
    EXPECT_EQ(q.text("Cree_poste"), station.left(50));
    EXPECT_EQ(q.dateTime("Modifie_le"), kStart.addSecs(300));
    EXPECT_EQ(q.text("Modifie_par"), "TEST");
    EXPECT_EQ(q.text("Modifie_poste"), "POSTE1");
    EXPECT_EQ(q.integer("Modifie_nombre"), 2);
    EXPECT_EQ(q.integer("Modifie_temps"), 95 + 30);
}

// Two programs on one database save at the same time, as two workstations or two windows do:
// each save waits its turn (the busy timeout at most) and none is refused.
TEST_P(EditSessionTest, TwoProgramsSavingAtOnceAllSucceed) {
    const QString program = helperPath("record_saver_main");
    ASSERT_TRUE(QFile::exists(program)) << qPrintable(program);
    constexpr int kSaves = 100;
    struct Case {
        const char* name;
        const char* firstMode;
        const char* secondMode;
    } cases[] = {
        {"one saves new rows while the other edits", "new", "edit"},
        {"both edit, each its own row", "edit", "edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 first = addCommission("premier");
        const qint64 second = addCommission("second");
        const int before = rows();
        Helper a, b;
        a.process.start(program, {db->location(), c.firstMode, QString::number(kSaves),
                                  QString::number(first), "ALPHA", "POSTE-A"});
        b.process.start(program, {db->location(), c.secondMode, QString::number(kSaves),
                                  QString::number(second), "BETA", "POSTE-B"});
        for (Helper* h : {&a, &b}) {
            ASSERT_TRUE(h->process.waitForFinished(180000));
            EXPECT_EQ(h->process.exitCode(), 0) << h->process.readAllStandardOutput().constData()
                                                << h->process.readAllStandardError().constData();
        }
        const int added = QString(c.firstMode) == "new" ? kSaves : 0;
        EXPECT_EQ(rows(), before + added);
        EXPECT_EQ(
            conn().scalar("SELECT Modifie_nombre FROM COMMISSIONS WHERE Enr = ?", {second}).toInt(),
            kSaves);
        EXPECT_EQ(label(second), QStringLiteral("BETA %1").arg(kSaves));
        if (added == 0) {
            EXPECT_EQ(label(first), QStringLiteral("ALPHA %1").arg(kSaves));
        }
    }
}

}  // namespace
}  // namespace qm::data
