#include "payments/batches/loan_transfer_run.h"

#include <QHash>

#include "core/services/clock.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/query.h"
#include "payments/ledger_access.h"
#include "payments/sepa/credit_transfer_writer.h"
#include "payments/sepa/sepa_text.h"
#include "rules/text_helpers.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/list_filter_headers.h"
#include "ui/model/panel/panel.h"

namespace qm::payments {

namespace {

using core::Money;
using namespace qm::payments::sepa;

// One registration paid: one transaction of the file and one posting.
struct PaidRegistration {
    QString who;
    SepaAccount account;
    QString remittance;
    accounting::PaymentBatch::Registration posting;
};

QString expressionOr(const QString& expression, const char* fallback) {
    return expression.trimmed().isEmpty() ? QString::fromLatin1(fallback) : expression;
}

class LoanBatch : public SepaRunSteps {
public:
    LoanBatch(SepaRunContext& c, activity::ActivityListForm& list, ui::ActivityListState& state,
              const rules::ActivityTransfer& activity, const SepaRunInput& in)
        : c_(c), list_(list), state_(state), a_(activity), in_(in) {
        // The selection is read once: the list stays usable while the run works.
        if (list_.list)
            selected_ = distinctKeys(list_.list->selectedKeys());
    }

    SepaRunPlan plan(const QDate&) override {
        SepaRunPlan out;
        out.nothingToWrite = QStringLiteral(
            "Aucune inscription à payer parmi les lignes sélectionnées : aucun fichier n'est "
            "créé.");
        if (!a_.offered() || !data::Catalogue::instance().table(a_.productTable)) {
            out.nothingToWrite = QStringLiteral(
                "Les virements ne sont pas prévus pour cette "
                "activité.");
            return out;
        }
        if (selected_.isEmpty())
            return out;
        QVariantList keys;
        for (qint64 k : selected_) keys << k;
        const rules::SqlFragment in = rules::selectedIdsInClause(keys);
        data::Query q = c_.conn.query(
            QStringLiteral(
                "SELECT ACTIVITES.Enr AS T_enr, ACTIVITES.ACTIVITE_matricule AS T_member, "
                "ACTIVITES.ACTIVITE_table AS T_activity, OD.OD_iban_code AS T_iban, "
                "OD.OD_iban_bic AS T_bic, OD.OD_rib_beneficiaire AS T_holder, "
                "OD.OD_prenoms AS T_first, OD.OD_nom AS T_name, %1 AS T_amount, "
                "CASE WHEN %2 THEN 1 ELSE 0 END AS T_unpaid, %3 AS T_remittance, "
                "%4 AS T_detail, %5 AS T_account, %6 AS T_account_label, %7 AS T_body, "
                "%8 AS T_body_label, %9 AS T_analytic, %10 AS T_entry FROM ACTIVITES "
                "INNER JOIN %11 ON ACTIVITES.ACTIVITE_id = %11.Enr INNER JOIN OD ON "
                "ACTIVITES.ACTIVITE_matricule = OD.OD_matricule WHERE %12")
                .arg(expressionOr(a_.amount, "NULL"), expressionOr(a_.unpaid, "1 = 1"),
                     expressionOr(a_.remittance, "NULL"), expressionOr(a_.remittanceDetail, "NULL"),
                     expressionOr(a_.account, "NULL"), expressionOr(a_.accountLabel, "NULL"),
                     expressionOr(a_.bodyAccount, "NULL"), expressionOr(a_.bodyLabel, "NULL"),
                     expressionOr(a_.analytic, "NULL"))
                .arg(expressionOr(a_.entryDetail, "NULL"), a_.productTable, in.sql),
            in.binds);
        QHash<qint64, PaidRegistration> rows;
        QHash<qint64, QString> problems;
        while (q.next()) {
            auto v = [&](const char* column) {
                return q.value(QString::fromLatin1(column)).toString().trimmed();
            };
            PaidRegistration r;
            accounting::PaymentBatch::Registration& p = r.posting;
            p.enr = q.value(QStringLiteral("T_enr")).toLongLong();
            p.member = v("T_member");
            p.activity = v("T_activity");
            p.amount = q.money(QStringLiteral("T_amount")).rounded(2);
            p.account = v("T_account");
            p.accountLabel = v("T_account_label");
            p.bodyAccount = v("T_body");
            p.bodyLabel = v("T_body_label");
            p.analytic = v("T_analytic");
            const QString firstNames = v("T_first"), name = v("T_name");
            p.label = a_.entryLabel.arg(firstNames, name, v("T_entry"));
            r.who = memberCaption(p.member, firstNames, name);
            r.account = {q.value(QStringLiteral("T_holder")).toString(),
                         q.value(QStringLiteral("T_iban")).toString(),
                         q.value(QStringLiteral("T_bic")).toString()};
            r.remittance = v("T_remittance");
            const QString detail = v("T_detail");
            if (!detail.isEmpty())
                r.remittance =
                    r.remittance.isEmpty() ? detail : r.remittance + QStringLiteral(" - ") + detail;
            if (r.remittance.isEmpty())
                r.remittance = in_.label.trimmed();

            QString why;
            if (q.value(QStringLiteral("T_unpaid")).toInt() == 0)
                why = QStringLiteral("déjà payée");
            else if (p.amount <= Money())
                why = QStringLiteral("aucun montant à payer");
            else if (!isFileAmount(p.amount))
                why = QStringLiteral("montant %1 hors des limites de la banque")
                          .arg(p.amount.toString(Money::Format::Currency));
            else
                why = accountProblem(r.account);
            if (!why.isEmpty())
                problems.insert(
                    p.enr,
                    QStringLiteral("%1, inscription n° %2 : %3").arg(r.who).arg(p.enr).arg(why));
            rows.insert(p.enr, r);
        }
        for (qint64 key : selected_) {
            if (!rows.contains(key)) {
                out.skipped << QStringLiteral("Inscription n° %1 : produit ou adhérent introuvable")
                                   .arg(key);
            } else if (problems.contains(key)) {
                out.skipped << problems.value(key);
            } else {
                paid_.append(rows.value(key));
                ++out.transactions;
                out.total += paid_.last().posting.amount;
            }
        }
        total_ = {out.transactions, out.total};
        return out;
    }

