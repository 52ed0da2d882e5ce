#include "accounting/batch_posting.h"

#include "activity/payment_lines.h"
#include "core/french_format.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::accounting {

using core::Money;

namespace {

const QString kActivites = QStringLiteral("ACTIVITES");
const QString kRows = QStringLiteral("ACTIVITES_reglements");
const QString kDetails = QStringLiteral("ACTIVITES_details");
const QString kMembers = QStringLiteral("OD");

const data::TableDef& gestion(const QString& table) {
    return *data::Catalogue::instance().table(table);
}

QString cutGestion(const QString& text, const QString& table, const QString& column) {
    const int size = data::maxTextLength(table, column);
    return size > 0 ? text.left(size) : text;
}

// What a run writes on the registration it pays or collects.
struct Marks {
    QDate date;
    QString state;         // COMMANDE_etat; empty: left as it is
    QString talon1;        // ADULTE_talon1 when not empty
    QString amountColumn;  // the column that receives `amount`; empty: none
    Money amount;
    QString talon2;  // ADULTE_talon2 when not empty
};

void mark(Ledger& l, qint64 enr, const Marks& m) {
    const activity::SqlNames n = l.names();
    QStringList sets{n.col(kActivites, QStringLiteral("COMMANDE_date")) + QStringLiteral(" = ?")};
    QVariantList binds{m.date};
    auto set = [&](const char* column, const QVariant& v) {
        sets << n.col(kActivites, QString::fromLatin1(column)) + QStringLiteral(" = ?");
        binds << v;
    };
    if (!m.state.isEmpty())
        set("COMMANDE_etat", m.state.toInt());
    if (!m.talon1.isEmpty())
        set("ADULTE_talon1", cutGestion(m.talon1, kActivites, QStringLiteral("ADULTE_talon1")));
    if (!m.amountColumn.isEmpty()) {
        if (!gestion(kActivites).hasColumn(m.amountColumn))
            throw PostingRefused(QStringLiteral("La colonne %1 n'existe pas.").arg(m.amountColumn));
        sets << n.col(kActivites, m.amountColumn) + QStringLiteral(" = ?");
        binds << QVariant::fromValue(m.amount);
    }
    if (!m.talon2.isEmpty())
        set("ADULTE_talon2", cutGestion(m.talon2, kActivites, QStringLiteral("ADULTE_talon2")));
    binds << enr;
    l.sql.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(n.table(kActivites), sets.join(u','), n.col(kActivites, QStringLiteral("Enr"))),
        binds);
}

void addPaymentLine(Ledger& l, qint64 enr, const LineType& type, const QDate& date,
                    const QString& mode, Money amount, const QString& piece, qint64 entry) {
    data::Record row(gestion(kRows));
    row.setValue(QStringLiteral("REGLEMENT_type"), type.type);
    row.setValue(QStringLiteral("REGLEMENT_id"), enr);
    row.setValue(QStringLiteral("REGLEMENT_ligne"), type.number);
    row.setValue(QStringLiteral("REGLEMENT_echeance_montant"), QVariant::fromValue(amount));
    row.setValue(QStringLiteral("REGLEMENT_echeance_monnaie"), QStringLiteral("€"));
    row.setValue(QStringLiteral("REGLEMENT_montant"), QVariant::fromValue(amount));
    row.setValue(QStringLiteral("REGLEMENT_montant_monnaie"), QStringLiteral("€"));
    row.setValue(QStringLiteral("REGLEMENT_echeance_date"), date);
    row.setValue(QStringLiteral("REGLEMENT_date"), date);
    row.setValue(QStringLiteral("REGLEMENT_mode"),
                 cutGestion(mode, kRows, QStringLiteral("REGLEMENT_mode")));
    if (!piece.isEmpty())
        row.setValue(QStringLiteral("REGLEMENT_piece"),
                     cutGestion(piece, kRows, QStringLiteral("REGLEMENT_piece")));
    row.setValue(QStringLiteral("REGLEMENT_compta"), entry);
    row.insert(l.conn);
}

void cashLine(Ledger& l, const QString& table, qint64 enr, const QDate& date, const QString& mode,
              const QString& member, const QString& operation, const QString& label, Money amount,
              const QString& piece) {
    activity::WriteCashLine(l.conn, table, enr, date.toString(QStringLiteral("dd/MM/yyyy")), mode,
                            member, operation, label, core::formatGeneral(amount), piece);
}

