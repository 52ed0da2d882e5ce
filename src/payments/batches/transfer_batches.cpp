#include "payments/batches/transfer_batches.h"

#include "core/services/clock.h"
#include "data/connection.h"
#include "data/query.h"
#include "payments/batches/batch_sheet.h"
#include "rules/text_helpers.h"
#include "ui/model/list/grouped_list.h"

namespace qm::payments {

namespace {

// Holder, IBAN and BIC filled (blanks do not count).
const QString kBankData = QStringLiteral(
    "TRIM(COALESCE(OD.OD_iban_code, '')) <> '' AND TRIM(COALESCE(OD.OD_iban_bic, '')) <> '' AND "
    "TRIM(COALESCE(OD.OD_rib_beneficiaire, '')) <> ''");

int countWhere(data::Connection& conn, const QList<qint64>& selected, const QString& condition) {
    QVariantList keys;
    for (qint64 k : selected) keys << k;
    const rules::SqlFragment in = rules::selectedIdsInClause(keys);
    if (in.isEmpty())
        return 0;
    return int(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES INNER JOIN OD ON "
                                          "ACTIVITES.ACTIVITE_matricule = OD.OD_matricule WHERE "
                                          "%1 AND %2 AND %3")
                               .arg(in.sql, kBankData, condition),
                           in.binds)
                   .toLongLong());
}

}  // namespace

int countRefundTransfers(data::Connection& conn, const QList<qint64>& selected) {
    return countWhere(conn, selected,
                      QStringLiteral("ACTIVITES.TOTAL_ce > 0 AND NOT EXISTS (SELECT 1 FROM "
                                     "ACTIVITES_reglements WHERE REGLEMENT_id = ACTIVITES.Enr)"));
}

int countLoanTransfers(data::Connection& conn, const QList<qint64>& selected) {
    return countWhere(conn, selected,
                      QStringLiteral("TRIM(COALESCE(ACTIVITES.ADULTE_talon1, '')) = '' AND "
                                     "ACTIVITES.PRET_emprunt > 0"));
}

DebitCount countDirectDebits(data::Connection& conn, const QList<DebitListRow>& selected) {
    QList<qint64> keys;
    QHash<qint64, core::Money> amounts;
    for (const DebitListRow& r : selected) {
        keys << r.key;
        amounts.insert(r.key, r.amount);
    }
    QVariantList binds;
    for (qint64 k : keys) binds << k;
    const rules::SqlFragment in = rules::selectedIdsInClause(binds);
    DebitCount out;
    if (in.isEmpty())
        return out;
    data::Query q = conn.query(
        QStringLiteral("SELECT ACTIVITES.Enr FROM ACTIVITES INNER JOIN OD ON "
                       "ACTIVITES.ACTIVITE_matricule = OD.OD_matricule WHERE %1 AND %2 AND "
                       "ACTIVITES.TOTAL_famille > 0")
            .arg(in.sql, kBankData),
        in.binds);
    while (q.next()) {
        ++out.count;
        if (amounts.value(q.value(0).toLongLong()) >= core::Money::fromUnits(500))
            ++out.large;
    }
    return out;
}

QString largeDebitWarning(int large) {
    return (large == 1 ? QStringLiteral("Un salarié sera prélevé de plus de 500 € !")
                       : QStringLiteral("Certains salariés seront prélevés de plus de 500 € !")) +
           QStringLiteral("\n\nVoulez-vous continuer le traitement ?");
}

TransferBatch::TransferBatch(activity::ActivityListForm& list, data::Connection& conn,
                             const core::Clock& clock, Kind kind, ShowDialog showDialog, Run run)
    : list_(list),
      conn_(conn),
      clock_(clock),
      kind_(kind),
      showDialog_(std::move(showDialog)),
      run_(std::move(run)) {}

void TransferBatch::run(const QString&, ui::SheetBase& form, ui::ActivityListState& state) {
    if (!list_.list || list_.list->recordCount() == 0 || !showDialog_)
        return;
    const QList<qint64> keys = list_.list->selectedKeys();
    if (keys.isEmpty())
        return;
    const int count =
        kind_ == Kind::Loans ? countLoanTransfers(conn_, keys) : countRefundTransfers(conn_, keys);
    if (count == 0)
        return;
    BatchDialog dialog(conn_, BatchDialog::Kind::Transfer, clock_.today());
    dialog.setRowsCaption(transferRowsCaption(count));
    if (!showDialog_(dialog, form) || !dialog.isConfirmed())
        return;
    state.bBatchDone = true;
    if (run_)
        run_(dialog, state);
}

}  // namespace qm::payments
