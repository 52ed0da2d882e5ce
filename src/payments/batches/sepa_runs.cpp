#include "payments/batches/sepa_runs.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <memory>
#include <vector>

#include "accounting/batch_posting.h"
#include "accounting/pickers.h"
#include "core/dates.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "members/member_row_writer.h"
#include "payments/ledger_access.h"
#include "payments/sepa/credit_transfer_writer.h"
#include "payments/sepa/direct_debit_writer.h"
#include "rules/balances.h"
#include "rules/mandates.h"
#include "rules/text_helpers.h"

namespace qm::payments {

namespace {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;
using Status = SepaRunOutcome::Status;
using namespace qm::payments::sepa;

enum class RunKind { Transfer, Debit };

// One registration of the batch, as it is posted.
struct PlannedRegistration {
    qint64 enr = 0;
    QString activity, account, accountLabel, analytic, wording;
    Money amount;  // rounded to the cent
};

// One transaction of the file: a member and the registrations it pays or collects.
struct Payee {
    qint64 memberKey = 0;
    QString memberNumber;
    QString who;
    QString firstNames, name;
    SepaAccount account;
    Money amount;
    QString remittance;
    QString mandate;
    QDate signedOn;
    bool authorised = false;  // OD_prelevement_autorisation
    bool first = false;
    bool newMandate = false;
    QList<PlannedRegistration> registrations;
};

struct Plan {
    QList<Payee> payees;
    QStringList skipped;
    SepaTotals recurrent, first, total;
};

QString text(const data::Query& q, const char* column) {
    return q.value(QString::fromLatin1(column)).toString();
}

const QString& titleOf(bool debits) {
    static const QString transfer = QStringLiteral("Virements");
    static const QString debit = QStringLiteral("Prélèvements");
    return debits ? debit : transfer;
}

// The checks of the dialog's values; empty when they pass.
QString inputProblem(const SepaRunInput& in, bool transfer, QDate* date) {
    *date = core::readDate(in.date);
    if (!date->isValid()) {
        return transfer ? QStringLiteral("La date de virement n'est pas une date.")
                        : QStringLiteral("La date de prélèvement n'est pas une date.");
    }
    if (in.bank.trimmed().isEmpty()) {
        return QStringLiteral("Choisissez la banque (mode de règlement).");
    }
    if (in.reference.trimmed().isEmpty()) {
        return QStringLiteral("La référence du lot est vide.");
    }
    if (in.label.trimmed().isEmpty()) {
        return QStringLiteral("Le libellé du lot est vide.");
    }
    if (in.target.trimmed().isEmpty()) {
        return QStringLiteral("Le nom du fichier est vide.");
    }
    return QString();
}

// The sender's bank data of the payment mode; a message naming the missing field otherwise.
QString loadSender(data::Connection& conn, const QString& bank, bool debits, SepaSender* sender) {
    data::Query q = conn.query(
        QStringLiteral("SELECT MODE_virement_nom, MODE_virement_iban, MODE_virement_bic, "
                       "MODE_virement_emetteur, MODE_virement_banque, MODE_virement_guichet, "
                       "MODE_virement_compte, MODE_ics FROM MODES_reglement WHERE MODE_id = ?"),
        {bank});
    if (!q.next()) {
        return QStringLiteral("Le mode de règlement %1 n'existe pas.").arg(bank);
    }
    struct Field {
        const char* column;
        const char* caption;
        bool debitOnly;
    };
    static const Field fields[] = {
        {"MODE_virement_nom", "Nom de l'émetteur", false},
        {"MODE_virement_iban", "IBAN", false},
        {"MODE_virement_bic", "BIC", false},
        {"MODE_virement_banque", "Code banque", true},
        {"MODE_virement_guichet", "Code guichet", true},
        {"MODE_virement_compte", "N° de compte", true},
        {"MODE_ics", "Identifiant créancier SEPA (ICS)", true},
    };
    for (const Field& f : fields) {
        if ((debits || !f.debitOnly) && text(q, f.column).trimmed().isEmpty()) {
            return QStringLiteral("Le mode de règlement %1 n'a pas de « %2 ».")
                .arg(bank, QString::fromUtf8(f.caption));
        }
    }
    if (debits && text(q, "MODE_virement_emetteur").trimmed().size() != 6) {
        return QStringLiteral(
                   "Le N° national d'émetteur du mode de règlement %1 doit compter "
                   "6 caractères.")
            .arg(bank);
    }
    sender->account = {text(q, "MODE_virement_nom"), text(q, "MODE_virement_iban"),
                       text(q, "MODE_virement_bic")};
    sender->creditorId = text(q, "MODE_ics");
    return QString();
}

// Reads every selected registration in one query and groups them by member, in selection order.
Plan makePlan(SepaRunContext& c, RunKind kind, const QDate& date, const QList<qint64>& selected) {
    Plan plan;
    const QList<qint64> keys = distinctKeys(selected);
    if (keys.isEmpty()) {
        return plan;
    }
    const data::Dialect& dialect = c.conn.dialect();
    QString dateText = core::formatFrenchDate(date);
    const rules::SqlFragment balance = kind == RunKind::Transfer
                                           ? rules::registrationTotals(dialect, true, false)
                                           : rules::scheduleTotal(dialect, dateText, c.clock);
    const rules::SqlFragment in = rules::selectedIdsInClause([&] {
        QVariantList v;
        for (qint64 k : keys) v << k;
        return v;
    }());
    QVariantList binds = balance.binds;
    binds += in.binds;
    data::Query q = c.conn.query(
        QStringLiteral("SELECT ACTIVITES.Enr AS ACTIVITE_enr, ACTIVITES.ACTIVITE_matricule, "
                       "OD.Enr AS OD_enr, OD.OD_iban_code, OD.OD_iban_bic, "
                       "OD.OD_rib_beneficiaire, OD.OD_rum, OD.OD_rum_seqtp, OD.OD_rum_date, "
                       "OD.OD_prelevement_autorisation, OD.OD_prenoms, OD.OD_nom, "
                       "ACTIVITES.ACTIVITE_table, ACTIVITES.ACTIVITE_analytique, %1, %2, %3, %4 "
                       "FROM ACTIVITES INNER JOIN OD ON ACTIVITES.ACTIVITE_matricule = "
                       "OD.OD_matricule WHERE %5")
            .arg(accounting::SqlActivityLabel(dialect), accounting::SqlActivityAccount(dialect),
                 accounting::SqlActivityAccountLabel(dialect), balance.sql, in.sql),
        binds);
    struct Row {
        qint64 memberKey;
        QString number, iban, bic, holder, mandate, firstNames, name;
        bool seqtp, authorised;
        QDate signedOn;
        PlannedRegistration reg;
    };
    QHash<qint64, Row> rows;
    while (q.next()) {
        Row r;
        r.reg.enr = q.value(QStringLiteral("ACTIVITE_enr")).toLongLong();
        r.memberKey = q.value(QStringLiteral("OD_enr")).toLongLong();
        r.number = text(q, "ACTIVITE_matricule");
        r.iban = text(q, "OD_iban_code");
        r.bic = text(q, "OD_iban_bic");
        r.holder = text(q, "OD_rib_beneficiaire");
        r.mandate = text(q, "OD_rum").trimmed();
        r.seqtp = q.value(QStringLiteral("OD_rum_seqtp")).toInt() != 0;
        r.authorised = q.value(QStringLiteral("OD_prelevement_autorisation")).toInt() != 0;
        r.signedOn = core::readDate(q.value(QStringLiteral("OD_rum_date")));
        r.firstNames = text(q, "OD_prenoms");
        r.name = text(q, "OD_nom");
        r.reg.activity = text(q, "ACTIVITE_table");
        r.reg.analytic = text(q, "ACTIVITE_analytique");
        r.reg.wording = text(q, "COMPTA_libelle").trimmed();
        r.reg.account = text(q, "COMPTA_compte").trimmed();
        r.reg.accountLabel = q.value(QString::fromUtf8("COMPTA_intitulé")).toString().trimmed();
        r.reg.amount = q.money(QStringLiteral("REGLEMENT_reste")).rounded(2);
        rows.insert(r.reg.enr, r);
    }

    QHash<qint64, int> payeeOf;  // member key → index in plan.payees, or -1 when skipped
    QSet<QString> drawn;
    for (qint64 key : keys) {
        auto it = rows.constFind(key);
        if (it == rows.constEnd()) {
            continue;
        }
        const Row& r = *it;
        auto known = payeeOf.constFind(r.memberKey);
        if (known == payeeOf.constEnd()) {
            Payee p;
            p.memberKey = r.memberKey;
            p.memberNumber = r.number;
            p.firstNames = r.firstNames;
            p.name = r.name;
            p.who = memberCaption(r.number, r.firstNames, r.name);
            p.account = {r.holder, r.iban, r.bic};
            p.remittance = r.reg.wording;
            p.mandate = r.mandate;
            p.signedOn = r.signedOn;
            p.authorised = r.authorised;
            p.first = r.seqtp || r.mandate.isEmpty();
            known = payeeOf.insert(r.memberKey, int(plan.payees.size()));
            plan.payees.append(p);
        }
        if (r.reg.amount > Money()) {
            Payee& p = plan.payees[*known];
            p.amount += r.reg.amount;
            p.registrations.append(r.reg);
        }
    }

    // Members left out, with why; the others' figures.
    QList<Payee> kept;
    for (Payee& p : plan.payees) {
        QString why = accountProblem(p.account);
        if (why.isEmpty() && p.amount <= Money()) {
            why = QStringLiteral("aucun montant dû");
        }
        if (why.isEmpty() && !isFileAmount(p.amount)) {
            why = QStringLiteral("montant %1 hors des limites de la banque")
                      .arg(p.amount.toString(Money::Format::Currency));
        }
        if (why.isEmpty() && kind == RunKind::Debit) {
            if (!p.authorised) {
                why = QStringLiteral("prélèvement non autorisé");
            } else if (!p.mandate.isEmpty()) {
                try {
                    SepaDirectDebitWriter::checkedMandate(p.mandate, p.who);
                    if (!p.signedOn.isValid()) {
                        why = QStringLiteral("date de signature du mandat absente");
                    }
                } catch (const SepaError&) {
                    why = QStringLiteral("référence de mandat « %1 » non transmissible")
                              .arg(p.mandate);
                }
            } else {
                do {
                    p.mandate = rules::newMandateReference(c.clock);
                } while (drawn.contains(p.mandate) ||
                         !rules::isMandateReferenceFree(c.conn, p.mandate));
                drawn.insert(p.mandate);
                p.signedOn = c.clock.today();
                p.newMandate = true;
            }
        }
        if (!why.isEmpty()) {
            plan.skipped << QStringLiteral("%1 : %2").arg(p.who, why);
            continue;
        }
        kept.append(p);
    }
    // Recurrent collections first: the file writes their block first.
    if (kind == RunKind::Debit) {
        std::stable_partition(kept.begin(), kept.end(), [](const Payee& p) { return !p.first; });
    }
    plan.payees = kept;
    for (const Payee& p : plan.payees) {
        (p.first ? plan.first : plan.recurrent).add(p.amount);
        plan.total.add(p.amount);
    }
    return plan;
}

void writeFile(QIODevice& out, RunKind kind, const SepaHeader& header, const SepaSender& sender,
               const Plan& plan) {
    if (kind == RunKind::Transfer) {
        SepaCreditTransferWriter w(out);
        w.begin(header, plan.total);
        for (const Payee& p : plan.payees) w.add({p.who, p.account, p.amount, p.remittance});
        w.finish();
        return;
    }
    SepaDirectDebitWriter w(out);
    w.begin(header, sender.creditorId, plan.recurrent, plan.first);
    for (const Payee& p : plan.payees) {
        w.add({p.who, p.account, p.amount, p.mandate, p.signedOn,
               p.first ? SequenceType::First : SequenceType::Recurrent});
    }
    w.finish();
}

QString skippedText(const QStringList& skipped) {
    if (skipped.isEmpty()) {
        return QString();
    }
    constexpr int kShown = 15;
    QString t = QStringLiteral("\n\nAdhérents écartés :");
    for (int i = 0; i < skipped.size() && i < kShown; ++i) t += QStringLiteral("\n- ") + skipped[i];
    if (skipped.size() > kShown) {
        t += QStringLiteral("\n… et %1 autre(s)").arg(skipped.size() - kShown);
    }
    return t;
}

bool yes(core::MessageService& messages, const QString& text, const QString& title) {
    return messages.ask({text, title, MsgKind::YesNo, MsgAnswer::Yes, 0, true}).answer ==
           MsgAnswer::Yes;
}

void tell(core::MessageService& messages, const QString& text, const QString& title) {
    messages.ask({text, title, MsgKind::Ok, MsgAnswer::Ok, 0, false});
}

QString summaryText(bool debits, const SepaRunPlan& plan, const SepaSender& sender,
                    const QDate& date, const QString& target) {
    QString t = QStringLiteral(
        "Reportez les informations ci-dessous sur le formulaire destiné à "
        "la Banque\n");
    if (debits) {
        t += QString(23, u' ') + QStringLiteral("N° ICS : ") + sender.creditorId + u'\n';
    }
    t += QString(27, u' ') + QStringLiteral("Echéance : ") + core::formatFrenchDate(date) + u'\n';
    t += QString(17, u' ') + QStringLiteral("Nb d'opérations : ") +
         QString::number(plan.transactions) + u'\n';
    t += QStringLiteral("Montant Total du %1 : %2")
             .arg(debits ? QStringLiteral("Prélèvement") : QStringLiteral("Virement"),
                  plan.total.toString(Money::Format::Currency));
    t += skippedText(plan.skipped);
    t += QStringLiteral("\n\n") + QString(18, u' ') +
         QStringLiteral("Voulez-vous créer le fichier %1 ?").arg(target);
    return t;
}

// Copies the temporary file to the target, replacing it only once the copy is whole.
QString saveTarget(QFile& temp, const QString& target) {
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return out.errorString();
    }
    if (!temp.seek(0)) {
        return temp.errorString();
    }
    while (!temp.atEnd()) {
        const QByteArray chunk = temp.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return out.errorString();
        }
    }
    if (!out.commit()) {
        return out.errorString();
    }
    return QString();
}

