#pragma once

#include <QWidget>

#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QComboBox;
class QStackedWidget;
class QTableWidget;

namespace qm::ui {
class PreviewView;
}

namespace qm::accounting {

class AccountingContext;
class AccountHistoryWindow;
class WindowBar;

class AccountHistorySheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit AccountHistorySheet(AccountHistoryWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

private:
    AccountHistoryWindow& window_;
};

// frmComptaHistorique: every line of one account of the working exercice by date, a total row
// above each month, the running balance and the closing "Solde" row; previewed and printed.
class AccountHistoryWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7101;
    // The account types of the side bar, by tag.
    enum Type { Customers = 0, Suppliers = 1, Chart = 2, All = 3 };

    AccountHistoryWindow(AccountingContext& context, core::Services services,
                         activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~AccountHistoryWindow() override;

    // The history window loaded for that exercice context, if any.
    static AccountHistoryWindow* loaded(const AccountingContext& context);

    // Fills the grid for that account; an empty account leaves the window as it was.
    void onHistorique(const QString& account);
    // What a caller does around onHistorique: the type of the account and the account field.
    void showAccount(const QString& account);
    void onMenuAction(const QString& command);
    void onMenuRefresh();

    ui::SheetBase& sheet() { return sheet_; }
    QTableWidget* grid() const { return grid_; }
    QComboBox* typeChoice() const { return type_; }
    QComboBox* accountField() const { return account_; }
    ui::PreviewView* preview() const { return preview_; }
    int tab() const;

private:
    void fillAccounts();
    void showTab(int tab);
    void focusContent();

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    AccountHistorySheet sheet_;
    WindowBar* bar_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* account_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTableWidget* grid_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    QString shown_;
    bool filling_ = false;
};

}  // namespace qm::accounting
