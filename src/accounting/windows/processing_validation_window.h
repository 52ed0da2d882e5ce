#pragma once

#include <QWidget>

#include "accounting/processing/draft_validation.h"
#include "accounting/windows/processing_windows.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QTableWidget;

namespace qm::accounting {

class AccountingContext;

// frmComptaValidationBrouillard: the journal-months of the working exercice that still hold
// drafts, with a subtotal per month and the totals; "ID_Exécuter" (or a double-click) validates
// the selected ones once their drafts are checked and the user has agreed.
class DraftValidationWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7210;
    // Columns of the grid: 0 is the fixed column.
    enum Column { Month = 1, Journal, Label, Lines, Debit, Credit, Balance, ColumnCount };

    DraftValidationWindow(AccountingContext& context, core::Services services,
                          activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~DraftValidationWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    QTableWidget* grid() const { return grid_; }
    bool isLocked() const { return !lock_.isHeld(); }
    int sortColumn() const { return sortColumn_; }

    void loadJournalMonths();
    void onMenuAction(const QString& command);
    void onMenuRefresh();

private:
    void validateSelection();
    void sortBy(int column, Qt::SortOrder order);
    void say(const QString& text);

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    ProcessingSheet<DraftValidationWindow> sheet_;
    QTableWidget* grid_ = nullptr;
    QList<processing::JournalMonth> months_;
    int sortColumn_ = Journal;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    ModuleLock lock_;
};

}  // namespace qm::accounting