// The credit transfer and the direct debit of the members of the selected registrations.
class MemberBatch : public SepaRunSteps {
public:
    MemberBatch(SepaRunContext& c, RunKind kind, const SepaRunInput& in,
                const QList<qint64>& selected)
        : c_(c), kind_(kind), in_(in), selected_(selected) {}

    bool debits() const override { return kind_ == RunKind::Debit; }

    SepaRunPlan plan(const QDate& date) override {
        plan_ = makePlan(c_, kind_, date, selected_);
        SepaRunPlan out{plan_.total.count, plan_.total.sum, plan_.skipped, QString()};
        out.nothingToWrite = kind_ == RunKind::Transfer
                                 ? QStringLiteral(
                                       "Aucun adhérent à payer parmi les lignes "
                                       "sélectionnées : aucun fichier n'est créé.")
                                 : QStringLiteral(
                                       "Aucun adhérent à prélever parmi les lignes "
                                       "sélectionnées : aucun fichier n'est créé.");
        return out;
    }

    void write(QIODevice& out, const SepaHeader& header, const SepaSender& sender) override {
        writeFile(out, kind_, header, sender, plan_);
    }

    // The members whose mandate the run stamps are locked before the transaction, so that no
    // question waits with it open.
    QString prepare(const QDate& date) override {
        for (const Payee& p : plan_.payees) paid_ << p.memberKey;
        if (c_.mailer)
            c_.mailer->prepare(paid_, date);
        for (const Payee& p : plan_.payees) {
            if (!p.first) {
                continue;
            }
            auto writer = std::make_unique<members::MemberRowWriter>(c_.conn, c_.messages);
            if (!writer->lock(p.memberNumber, titleOf(debits()))) {
                return QStringLiteral(
                           "%1 : fiche en cours de modification, le traitement "
                           "est abandonné.")
                    .arg(p.who);
            }
            mandateWriters_.push_back(std::move(writer));
        }
        return QString();
    }

