#include "ui/widgets/timed_msg_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "ui/model/frame/timed_message.h"

namespace qm::ui {

using core::MsgAnswer;

namespace {

QMessageBox::StandardButton standardButton(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Ok:
        case MsgAnswer::None:
            break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Stop:
            break;
    }
    return QMessageBox::Critical;
}

// The window manager cuts a title wider than its box ("Suppression … registrement"): the box is
// made as wide as its title with the title bar's icon and buttons beside it.
void fitTitle(QMessageBox* box) {
    const int titleBar = 160;
    const int wanted = box->fontMetrics().horizontalAdvance(box->windowTitle()) + titleBar;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

void giveFocusBack(QWidget* window, QWidget* focus) {
    if (!window || !window->isVisible())
        return;
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // Without a window manager the request above is not always answered.
        if (QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
#endif
    }
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

TimedMsgBox::TimedMsgBox(QWidget* owner, QObject* parent) : QObject(parent), owner_(owner) {}

core::MsgResult TimedMsgBox::ask(const core::MsgRequest& request) {
    const TimedMessageLayout layout = timedMessageLayout(request);
    // Where the keyboard was: it goes back there once the box closes, so that the window's
    // shortcuts (Ctrl+S) work at once, whatever window the system activated meanwhile.
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();

    // On the heap: an owner closed while the box is open takes the box with it.
    QPointer<QMessageBox> box = new QMessageBox(owner_);
    box->setWindowTitle(request.title);
    box->setIcon(icon(layout.icon));
    box->setTextFormat(Qt::PlainText);
    box->setText(layout.seconds > 0
                     ? countdownText(request.text, layout.pressedAtZero, layout.seconds)
                     : request.text);
    for (MsgAnswer answer : layout.buttons) {
        box->addButton(standardButton(answer))->setText(messageButtonCaption(answer));
    }
    box->setDefaultButton(standardButton(layout.focused));
    fitTitle(box);
    if (layout.buttons.contains(MsgAnswer::Cancel)) {
        box->setEscapeButton(standardButton(MsgAnswer::Cancel));
    } else if (layout.buttons.size() == 1) {
        box->setEscapeButton(standardButton(layout.buttons.first()));
    }

    // The countdown belongs to this box alone: its timer, its ticks, its timed-out flag.
    bool timedOut = false;
    int ticks = 0;
    auto* timer = new QTimer(box);
    if (layout.seconds > 0) {
        timer->setInterval(tickMs_);
        QMessageBox* shown = box;
        connect(timer, &QTimer::timeout, shown, [&, shown, timer] {
            ++ticks;
            const int left = layout.seconds - ticks;
            shown->setText(countdownText(request.text, layout.pressedAtZero, left));
            emit boxTicked(shown, left);
            if (ticks < layout.seconds)
                return;
            timer->stop();
            timedOut = true;
            QAbstractButton* button = shown->button(standardButton(layout.pressedAtZero));
            button->setFocus();
            QCoreApplication::processEvents();
            // The user may have answered meanwhile.
            if (box && shown->isVisible())
                button->click();
        });
        timer->start();
    }
    QMessageBox* shown = box;
    QTimer::singleShot(0, box, [this, shown] { emit boxShown(shown); });
    box->exec();

    MsgAnswer clicked = MsgAnswer::None;
    if (box) {
        timer->stop();
        switch (box->standardButton(box->clickedButton())) {
            case QMessageBox::Ok:
                clicked = MsgAnswer::Ok;
                break;
            case QMessageBox::Cancel:
                clicked = MsgAnswer::Cancel;
                break;
            case QMessageBox::Yes:
                clicked = MsgAnswer::Yes;
                break;
            case QMessageBox::No:
                clicked = MsgAnswer::No;
                break;
            default:
                break;
        }
        delete box.data();
    }
    giveFocusBack(activeBefore, focusBefore);

    core::MsgResult result;
    result.timedOut = timedOut;
    // Closed without a button (the box went with its owner): what the countdown would give.
    result.answer = clicked == MsgAnswer::None ? layout.pressedAtZero : clicked;
    return result;
}

}  // namespace qm::ui
