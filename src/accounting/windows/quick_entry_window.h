#pragma once

#include <QWidget>

#include "accounting/entry/quick_entry.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QTableWidget;

namespace qm::accounting {

class QuickEntryWindow;
class WindowBar;

class QuickEntrySheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit QuickEntrySheet(QuickEntryWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

private:
    QuickEntryWindow& window_;
};

// frmComptaSaisieVentes, frmComptaSaisieEncaissements, frmComptaSaisieAchats,
// frmComptaSaisieRèglements: the header of the entry, its lines, the totals and the balance of
// the account being keyed, over one quick-entry controller.
class QuickEntryWindow : public QWidget {
    Q_OBJECT

public:
    QuickEntryWindow(QuickKind kind, AccountingContext& context, core::Services services,
                     activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~QuickEntryWindow() override;

    QuickEntry& entry() { return entry_; }
    ui::SheetBase& sheet() { return sheet_; }
    QTableWidget* headerGrid() const { return header_; }
    QTableWidget* linesGrid() const { return lines_; }
    QTableWidget* totalsGrid() const { return totals_; }
    WindowBar* bar() const { return bar_; }

    void onMenuAction(const QString& command);
    void onMenuRefresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int headerRows() const;
    int lineColumns() const;
    QString& headerField(int row);
    QString& lineField(int line, int column);
    void headerEdited(int row, int column);
    void lineEdited(int row, int column);
    void showEntry();
    void refreshTotals(const QString& account, bool headerMode);
    void showAccountBalance(const QString& account, bool headerMode);
    bool headerComplete();
    void focusHeader(int row);
    void barClicked(const QString& key);

    QuickEntry entry_;
    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    QuickEntrySheet sheet_;
    WindowBar* bar_ = nullptr;
    QTableWidget* header_ = nullptr;
    QTableWidget* lines_ = nullptr;
    QTableWidget* totals_ = nullptr;
    bool headerValid_ = false;
    int filling_ = 0;
};

}  // namespace qm::accounting