QString memberAgency(Ledger& l, const QString& member) {
    if (member.isEmpty())
        return {};
    const activity::SqlNames n = l.names();
    return l.sql
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(n.col(kMembers, QStringLiteral("OD_agence")), n.table(kMembers),
                         n.col(kMembers, QStringLiteral("OD_matricule"))),
                {member.toUpper()})
        .toString();
}

// The detail lines of a registration folded by account, in the order of first appearance.
struct AccountGroup {
    QString account, label, analytic;
    Money amount;
};
QList<AccountGroup> detailGroups(Ledger& l, qint64 enr) {
    const activity::SqlNames n = l.names();
    auto c = [&](const char* col) { return n.col(kDetails, QString::fromLatin1(col)); };
    data::Query q = l.sql.query(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? ORDER BY %7")
            .arg(c("DETAIL_compte"), c("DETAIL_intitule"), c("DETAIL_analytique"),
                 c("DETAIL_participation"), n.table(kDetails), c("DETAIL_id"), c("DETAIL_ligne")),
        {enr});
    QList<AccountGroup> groups;
    while (q.next()) {
        const QString account = q.value(0).toString();
        const Money amount = q.money(3);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const AccountGroup& g) { return g.account == account; });
        if (it != groups.end())
            it->amount += amount;
        else
            groups.append({account, q.value(1).toString(), q.value(2).toString(), amount});
    }
    return groups;
}

// A refund's counterpart: its charge account on the cash basis, else the member's or the
// body's supplier account.
ProductAccounts chargeAccounts(const PaymentBatch::Registration& r) {
    ProductAccounts a;
    a.charge = r.account;
    a.chargeLabel = r.accountLabel;
    a.body = r.bodyAccount;
    a.bodyLabel = r.bodyLabel;
    return a;
}

void refuseWithoutYear(const PostingYears& years, const QDate& date) {
    QString message = years.check(date);
    if (message.isEmpty())
        message = QStringLiteral(
            "Attention - Aucun dossier comptable n'est actuellement paramétré "
            "pour\nle transfert en comptabilité !");
    throw PostingRefused(message);
}

}  // namespace

LineType NextLineType(Ledger& l, qint64 enr, bool refund) {
    const activity::SqlNames n = l.names();
    auto c = [&](const char* col) { return n.col(kRows, QString::fromLatin1(col)); };
    data::Query q = l.sql.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 IS NOT NULL AND %6 IS NOT NULL "
                       "AND %6 <> 0")
            .arg(c("REGLEMENT_type"), c("REGLEMENT_ligne"), n.table(kRows), c("REGLEMENT_id"),
                 c("REGLEMENT_date"), c("REGLEMENT_montant")),
        {enr});
    int highest = 0;
    int line = 0;
    bool instalments = false;
    bool any = false;
    while (q.next()) {
        const QString type = q.value(0).toString();
        const bool isRefund = type.startsWith(QStringLiteral("RB"));
        if (isRefund != refund)
            continue;
        any = true;
        line = std::max(line, int(q.value(1).toLongLong()));
        // The number a type holds: "RB" counts 1, "RBX" (older runs) 10, "R" followed by digits.
        const QString digits = type.mid(refund ? 2 : 1);
        bool ok = false;
        int number = digits.toInt(&ok);
        if (refund && digits.isEmpty())
            number = 1, ok = true;
        if (refund && !ok)
            number = 10, ok = true;
        if (!refund && type == QStringLiteral("EC")) {
            instalments = true;
            continue;
        }
        if (ok)
            highest = std::max(highest, number);
    }
    LineType next;
    next.number = any ? line + 1 : 1;
    if (refund) {
        next.type = highest == 0 ? QStringLiteral("RB") : QStringLiteral("RB%1").arg(highest + 1);
        if (next.type.size() > 4)
            next.type = QStringLiteral("RB99");
    } else if (highest == 0 && instalments) {
        next.type = QStringLiteral("EC");
    } else {
        next.type = QStringLiteral("R%1").arg(std::min(highest + 1, 10));
    }
    return next;
}

PaymentBatch::PaymentBatch(Ledger& ledger, const Settings& settings)
    : l_(ledger),
      s_(settings),
      years_(ledger, {},
             ledger.settings.draftEntries ? PostingYears::Lock::Share : PostingYears::Lock::Update),
      accounts_(ledger),
      writer_(ledger) {}

