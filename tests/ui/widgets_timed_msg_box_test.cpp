#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include "support/screenshots.h"
#include "ui/widgets/timed_msg_box.h"

using namespace qm::ui;
using qm::core::MsgAnswer;
using qm::core::MsgKind;
using qm::core::MsgRequest;
using qm::core::MsgResult;

namespace {

using qm::test::screenshotPath;

QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) texts.append(button->text());
    texts.sort();
    return texts;
}

QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A fast countdown: 10 ms stand for a second.
class WidgetsTimedMsgBox : public ::testing::Test {
protected:
    WidgetsTimedMsgBox() { box.setTickInterval(10); }
    TimedMsgBox box;
};

TEST_F(WidgetsTimedMsgBox, CountsDownAndPressesTheDefault) {
    const struct {
        MsgKind kind;
        MsgAnswer defaultAnswer;
        bool yesFirst;
        QStringList buttons;  // sorted
        const char* focused;
        MsgAnswer answer;
        const char* label;
    } cases[] = {
        {MsgKind::Ok, MsgAnswer::None, false, {"Ok"}, "Ok", MsgAnswer::Ok, "[OK]"},
        {MsgKind::OkCancel,
         MsgAnswer::Cancel,
         false,
         {"Annuler", "Ok"},
         "Annuler",
         MsgAnswer::Cancel,
         "[Annuler]"},
        {MsgKind::YesNoCancel,
         MsgAnswer::No,
         false,
         {"Annuler", "Non", "Oui"},
         "Oui",
         MsgAnswer::No,
         "[Non]"},
        {MsgKind::YesNo, MsgAnswer::Yes, true, {"Non", "Oui"}, "Oui", MsgAnswer::Yes, "[Oui]"},
        {MsgKind::YesNo, MsgAnswer::No, false, {"Non", "Oui"}, "Non", MsgAnswer::No, "[Non]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList texts;
        QStringList buttons;
        QString focused;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        auto shown = QObject::connect(&box, &TimedMsgBox::boxShown, [&](QMessageBox* b) {
            texts.append(b->text());
            buttons = buttonTexts(b);
            focused = b->defaultButton() ? b->defaultButton()->text() : QString();
            icon = b->icon();
        });
        auto ticked = QObject::connect(&box, &TimedMsgBox::boxTicked,
                                       [&](QMessageBox* b, int) { texts.append(b->text()); });
        bool timedOut = false;
        const MsgAnswer answer =
            box.ask({QStringLiteral("Voulez-vous quitter ?"), QStringLiteral("Quilmera"), c.kind,
                     c.defaultAnswer, 2, c.yesFirst})
                .answer;
        timedOut =
            box.ask({QStringLiteral("x"), {}, c.kind, c.defaultAnswer, 1, c.yesFirst}).timedOut;
        QObject::disconnect(shown);
        QObject::disconnect(ticked);

        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(timedOut);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(focused, QString::fromUtf8(c.focused));
        EXPECT_NE(icon, QMessageBox::NoIcon);
        const QString head = QStringLiteral("Voulez-vous quitter ?\n\n") + c.label;
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts[0], head + QStringLiteral(" dans 2 secondes"));
        EXPECT_EQ(texts[1], head + QStringLiteral(" dans 1 seconde"));
        EXPECT_EQ(texts[2], head + QStringLiteral(" dans 0 seconde"));
    }
}

TEST_F(WidgetsTimedMsgBox, UserAnswerIsNotTimedOut) {
    QObject::connect(&box, &TimedMsgBox::boxShown, [](QMessageBox* b) {
        b->grab().save(screenshotPath(QStringLiteral("timed_msg_box.png")));
        QTimer::singleShot(15, b, [b] { buttonNamed(b, QStringLiteral("Oui"))->click(); });
    });
    const MsgResult result =
        box.ask({QString::fromUtf8("Voulez-vous enregistrer les modifications ?"),
                 QStringLiteral("Confirmation"), MsgKind::YesNoCancel, MsgAnswer::No, 30, false});
    EXPECT_EQ(result.answer, MsgAnswer::Yes);
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(QFile::exists(screenshotPath(QStringLiteral("timed_msg_box.png"))));
}

TEST_F(WidgetsTimedMsgBox, WithoutSecondsTheBoxWaitsAndShowsNoCountdown) {
    QString text;
    QObject::connect(&box, &TimedMsgBox::boxShown, [&](QMessageBox* b) {
        text = b->text();
        // Long past any countdown, the box is still open.
        QTimer::singleShot(60, b, [b] { buttonNamed(b, QStringLiteral("Annuler"))->click(); });
    });
    const MsgResult result = box.ask(
        {QStringLiteral("Supprimer la fiche ?"), {}, MsgKind::OkCancel, MsgAnswer::Ok, 0, false});
    EXPECT_EQ(text, QStringLiteral("Supprimer la fiche ?"));
    EXPECT_EQ(result.answer, MsgAnswer::Cancel);
    EXPECT_FALSE(result.timedOut);
}