    void write(QIODevice& out, const SepaHeader& header, const SepaSender&) override {
        SepaCreditTransferWriter w(out);
        w.begin(header, total_);
        for (const PaidRegistration& r : paid_)
            w.add({r.who, r.account, r.posting.amount, r.remittance});
        w.finish();
    }

    Money post(const QDate& date) override {
        LedgerAccess access(c_.conn, c_.clock.now());
        accounting::PaymentBatch::Settings s;
        s.kind = accounting::PaymentBatch::Kind::LoanTransfer;
        s.date = date;
        s.bank = in_.bank.trimmed();
        s.reference = in_.reference.trimmed();
        s.batchLabel = in_.label.trimmed();
        s.bankLabel = a_.posting.linePrefix + expressionOr(a_.bankLabel, "%1").arg(s.batchLabel);
        s.transfer = a_.posting;
        accounting::PaymentBatch batch(access.ledger(), s);
        for (const PaidRegistration& r : paid_) addRegistrationNamed(batch, r.posting, r.who);
        return batch.finish();
    }

    void committed(const QDate&) override { ShowPaidTransferBatch(list_, state_, in_.date); }

private:
    SepaRunContext& c_;
    activity::ActivityListForm& list_;
    ui::ActivityListState& state_;
    const rules::ActivityTransfer& a_;
    const SepaRunInput& in_;
    QList<qint64> selected_;
    QList<PaidRegistration> paid_;
    SepaTotals total_;
};

}  // namespace

SepaRunOutcome WriteLoanCreditTransfer(SepaRunContext& context, activity::ActivityListForm& list,
                                       ui::ActivityListState& state,
                                       const rules::ActivityTransfer& activity,
                                       const SepaRunInput& input) {
    LoanBatch steps(context, list, state, activity, input);
    return RunSepaSteps(context, input, steps);
}

void ShowPaidTransferBatch(activity::ActivityListForm& list, ui::ActivityListState& state,
                           const QString& dateText) {
    ui::Panel* filters = list.sideBars[1];
    if (!filters)
        return;
    // The side bar's own handling waits until the last change.
    state.bBusy = true;
    if (ui::PanelItem* paid = filters->item(QStringLiteral("EtatVirements"))) {
        paid->setChecked(true);
        if (ui::PanelItem* header = filters->item(QStringLiteral("Etat")))
            ui::ApplyStateFilter(*filters, *header, true, false);
    }
    if (ui::PanelItem* date = filters->item(QStringLiteral("EtatDate"))) {
        date->setValue(dateText);
        date->setVisible(true);
        date->setEnabled(true);
    }
    state.sFilterValue.clear();
    state.iFilterColumn = 0;
    state.bFilter = false;
    if (ui::PanelItem* filter = filters->item(QStringLiteral("filtrer"))) {
        filter->setCaption(QStringLiteral("Filtrer"));
        filter->setImage(QStringLiteral("Filtrer"));
    }
    state.bBusy = false;
    if (ui::PanelItem* unpaid = filters->item(QStringLiteral("reste"))) {
        unpaid->setChecked(false);
        activity::HandleActivityCommand(list, 1, *unpaid, state);
    }
}

TransferBatch::Run loanTransferRun(activity::ActivityListForm& list, SepaRunContext context,
                                   rules::ActivityTransfer activity) {
    return [&list, context, activity](BatchDialog& dialog, ui::ActivityListState& state) mutable {
        WriteLoanCreditTransfer(context, list, state, activity, dialog.values());
    };
}

}  // namespace qm::payments
