#pragma once

#include <QtGlobal>

namespace qm::ui {
class Panel;
}

namespace qm::activity {

// The colours (0xRRGGBB) the payment panels are shown in.
namespace PaymentColour {
inline constexpr qint64 PaleYellow = 0xFFFFC0;
inline constexpr qint64 White = 0xFFFFFF;
inline constexpr qint64 Red = 0xFF0000;
inline constexpr qint64 Green = 0x00FF00;
inline constexpr qint64 Orange = 0xFF8000;
inline constexpr qint64 Yellow = 0xFFFF00;
}  // namespace PaymentColour

// Colours a payments, schedule or body panel from the kinds of its items and the balance states
// the payment code leaves on them: recap blocks, posted entries and the lines held aside on pale
// yellow, open entries of an instalment on white; an instalment drawn yellow, its background
// orange while owed, green when overpaid, white when settled (pale yellow before its state is
// known); the schedule's result and a body's balance red while owed, green to refund, pale yellow
// when settled. Other items keep their colours.
void colourPaymentPanel(ui::Panel& panel);

// Colours the panel now and again whenever its items or their balance states change.
void keepPaymentPanelColoured(ui::Panel& panel);

}  // namespace qm::activity
