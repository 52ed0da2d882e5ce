#pragma once

#include <QList>
#include <QString>

#include "core/services/message_service.h"

namespace qm::ui {

enum class MsgIcon { Stop, Exclamation, Information, Question };

// How a timed message box looks and what its countdown presses, from the request.
struct TimedMessageLayout {
    QList<core::MsgAnswer> buttons;                 // in the box's order
    core::MsgAnswer focused = core::MsgAnswer::Ok;  // at opening
    // What the countdown presses: the default answer, or the focused button when the box has no
    // such button (so that an unattended box never stays open).
    core::MsgAnswer pressedAtZero = core::MsgAnswer::Ok;
    MsgIcon icon = MsgIcon::Stop;
    // No countdown below one second: the box waits for the user.
    int seconds = 0;
};

// Kinds: OK (stop icon); OK and Cancel (exclamation, Cancel focused); Yes, No and Cancel
// (information, Yes focused); Yes and No (question, No focused unless Yes is asked first). A kind
// outside these is shown as the OK box.
TimedMessageLayout timedMessageLayout(const core::MsgRequest& request);

// "Ok", "Annuler", "Oui", "Non".
QString messageButtonCaption(core::MsgAnswer answer);
// "[OK]", "[Annuler]", "[Oui]", "[Non]"; empty for None.
QString countdownLabel(core::MsgAnswer answer);
// The message, an empty line and the countdown line: "[Non] dans 30 secondes", "… dans 1
// seconde", "… dans 0 seconde".
QString countdownText(const QString& text, core::MsgAnswer pressed, int secondsLeft);

}  // namespace qm::ui