QString PaymentBatch::yearOf(const QString& member) {
    if (s_.kind != Kind::CreditTransfer && l_.settings.agencyYears) {
        // The year of the member's agency; it must receive postings at the date.
        const QString code = memberAgency(l_, member).trimmed() + l_.settings.agencySuffix;
        const PostingYears::Year* y = years_.year(code);
        return y && y->start <= s_.date && s_.date <= y->windowEnd ? code : QString();
    }
    return years_.find(s_.date);
}

PaymentBatch::YearEntry& PaymentBatch::yearEntry(const QString& year) {
    auto it = entries_.find(year);
    if (it != entries_.end())
        return *it;
    YearEntry y;
    const PaymentMode& mode = accounts_.mode(s_.bank);
    QString x = QStringLiteral("X");
    y.entry.year = year;
    y.entry.journal = accounts_.ensureJournal(year, mode.journal[1], &x, QString());
    y.entry.date = s_.date;
    y.entry.type = l_.settings.entryType();
    // The bank's line comes first in key order: the registrations' lines point into its entry.
    EntryLine bank;
    bank.key =
        data::reserveKeys(
            l_.sql,
            *data::Catalogue::instance().table(QStringLiteral("ECRITURES"), data::Db::Compta), 1)
            .first();
    bank.label = s_.bankLabel;
    bank.piece = s_.reference;
    if (s_.kind == Kind::DirectDebit) {
        y.bankLine = 0;
        y.entry.lines.append(bank);
    } else {
        y.entry.lines.append(bank);  // moved last when the run finishes
        y.bankLine = 0;
    }
    order_ << year;
    return *entries_.insert(year, y);
}