    // Posts the batch and stamps the mandates; throws on any failure.
    Money post(const QDate& date) override {
        LedgerAccess access(c_.conn, c_.clock.now());
        accounting::PaymentBatch::Settings s;
        const bool transfer = kind_ == RunKind::Transfer;
        s.kind = transfer ? accounting::PaymentBatch::Kind::CreditTransfer
                          : accounting::PaymentBatch::Kind::DirectDebit;
        s.date = date;
        s.bank = in_.bank.trimmed();
        s.reference = in_.reference.trimmed();
        s.batchLabel = in_.label.trimmed();
        s.bankLabel = (transfer ? QStringLiteral("Virt ") : QStringLiteral("Prél ")) + s.batchLabel;
        accounting::PaymentBatch batch(access.ledger(), s);
        for (const Payee& p : plan_.payees) {
            for (const PlannedRegistration& r : p.registrations) {
                accounting::PaymentBatch::Registration reg;
                reg.enr = r.enr;
                reg.activity = r.activity;
                reg.account = r.account;
                reg.accountLabel = r.accountLabel;
                reg.member = p.memberNumber;
                reg.amount = r.amount;
                reg.analytic = r.analytic;
                reg.label =
                    transfer
                        ? QStringLiteral("Virt %1 %2 - Rembt. %3")
                              .arg(p.firstNames, p.name, r.wording)
                        : QStringLiteral("Prél. %1 %2 - %3").arg(p.firstNames, p.name, r.wording);
                addRegistrationNamed(batch, reg, p.who);
            }
        }
        const Money posted = batch.finish();
        std::size_t w = 0;
        for (const Payee& p : plan_.payees) {
            if (!p.first) {
                continue;
            }
            members::MemberFields fields{{QStringLiteral("OD_rum_seqtp"), false}};
            if (p.newMandate) {
                if (!rules::isMandateReferenceFree(c_.conn, p.mandate)) {
                    throw data::DbError(
                        QStringLiteral("La référence de mandat %1 vient d'être donnée à un "
                                       "autre adhérent : relancez le traitement.")
                            .arg(p.mandate));
                }
                fields << qMakePair(QStringLiteral("OD_rum"), QVariant(p.mandate))
                       << qMakePair(QStringLiteral("OD_rum_date"), QVariant(p.signedOn));
            }
            mandateWriters_.at(w++)->write(fields);
        }
        return posted;
    }

