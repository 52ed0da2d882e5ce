#pragma once

#include <QWidget>
#include <memory>

#include "accounting/processing/lettering.h"
#include "accounting/windows/processing_windows.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace qm::accounting {

class AccountingContext;

// frmComptaLettrage: the lines of one lettrable account of the working exercice, to letter (the
// lines without a code) or lettered (to undo whole codes). Space or a double-click ticks the
// current line; "ID_Enregistrer" saves the lettering, "ID_Annuler" ends it, asking first whether
// to save what was ticked.
class LetteringWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7220;
    enum Column {
        Enr = 0,
        Line,
        Type,
        Date,
        Journal,
        Label,
        Debit,
        Credit,
        Pointage,
        Code,
        Piece,
        Analytic,
        Balance,
        ColumnCount
    };

    LetteringWindow(AccountingContext& context, core::Services services,
                    activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~LetteringWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    QTableWidget* grid() const { return grid_; }
    QComboBox* accountField() const { return accountField_; }
    QRadioButton* toLetterOption() const { return toLetter_; }
    QRadioButton* letteredOption() const { return lettered_; }
    QLineEdit* fromField() const { return from_; }
    QLineEdit* toField() const { return to_; }
    QLineEdit* codeField() const { return code_; }
    QLabel* balanceLabel() const { return balance_; }
    QToolButton* filterButton() const { return filter_; }
    bool isLocked() const { return !lock_.isHeld(); }
    bool isLettering() const { return lettering_; }
    bool isModified() const { return ticks_ && ticks_->isModified(); }
    const QString& account() const { return account_; }
    // The countdown of the save question asked by "ID_Annuler".
    void setQuestionSeconds(int seconds) { questionSeconds_ = seconds > 0 ? seconds : 30; }

    // Loads the lines of that account; an empty account empties the grid.
    void onHistorique(const QString& account);
    void onMenuAction(const QString& command);
    void onMenuRefresh();

signals:
    // "ID_Annuler" arrived during the program's quit and the countdown let it go on.
    void quitContinues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillAccounts();
    void accountTyped();
    void dateEdited(QLineEdit* field);
    void toggleLine(int row);
    void showTicks();
    void updateSaveCommand();
    void setLettering(bool on);
    void switchFilter();
    void save();
    void cancel();
    void focusCurrentInput();

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    ProcessingSheet<LetteringWindow> sheet_;
    QLabel* accountShown_ = nullptr;  // the account during a lettering
    QComboBox* accountField_ = nullptr;
    QRadioButton* toLetter_ = nullptr;
    QRadioButton* lettered_ = nullptr;
    QList<QWidget*> choosing_;  // what the top bar shows outside a lettering
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLabel* debit_ = nullptr;
    QLabel* credit_ = nullptr;
    QLabel* balance_ = nullptr;
    QToolButton* filter_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QString account_;
    std::unique_ptr<processing::LetteringSheet> ticks_;
    bool lettering_ = false;
    bool filterOn_ = false;
    QString filterCode_;
    bool filling_ = false;
    int questionSeconds_ = 30;
    ModuleLock lock_;
};

}  // namespace qm::accounting
