#include "accounting/sheet_posting.h"

#include <QHash>

#include "accounting/entry_writer.h"
#include "accounting/posted_entries.h"
#include "accounting/posting_years.h"
#include "activity/activity_context.h"
#include "activity/payment_panels.h"
#include "core/text.h"
#include "data/db_error.h"
#include "ui/model/panel/panel.h"

namespace qm::accounting {

using core::Money;

QString defaultPostingFailure() {
    return QStringLiteral("Le transfert comptable ne peut être effectué !");
}

QString postingTitle() {
    return QStringLiteral("Transfert en Comptabilité");
}

QString properCase(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            if (start)
                c = c.toUpper();
            start = false;
        } else {
            start = c.isSpace();
        }
    }
    return out;
}

QList<qint64> ReferencesOnSheet(const activity::SheetPanels& sheet) {
    QList<qint64> refs;
    auto collect = [&](const ui::Panel* panel, const QString& key) {
        if (!panel)
            return;
        const qint64 r = qint64(core::leadingNumber(panel->text(key)));
        if (r > 0 && !refs.contains(r))
            refs << r;
    };
    for (const ui::Panel* panel : {sheet.payments, sheet.schedule}) {
        if (!panel)
            continue;
        for (int i = 1; panel->exists(QStringLiteral("REGLEMENT_compta") + QString::number(i)); ++i)
            collect(panel, QStringLiteral("REGLEMENT_compta") + QString::number(i));
    }
    for (int s = 1;; ++s) {
        const QString key =
            QStringLiteral("REMBOURSEMENT_compta") + (s == 1 ? QString() : QString::number(s));
        if (!sheet.payments || !sheet.payments->exists(key))
            break;
        collect(sheet.payments, key);
    }
    return refs;
}

namespace {

const QString kActivites = QStringLiteral("ACTIVITES");
const QString kRows = QStringLiteral("ACTIVITES_reglements");
const QString kLines = QStringLiteral("ECRITURES");

struct Registration {
    QString member, agency, analytic;
    QDate accordDate;
    int state = 0;
    Money family, council;
    qint64 invoice = 0, creditNote = 0, article1 = 0, article2 = 0;
};

struct PaymentRow {
    enum Kind { Payment, Instalment, Refund } kind = Payment;
    qint64 enr = 0;
    QString type;
    int order = 0;
    QDate date;
    Money amount;  // as the line moves money: a refund positive
    QString mode, piece;
    qint64 reference = 0;
};

// Where a reference goes once the work is written.
struct NewReference {
    bool changed = false;
    int entry = -1;  // the new entry, or none: 0
    int line = 0;
};

class SheetPoster {
public:
    SheetPoster(Ledger& ledger, qint64 enr, const SheetPosting& request, const Registration& reg,
                const QList<PostingYears::Year>& openYears)
        : l_(ledger),
          r_(request),
          enr_(enr),
          reg_(reg),
          // The years are held when the entries are written, not for a save that posts nothing.
          years_(ledger, ledger.settings.agencyYear(reg.agency), openYears),
          accounts_(ledger),
          writer_(ledger) {}

    void run(const QList<PaymentRow>& rows);
    void knowModes(const QHash<QString, PaymentMode>& modes) {
        for (auto it = modes.cbegin(); it != modes.cend(); ++it) accounts_.knowMode(it.key(), *it);
    }

private:
    NewReference replace(qint64 reference, const std::optional<Entry>& wanted,
                         const QDate& reversalDate, const QString& journal);
    Entry entry(const QString& year, const QString& journal, const QDate& date) const {
        Entry e;
        e.year = year;
        e.journal = journal;
        e.date = date;
        e.type = l_.settings.entryType();
        return e;
    }
    void checkFolder(const QDate& date) const {
        const QString message = years_.check(date);
        if (!message.isEmpty())
            throw PostingRefused(message);
    }
    // A line whose posted entry already moves `amount` on `account` at `date` with `piece`:
    // lines of a year that no longer receives postings are judged on that alone.
    static bool looksUnchanged(const PostedEntry& posted, const QDate& date, const QString& piece,
                               const QString& account, Money amount);
    void invoice();
    void invoiceByArticle();
    void creditNote();
    void paymentRow(const PaymentRow& row);
    // The statements that point the registration and its lines at their new entries.
    EntryWriter::Statements referenceStatements();

