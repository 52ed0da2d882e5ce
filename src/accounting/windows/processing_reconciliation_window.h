#pragma once

#include <QWidget>

#include "accounting/processing/reconciliation.h"
#include "accounting/windows/processing_windows.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace qm::ui {
class PreviewView;
}

namespace qm::accounting {

class AccountingContext;

// frmComptaRapprochementBancaire: one bank account of the working exercice against one bank
// statement. "ID_Exécuter" lists the account's lines up to the statement's day; Space, Enter or a
// double-click moves the selected lines between the unpointed and the pointed list; the
// statement's operations missing from the books are posted from "Ecritures à imputer"; the
// pointing is saved once the final balance is zero.
class ReconciliationWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7230;
    enum Page { Selection = 0, Reconciliation, Preview };
    enum ListColumn {
        ListEnr = 0,
        ListLine,
        ListDate,
        ListAmount,
        ListPiece,
        ListLabel,
        ListColumns
    };
    enum PostColumn {
        PostLine = 0,
        PostDate,
        PostAccount,
        PostDebit,
        PostCredit,
        PostPiece,
        PostAnalytic,
        PostLabel,
        PostColumns
    };

    ReconciliationWindow(AccountingContext& context, core::Services services,
                         activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~ReconciliationWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    QComboBox* accountField() const { return account_; }
    QLineEdit* titleField() const { return title_; }
    QLineEdit* dateField() const { return date_; }
    QLineEdit* statementField() const { return statement_; }
    QTableWidget* summary() const { return summary_; }
    QTableWidget* unpointedList() const { return lists_[0]; }
    QTableWidget* pointedList() const { return lists_[1]; }
    QTableWidget* postingGrid() const { return posts_; }
    QTabWidget* innerTabs() const { return inner_; }
    QToolButton* transferButton() const { return transfer_; }
    ui::PreviewView* preview() const { return preview_; }
    int page() const;
    bool isLocked() const { return !lock_.isHeld(); }
    bool isModified() const { return modified_; }
    // "Solde Final :" as shown.
    QString finalText() const;
    // The countdown of the save question asked by "ID_Annuler".
    void setQuestionSeconds(int seconds) { questionSeconds_ = seconds > 0 ? seconds : 30; }

    void onMenuAction(const QString& command);
    void onMenuRefresh();

signals:
    // "ID_Annuler" arrived during the program's quit and the countdown let it go on.
    void quitContinues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSelection();
    QWidget* buildReconciliation();
    void fillAccounts();
    void accountChosen();
    void loadReconciliation();
    void fillLists();
    void moveSelected(int source);
    void renumber();
    void computeTotals();
    core::Money pendingPosts() const;
    QList<processing::PostingRow> postingRows() const;
    void postingEdited(int row, int column);
    processing::ReconciliationSave saveRequest() const;
    bool save();
    void transfer();
    void cancel();
    void printStatement();
    void showPage(Page page);
    void say(const QString& text);
    void focusSelectionPanel();

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    ProcessingSheet<ReconciliationWindow> sheet_;
    QStackedWidget* pages_ = nullptr;
    QComboBox* account_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* statement_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QTabWidget* inner_ = nullptr;
    QTableWidget* lists_[2] = {nullptr, nullptr};
    QTableWidget* posts_ = nullptr;
    QToolButton* transfer_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    // The reconciliation loaded: its account, day and figures; `pointed` follows the lists.
    QString loadedAccount_;
    QDate loadedDay_;
    core::Money statementBalance_;
    processing::ReconciliationLoad load_;
    processing::ReconciliationFigures figures_;
    bool modified_ = false;
    bool editingPost_ = false;
    int questionSeconds_ = 30;
    ModuleLock lock_;
};

}  // namespace qm::accounting
