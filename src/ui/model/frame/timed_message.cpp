#include "ui/model/frame/timed_message.h"

namespace qm::ui {

using core::MsgAnswer;
using core::MsgKind;

TimedMessageLayout timedMessageLayout(const core::MsgRequest& request) {
    TimedMessageLayout layout;
    switch (request.kind) {
        case MsgKind::OkCancel:
            layout.buttons = {MsgAnswer::Ok, MsgAnswer::Cancel};
            layout.focused = MsgAnswer::Cancel;
            layout.icon = MsgIcon::Exclamation;
            break;
        case MsgKind::YesNoCancel:
            layout.buttons = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
            layout.focused = MsgAnswer::Yes;
            layout.icon = MsgIcon::Information;
            break;
        case MsgKind::YesNo:
            layout.buttons = {MsgAnswer::Yes, MsgAnswer::No};
            layout.focused = request.yesIsDefaultButton ? MsgAnswer::Yes : MsgAnswer::No;
            layout.icon = MsgIcon::Question;
            break;
        case MsgKind::Ok:
        default:
            layout.buttons = {MsgAnswer::Ok};
            layout.focused = MsgAnswer::Ok;
            layout.icon = MsgIcon::Stop;
            break;
    }
    // 0 stands for OK.
    const MsgAnswer wanted =
        request.defaultAnswer == MsgAnswer::None ? MsgAnswer::Ok : request.defaultAnswer;
    layout.pressedAtZero = layout.buttons.contains(wanted) ? wanted : layout.focused;
    layout.seconds = request.seconds > 0 ? request.seconds : 0;
    if (request.success)
        layout.icon = MsgIcon::Information;
    return layout;
}

QString messageButtonCaption(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return QStringLiteral("Ok");
        case MsgAnswer::Cancel:
            return QStringLiteral("Annuler");
        case MsgAnswer::Yes:
            return QStringLiteral("Oui");
        case MsgAnswer::No:
            return QStringLiteral("Non");
        case MsgAnswer::None:
            break;
    }
    return {};
}

QString countdownLabel(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return QStringLiteral("[OK]");
        case MsgAnswer::Cancel:
            return QStringLiteral("[Annuler]");
        case MsgAnswer::Yes:
            return QStringLiteral("[Oui]");
        case MsgAnswer::No:
            return QStringLiteral("[Non]");
        case MsgAnswer::None:
            break;
    }
    return {};
}

QString countdownText(const QString& text, MsgAnswer pressed, int secondsLeft) {
    QString line = countdownLabel(pressed) + QStringLiteral(" dans ") +
                   QString::number(secondsLeft) + QStringLiteral(" seconde");
    if (secondsLeft > 1)
        line += QLatin1Char('s');
    return text + QStringLiteral("\n\n") + line;
}

}  // namespace qm::ui
