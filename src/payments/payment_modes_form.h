#pragma once

#include "members/reference/lookup_table_form.h"

namespace qm::payments {

// "Mode de Règlements" (MODES_reglement): the payment modes with the receipt and disbursement
// accounts and journals that payments are posted with and, for a bank used for transfer and
// direct-debit files, the bank details, the sender and the creditor identifier that the SEPA
// files carry. Bank data are checked before they are saved, since a file built on a wrong IBAN,
// BIC or creditor identifier is refused by the bank; a code is kept once, and a mode that
// payments or cheque letters still name cannot be deleted.
class PaymentModesForm : public members::LookupTableForm {
public:
    static constexpr int kNavigatorId = 5004;

    PaymentModesForm(data::Connection& conn, core::Services services);

    QString deleteRefusal(qint64 enr) override;

protected:
    void buildSheet(ui::Panel& sheet) override;
    std::optional<core::CheckFailure> check() override;
    void fillSheet(qint64 enr) override;
    QList<QPair<QString, QVariant>> sheetValues() const override;
    void itemValueChanged(ui::PanelItem& item) override;
    bool listOpening(ui::PanelItem& item) override;
};

// An account chosen as "code -> label": the code into the account item and the label into its
// label item; a typed code without "->" is left as typed.
void splitAccountEntry(ui::Panel& sheet, ui::PanelItem& account, const QString& labelKey);

}  // namespace qm::payments
