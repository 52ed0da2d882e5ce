#pragma once

#include <QWidget>

#include "accounting/processing/remittance.h"
#include "accounting/windows/processing_windows.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace qm::ui {
class PreviewView;
}

namespace qm::accounting {

class AccountingContext;

// frmComptaRemiseChèques: the cheques waiting on the receipts account, ticked with the space bar
// into the remittance of one day, bank and number; the letter to the bank is previewed before
// "ID_Enregistrer" validates the remittance.
class RemittanceWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7270;
    enum Column { Pointage = 0, Date, Label, Analytic, Amount, Piece, Enr, ColumnCount };

    RemittanceWindow(AccountingContext& context, core::Services services,
                     activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~RemittanceWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    QTableWidget* grid() const { return grid_; }
    QLineEdit* dateField() const { return date_; }
    QComboBox* bankField() const { return bank_; }
    QComboBox* numberField() const { return number_; }
    QLineEdit* labelField() const { return label_; }
    QLabel* totalLabel() const { return total_; }
    QLabel* countLabel() const { return count_; }
    QToolButton* pointageButton() const { return pointage_; }
    ui::PreviewView* preview() const { return preview_; }
    bool isLocked() const { return !lock_.isHeld(); }
    bool isModified() const { return modified_; }
    bool isPreviewed() const { return previewed_; }
    bool isPreviewShown() const;
    // The countdown of the save question asked by "ID_Annuler".
    void setQuestionSeconds(int seconds) { questionSeconds_ = seconds > 0 ? seconds : 30; }

    // Reloads the cheques of the day, bank and number shown.
    void loadChequeList();
    void onMenuAction(const QString& command);
    void onMenuRefresh();

signals:
    // "ID_Annuler" arrived during the program's quit and the countdown let it go on.
    void quitContinues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    processing::RemittanceKey key() const;
    QString bankCode() const;
    void fillBanks();
    void dateEdited();
    void keyChanged(bool resetNumber);
    void toggleRow(int row);
    void switchPointage();
    void updateTotals();
    void showTab(int tab);
    bool isEdition();
    void validate();
    void cancel();
    bool ask(const QString& text);
    void say(const QString& text, const QString& title);
    void focusWindow();

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    ProcessingSheet<RemittanceWindow> sheet_;
    QLineEdit* date_ = nullptr;
    QComboBox* bank_ = nullptr;
    QComboBox* number_ = nullptr;
    QLineEdit* label_ = nullptr;
    QToolButton* pointage_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* count_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    QList<processing::Cheque> cheques_;  // by row; `ticked` follows the check boxes
    QString lastDate_;
    bool loading_ = true;
    bool modified_ = false;
    bool previewed_ = false;
    int questionSeconds_ = 30;
    ModuleLock lock_;
};

}  // namespace qm::accounting
