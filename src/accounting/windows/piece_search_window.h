#pragma once

#include <QWidget>

#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QLineEdit;
class QTableWidget;

namespace qm::accounting {

class AccountingContext;
class PieceSearchWindow;
class WindowBar;

class PieceSearchSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit PieceSearchSheet(PieceSearchWindow& window) : window_(window) {}
    void onMenuRefresh() override;

private:
    PieceSearchWindow& window_;
};

// frmComptaRecherchePièces: the bank and cash lines of the working exercice whose piece holds
// the typed text, with the dates they were reconciled and remitted.
class PieceSearchWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7201;

    PieceSearchWindow(AccountingContext& context, core::Services services,
                      activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~PieceSearchWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    QLineEdit* criterion() const { return criterion_; }
    QTableWidget* grid() const { return grid_; }
    WindowBar* searchBar() const { return search_; }
    void search();
    void onMenuRefresh();

private:
    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    PieceSearchSheet sheet_;
    WindowBar* search_ = nullptr;
    QLineEdit* criterion_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

}  // namespace qm::accounting
