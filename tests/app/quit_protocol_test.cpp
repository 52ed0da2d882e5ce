#include "app/quit_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "core/services/scripted_message_service.h"

using namespace qm::app;
using qm::core::MsgAnswer;
using qm::core::MsgKind;
using qm::core::ScriptedMessageService;

TEST(IdleCountdown, CountsDownOnceAMinuteAndRestartsOnInput) {
    IdleCountdown none(0);
    EXPECT_FALSE(none.isActive());
    EXPECT_FALSE(none.tick());
    EXPECT_TRUE(none.caption().isEmpty());

    IdleCountdown c(1);
    EXPECT_EQ(c.caption(), QStringLiteral(" 1 "));
    EXPECT_EQ(c.tooltip(),
              QStringLiteral("L'application sera automatiquement terminée dans 1 minute"));
    EXPECT_FALSE(c.tick());
    EXPECT_EQ(c.caption(), QStringLiteral(" 0 "));
    EXPECT_EQ(c.tooltip(),
              QStringLiteral("L'application sera automatiquement terminée dans 0 minute"));
    EXPECT_TRUE(c.tick());  // TIMEOUT + 1 ticks after the last restart
    EXPECT_TRUE(c.tick());  // and again while nobody touches the program
    c.restart();
    EXPECT_FALSE(c.tick());

    IdleCountdown five(5);
    EXPECT_EQ(five.tooltip(),
              QStringLiteral("L'application sera automatiquement terminée dans 5 minutes"));
}

TEST(CancelEdit, OnlyTheCountdownsNoLetsTheQuitGoOn) {
    struct Case {
        const char* name;
        bool timesOut;
        MsgAnswer answer;
        CancelEditChoice choice;
        bool quitGoesOn;
    };
    const QList<Case> cases = {
        {"yes", false, MsgAnswer::Yes, CancelEditChoice::Save, false},
        {"no by the user", false, MsgAnswer::No, CancelEditChoice::Discard, false},
        {"cancel", false, MsgAnswer::Cancel, CancelEditChoice::KeepEditing, false},
        {"no by the countdown", true, MsgAnswer::None, CancelEditChoice::Discard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageService messages;
        if (c.timesOut)
            messages.timeOut();
        else
            messages.answer(c.answer);
        QuitState quit{true};
        EXPECT_EQ(askCancelEdit(messages, QStringLiteral("Billetterie"), 30, quit), c.choice);
        EXPECT_EQ(quit.inProgress, c.quitGoesOn);
        const auto& asked = messages.requests().front();
        EXPECT_EQ(asked.text, QStringLiteral("Voulez-vous enregistrer les modifications ?"));
        EXPECT_EQ(asked.kind, MsgKind::YesNoCancel);
        EXPECT_EQ(asked.defaultAnswer, MsgAnswer::No);
        EXPECT_EQ(asked.title, QStringLiteral("Billetterie"));
    }
}

namespace {

// A sheet as the quit sees it; in edit it asks its question through the shared flag.
class FakeSheet : public QuitForm {
public:
    FakeSheet(int id, bool inEdit, ScriptedMessageService& messages, QuitState& quit)
        : id_(id), inEdit_(inEdit), messages_(messages), quit_(quit) {}
    int navigatorId() const override { return id_; }
    bool isInEdit() const override { return inEdit_; }
    void onMenuAction(const QString& command) override {
        commands << command;
        if (command != QLatin1String("ID_Annuler") || !inEdit_)
            return;
        const CancelEditChoice choice =
            askCancelEdit(messages_, QStringLiteral("Fiche"), 30, quit_);
        if (choice != CancelEditChoice::KeepEditing)
            inEdit_ = false;
        // A sheet that discarded on the countdown sends the quit again, as it always did.
        if (quit_.inProgress && onRequit)
            onRequit();
    }
    QStringList commands;
    std::function<void()> onRequit;

private:
    int id_;
    bool inEdit_;
    ScriptedMessageService& messages_;
    QuitState& quit_;
};

struct QuitFixture {
    QuitFixture() {
        QuitProtocol::Hooks hooks;
        hooks.selectNavigatorItem = [this](int id) { selected << id; };
        hooks.openForms = [this] { return forms; };
        hooks.macroHostRefuses = [this] {
            ++macroHostAsked;
            return macroHostRefuses;
        };
        protocol = std::make_unique<QuitProtocol>(messages, state, hooks);
        protocol->setSeconds(0);
    }
    ScriptedMessageService messages;
    QuitState state;
    QList<QuitForm*> forms;
    QList<int> selected;
    int macroHostAsked = 0;
    bool macroHostRefuses = false;
    std::unique_ptr<QuitProtocol> protocol;
};

}  // namespace

TEST(QuitProtocol, UnattendedQuitWithASheetInEdit) {
    QuitFixture f;
    FakeSheet idle(1009, false, f.messages, f.state);
    FakeSheet editing(4661, true, f.messages, f.state);
    f.forms = {&idle, &editing};
    int requits = 0;
    editing.onRequit = [&] {
        // The second quit arrives while the first one runs: it is ignored.
        EXPECT_EQ(f.protocol->run(true, false), QuitProtocol::Outcome::AlreadyRunning);
        ++requits;
    };
    // Nobody answers: the quit question says Yes, the sheet's question says No.
    EXPECT_EQ(f.protocol->run(true, false), QuitProtocol::Outcome::Quit);
    EXPECT_EQ(requits, 1);
    ASSERT_EQ(f.messages.count(), 2);
    const auto& question = f.messages.requests().front();
    EXPECT_EQ(question.text, QStringLiteral("Voulez-vous quitter l'application ?"));
    EXPECT_EQ(question.title, QStringLiteral("Quitter Quilmera"));
    EXPECT_EQ(question.kind, MsgKind::YesNo);
    EXPECT_EQ(question.defaultAnswer, MsgAnswer::Yes);
    EXPECT_EQ(question.seconds, 30);  // TIMEOUT_app 0
    EXPECT_EQ(f.selected, QList<int>({4661}));
    EXPECT_TRUE(idle.commands.isEmpty());
    EXPECT_EQ(editing.commands, QStringList({"ID_Annuler"}));
    EXPECT_EQ(f.macroHostAsked, 1);
    EXPECT_FALSE(f.protocol->isRunning());
    EXPECT_FALSE(f.state.inProgress);
}

TEST(QuitProtocol, AnyAnswerOfTheUserKeepsTheProgramOpen) {
    for (MsgAnswer sheetAnswer : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}) {
        SCOPED_TRACE(int(sheetAnswer));
        QuitFixture f;
        FakeSheet first(1009, true, f.messages, f.state);
        FakeSheet second(1019, true, f.messages, f.state);
        f.forms = {&first, &second};
        f.messages.answer(MsgAnswer::Yes).answer(sheetAnswer);
        EXPECT_EQ(f.protocol->run(true, false), QuitProtocol::Outcome::Cancelled);
        EXPECT_TRUE(second.commands.isEmpty());  // the visit stopped at the first sheet
    }
}

