#pragma once

#include <QObject>
#include <QString>

namespace qm::ui {

// One item of the status bar as the view shows it.
struct StatusItem {
    QString caption;
    QString image;  // a key of the bar's pictures; empty: none
    bool visible = false;
    int value = 0;  // the progress percentage
};

// What a list tells the status bar about itself: rows of its grid with the header, the current
// row (0: none) and the number of records the loader counted (0: unknown).
struct ListCounts {
    int rows = 0;
    int currentRow = 0;
    int records = 0;
};

// The main window's status bar without its drawing: the progress of a long operation, the
// message ("Prêt" when idle), the count of open module windows, the line and record counters of
// the active list and the idle countdown. Each call changes the items at once and signals one
// change, as the bar redraws once per call.
class StatusBarModel : public QObject {
    Q_OBJECT

public:
    explicit StatusBarModel(QObject* parent = nullptr);

    const StatusItem& progress() const { return progress_; }
    const StatusItem& message() const { return message_; }
    const StatusItem& module() const { return module_; }
    const StatusItem& line() const { return line_; }
    const StatusItem& records() const { return records_; }
    const StatusItem& idleCountdown() const { return timeOut_; }

    // With a text: the progress item shows it and the message hides. Without: only the bar moves.
    void showProgress(int percent, const QString& text = {});
    // The message with a picture, or " Prêt" without one for an empty text; hides the progress.
    void showStatusMessage(const QString& text = {}, const QString& image = {});
    // One module window more or less; the count hides at 0 (and may go below).
    void countOpenModule(bool opened);
    int openModules() const { return openModules_; }
    // The counters of the active list, or none to hide them. A list without a current row counts
    // from its first row, which the list then makes current.
    void showRecordCount(const ListCounts* counts);
    // The minutes left before the idle quit; empty hides it.
    void setIdleCountdown(const QString& text);

    static QString lineText(int currentRow, int rows);
    static QString recordText(int records);

signals:
    void changed();

private:
    StatusItem progress_;
    StatusItem message_;
    StatusItem module_;
    StatusItem line_;
    StatusItem records_;
    StatusItem timeOut_;
    int openModules_ = 0;
};

}  // namespace qm::ui