    void committed(const QDate& date) override {
        for (auto& w : mandateWriters_) w->release();
        if (c_.mailer && yes(c_.messages, QStringLiteral("Voulez-vous envoyer les courriels ?"),
                             QStringLiteral("Confirmation"))) {
            c_.mailer->send(paid_, date);
        }
    }

private:
    SepaRunContext& c_;
    RunKind kind_;
    const SepaRunInput& in_;
    const QList<qint64>& selected_;
    Plan plan_;
    QList<qint64> paid_;
    std::vector<std::unique_ptr<members::MemberRowWriter>> mandateWriters_;
};

}  // namespace

QString memberCaption(const QString& number, const QString& firstNames, const QString& name) {
    return QStringLiteral("Adhérent %1 %2 %3").arg(number, name, firstNames).trimmed();
}

QList<qint64> distinctKeys(const QList<qint64>& selected) {
    QList<qint64> keys;
    QSet<qint64> seen;
    for (qint64 k : selected) {
        if (k > 0 && !seen.contains(k)) {
            seen.insert(k);
            keys << k;
        }
    }
    return keys;
}

void addRegistrationNamed(accounting::PaymentBatch& batch,
                          const accounting::PaymentBatch::Registration& reg, const QString& who) {
    try {
        batch.add(reg);
    } catch (const accounting::PostingRefused& e) {
        throw accounting::PostingRefused(
            QStringLiteral("L'inscription n° %1 (%2) n'a pas pu être comptabilisée%3")
                .arg(reg.enr)
                .arg(who, e.message().isEmpty() ? QStringLiteral(".")
                                                : QStringLiteral(" :\n") + e.message()));
    }
}

