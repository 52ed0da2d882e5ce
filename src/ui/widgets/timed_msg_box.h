#pragma once

#include <QObject>
#include <QPointer>

#include "core/services/message_service.h"

class QMessageBox;
class QWidget;

namespace qm::ui {

// The program's message box: French captions, the icon of its kind and, with a countdown, a
// last line "[Non] dans 30 secondes" rewritten every second; at zero it presses the default
// answer by itself and reports that it timed out. Each box keeps its own countdown, so a box
// opened while another is open (by the idle timer) leaves the other's countdown running.
class TimedMsgBox : public QObject, public core::MessageService {
    Q_OBJECT

public:
    explicit TimedMsgBox(QWidget* owner = nullptr, QObject* parent = nullptr);

    // The window the boxes are modal over.
    void setOwner(QWidget* owner) { owner_ = owner; }
    // One second of the countdown, in milliseconds (shorter in tests).
    void setTickInterval(int ms) { tickMs_ = ms; }

    core::MsgResult ask(const core::MsgRequest& request) override;

signals:
    // The box is on screen.
    void boxShown(QMessageBox* box);
    // The countdown line was rewritten.
    void boxTicked(QMessageBox* box, int secondsLeft);

private:
    QPointer<QWidget> owner_;
    int tickMs_ = 1000;
};

}  // namespace qm::ui
