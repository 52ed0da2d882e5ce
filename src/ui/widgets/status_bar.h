#pragma once

#include <QStatusBar>

#include "core/services/status_service.h"
#include "ui/model/frame/status_bar_model.h"

class QLabel;
class QProgressBar;

namespace qm::ui {

// The main window's status bar: it shows its model and is the program's status service. The
// busy state is the application's wait cursor; progress and messages let pending window events
// run, so that the bar repaints inside long loops (and clicks and timers are handled there).
class StatusBar : public QStatusBar, public core::StatusService {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    StatusBarModel& model() { return model_; }

    void showProgress(int value, const QString& caption = {}) override;
    void showStatusMessage(const QString& text = {}) override;
    // With one of the bar's pictures: "Traitement", "Attention", "Exclamation", "Hot-Line",
    // "Info", "Mail".
    void showStatusMessage(const QString& text, const QString& image);
    void setBusy(bool busy) override;
    int busyDepth() const { return busyDepth_; }

    // The items as shown, for tests.
    QLabel* messageLabel() const { return message_; }
    QLabel* progressLabel() const { return progressCaption_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* moduleLabel() const { return module_; }
    QLabel* lineLabel() const { return line_; }
    QLabel* recordsLabel() const { return records_; }

private:
    void render();

    StatusBarModel model_;
    QLabel* progressCaption_;
    QProgressBar* progress_;
    QLabel* messageIcon_;
    QLabel* message_;
    QLabel* module_;
    QLabel* line_;
    QLabel* records_;
    QLabel* timeOut_;
    QString leftText_;  // the message or progress caption last drawn
    int busyDepth_ = 0;
};

}  // namespace qm::ui
