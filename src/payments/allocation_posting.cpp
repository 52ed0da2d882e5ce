#include "payments/allocation_posting.h"

#include <QLocale>

#include "accounting/batch_posting.h"
#include "accounting/entry_writer.h"
#include "accounting/ledger_accounts.h"
#include "accounting/posting_years.h"
#include "core/dates.h"
#include "core/french_format.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/record.h"
#include "payments/ledger_access.h"
#include "rules/text_helpers.h"

namespace qm::payments {

using core::MsgAnswer;
using core::MsgKind;

namespace {

const QString kRows = QStringLiteral("ACTIVITES_reglements");
const QString kDifferenceAccount = QStringLiteral("658000");

QString cut(const QString& text, const QString& table, const QString& column,
            data::Db db = data::Db::Gestion) {
    const int size = data::maxTextLength(table, column, db);
    return size > 0 ? text.left(size) : text;
}

// What is decided for one allocated row before anything is written.
struct Plan {
    const AllocationGrid::Row* row = nullptr;
    qint64 chosenLine = 0;  // 0: a new line
    QString counterpart;    // the account code the counterpart line goes to (entry only)
};

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& message) : std::runtime_error("refused"), message(message) {}
    QString message;
};

// The registration's lines not posted yet, in line order; the user picks one, or none ("Non" to
// each), or gives up ("Annuler", or the countdown).
std::optional<qint64> chooseLine(AllocationContext& c, const Plan& plan, const QDate& date) {
    data::Query q = c.conn.query(
        QStringLiteral(
            "SELECT Enr, REGLEMENT_ligne, REGLEMENT_type, REGLEMENT_echeance_date, "
            "REGLEMENT_echeance_montant FROM ACTIVITES_reglements WHERE REGLEMENT_id = ? "
            "AND (REGLEMENT_compta = 0 OR REGLEMENT_compta IS NULL) ORDER BY REGLEMENT_ligne"),
        {plan.row->candidate.enr});
    while (q.next()) {
        if (q.value(1).isNull() || q.value(2).isNull())
            continue;
        QString text = QStringLiteral("Voulez-vous attribuer le règlement du ") +
                       date.toString(QStringLiteral("dd/MM/yyyy")) + u'\n' +
                       QStringLiteral("d'un montant de ") +
                       plan.row->allocation.toString(core::Money::Format::Currency) +
                       QStringLiteral("\n\n");
        const QDate due = q.date(QStringLiteral("REGLEMENT_echeance_date"));
        if (due.isValid())
            text += QStringLiteral("à l'échéance du ") +
                    due.toString(QStringLiteral("dd/MM/yyyy")) + u'\n';
        if (!q.value(4).isNull())
            text += QStringLiteral("d'un montant prévisionnel de ") +
                    q.money(4).toString(core::Money::Format::Currency) + u'\n';
        const MsgAnswer answer = c.messages.timedMsgBox(
            text, MsgKind::YesNoCancel, MsgAnswer::Cancel, QStringLiteral("Validation"), 30);
        if (answer == MsgAnswer::Yes)
            return q.value(0).toLongLong();
        if (answer != MsgAnswer::No)
            return std::nullopt;
    }
    return 0;
}

void writePaymentLine(accounting::Ledger& ledger, const Plan& plan, const QDate& date,
                      const QString& mode, const QString& piece, qint64 entryLine) {
    data::Connection& conn = ledger.conn;
    const AllocationGrid::Row& r = *plan.row;
    const qint64 enr = r.candidate.enr;
    const core::Money paid = r.candidate.councilPays ? -r.allocation : r.allocation;
    const data::TableDef& table = *data::Catalogue::instance().table(kRows);
    std::optional<data::Record> line;
    if (plan.chosenLine != 0) {
        line = data::Record::load(conn, table, plan.chosenLine);
        const qint64 posted =
            line ? line->value(QStringLiteral("REGLEMENT_compta")).toLongLong() : 1;
        if (!line || posted != 0)
            throw Refusal(QStringLiteral("Le règlement choisi pour « %1 » a été modifié ou "
                                         "comptabilisé entre-temps.")
                              .arg(r.candidate.label));
    } else {
        line.emplace(table);
        const qint64 count =
            conn.scalar(QStringLiteral(
                            "SELECT COUNT(Enr) FROM ACTIVITES_reglements WHERE REGLEMENT_id = ?"),
                        {enr})
                .toLongLong();
        const accounting::LineType type =
            accounting::NextLineType(ledger, enr, r.candidate.councilPays);
        line->setValue(QStringLiteral("REGLEMENT_id"), enr);
        line->setValue(QStringLiteral("REGLEMENT_ligne"), count + 1);
        line->setValue(QStringLiteral("REGLEMENT_type"), type.type);
        line->setValue(QStringLiteral("REGLEMENT_echeance_date"), date);
        line->setValue(QStringLiteral("REGLEMENT_echeance_montant"),
                       QVariant::fromValue(r.allocation));
        line->setValue(QStringLiteral("REGLEMENT_echeance_monnaie"), QStringLiteral("€"));
    }
    line->setValue(QStringLiteral("REGLEMENT_date"), date);
    line->setValue(QStringLiteral("REGLEMENT_montant"), QVariant::fromValue(paid));
    line->setValue(QStringLiteral("REGLEMENT_montant_monnaie"), QStringLiteral("€"));
    line->setValue(QStringLiteral("REGLEMENT_mode"),
                   cut(mode, kRows, QStringLiteral("REGLEMENT_mode")));
    line->setValue(QStringLiteral("REGLEMENT_piece"),
                   cut(piece, kRows, QStringLiteral("REGLEMENT_piece")));
    line->setValue(QStringLiteral("REGLEMENT_compta"), entryLine);
    line->save(conn);
}

