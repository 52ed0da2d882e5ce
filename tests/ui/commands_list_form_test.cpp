#include <gtest/gtest.h>

#include <QStringList>

#include "core/services/clock.h"
#include "core/services/scripted_message_service.h"
#include "data/db_error.h"
#include "data/locks.h"
#include "support/test_database.h"
#include "ui/model/commands/list_form_commands.h"

using namespace qm;
using namespace qm::ui;
using core::MsgAnswer;
using core::MsgKind;

namespace {

// The commissions window: its calls are written down, its sheet holds what the test puts there.
class CommissionsForm : public ListForm {
public:
    QString caption() const override { return QStringLiteral("Commissions"); }
    std::optional<qm::core::CheckFailure> onControle() override {
        if (controlError.isEmpty())
            return std::nullopt;
        return qm::core::CheckFailure{controlError, QStringLiteral("COMMISSION_libelle")};
    }
    void onQuery() override { calls << "query"; }
    void onMenuRefresh() override { calls << "refresh"; }
    void onDisplayRecord(const QString& recordKey) override { calls << "display " + recordKey; }
    void showTab(int tab) override { calls << QStringLiteral("tab %1").arg(tab); }
    void focusSheetItem(const QString& key) override { calls << "focus " + key; }
    void focusSheet() override { calls << "focus sheet"; }
    QList<QPair<QString, QVariant>> sheetValues() const override { return sheet; }
    void continueQuit() override { calls << "quit"; }

    QList<QPair<QString, QVariant>> sheet;
    QString controlError;
    QStringList calls;
};

class ListFormCommandsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        db.emplace();
        context.emplace(ListFormContext{db->conn(), messages, clock, &quitting, 0, 2});
    }

    qint64 addCommission(const QString& label) {
        return db->conn().insert(
            "INSERT INTO COMMISSIONS (COMMISSION_libelle, COMMISSION_rang) VALUES (?, ?)",
            {label, 1});
    }
    int commissions() { return db->conn().scalar("SELECT COUNT(*) FROM COMMISSIONS").toInt(); }
    // Row locks may not exist yet on an engine; the tests that need them wait for them.
    bool rowLocksAvailable() {
        core::ScriptedMessageService quiet;
        data::Lock probe;
        try {
            data::lockRecord(db->conn(), quiet, probe, "COMMISSIONS", 1, "x");
        } catch (const data::DbError&) {
            return false;
        }
        data::releaseLock(probe);
        return true;
    }
    void run(const QString& command, SelectedRow selected = {}) {
        commands.handle(command, selected, form, state, *context);
    }

    std::optional<test::TestDatabase> db;
    core::ScriptedMessageService messages;
    core::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0))};
    bool quitting = false;
    std::optional<ListFormContext> context;
    CommissionsForm form;
    ListFormState state;
    ListFormCommands commands{QStringLiteral("COMMISSIONS"), QStringLiteral("COMMISSION_id")};
};

