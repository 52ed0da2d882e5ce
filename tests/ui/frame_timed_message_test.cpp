#include <gtest/gtest.h>

#include "ui/model/frame/timed_message.h"

using namespace qm::ui;
using qm::core::MsgAnswer;
using qm::core::MsgKind;
using qm::core::MsgRequest;

namespace {

using Answers = QList<MsgAnswer>;

TEST(FrameTimedMessage, KindsGiveButtonsIconFocusAndTheButtonPressedAtZero) {
    const struct {
        MsgKind kind;
        MsgAnswer defaultAnswer;
        bool yesFirst;
        Answers buttons;
        MsgIcon icon;
        MsgAnswer focused;
        MsgAnswer pressed;
    } cases[] = {
        {MsgKind::Ok,
         MsgAnswer::None,
         false,
         {MsgAnswer::Ok},
         MsgIcon::Stop,
         MsgAnswer::Ok,
         MsgAnswer::Ok},
        {MsgKind::OkCancel,
         MsgAnswer::Cancel,
         false,
         {MsgAnswer::Ok, MsgAnswer::Cancel},
         MsgIcon::Exclamation,
         MsgAnswer::Cancel,
         MsgAnswer::Cancel},
        {MsgKind::YesNoCancel,
         MsgAnswer::No,
         false,
         {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
         MsgIcon::Information,
         MsgAnswer::Yes,
         MsgAnswer::No},
        {MsgKind::YesNo,
         MsgAnswer::No,
         false,
         {MsgAnswer::Yes, MsgAnswer::No},
         MsgIcon::Question,
         MsgAnswer::No,
         MsgAnswer::No},
        // The quit question: Yes focused and pressed.
        {MsgKind::YesNo,
         MsgAnswer::Yes,
         true,
         {MsgAnswer::Yes, MsgAnswer::No},
         MsgIcon::Question,
         MsgAnswer::Yes,
         MsgAnswer::Yes},
        // A default the box does not have: the countdown presses the focused button.
        {MsgKind::Ok,
         MsgAnswer::No,
         false,
         {MsgAnswer::Ok},
         MsgIcon::Stop,
         MsgAnswer::Ok,
         MsgAnswer::Ok},
        {MsgKind::YesNo,
         MsgAnswer::Cancel,
         false,
         {MsgAnswer::Yes, MsgAnswer::No},
         MsgIcon::Question,
         MsgAnswer::No,
         MsgAnswer::No},
        // A kind outside the four: an OK box.
        {MsgKind(2),
         MsgAnswer::Cancel,
         false,
         {MsgAnswer::Ok},
         MsgIcon::Stop,
         MsgAnswer::Ok,
         MsgAnswer::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + int(c.defaultAnswer));
        MsgRequest request{QStringLiteral("Texte"),
                           QStringLiteral("Titre"),
                           c.kind,
                           c.defaultAnswer,
                           30,
                           c.yesFirst};
        const TimedMessageLayout layout = timedMessageLayout(request);
        EXPECT_EQ(layout.buttons, c.buttons);
        EXPECT_EQ(layout.icon, c.icon);
        EXPECT_EQ(layout.focused, c.focused);
        EXPECT_EQ(layout.pressedAtZero, c.pressed);
        EXPECT_EQ(layout.seconds, 30);
    }
    MsgRequest untimed{QStringLiteral("Texte"), {}, MsgKind::Ok, MsgAnswer::Ok, -5, false};
    EXPECT_EQ(timedMessageLayout(untimed).seconds, 0);
}

TEST(FrameTimedMessage, CountdownLineNamesTheButtonAndTheSecondsLeft) {
    EXPECT_EQ(messageButtonCaption(MsgAnswer::Ok), QStringLiteral("Ok"));
    EXPECT_EQ(messageButtonCaption(MsgAnswer::Cancel), QStringLiteral("Annuler"));
    EXPECT_EQ(messageButtonCaption(MsgAnswer::Yes), QStringLiteral("Oui"));
    EXPECT_EQ(messageButtonCaption(MsgAnswer::No), QStringLiteral("Non"));

    const struct {
        MsgAnswer pressed;
        int seconds;
        const char* line;
    } cases[] = {
        {MsgAnswer::Ok, 30, "[OK] dans 30 secondes"},
        {MsgAnswer::Cancel, 2, "[Annuler] dans 2 secondes"},
        {MsgAnswer::Yes, 1, "[Oui] dans 1 seconde"},
        {MsgAnswer::No, 0, "[Non] dans 0 seconde"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countdownText(QStringLiteral("Voulez-vous quitter ?"), c.pressed, c.seconds),
                  QStringLiteral("Voulez-vous quitter ?\n\n") + QString::fromUtf8(c.line));
    }
    // Line breaks that end the message stay before the countdown's own.
    EXPECT_EQ(countdownText(QStringLiteral("Fin.\n"), MsgAnswer::Ok, 5),
              QStringLiteral("Fin.\n\n\n[OK] dans 5 secondes"));
}

}  // namespace