TEST(QuitProtocol, NoToTheQuestionAndTheMacroHost) {
    QuitFixture f;
    FakeSheet editing(1009, true, f.messages, f.state);
    f.forms = {&editing};
    f.messages.answer(MsgAnswer::No);
    EXPECT_EQ(f.protocol->run(true, false), QuitProtocol::Outcome::Cancelled);
    EXPECT_EQ(f.macroHostAsked, 0);
    EXPECT_TRUE(editing.commands.isEmpty());

    // The macro host refuses: the forms are still visited, then the program stays open.
    f.macroHostRefuses = true;
    f.messages.answer(MsgAnswer::Yes).timeOut();
    EXPECT_EQ(f.protocol->run(true, false), QuitProtocol::Outcome::Cancelled);
    EXPECT_EQ(editing.commands, QStringList({"ID_Annuler"}));

    // No macro host for an accounting-only user; nobody logged in: no question.
    QuitFixture g;
    EXPECT_EQ(g.protocol->run(true, true), QuitProtocol::Outcome::Quit);
    EXPECT_EQ(g.macroHostAsked, 0);
    EXPECT_EQ(g.protocol->run(false, false), QuitProtocol::Outcome::Quit);
    EXPECT_EQ(g.messages.count(), 1);
}

TEST(QuitProtocol, FormsClosedDuringTheVisitAreNotTouched) {
    QuitFixture f;
    FakeSheet first(1009, true, f.messages, f.state);
    FakeSheet second(1019, true, f.messages, f.state);
    f.forms = {&first, &second};
    first.onRequit = [&] { f.forms.removeAll(&second); };
    EXPECT_EQ(f.protocol->run(true, false), QuitProtocol::Outcome::Quit);
    EXPECT_TRUE(second.commands.isEmpty());
}

namespace {

// A box during which the window's minute timer may tick, as it does in a modal loop.
class BoxWithTimer : public qm::core::MessageService {
public:
    explicit BoxWithTimer(ScriptedMessageService& script) : script_(script) {}
    qm::core::MsgResult ask(const qm::core::MsgRequest& request) override {
        if (auto tick = std::exchange(whileOpen, nullptr))
            tick();
        return script_.ask(request);
    }
    std::function<void()> whileOpen;

private:
    ScriptedMessageService& script_;
};

}  // namespace

TEST(IdleQuit, TheCountdownQuitsButNeverOverAnOpenQuestion) {
    ScriptedMessageService script;
    BoxWithTimer box(script);
    TrackedMessageService messages(box);
    QuitState state;
    QuitProtocol quit(messages, state, {});
    IdleCountdown countdown(1);
    IdleQuitController idle(countdown, quit, messages);

    EXPECT_EQ(idle.tick(true, false), IdleQuitController::Tick::Counting);
    idle.userActivity();
    EXPECT_EQ(idle.tick(true, false), IdleQuitController::Tick::Counting);

    // The count runs out while a sheet's question is open: no second box over it.
    IdleQuitController::Tick during = IdleQuitController::Tick::Counting;
    box.whileOpen = [&] { during = idle.tick(true, false); };
    messages.timedMsgBox(QStringLiteral("Une question"), MsgKind::Ok, MsgAnswer::Ok,
                         QStringLiteral("Fiche"), 30);
    EXPECT_EQ(during, IdleQuitController::Tick::Deferred);
    EXPECT_EQ(script.count(), 1);

    // A minute later nothing is open: the quit question, left alone, answers Yes.
    EXPECT_EQ(idle.tick(true, false), IdleQuitController::Tick::Quit);
    EXPECT_EQ(script.lastText(), kQuitQuestion);

    // A tick during the quit question itself does not start a second quit.
    box.whileOpen = [&] { during = idle.tick(true, false); };
    script.answer(MsgAnswer::No);
    EXPECT_EQ(idle.tick(true, false), IdleQuitController::Tick::QuitCancelled);
    EXPECT_EQ(during, IdleQuitController::Tick::Deferred);
    EXPECT_EQ(script.count(), 3);
}