void writeTillRow(data::Connection& conn, const QDate& date, const QString& mode,
                  const QString& member, const QString& wording, core::Money amount) {
    const QString t = QStringLiteral("CAISSES");
    data::Record row(*data::Catalogue::instance().table(t));
    row.setValue(QStringLiteral("CAISSE_table"), QStringLiteral("Règlements"));
    row.setValue(QStringLiteral("CAISSE_enr"), 0);
    row.setValue(QStringLiteral("CAISSE_monnaie"), QStringLiteral("€"));
    row.setValue(QStringLiteral("CAISSE_date"), date);
    row.setValue(QStringLiteral("CAISSE_mode"), cut(mode, t, QStringLiteral("CAISSE_mode")));
    row.setValue(QStringLiteral("CAISSE_matricule"),
                 cut(member, t, QStringLiteral("CAISSE_matricule")));
    row.setValue(QStringLiteral("CAISSE_poste"),
                 cut(conn.identity().workstation, t, QStringLiteral("CAISSE_poste")));
    row.setValue(QStringLiteral("CAISSE_operation"), QStringLiteral("Règlement"));
    row.setValue(QStringLiteral("CAISSE_libelle"),
                 cut(wording, t, QStringLiteral("CAISSE_libelle")));
    row.setValue(QStringLiteral("CAISSE_montant"), QVariant::fromValue(amount));
    row.insert(conn);
}

QString memberAgency(data::Connection& conn, const QString& member) {
    return conn.scalar(QStringLiteral("SELECT OD_agence FROM OD WHERE OD_matricule = ?"), {member})
        .toString()
        .trimmed();
}

}  // namespace