bool PaymentBatch::add(const Registration& r) {
    if (r.amount.isZero())
        return false;
    if (s_.kind == Kind::CreditTransfer) {
        const QString message = years_.check(s_.date);
        if (!message.isEmpty())
            throw PostingRefused(message);
    }
    const QString year = yearOf(r.member);
    if (year.isEmpty() || !s_.date.isValid())
        refuseWithoutYear(years_, s_.date);
    YearEntry& y = yearEntry(year);
    if (y.entry.journal.isEmpty())
        throw PostingRefused(QStringLiteral("Le mode de règlement %1 n'a pas de journal de "
                                            "décaissement.")
                                 .arg(s_.bank));
    // The registration's lines.
    QList<EntryLine> lines;
    const bool debit = s_.kind != Kind::DirectDebit;
    QString label = r.label;
    if (s_.kind == Kind::LoanTransfer)
        label = s_.transfer.linePrefix + r.label;
    auto line = [&](const QString& account, Money amount, const QString& analytic) {
        if (account.isEmpty())
            throw PostingRefused(QString());
        lines.append(
            {account, debit ? amount : -amount, label, s_.reference, analytic, QString(), 0});
    };
    if (s_.kind == Kind::LoanTransfer) {
        line(accounts_.counterpartAccount(year, chargeAccounts(r), r.member, true), r.amount,
             r.analytic);
    } else if (r.activity == QStringLiteral("MA")) {
        const QList<AccountGroup> groups = detailGroups(l_, r.enr);
        Money sum;
        for (const AccountGroup& g : groups) sum += g.amount;
        if (sum != r.amount)
            throw PostingRefused(QStringLiteral("Les lignes de l'inscription N° %1 ne font pas son "
                                                "montant.")
                                     .arg(r.enr));
        for (const AccountGroup& g : groups) {
            if (g.amount.isZero())
                continue;
            QString groupLabel = g.label;
            line(accounts_.ensureAccount(year, g.account, &groupLabel), g.amount, g.analytic);
        }
    } else {
        QString accountLabel = r.accountLabel;
        line(accounts_.ensureAccount(year, r.account, &accountLabel), r.amount, r.analytic);
    }
    const QList<qint64> keys = data::reserveKeys(
        l_.sql, *data::Catalogue::instance().table(QStringLiteral("ECRITURES"), data::Db::Compta),
        int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].key = keys[i];
        y.entry.lines.append(lines[i]);
        y.total += lines[i].amount;
    }
    const qint64 entry = lines.isEmpty() ? 0 : lines.first().key;

    // The registration: marks, payment line, till line.
    Marks m;
    m.date = s_.date;
    m.talon1 = s_.reference;
    switch (s_.kind) {
        case Kind::CreditTransfer:
            m.state = QStringLiteral("1");
            break;
        case Kind::DirectDebit:
            m.state = s_.keepOrderState ? QString() : QStringLiteral("7");
            m.amountColumn = QStringLiteral("ADULTE_ticket2");
            m.amount = r.amount;
            m.talon2 = s_.batchLabel;
            break;
        case Kind::LoanTransfer:
            m.state = QStringLiteral("2");
            m.amountColumn = s_.transfer.amountColumn;
            m.amount = r.amount;
            m.talon2 = s_.batchLabel;
            break;
    }
    mark(l_, r.enr, m);
    if (s_.kind == Kind::DirectDebit) {
        // Every due instalment the collection pays is completed; the last takes what is left.
        const activity::SqlNames n = l_.names();
        auto c = [&](const char* col) { return n.col(kRows, QString::fromLatin1(col)); };
        data::Query q = l_.sql.query(
            QStringLiteral(
                "SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? AND %6 IS NULL AND "
                "(%7 IS NULL OR %7 = 0) AND (%8 IS NULL OR %8 = 0) AND %9 <= ? ORDER BY %9, %10")
                .arg(c("Enr"), c("REGLEMENT_echeance_montant"), n.table(kRows), c("REGLEMENT_id"),
                     c("REGLEMENT_type"), c("REGLEMENT_date"), c("REGLEMENT_montant"),
                     c("REGLEMENT_compta"), c("REGLEMENT_echeance_date"))
                .arg(c("REGLEMENT_ligne")),
            {r.enr, QStringLiteral("EC"), s_.date});
        QList<QPair<qint64, Money>> dues;
        while (q.next()) dues.append({q.value(0).toLongLong(), q.money(1)});
        Money left = r.amount;
        for (int i = 0; i < dues.size() && !left.isZero(); ++i) {
            const Money pay = i == dues.size() - 1 ? left : std::min(dues[i].second, left);
            left -= pay;
            QStringList sets{c("REGLEMENT_montant") + QStringLiteral(" = ?"),
                             c("REGLEMENT_montant_monnaie") + QStringLiteral(" = ?"),
                             c("REGLEMENT_date") + QStringLiteral(" = ?"),
                             c("REGLEMENT_mode") + QStringLiteral(" = ?"),
                             c("REGLEMENT_compta") + QStringLiteral(" = ?")};
            QVariantList binds{QVariant::fromValue(pay), QStringLiteral("€"), s_.date,
                               cutGestion(s_.bank, kRows, QStringLiteral("REGLEMENT_mode")), entry};
            if (!s_.reference.isEmpty()) {
                sets << c("REGLEMENT_piece") + QStringLiteral(" = ?");
                binds << cutGestion(s_.reference, kRows, QStringLiteral("REGLEMENT_piece"));
            }
            binds << dues[i].first;
            l_.sql.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(n.table(kRows), sets.join(u','), c("Enr")),
                        binds);
        }
        if (dues.isEmpty())
            addPaymentLine(l_, r.enr, NextLineType(l_, r.enr, false), s_.date, s_.bank, r.amount,
                           s_.reference, entry);
        cashLine(l_, QStringLiteral("Prélèvement"), r.enr, s_.date, s_.bank, r.member,
                 QStringLiteral("Virement"), label, r.amount, s_.reference);
    } else if (s_.kind == Kind::CreditTransfer) {
        addPaymentLine(l_, r.enr, NextLineType(l_, r.enr, true), s_.date, s_.bank, r.amount,
                       s_.reference, entry);
        cashLine(l_,
                 r.activity == QStringLiteral("MA") ? QStringLiteral("Multi-activités")
                                                    : QStringLiteral("Remboursements"),
                 r.enr, s_.date, s_.bank, r.member, QStringLiteral("Virement"), label, r.amount,
                 s_.reference);
    } else {
        if (s_.transfer.paymentLine)
            addPaymentLine(l_, r.enr, NextLineType(l_, r.enr, true), s_.date, s_.bank, r.amount,
                           s_.reference, entry);
        cashLine(l_, s_.transfer.tillLabel, r.enr, s_.date, s_.bank, r.member,
                 QStringLiteral("Virement"), label, s_.transfer.tillSign < 0 ? -r.amount : r.amount,
                 s_.reference);
    }
    ++posted_;
    return true;
}