TEST_P(ListFormCommandsTest, NewRecordIsSavedWithCreationStamps) {
    run("ID_Nouveau", {0, ""});
    EXPECT_EQ(state.mode, "ID_Nouveau");
    EXPECT_TRUE(state.inEdit);
    EXPECT_EQ(form.calls, QStringList({"display ", "tab 2", "focus COMMISSION_id"}));

    form.calls.clear();
    form.sheet = {{"COMMISSION_libelle", "  Fêtes  "},
                  {"COMMISSION_rang", "3"},
                  {"Etiquette", "not a column"},
                  {"Enr", 999}};
    clock.advanceSeconds(95);
    run("ID_Enregistrer");

    ASSERT_TRUE(messages.requests().empty()) << qPrintable(messages.lastText());
    EXPECT_NE(state.enr, 999);
    EXPECT_TRUE(state.mode.isEmpty());
    EXPECT_FALSE(state.inEdit);
    EXPECT_EQ(form.calls, QStringList({"query", "tab 1"}));
    data::Query q = db->conn().query(
        "SELECT COMMISSION_libelle, COMMISSION_rang, Cree_le, Cree_par, Cree_poste, "
        "Modifie_temps, Modifie_nombre FROM COMMISSIONS WHERE Enr = ?",
        {state.enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("COMMISSION_libelle"), "Fêtes");
    EXPECT_EQ(q.integer("COMMISSION_rang"), 3);
    EXPECT_EQ(q.dateTime("Cree_le"), QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    EXPECT_EQ(q.text("Cree_par"), "TEST");
    EXPECT_EQ(q.text("Cree_poste"), "POSTE1");
    EXPECT_EQ(q.integer("Modifie_temps"), 95);
    EXPECT_TRUE(q.isNull("Modifie_nombre"));
}

TEST_P(ListFormCommandsTest, WorkstationWithALongNameSavesWithItsNameCut) {
    const QString user = QString(60, QChar(u'é'));
    const QString station = QStringLiteral("POSTE-") + QString(60, QLatin1Char('X'));
    auto longNamed = db->openAnother({user, station});
    ListFormContext there{*longNamed, messages, clock, &quitting, 0, 2};
    ListFormState edit;
    commands.handle("ID_Nouveau", {0, ""}, form, edit, there);
    form.sheet = {{"COMMISSION_libelle", "Fêtes"}};
    commands.handle("ID_Enregistrer", {}, form, edit, there);
    ASSERT_TRUE(messages.requests().empty()) << qPrintable(messages.lastText());
    const qint64 enr = edit.enr;
    commands.handle("ID_Modifier", {enr, "Fêtes"}, form, edit, there);
    form.sheet = {{"COMMISSION_libelle", "Fêtes de fin d'année"}};
    commands.handle("ID_Enregistrer", {}, form, edit, there);
    ASSERT_TRUE(messages.requests().empty()) << qPrintable(messages.lastText());

    data::Query q = db->conn().query(
        "SELECT COMMISSION_libelle, Cree_par, Cree_poste, Modifie_par, Modifie_poste "
        "FROM COMMISSIONS WHERE Enr = ?",
        {enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("COMMISSION_libelle"), "Fêtes de fin d'année");
    EXPECT_EQ(q.text("Cree_par"), user.left(50));
    EXPECT_EQ(q.text("Cree_poste"), station.left(50));
    EXPECT_EQ(q.text("Modifie_par"), user.left(50));
    EXPECT_EQ(q.text("Modifie_poste"), station.left(50));
}

TEST_P(ListFormCommandsTest, ModificationHoldsTheRowLockAndCountsItsEdits) {
    if (!rowLocksAvailable())
        GTEST_SKIP() << "no row locks on this engine yet";
    const qint64 enr = addCommission("Noël");
    db->conn().exec("UPDATE COMMISSIONS SET Modifie_temps = ? WHERE Enr = ?", {40, enr});

    run("ID_Modifier", {enr, "Noël"});
    ASSERT_EQ(state.mode, "ID_Modifier");
    EXPECT_EQ(state.edit.rowLock().kind(), data::Lock::Kind::Record);
    EXPECT_EQ(state.edit.stamps().storedSeconds, 40);

    // Another workstation cannot take the row meanwhile.
    auto other = db->openAnother();
    core::ScriptedMessageService otherMessages;
    otherMessages.answer(MsgAnswer::Cancel);
    data::Lock theirs;
    EXPECT_FALSE(data::lockRecord(*other, otherMessages, theirs, "COMMISSIONS", enr, "x"));

    form.sheet = {{"COMMISSION_libelle", "Noël des enfants"}};
    clock.advanceSeconds(20);
    run("ID_Enregistrer");
    ASSERT_TRUE(messages.requests().empty()) << qPrintable(messages.lastText());
    EXPECT_FALSE(state.edit.rowLock().isHeld());
    data::Query q = db->conn().query(
        "SELECT COMMISSION_libelle, Modifie_nombre, Modifie_temps, Modifie_par, Modifie_le "
        "FROM COMMISSIONS WHERE Enr = ?",
        {enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("COMMISSION_libelle"), "Noël des enfants");
    EXPECT_EQ(q.integer("Modifie_nombre"), 1) << "a Null count saves as 1";
    EXPECT_EQ(q.integer("Modifie_temps"), 60);
    EXPECT_EQ(q.text("Modifie_par"), "TEST");
    EXPECT_EQ(q.dateTime("Modifie_le"), QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    EXPECT_TRUE(data::lockRecord(*other, otherMessages, theirs, "COMMISSIONS", enr, "x"));
}

TEST_P(ListFormCommandsTest, SaveErrorsRollBackReportAndStayInEdit) {
    if (!rowLocksAvailable())
        GTEST_SKIP() << "no row locks on this engine yet";
    // The form's own validation.
    run("ID_Nouveau", {0, ""});
    form.controlError = "Le libellé est obligatoire.";
    form.calls.clear();
    run("ID_Enregistrer");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].title, "Contrôle");
    EXPECT_EQ(messages.requests()[0].kind, MsgKind::Ok);
    EXPECT_EQ(form.calls, QStringList({"focus COMMISSION_libelle"}));
    EXPECT_EQ(state.mode, "ID_Nouveau");

    // A value the database refuses: nothing written, the message, still in edit.
    form.controlError.clear();
    form.sheet = {{"COMMISSION_libelle", "Rentrée"}, {"COMMISSION_rang", "abc"}};
    run("ID_Enregistrer");
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.requests()[1].title, "Commissions");
    EXPECT_EQ(commissions(), 0);
    EXPECT_EQ(state.mode, "ID_Nouveau");
    EXPECT_TRUE(state.inEdit);
    EXPECT_EQ(db->conn().transactionDepth(), 0);

    // Another workstation saved the row since this one opened it.
    const qint64 enr = addCommission("Pâques");
    run("ID_Annuler");
    run("ID_Modifier", {enr, "Pâques"});
    db->conn().exec("UPDATE COMMISSIONS SET Modifie_nombre = 4 WHERE Enr = ?", {enr});
    form.sheet = {{"COMMISSION_libelle", "Pâques 2024"}};
    run("ID_Enregistrer");
    EXPECT_EQ(messages.count(), 3);
    EXPECT_TRUE(messages.lastText().contains("modifié sur un autre poste"));
    EXPECT_EQ(db->conn()
                  .scalar("SELECT COMMISSION_libelle FROM COMMISSIONS WHERE Enr = ?", {enr})
                  .toString(),
              "Pâques");
    EXPECT_EQ(state.mode, "ID_Modifier");
    EXPECT_TRUE(state.edit.rowLock().isHeld());
}

TEST_P(ListFormCommandsTest, DeleteAsksAboutTheNamedRowThenDeletesIt) {
    const qint64 keep = addCommission("Été");
    const qint64 gone = addCommission("Hiver");

    messages.answer(MsgAnswer::Cancel);
    run("ID_Supprimer", {gone, "Hiver"});
    ASSERT_EQ(messages.count(), 1);
    const core::MsgRequest& asked = messages.requests()[0];
    EXPECT_EQ(asked.text, "Voulez-vous supprimer l'enregistrement : Hiver ?");
    EXPECT_EQ(asked.kind, MsgKind::OkCancel);
    EXPECT_EQ(asked.defaultAnswer, MsgAnswer::Cancel);
    EXPECT_EQ(asked.seconds, 30);
    EXPECT_EQ(commissions(), 2);
    EXPECT_TRUE(form.calls.isEmpty());

    messages.timeOut();
    run("ID_Supprimer", {gone, "Hiver"});
    EXPECT_EQ(commissions(), 2) << "the countdown refuses";

    messages.answer(MsgAnswer::Ok);
    run("ID_Supprimer", {gone, "Hiver"});
    EXPECT_EQ(commissions(), 1);
    EXPECT_EQ(db->conn().scalar("SELECT Enr FROM COMMISSIONS").toLongLong(), keep);
    EXPECT_EQ(form.calls, QStringList({"query"}));

    run("ID_Supprimer", {0, ""});
    EXPECT_EQ(messages.count(), 3) << "no selected record: nothing asked";
}

TEST_P(ListFormCommandsTest, CancelQuestionAndTheQuitInProgress) {
    if (!rowLocksAvailable())
        GTEST_SKIP() << "no row locks on this engine yet";
    struct Case {
        const char* name;
        bool timesOut;
        MsgAnswer answer;
        bool stillEditing;
        bool quitGoesOn;
    };
    const Case cases[] = {
        {"Annuler keeps the edit", false, MsgAnswer::Cancel, true, false},
        {"Non chosen by the user discards and stays open", false, MsgAnswer::No, false, false},
        {"Non of the countdown discards and lets the quit go on", true, MsgAnswer::No, false, true},
        {"Oui saves", false, MsgAnswer::Yes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 enr = addCommission("Rentrée");
        run("ID_Modifier", {enr, "Rentrée"});
        bool modified = true;
        state.modified = modified;
        form.sheet = {{"COMMISSION_libelle", "Rentrée scolaire"}};
        form.calls.clear();
        quitting = true;
        messages.clear();
        if (c.timesOut)
            messages.timeOut();
        else
            messages.answer(c.answer);

        run("ID_Annuler");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.requests()[0].text, "Voulez-vous enregistrer les modifications ?");
        EXPECT_EQ(messages.requests()[0].kind, MsgKind::YesNoCancel);
        EXPECT_EQ(messages.requests()[0].defaultAnswer, MsgAnswer::No);
        EXPECT_EQ(messages.requests()[0].seconds, 30);
        EXPECT_EQ(state.inEdit, c.stillEditing);
        EXPECT_EQ(quitting, c.quitGoesOn);
        EXPECT_EQ(form.calls.contains("quit"), c.quitGoesOn);
        EXPECT_EQ(state.edit.rowLock().isHeld(), c.stillEditing);
        const QString label =
            db->conn()
                .scalar("SELECT COMMISSION_libelle FROM COMMISSIONS WHERE Enr = ?", {enr})
                .toString();
        EXPECT_EQ(label, c.answer == MsgAnswer::Yes ? "Rentrée scolaire" : "Rentrée");
        if (c.stillEditing) {
            state.modified = false;
            run("ID_Annuler");
        }
    }
    // Without changes nothing is asked and the row lock goes.
    const qint64 enr = addCommission("Soldes");
    run("ID_Modifier", {enr, "Soldes"});
    messages.clear();
    run("ID_Annuler");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(state.edit.rowLock().isHeld());
}

TEST_P(ListFormCommandsTest, OpeningNeedsARecordThatStillExistsAndIsFree) {
    if (!rowLocksAvailable())
        GTEST_SKIP() << "no row locks on this engine yet";
    run("ID_Modifier", {0, ""});
    run("ID_Visualiser", {0, ""});
    EXPECT_TRUE(form.calls.isEmpty());

    run("ID_Modifier", {4242, "Disparue"});
    EXPECT_TRUE(form.calls.isEmpty()) << "deleted by another workstation: nothing opens";
    EXPECT_EQ(messages.count(), 0);

    const qint64 enr = addCommission("Occupée");
    auto other = db->openAnother();
    core::ScriptedMessageService otherMessages;
    data::Lock theirs;
    ASSERT_TRUE(data::lockRecord(*other, otherMessages, theirs, "COMMISSIONS", enr, "x"));
    messages.answer(MsgAnswer::Cancel);
    run("ID_Modifier", {enr, "Occupée"});
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].title, "Modification de Occupée");
    EXPECT_TRUE(state.mode.isEmpty());
    EXPECT_TRUE(form.calls.isEmpty());

    // Viewing takes no lock.
    run("ID_Visualiser", {enr, "Occupée"});
    EXPECT_EQ(state.mode, "ID_Visualiser");
    EXPECT_FALSE(state.edit.rowLock().isHeld());
}

QM_ON_EVERY_ENGINE(ListFormCommandsTest);

}  // namespace