AllocationResult PostPaymentAllocation(AllocationContext& c, const AllocationPayment& payment,
                                       const AllocationGrid& grid) {
    const QDate date = core::readDate(payment.dateText);
    if (!date.isValid())
        return AllocationResult::NothingToDo;
    const core::Money p = rules::parseAmountMoney(payment.amountText);
    QList<Plan> plans;
    core::Money allocated;
    for (const AllocationGrid::Row& r : grid.rows())
        if (r.ticked && !r.allocation.isZero() && r.candidate.enr != 0) {
            plans.append({&r, 0, {}});
            allocated += r.allocation;
        }
    if (p.isZero() && plans.isEmpty())
        return AllocationResult::NothingToDo;

    auto refuse = [&c](const QString& reason = {}) {
        QString text = QStringLiteral("L'imputation des règlements a été annulée !");
        if (!reason.isEmpty())
            text = reason + QStringLiteral("\n\n") + text;
        c.messages.timedMsgBox(text, MsgKind::Ok, MsgAnswer::Ok, QStringLiteral("Information"), 30);
        return AllocationResult::Refused;
    };

    const QString mode = p.isZero() ? QString() : payment.mode;
    const QString wording =
        payment.firstNames + u' ' + payment.name + QStringLiteral(" - ") + payment.label;
    LedgerAccess access(c.conn, c.clock.now());
    accounting::Ledger& ledger = access.ledger();

    // The year and the journal, read before any question: whether an entry is written decides
    // what must be checked and asked.
    QString year;
    QString journal;
    QString modeAccount, modeLabel;
    if (!p.isZero() && c.conn.isComptaOpen()) {
        QString agencyYear;
        if (ledger.settings.agencyYears)
            agencyYear = memberAgency(c.conn, payment.member) + ledger.settings.agencySuffix;
        // The agency's year must be open for postings at the date, like any other.
        const accounting::PostingYears years(ledger, agencyYear,
                                             accounting::PostingYears::Lock::None);
        year = years.find(date);
        accounting::LedgerAccounts peek(ledger);
        const accounting::PaymentMode& m = peek.mode(mode);
        const int side = p > core::Money() ? 0 : 1;
        modeAccount = m.account[side];
        modeLabel = m.label[side];
        if (!year.isEmpty())
            journal = m.journal[0];
    }
    const bool withEntry = !journal.isEmpty();
    if (withEntry) {
        if (modeAccount.isEmpty())
            return refuse(QStringLiteral("Le mode de règlement « %1 » n'a pas de compte de %2.")
                              .arg(mode, p > core::Money() ? QStringLiteral("règlement")
                                                           : QStringLiteral("remboursement")));
        accounting::LedgerAccounts names(ledger);
        for (Plan& plan : plans) {
            const AllocationCandidate& k = plan.row->candidate;
            if (ledger.settings.cashBasis)
                plan.counterpart = k.productAccount;
            else if (ledger.settings.memberAccounts)
                plan.counterpart = names.memberAccountCode(k.member, false);
            else
                plan.counterpart = k.bodyAccount;
            if (plan.counterpart.trimmed().isEmpty())
                return refuse(QStringLiteral("La ligne « %1 - %2 » n'a pas de compte de "
                                             "contrepartie : l'écriture ne serait pas équilibrée.")
                                  .arg(k.group, k.label));
        }
    }

    // Every question before anything is written.
    for (Plan& plan : plans) {
        const std::optional<qint64> line = chooseLine(c, plan, date);
        if (!line)
            return refuse();
        plan.chosenLine = *line;
    }
    const core::Money difference = allocated - p;
    if (withEntry && !difference.isZero()) {
        const QString text = QStringLiteral("Un écart de conversion de ") +
                             difference.toString(core::Money::Format::Currency) +
                             QStringLiteral(
                                 " sera généré\npour équilibrer l'imputation des "
                                 "règlements des activités avec le règlement de "
                                 "l'adhérent.\n\nValidez-vous cette écriture comptable ?");
        if (c.messages.timedMsgBox(text, MsgKind::YesNo, MsgAnswer::No,
                                   QStringLiteral("Validation"), 30) != MsgAnswer::Yes)
            return refuse();
    }

    try {
        data::Transaction transaction = c.conn.transaction();
        if (!p.isZero())
            writeTillRow(c.conn, date, mode, payment.member, wording, p);
        QList<qint64> entryLines(plans.size(), 0);
        if (withEntry) {
            accounting::LedgerAccounts accounts(ledger);
            QString x = QStringLiteral("X");
            accounting::Entry e;
            e.year = year;
            e.journal = accounts.ensureJournal(year, journal, &x, QString());
            e.date = date;
            e.type = ledger.settings.entryType();
            const QString label = cut(wording, QStringLiteral("ECRITURES"),
                                      QStringLiteral("ECRITURE_libelle"), data::Db::Compta);
            e.lines.append({accounts.ensureAccount(year, modeAccount, &modeLabel), p, label,
                            payment.piece, QString(), QString(), 0});
            for (const Plan& plan : plans) {
                const AllocationCandidate& k = plan.row->candidate;
                c.conn.exec(
                    QStringLiteral("UPDATE ACTIVITES SET ACTIVITE_ventilation = 1 WHERE Enr = ?"),
                    {k.enr});
                QString account;
                if (ledger.settings.cashBasis) {
                    QString productLabel = k.productLabel;
                    account = accounts.ensureAccount(year, k.productAccount, &productLabel);
                } else if (ledger.settings.memberAccounts) {
                    account = accounts.ensureMemberAccount(year, k.member, false);
                } else {
                    account =
                        accounts.ensureThirdPartyAccount(year, k.bodyAccount, k.bodyLabel, false);
                }
                if (account.isEmpty())
                    throw Refusal(QStringLiteral("Le compte de contrepartie de « %1 - %2 » ne peut "
                                                 "être créé.")
                                      .arg(k.group, k.label));
                e.lines.append({account, -plan.row->allocation, label, payment.piece, k.analytic,
                                QString(), 0});
            }
            if (!difference.isZero()) {
                QString differenceLabel = QStringLiteral("Différence d'arrondi");
                e.lines.append({accounts.ensureAccount(year, kDifferenceAccount, &differenceLabel),
                                difference, label, payment.piece, QString(), QString(), 0});
            }
            accounting::EntryWriter writer(ledger);
            const int h = writer.add(e);
            writer.write();
            for (int i = 0; i < plans.size(); ++i) entryLines[i] = writer.lineKey(h, i + 1);
        }
        for (int i = 0; i < plans.size(); ++i)
            writePaymentLine(ledger, plans[i], date, mode, payment.piece, entryLines[i]);
        transaction.commit();
    } catch (const Refusal& e) {
        return refuse(e.message);
    } catch (const accounting::PostingRefused& e) {
        return refuse(e.message());
    } catch (const data::DbError& e) {
        return refuse(e.message());
    }
    return AllocationResult::Posted;
}

}  // namespace qm::payments