    Ledger& l_;
    const SheetPosting& r_;
    qint64 enr_;
    Registration reg_;
    PostingYears years_;
    LedgerAccounts accounts_;
    EntryWriter writer_;
    QList<QPair<qint64, NewReference>> rowRefs_;
    NewReference invoiceRef_, creditRef_, article1Ref_, article2Ref_;
};

bool SheetPoster::looksUnchanged(const PostedEntry& posted, const QDate& date, const QString& piece,
                                 const QString& account, Money amount) {
    if (!posted.exists() || posted.referenced.reversed)
        return false;
    if (posted.shared()) {
        const PostedLine& l = posted.referenced;
        return l.date == date && (l.amount == amount || l.amount == -amount);
    }
    const PostedLine& first = posted.lines.first();
    if (first.date != date || first.piece != piece)
        return false;
    for (const PostedLine& p : posted.lines)
        if (p.account == account && p.amount == amount)
            return true;
    return false;
}

NewReference SheetPoster::replace(qint64 reference, const std::optional<Entry>& wanted,
                                  const QDate& reversalDate, const QString& journal) {
    NewReference out;
    if (reference != 0) {
        const Settlement s = SettlePostedEntry(l_, accounts_, years_, writer_, reference,
                                               wanted ? &*wanted : nullptr, reversalDate, journal);
        if (s == Settlement::Gone || s == Settlement::Unchanged)
            return out;
        out.changed = true;  // released unless a new entry follows
    }
    if (wanted) {
        out.changed = true;
        out.entry = writer_.add(*wanted);
    }
    return out;
}

void SheetPoster::invoice() {
    const bool charge = r_.charge;
    const QString booked = charge ? r_.accounts.charge : r_.accounts.product;
    if (booked.isEmpty())
        return;  // the sheet has no account to invoice on
    const QDate date = reg_.accordDate;
    if (!date.isValid())
        return;
    const Money amount = charge ? reg_.council : reg_.family;
    const QString journal = charge ? l_.settings.chargeJournal : l_.settings.salesJournal;
    const PostedEntry posted = ReadPostedEntry(l_, reg_.invoice);
    if (reg_.invoice != 0 && !posted.exists())
        return;  // deleted in the accounting: nothing is posted again
    const QString year = years_.find(date);
    if (year.isEmpty() && looksUnchanged(posted, date, r_.piece, booked, charge ? amount : -amount))
        return;
    checkFolder(date);
    if (year.isEmpty())
        return;
    QString journalLabel = charge ? l_.settings.chargeJournalLabel : l_.settings.salesJournalLabel;
    accounts_.ensureJournal(year, journal, &journalLabel,
                            charge ? QStringLiteral("Achats") : QStringLiteral("Ventes"));
    QString bookedLabel = charge ? r_.accounts.chargeLabel : r_.accounts.productLabel;
    accounts_.ensureAccount(year, booked, &bookedLabel);
    std::optional<Entry> wanted;
    if (!amount.isZero()) {
        const QString counterpart =
            accounts_.counterpartAccount(year, r_.accounts, reg_.member, charge);
        Entry e = entry(year, journal, date);
        const QString label = QStringLiteral("Fa ") + r_.label;
        auto line = [&](const QString& account, Money m) {
            return EntryLine{account, m, label, r_.piece, reg_.analytic, r_.pointage, 0};
        };
        if (charge)
            e.lines = {line(booked, amount), line(counterpart, -amount)};
        else
            e.lines = {line(counterpart, amount), line(booked, -amount)};
        wanted = e;
    }
    invoiceRef_ = replace(reg_.invoice, wanted, date, journal);
}

void SheetPoster::invoiceByArticle() {
    const QDate date = reg_.accordDate;
    if (!date.isValid() || !r_.split)
        return;
    const Money amount = reg_.family;
    const QString journal = l_.settings.salesJournal;
    const PostedEntry posted = ReadPostedEntry(l_, reg_.article1);
    if (reg_.article1 != 0 && !posted.exists())
        return;
    const QString year = years_.find(date);
    if (year.isEmpty() && posted.exists() && !posted.referenced.reversed &&
        posted.lines.first().date == date && posted.lines.first().amount == amount)
        return;
    checkFolder(date);
    if (year.isEmpty())
        return;
    QString journalLabel = l_.settings.salesJournalLabel;
    accounts_.ensureJournal(year, journal, &journalLabel, QStringLiteral("Ventes"));
    std::optional<Entry> wanted;
    int lastLine = 0;
    if (!amount.isZero()) {
        Entry e = entry(year, journal, date);
        const QString label = QStringLiteral("Fa ") + r_.label;
        e.lines.append({accounts_.counterpartAccount(year, r_.accounts, reg_.member, false), amount,
                        label, r_.piece, reg_.analytic, r_.pointage, 0});
        const SplitArrays& split = *r_.split;
        for (int i = 0; i < split.size(); ++i) {
            if (!split.eligible(i))
                continue;
            QString x = QStringLiteral("X");
            e.lines.append({accounts_.ensureAccount(year, split.accounts[i], &x), -split.amount(i),
                            label, r_.piece, reg_.analytic, r_.pointage, 0});
            lastLine = int(e.lines.size()) - 1;
        }
        wanted = e;
    }
    article1Ref_ = replace(reg_.article1, wanted, date, journal);
    if (article1Ref_.changed) {
        article2Ref_ = article1Ref_;
        article2Ref_.line = lastLine;
        if (lastLine == 0)
            article2Ref_.entry = -1;
    }
}

void SheetPoster::creditNote() {
    const QDate date = reg_.accordDate;
    if (reg_.state != 2 || !date.isValid() || reg_.invoice == 0)
        return;
    checkFolder(date);
    const QString year = years_.find(date);
    if (year.isEmpty())
        return;
    const bool charge = r_.charge;
    const QString journal = charge ? l_.settings.chargeJournal : l_.settings.salesJournal;
    QString journalLabel = charge ? l_.settings.chargeJournalLabel : l_.settings.salesJournalLabel;
    accounts_.ensureJournal(year, journal, &journalLabel,
                            charge ? QStringLiteral("Achats") : QStringLiteral("Ventes"));
    const PostedEntry invoice = ReadPostedEntry(l_, reg_.invoice);
    if (!invoice.exists())
        throw PostingRefused(
            QStringLiteral("L'écriture comptable  %1 n'existe plus !").arg(reg_.invoice));
    invoiceRef_.changed = true;  // the invoice reference goes back to 0
    if (invoice.referenced.reversed)
        return;  // already cancelled by a reversal: nothing left to credit
    Entry e = entry(year, journal, date);
    e.type = QStringLiteral("V");
    for (int i = int(invoice.lines.size()) - 1; i >= 0; --i) {
        const PostedLine& p = invoice.lines[i];
        QString account = p.account;
        if (p.year != year) {
            account = accounts_.ensureEntryAccount(year, p.account, QStringLiteral("X"), false);
            if (account.isEmpty())
                account = accounts_.ensureEntryAccount(year, p.account, QStringLiteral("X"), true);
        }
        e.lines.append({account, -p.amount, QStringLiteral("Av ") + p.label.mid(2), p.piece,
                        p.analytic, p.pointage, 0});
    }
    creditRef_.changed = true;
    creditRef_.entry = writer_.add(e);
    // The credit note validates the invoice: its lines become "V" and take their number.
    bool draft = false;
    for (const PostedLine& p : invoice.lines) draft = draft || p.type != QStringLiteral("V");
    if (draft && years_.year(invoice.lines.first().year)) {
        const activity::SqlNames n = l_.names();
        auto c = [&](const char* col) {
            return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
        };
        const qint64 number = takeEntryNumbers(l_, invoice.lines.first().year, 1);
        QVariantList binds{QStringLiteral("V"), number, l_.today()};
        QStringList marks;
        for (const PostedLine& p : invoice.lines) {
            binds << p.enr;
            marks << QStringLiteral("?");
        }
        l_.sql.exec(
            QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 IN (%6)")
                .arg(n.table(kLines, data::Db::Compta), c("ECRITURE_type"), c("ECRITURE_numero"),
                     c("ECRITURE_validation"), c("Enr"), marks.join(u',')),
            binds);
    }
}

void SheetPoster::paymentRow(const PaymentRow& row) {
    const bool refund = row.kind == PaymentRow::Refund;
    const bool charge = r_.charge;
    const bool sales = r_.sales && row.kind != PaymentRow::Instalment;
    const Money a = row.amount;
    // Sides: refunds always disburse; a payment of a charge disburses.
    const int journalSide = refund || charge ? 1 : 0;
    int accountSide = 0;
    if (refund)
        accountSide = 1;
    else if (row.kind == PaymentRow::Instalment)
        accountSide = charge ? 1 : 0;
    else
        accountSide = charge && a > Money() ? 1 : 0;
    const PaymentMode& mode = accounts_.mode(row.mode);
    const QString modeAccount = mode.account[accountSide];
    // The line the mode's account carries, as the entry is laid out below.
    Money modeAmount = a;
    if (refund)
        modeAmount = charge ? a : -a;
    else if (!sales && charge)
        modeAmount = -a;
    if (refund && sales && !charge)
        modeAmount = -a;

    PostedEntry posted;
    if (row.reference != 0) {
        posted = ReadPostedEntry(l_, row.reference);
        if (!posted.exists())
            return;  // deleted in the accounting: nothing is posted again
    }
    const QString year = years_.find(row.date);
    if (year.isEmpty() && row.reference != 0 &&
        looksUnchanged(posted, row.date, row.piece, modeAccount, modeAmount))
        return;
    checkFolder(row.date);

    QString journal;
    if (!year.isEmpty() && !row.mode.isEmpty()) {
        QString x = QStringLiteral("X");
        journal = accounts_.ensureJournal(year, mode.journal[journalSide], &x, QString());
    }
    const QString label = refund ? QStringLiteral("Rbst ") + r_.label
                                 : (properCase(row.mode) + QLatin1Char(' ') + r_.label).trimmed();
    std::optional<Entry> wanted;
    if (!year.isEmpty() && row.date.isValid() && !journal.isEmpty() && !a.isZero()) {
        Entry e = entry(year, journal, row.date);
        const QString regCode = sales ? QString() : reg_.analytic;
        auto add = [&](const QString& account, Money m, const QString& analytic) {
            e.lines.append({account, m, label, row.piece, analytic, r_.pointage, 0});
        };
        QString modeLabel = mode.label[accountSide];
        const QString modeLine = accounts_.ensureAccount(year, modeAccount, &modeLabel);
        auto splitLines = [&](int sign) {
            SplitArrays split = *r_.split;
            if (!CheckAllocation(a, split))
                throw PostingRefused(QString());
            for (int i = 0; i < split.size(); ++i) {
                if (!split.eligible(i)) {
                    if (sales && refund && split.accounts[i].isEmpty())
                        throw PostingRefused(QString());
                    continue;
                }
                QString x = QStringLiteral("X");
                add(accounts_.ensureAccount(year, split.accounts[i], &x), split.amount(i) * sign,
                    split.analytic(i));
            }
        };
        if (sales) {
            if (!r_.split)
                throw PostingRefused(QString());
            if (refund && !charge) {
                // A refund of a sale gives the money back: the articles are debited.
                splitLines(1);
                add(modeLine, -a, QString());
            } else {
                add(modeLine, a, QString());
                splitLines(-1);
            }
        } else if (refund) {
            const QString counterpart =
                accounts_.counterpartAccount(year, r_.accounts, reg_.member, charge);
            if (!charge) {
                if (l_.settings.cashBasis && r_.split)
                    splitLines(1);
                else
                    add(counterpart, a, regCode);
                add(modeLine, -a, regCode);
            } else {
                add(modeLine, a, regCode);
                const Money p = r_.allowance;
                if (l_.settings.cashBasis && !p.isZero() &&
                    !l_.settings.allocationAccount.isEmpty()) {
                    if (!(a + p).isZero())
                        add(counterpart, -(a + p), regCode);
                    QString allocationLabel = l_.settings.allocationLabel;
                    add(accounts_.ensureAccount(year, l_.settings.allocationAccount,
                                                &allocationLabel),
                        p, regCode);
                } else {
                    add(counterpart, -a, regCode);
                }
            }
        } else if (!charge) {
            add(modeLine, a, regCode);
            if (l_.settings.cashBasis && r_.split)
                splitLines(-1);
            else
                add(accounts_.counterpartAccount(year, r_.accounts, reg_.member, false), -a,
                    regCode);
        } else {
            add(accounts_.counterpartAccount(year, r_.accounts, reg_.member, true), a, regCode);
            add(modeLine, -a, regCode);
        }
        wanted = e;
    }
    const NewReference ref = replace(row.reference, wanted, row.date, journal);
    if (ref.changed)
        rowRefs_.append({row.enr, ref});
}

void SheetPoster::run(const QList<PaymentRow>& rows) {
    if (!l_.settings.cashBasis) {
        if (r_.sales && r_.split)
            invoiceByArticle();
        else if (reg_.state == 1)
            invoice();
        creditNote();
    }
    QSet<qint64> current{reg_.invoice, reg_.creditNote, reg_.article1};
    for (const PaymentRow& row : rows) current.insert(row.reference);
    for (const PaymentRow& row : rows) paymentRow(row);
    // Lines the save dropped: their entries are cancelled.
    for (qint64 old : r_.previousReferences)
        if (old != 0 && !current.contains(old))
            SettlePostedEntry(l_, accounts_, years_, writer_, old, nullptr, l_.today(), QString());
    writer_.write([this] { return referenceStatements(); });
}

EntryWriter::Statements SheetPoster::referenceStatements() {
    EntryWriter::Statements out;
    const activity::SqlNames n = l_.names();
    auto value = [&](const NewReference& r) -> qint64 {
        return r.entry < 0 ? 0 : writer_.lineKey(r.entry, r.line);
    };
    if (!rowRefs_.isEmpty()) {
        const QString enr = n.col(kRows, QStringLiteral("Enr"));
        QStringList cases, marks;
        QVariantList binds, keys;
        for (const auto& [row, ref] : rowRefs_) {
            cases << QStringLiteral("WHEN ? THEN CAST(? AS INTEGER)");
            binds << row << value(ref);
            marks << QStringLiteral("?");
            keys << row;
        }
        out.append({QStringLiteral("UPDATE %1 SET %2 = CASE %3 %4 END WHERE %3 IN (%5)")
                        .arg(n.table(kRows), n.col(kRows, QStringLiteral("REGLEMENT_compta")), enr,
                             cases.join(u' '), marks.join(u',')),
                    binds + keys});
    }
    QStringList sets;
    QVariantList binds;
    auto set = [&](const NewReference& r, const char* column) {
        if (!r.changed)
            return;
        sets << n.col(kActivites, QString::fromLatin1(column)) + QStringLiteral(" = ?");
        binds << value(r);
    };
    set(invoiceRef_, "FACTURE_compta");
    set(creditRef_, "AVOIR_compta");
    set(article1Ref_, "ARTICLE_compta1");
    set(article2Ref_, "ARTICLE_compta2");
    if (!sets.isEmpty()) {
        binds << enr_;
        out.append({QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(n.table(kActivites), sets.join(u','),
                             n.col(kActivites, QStringLiteral("Enr"))),
                    binds});
    }
    return out;
}

// The registration, its lines to post in the order of posting (refunds, payments, instalments)
// and the payment modes they use, read together.
struct SavedRegistration {
    Registration reg;
    QList<PaymentRow> rows;
    QHash<QString, PaymentMode> modes;
    QList<PostingYears::Year> openYears;
};

std::optional<SavedRegistration> readRegistration(Ledger& l, qint64 enr) {
    const activity::SqlNames n = l.names();
    const QString kModes = QStringLiteral("MODES_reglement");
    QStringList cols;
    for (const char* c : {"ACTIVITE_matricule", "ACTIVITE_agence", "ACTIVITE_analytique",
                          "ACCORD_date", "ACCORD_etat", "TOTAL_famille", "TOTAL_ce",
                          "FACTURE_compta", "AVOIR_compta", "ARTICLE_compta1", "ARTICLE_compta2"})
        cols << QStringLiteral("a.") + n.col(kActivites, QString::fromLatin1(c));
    for (const char* c :
         {"Enr", "REGLEMENT_type", "REGLEMENT_ligne2", "REGLEMENT_date", "REGLEMENT_montant",
          "REGLEMENT_mode", "REGLEMENT_piece", "REGLEMENT_compta"})
        cols << QStringLiteral("r.") + n.col(kRows, QString::fromLatin1(c));
    // The line's mode, its first row when the code is kept twice.
    const QString modeCode = n.col(kModes, QStringLiteral("MODE_id"));
    const QString modeOf =
        QStringLiteral("(SELECT m.%1 FROM %2 m WHERE m.%3 = r.%4 ORDER BY m.%5 LIMIT 1)");
    cols << QStringLiteral("(SELECT COUNT(*) FROM %1 m WHERE m.%2 = r.%3)")
                .arg(n.table(kModes), modeCode, n.col(kRows, QStringLiteral("REGLEMENT_mode")));
    for (const char* c : {"MODE_compte1", "MODE_intitule1", "MODE_journal1", "MODE_compte2",
                          "MODE_intitule2", "MODE_journal2"})
        cols << modeOf.arg(n.col(kModes, QString::fromLatin1(c)), n.table(kModes), modeCode,
                           n.col(kRows, QStringLiteral("REGLEMENT_mode")),
                           n.col(kModes, QStringLiteral("Enr")));
    // The years open for posting come along: every line once per year (a year or two).
    cols << QStringLiteral("y.*");
    data::Query q = l.sql.query(
        QStringLiteral(
            "SELECT %1 FROM %2 a LEFT JOIN %3 r ON r.%4 = a.%5 LEFT JOIN (%7) y ON 1 = 1 "
            "WHERE a.%5 = ? ORDER BY r.%6")
            .arg(cols.join(u','), n.table(kActivites), n.table(kRows),
                 n.col(kRows, QStringLiteral("REGLEMENT_id")),
                 n.col(kActivites, QStringLiteral("Enr")), n.col(kRows, QStringLiteral("Enr")),
                 PostingYears::openYearsSelect(n)),
        {enr});
    if (!q.next())
        return std::nullopt;
    SavedRegistration saved;
    Registration& reg = saved.reg;
    reg.member = q.value(0).toString();
    reg.agency = q.value(1).toString();
    reg.analytic = q.value(2).toString();
    reg.accordDate = data::dateFromStorage(q.value(3));
    reg.state = int(q.value(4).toLongLong());
    reg.family = q.money(5);
    reg.council = q.money(6);
    reg.invoice = q.value(7).toLongLong();
    reg.creditNote = q.value(8).toLongLong();
    reg.article1 = q.value(9).toLongLong();
    reg.article2 = q.value(10).toLongLong();
    constexpr int R = 11;  // the payment line's first column
    constexpr int M = 19;  // the mode's
    constexpr int Y = 26;  // the year's
    QSet<qint64> seen;
    do {
        if (const std::optional<PostingYears::Year> y = PostingYears::readYear(q, Y))
            saved.openYears.append(*y);
        if (q.value(R).isNull() || seen.contains(q.value(R).toLongLong()))
            continue;  // no line, or a line seen with another year
        seen.insert(q.value(R).toLongLong());
        PaymentRow r;
        r.enr = q.value(R).toLongLong();
        r.type = q.value(R + 1).toString();
        r.date = data::dateFromStorage(q.value(R + 3));
        r.amount = q.money(R + 4);
        r.mode = q.value(R + 5).toString();
        r.piece = q.value(R + 6).toString();
        r.reference = q.value(R + 7).toLongLong();
        if (!r.mode.isEmpty() && !saved.modes.contains(r.mode)) {
            PaymentMode m;
            m.exists = q.value(M).toLongLong() > 0;
            if (m.exists) {
                for (int side = 0; side < 2; ++side) {
                    m.account[side] = q.value(M + 1 + side * 3).toString();
                    const QString label = q.value(M + 2 + side * 3).toString();
                    m.label[side] = label.isEmpty() ? QStringLiteral("X") : label;
                    m.journal[side] = q.value(M + 3 + side * 3).toString();
                }
            }
            saved.modes.insert(r.mode, m);
        }
        if (r.type.startsWith(QStringLiteral("RB"))) {
            r.kind = PaymentRow::Refund;
            r.amount = -r.amount;  // refunds are stored negative
            const int s = r.type.mid(2).toInt();
            r.order = s == 0 ? (r.type.size() == 2 ? 1 : 99) : s;
        } else if (r.type.size() >= 2 && r.type.startsWith(QLatin1Char('R')) &&
                   r.type[1].isDigit()) {
            r.kind = PaymentRow::Payment;
            r.order = 100 + r.type.mid(1).toInt();
        } else if (r.type == QStringLiteral("EC")) {
            r.kind = PaymentRow::Instalment;
            r.order = 200 + int(q.value(R + 2).toLongLong());
            if (r.amount.isZero() && r.reference == 0)
                continue;  // due, not paid: nothing to post
        } else {
            continue;  // deposits are not posted
        }
        saved.rows.append(r);
    } while (q.next());
    std::stable_sort(saved.rows.begin(), saved.rows.end(),
                     [](const PaymentRow& a, const PaymentRow& b) { return a.order < b.order; });
    return saved;
}

}  // namespace

PostingOutcome PostActivitySheet(Ledger& ledger, qint64 registration, const SheetPosting& request) {
    PostingOutcome out;
    if (ledger.settings.withoutAccounting || !ledger.conn.isComptaOpen()) {
        out.posted = true;
        return out;
    }
    const std::optional<SavedRegistration> saved = readRegistration(ledger, registration);
    if (!saved)
        return out;
    try {
        SheetPoster poster(ledger, registration, request, saved->reg, saved->openYears);
        poster.knowModes(saved->modes);
        poster.run(saved->rows);
        out.posted = true;
    } catch (const PostingRefused& e) {
        out.message = e.message();
    }
    return out;
}

}  // namespace qm::accounting
