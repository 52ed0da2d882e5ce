#pragma once

#include <QDate>
#include <QString>

#include "payments/batches/sepa_runs.h"
#include "ui/model/panel/panel.h"

namespace qm::data {
class Connection;
}

namespace qm::payments {

// The transfer dialog (frmVirements, items VIREMENT_…) or the direct-debit dialog
// (frmPrélèvements, items PRELEVEMENT_…) without its window: the date, the bank chosen among the
// payment modes that pay transfers and have their disbursement account, label and journal, the
// reference, the label and the file of the batch. Choosing a bank keeps its code and proposes
// its file name when it has one. "Valider" accepts a chosen bank, a reference and a real date.
class BatchDialog {
public:
    enum class Kind { Transfer, DirectDebit };

    BatchDialog(data::Connection& conn, Kind kind, const QDate& today);

    Kind kind() const { return kind_; }
    QString caption() const;                // "Virements", "Prélèvements"
    QString key(const char* suffix) const;  // "VIREMENT_date" …
    ui::Panel& panel() { return panel_; }

    // The title line over the buttons, as the caller words it.
    void setRowsCaption(const QString& caption);
    // The collection date the direct-debit list proposes, as typed there.
    void setDateText(const QString& text);

    // The code of the chosen bank; empty while none was chosen from the list.
    QString bankCode() const { return bankCode_; }
    SepaRunInput values() const;
    // "Valider": true (confirmed) when the entry is accepted; otherwise nothing happens.
    bool confirm();
    bool isConfirmed() const { return confirmed_; }

private:
    void fillBanks(ui::PanelItem& item);
    void bankChosen(ui::PanelItem& item);

    data::Connection& conn_;
    Kind kind_;
    ui::Panel panel_;
    QString bankCode_;
    bool confirmed_ = false;
};

}  // namespace qm::payments