SepaRunOutcome RunSepaSteps(SepaRunContext& c, const SepaRunInput& in, SepaRunSteps& steps) {
    SepaRunOutcome outcome;
    const bool debits = steps.debits();
    const QString& title = titleOf(debits);
    auto refuse = [&](const QString& message, Status status = Status::Refused) {
        outcome.status = status;
        outcome.message = message;
        if (!message.isEmpty()) {
            tell(c.messages, message, title);
        }
        return outcome;
    };

    // 1. Read the dialog and the sender.
    QDate date;
    QString problem = inputProblem(in, !debits, &date);
    SepaSender sender;
    if (problem.isEmpty()) {
        problem = loadSender(c.conn, in.bank.trimmed(), debits, &sender);
    }
    if (!problem.isEmpty()) {
        return refuse(problem);
    }

    // 2. Compute, read-only: payees, amounts, what is left out and why.
    const SepaRunPlan plan = steps.plan(date);
    outcome.skipped = plan.skipped;
    outcome.transactions = plan.transactions;
    outcome.total = plan.total;
    if (plan.transactions == 0) {
        return refuse(plan.nothingToWrite + skippedText(plan.skipped));
    }

    // 3. The file, into a temporary file: a value the bank would refuse stops here.
    QTemporaryFile temp;
    temp.setFileTemplate(QDir::tempPath() + QStringLiteral("/txtXXXXXX.xml"));
    if (!temp.open()) {
        return refuse(QStringLiteral("Impossible de créer le fichier temporaire : %1")
                          .arg(temp.errorString()));
    }
    const SepaHeader header{in.reference, in.label, c.clock.now(), date, sender.account};
    try {
        steps.write(temp, header, sender);
        if (!temp.flush()) {
            throw SepaError(temp.errorString());
        }
    } catch (const SepaError& e) {
        return refuse(e.message());
    }

    // 4. Every question before anything is written.
    const QString fileTitle =
        debits ? QStringLiteral("Fichier Prélèvement") : QStringLiteral("Fichier Virement");
    if (!yes(c.messages, summaryText(debits, plan, sender, date, in.target.trimmed()), fileTitle) ||
        !yes(c.messages,
             debits ? QStringLiteral("Voulez-vous valider les prélèvements ?")
                    : QStringLiteral("Voulez-vous valider les virements ?"),
             QStringLiteral("Confirmation"))) {
        outcome.status = Status::Cancelled;
        return outcome;
    }
    if (const QString stop = steps.prepare(date); !stop.isEmpty()) {
        return refuse(stop, Status::Cancelled);
    }

    // 5. One short transaction; one failure rolls everything back.
    try {
        data::Transaction transaction = c.conn.transaction();
        const Money posted = steps.post(date);
        // The bank line carries the file's control sum (its sign depends on the side).
        if (posted != plan.total && posted != -plan.total) {
            throw accounting::PostingRefused(
                QStringLiteral("Le total comptabilisé (%1) diffère du total du fichier (%2).")
                    .arg(posted.toString(Money::Format::Currency),
                         plan.total.toString(Money::Format::Currency)));
        }
        transaction.commit();
    } catch (const accounting::PostingRefused& e) {
        return refuse(e.message() + QStringLiteral("\n\nRien n'a été enregistré ni créé."),
                      Status::Failed);
    } catch (const data::DbError& e) {
        return refuse(e.message() + QStringLiteral("\n\nRien n'a été enregistré ni créé."),
                      Status::Failed);
    }
    outcome.status = Status::Committed;

    // 6. The file for the bank, now that the books hold the batch.
    const QString error = saveTarget(temp, in.target.trimmed());
    if (!error.isEmpty()) {
        temp.setAutoRemove(false);
        outcome.fileError = error;
        outcome.keptFile = temp.fileName();
        tell(c.messages,
             QStringLiteral("Le lot est enregistré, mais le fichier %1 n'a pas pu être écrit "
                            "(%2).\nLe fichier de la banque est conservé sous %3.")
                 .arg(in.target.trimmed(), error, temp.fileName()),
             title);
    }

    // 7. What follows the commit (the statements by e-mail).
    steps.committed(date);
    return outcome;
}

SepaRunOutcome WriteSepaCreditTransfer(SepaRunContext& context, const SepaRunInput& input,
                                       const QList<qint64>& selected) {
    MemberBatch steps(context, RunKind::Transfer, input, selected);
    return RunSepaSteps(context, input, steps);
}

SepaRunOutcome WriteSepaDirectDebit(SepaRunContext& context, const SepaRunInput& input,
                                    const QList<qint64>& selected) {
    MemberBatch steps(context, RunKind::Debit, input, selected);
    return RunSepaSteps(context, input, steps);
}

}  // namespace qm::payments