Money PaymentBatch::finish() {
    Money total;
    const PaymentMode& mode = accounts_.mode(s_.bank);
    for (const QString& year : order_) {
        YearEntry& y = entries_[year];
        if (y.entry.lines.size() < 2 || y.total.isZero())
            continue;
        QString bankLabel = mode.label[1];
        EntryLine& bank = y.entry.lines[y.bankLine];
        bank.account = accounts_.ensureAccount(year, mode.account[1], &bankLabel);
        bank.amount = -y.total;
        if (bank.account.isEmpty())
            throw PostingRefused(QStringLiteral("Le mode de règlement %1 n'a pas de compte de "
                                                "décaissement.")
                                     .arg(s_.bank));
        if (s_.kind != Kind::DirectDebit)
            y.entry.lines.move(y.bankLine, int(y.entry.lines.size()) - 1);
        writer_.add(y.entry);
        total += s_.kind == Kind::DirectDebit ? -y.total : y.total;
    }
    writer_.write();
    entries_.clear();
    order_.clear();
    return total;
}

namespace {

// A refund paid by cheque letter, outside any batch: its entry in the mode's disbursement
// journal at the date, in the year open then.
struct LetterEntry {
    PostingYears years;
    LedgerAccounts accounts;
    Entry entry;
    const PaymentMode* mode = nullptr;

    LetterEntry(Ledger& l, const QString& modeCode, const QDate& date, Money amount)
        : years(l, {},
                l.settings.draftEntries ? PostingYears::Lock::Share : PostingYears::Lock::Update),
          accounts(l) {
        if (const QString message = years.check(date); !message.isEmpty())
            throw PostingRefused(message);
        entry.year = years.find(date);
        if (entry.year.isEmpty() || amount.isZero())
            refuseWithoutYear(years, date);
        mode = &accounts.mode(modeCode);
        QString x = QStringLiteral("X");
        entry.journal = accounts.ensureJournal(entry.year, mode->journal[1], &x, QString());
        entry.date = date;
        entry.type = l.settings.entryType();
    }
    QString bankAccount() {
        QString label = mode->label[1];
        return accounts.ensureAccount(entry.year, mode->account[1], &label);
    }
    // Writes the entry, marks the registration as sent and gives it its refund payment line and
    // its till line.
    void finish(Ledger& l, qint64 enr, const QString& modeCode, const QString& member, Money amount,
                const QString& piece, const QString& till, const QString& operation) {
        EntryWriter writer(l);
        const int h = writer.add(entry);
        writer.write();
        Marks m;
        m.date = entry.date;
        m.state = QStringLiteral("1");
        m.talon1 = piece;
        mark(l, enr, m);
        addPaymentLine(l, enr, NextLineType(l, enr, true), entry.date, modeCode, amount, piece,
                       writer.key(h));
        cashLine(l, till, enr, entry.date, modeCode, member, operation, entry.lines.first().label,
                 amount, piece);
    }
};

}  // namespace

void PostChequeLetterRefund(Ledger& l, const QString& bank, const QDate& date,
                            const PaymentBatch::Registration& r, const QString& piece) {
    LetterEntry e(l, bank, date, r.amount);
    const QString label = QStringLiteral("Rbst ") + r.label;
    e.entry.lines = {
        {e.accounts.counterpartAccount(e.entry.year, chargeAccounts(r), r.member, true), r.amount,
         label, piece, r.analytic, QString(), 0},
        {e.bankAccount(), -r.amount, label, piece, r.analytic, QString(), 0}};
    e.finish(l, r.enr, bank, r.member, r.amount, piece, QStringLiteral("Rembt"),
             QStringLiteral("Remboursement"));
}

void PostMultiActivityRefund(Ledger& l, qint64 enr, const QDate& date, const QString& modeCode,
                             const QString& member, Money amount, QString& label,
                             const QString& piece) {
    LetterEntry e(l, modeCode, date, amount);
    label = QStringLiteral("Rbst ") + label;
    Money sum;
    for (const AccountGroup& g : detailGroups(l, enr)) {
        QString groupLabel = g.label;
        e.entry.lines.append({e.accounts.ensureAccount(e.entry.year, g.account, &groupLabel),
                              g.amount, label, piece, g.analytic, QString(), 0});
        sum += g.amount;
    }
    if (sum != amount)
        throw PostingRefused(QStringLiteral("Les lignes de l'inscription N° %1 ne font pas son "
                                            "montant.")
                                 .arg(enr));
    e.entry.lines.append({e.bankAccount(), -amount, label, piece, QString(), QString(), 0});
    e.finish(l, enr, modeCode, member, amount, piece, QStringLiteral("Multi-activités"),
             QStringLiteral("Remboursement MA"));
}

}  // namespace qm::accounting
