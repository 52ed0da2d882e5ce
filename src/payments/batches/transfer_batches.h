#pragma once

#include <QList>
#include <functional>

#include "activity/activity_commands.h"
#include "core/money.h"
#include "payments/batches/batch_dialog.h"
#include "ui/model/frame/payment_batches.h"

namespace qm::core {
class Clock;
}
namespace qm::data {
class Connection;
}

namespace qm::payments {

// The selected registrations a batch item counts before its dialog opens (the runs choose what
// they write by their own rules). Bank data: holder, IBAN and BIC all filled.
//  - "Virements": no payment line yet, a council share above 0, bank data;
//  - "VirementsPrêts": no receipt reference (ADULTE_talon1), a loan above 0, bank data.
int countRefundTransfers(data::Connection& conn, const QList<qint64>& selected);
int countLoanTransfers(data::Connection& conn, const QList<qint64>& selected);

// "Prélèvements2": the registrations with a family share above 0 and bank data, and among them
// those whose amount in the list is 500 € or more.
struct DebitCount {
    int count = 0;
    int large = 0;
};
struct DebitListRow {
    qint64 key = 0;
    core::Money amount;  // the list's "Prélèvement" cell
};
DebitCount countDirectDebits(data::Connection& conn, const QList<DebitListRow>& selected);

// The warning before large debits: "Un salarié sera prélevé de plus de 500 € !" or "Certains
// salariés seront prélevés de plus de 500 € !", then the question to go on.
QString largeDebitWarning(int large);

// The batch items "Virements" (refund, multi-activity and day-camp lists) and "VirementsPrêts"
// (loans): with the list's selection counted, the transfer dialog opens captioned with the count;
// once confirmed the transfer run receives it. Nothing selected or nothing qualifying: nothing.
class TransferBatch : public ui::PaymentBatch {
public:
    enum class Kind { Refunds, Loans };
    using ShowDialog = std::function<bool(BatchDialog& dialog, ui::SheetBase& form)>;
    using Run = std::function<void(BatchDialog& dialog, ui::ActivityListState& state)>;

    TransferBatch(activity::ActivityListForm& list, data::Connection& conn,
                  const core::Clock& clock, Kind kind, ShowDialog showDialog, Run run);

    void run(const QString& itemKey, ui::SheetBase& form, ui::ActivityListState& state) override;

private:
    activity::ActivityListForm& list_;
    data::Connection& conn_;
    const core::Clock& clock_;
    Kind kind_;
    ShowDialog showDialog_;
    Run run_;
};

}  // namespace qm::payments