TEST_F(WidgetsTimedMsgBox, ABoxGoesWithItsOwner) {
    auto* owner = new QWidget;
    box.setOwner(owner);
    QObject::connect(&box, &TimedMsgBox::boxShown, [owner](QMessageBox*) {
        QTimer::singleShot(20, owner, &QObject::deleteLater);
    });
    const MsgResult result = box.ask(
        {QStringLiteral("Enregistrer ?"), {}, MsgKind::YesNoCancel, MsgAnswer::No, 30, false});
    EXPECT_EQ(result.answer, MsgAnswer::No);
    EXPECT_FALSE(result.timedOut);
}

// A box opened while another counts down (the idle timer's question): each keeps its own
// countdown, and whichever closes first leaves the other running.
TEST_F(WidgetsTimedMsgBox, NestedBoxesKeepTheirOwnCountdowns) {
    const struct {
        int outerSeconds;
        int innerSeconds;
    } cases[] = {{8, 2}, {2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outerSeconds);
        box.setTickInterval(30);
        bool innerOpen = false;
        int outerTicksWhileInner = 0;
        QList<int> outerLeft;
        QList<int> innerLeft;
        MsgResult inner;
        QMessageBox* outerBox = nullptr;
        auto shown = QObject::connect(&box, &TimedMsgBox::boxShown, [&](QMessageBox* b) {
            if (outerBox)
                return;
            outerBox = b;
            QTimer::singleShot(15, b, [&] {
                innerOpen = true;
                inner = box.ask({QStringLiteral("Inactivité"),
                                 {},
                                 MsgKind::Ok,
                                 MsgAnswer::Ok,
                                 c.innerSeconds,
                                 false});
                innerOpen = false;
            });
        });
        auto ticked =
            QObject::connect(&box, &TimedMsgBox::boxTicked, [&](QMessageBox* b, int left) {
                if (b == outerBox) {
                    outerLeft.append(left);
                    if (innerOpen)
                        ++outerTicksWhileInner;
                } else {
                    innerLeft.append(left);
                }
            });
        const MsgResult outer = box.ask({QStringLiteral("Voulez-vous quitter ?"),
                                         {},
                                         MsgKind::YesNo,
                                         MsgAnswer::No,
                                         c.outerSeconds,
                                         false});
        QObject::disconnect(shown);
        QObject::disconnect(ticked);

        EXPECT_EQ(outer.answer, MsgAnswer::No);
        EXPECT_TRUE(outer.timedOut);
        EXPECT_EQ(inner.answer, MsgAnswer::Ok);
        EXPECT_TRUE(inner.timedOut);
        EXPECT_GT(outerTicksWhileInner, 0);
        EXPECT_EQ(outerLeft.size(), c.outerSeconds);
        EXPECT_EQ(outerLeft.value(outerLeft.size() - 1, -1), 0);
        EXPECT_EQ(innerLeft.size(), c.innerSeconds);
    }
}

// A report of work done shows the information icon; a long title is not cut by a narrow box.
TEST_F(WidgetsTimedMsgBox, DoneReportsShowInformationAndLongTitlesFit) {
    const QString title = QStringLiteral("Suppression de l'enregistrement");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int width = 0;
    int titleWidth = 0;
    QObject::connect(&box, &TimedMsgBox::boxShown, [&](QMessageBox* b) {
        icon = b->icon();
        width = b->width();
        titleWidth = b->fontMetrics().horizontalAdvance(title);
        b->grab().save(screenshotPath(QStringLiteral("timed_msg_box_done.png")));
        buttonNamed(b, QStringLiteral("Ok"))->click();
    });
    box.tellDone(QStringLiteral("Fait."), title, 30);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_GT(width, titleWidth + 100);

    icon = QMessageBox::NoIcon;
    box.ask({QStringLiteral("Échec."), title, MsgKind::Ok, MsgAnswer::Ok, 30, false});
    EXPECT_EQ(icon, QMessageBox::Critical) << "an OK box that reports no success keeps its icon";
}

}  // namespace

// The keyboard goes back where it was when the box closes, whatever window was made active
// meanwhile: the window's shortcuts work at once.
TEST_F(WidgetsTimedMsgBox, FocusGoesBackToTheWindowThatHadIt) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    int saves = 0;
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &window);
    QObject::connect(save, &QShortcut::activated, [&saves] { ++saves; });
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    field->setFocus();

    QWidget elsewhere;
    box.setOwner(&window);
    QObject::connect(&box, &TimedMsgBox::boxShown, [&](QMessageBox* shown) {
        // What a desktop without a window manager may do while the box is open.
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        shown->button(QMessageBox::Ok)->click();
    });
    box.timedMsgBox("Enregistrement effectué.", MsgKind::Ok, MsgAnswer::Ok, "Titre", 30);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}
