#pragma once

#include <QWidget>
#include <memory>

#include "accounting/entry/journal_month.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QKeyEvent;
class QLabel;
class QStackedWidget;
class QTableWidget;

namespace qm::ui {
class PreviewView;
}

namespace qm::accounting {

class JournalEntryWindow;

class JournalEntrySheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit JournalEntrySheet(JournalEntryWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;
    void onQuery() override;

private:
    JournalEntryWindow& window_;
};

// frmComptaSaisieEcritures: the journal-month list of the working exercice and the entry grid of
// one journal-month, its totals and the balance of the current line's account.
class JournalEntryWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7200;

    JournalEntryWindow(AccountingContext& context, core::Services services,
                       activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~JournalEntryWindow() override;

    JournalMonthEntry& entry() { return entry_; }
    ui::SheetBase& sheet() { return sheet_; }
    QTableWidget* monthList() const { return months_; }
    QTableWidget* linesGrid() const { return grid_; }
    QLabel* totalsLabel() const { return totals_; }
    ui::PreviewView* preview() const { return preview_; }
    // The tab shown: 1 the journal-month list, 2 the entry, 3 the preview of the list.
    int tab() const;

    void onMenuAction(const QString& command);
    void onMenuRefresh();
    void queryList();

signals:
    // The save question of a quit was left to its countdown: the quit goes on.
    void quitContinues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCurrent(bool forEntry);
    void openHistory();
    void showLines();
    void showRow(int row);
    void showTotals();
    void showTab(int tab);
    void cellEdited(int row, int column);
    // Tab on the last cell of the last line: the line is checked and a new one added.
    void tabFromLastCell(int row);

    friend class LineCellDelegate;
    // A key typed into an open cell editor, before the editor acts on it: true when the window
    // takes it; the editor then closes, writing its text first when commit is set.
    bool editorKey(QWidget* editor, QKeyEvent* key, bool& commit);

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    JournalMonthEntry entry_;
    JournalEntrySheet sheet_;
    QList<JournalMonthRow> rows_;
    QStackedWidget* pages_ = nullptr;
    QTableWidget* months_ = nullptr;
    QLabel* caption_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* account_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    int filling_ = 0;
};

}  // namespace qm::accounting
