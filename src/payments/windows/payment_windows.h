#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "activity/windows/activity_windows.h"
#include "payments/cheque_letters.h"
#include "payments/cheque_numbering.h"

namespace qm::ui {
class PanelView;
}

namespace qm::payments {

// The payment modes window (frmModeRèglement) for navigator id 5004, hosted as the look-up
// windows of the group "Tables" are.
void registerPaymentWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

// The printers of this workstation, as the cheque letters' copy reaches them.
class SystemLetterPrinter : public LetterPrinter {
public:
    QStringList printerNames() const override;
    bool print(const output::Document& document, const QString& printer, QString* error) override;
};

// The dialog "Lettres Chèque" over its panel: "Editer" closes it confirmed once the entry is
// complete, "Abandon" or the close box leave it unconfirmed.
class ChequeLetterWindow : public QDialog {
    Q_OBJECT

public:
    ChequeLetterWindow(ChequeLetterDialog& dialog, QWidget* parent = nullptr);

private:
    ChequeLetterDialog& dialog_;
    ui::PanelView* view_ = nullptr;
};

}  // namespace qm::payments
