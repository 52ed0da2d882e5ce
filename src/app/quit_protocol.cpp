#include "app/quit_protocol.h"

namespace qm::app {

void IdleCountdown::setTimeout(int minutes) {
    timeout_ = qMax(0, minutes);
    left_ = timeout_;
}

bool IdleCountdown::tick() {
    if (!isActive())
        return false;
    --left_;
    return left_ < 0;
}

QString IdleCountdown::caption() const {
    if (!isActive())
        return {};
    return QStringLiteral(" %1 ").arg(qMax(left_, 0));
}

QString IdleCountdown::tooltip() const {
    if (!isActive())
        return {};
    return QStringLiteral("L'application sera automatiquement terminée dans %1 minute%2")
        .arg(left_)
        .arg(left_ > 1 ? QStringLiteral("s") : QString());
}

CancelEditChoice askCancelEdit(core::MessageService& messages, const QString& sheetCaption,
                               int seconds, QuitState& quit) {
    core::MsgRequest request;
    request.text = kSaveChangesQuestion;
    request.title = sheetCaption;
    request.kind = core::MsgKind::YesNoCancel;
    request.defaultAnswer = core::MsgAnswer::No;
    request.seconds = seconds > 0 ? seconds : 30;
    const core::MsgResult r = messages.ask(request);
    switch (r.answer) {
        case core::MsgAnswer::Yes:
            quit.inProgress = false;
            return CancelEditChoice::Save;
        case core::MsgAnswer::No:
            // Nobody answered: the quit goes on over the discarded edit.
            if (!r.timedOut)
                quit.inProgress = false;
            return CancelEditChoice::Discard;
        default:
            quit.inProgress = false;
            return CancelEditChoice::KeepEditing;
    }
}

QuitProtocol::QuitProtocol(core::MessageService& messages, QuitState& state, Hooks hooks)
    : messages_(messages), state_(state), hooks_(std::move(hooks)) {}

QuitProtocol::Outcome QuitProtocol::run(bool loggedIn, bool accountingOnly) {
    if (running_)
        return Outcome::AlreadyRunning;
    running_ = true;
    struct Reset {
        QuitProtocol* p;
        ~Reset() {
            p->running_ = false;
            p->state_.inProgress = false;
        }
    } reset{this};

    bool cancel = false;
    if (loggedIn) {
        core::MsgRequest request;
        request.text = kQuitQuestion;
        request.title = QStringLiteral("Quitter ") + title_;
        request.kind = core::MsgKind::YesNo;
        request.defaultAnswer = core::MsgAnswer::Yes;
        request.seconds = seconds_;
        request.yesIsDefaultButton = true;
        if (messages_.ask(request).answer != core::MsgAnswer::Yes)
            return Outcome::Cancelled;
        if (!accountingOnly && hooks_.macroHostRefuses && hooks_.macroHostRefuses())
            cancel = true;
    }

    if (hooks_.openForms) {
        const QList<QuitForm*> visit = hooks_.openForms();
        for (QuitForm* form : visit) {
            // A form closed since the visit began is not touched.
            if (!hooks_.openForms().contains(form))
                continue;
            const bool inEdit = form->isInEdit();
            state_.inProgress = true;
            if (!inEdit)
                continue;
            if (hooks_.selectNavigatorItem)
                hooks_.selectNavigatorItem(form->navigatorId());
            form->onMenuAction(QStringLiteral("ID_Annuler"));
            if (!state_.inProgress) {
                cancel = true;
                break;
            }
        }
    }
    return cancel ? Outcome::Cancelled : Outcome::Quit;
}

core::MsgResult TrackedMessageService::ask(const core::MsgRequest& request) {
    ++open_;
    struct Close {
        int& n;
        ~Close() { --n; }
    } close{open_};
    return inner_.ask(request);
}

IdleQuitController::IdleQuitController(IdleCountdown& countdown, QuitProtocol& quit,
                                       const TrackedMessageService& messages)
    : countdown_(countdown), quit_(quit), messages_(messages) {}

IdleQuitController::Tick IdleQuitController::tick(bool loggedIn, bool accountingOnly) {
    if (!countdown_.tick())
        return Tick::Counting;
    if (quit_.isRunning() || messages_.openBoxes() > 0)
        return Tick::Deferred;
    switch (quit_.run(loggedIn, accountingOnly)) {
        case QuitProtocol::Outcome::Quit:
            return Tick::Quit;
        case QuitProtocol::Outcome::AlreadyRunning:
            return Tick::Deferred;
        default:
            return Tick::QuitCancelled;
    }
}

}  // namespace qm::app
