#include "accounting/posted_entries.h"

#include "data/catalogue/catalogue.h"

namespace qm::accounting {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kRemises = QStringLiteral("REMISES");
const QString kModes = QStringLiteral("MODES_reglement");

// The columns of a posted line, for the entry look-ups.
QString lineColumns(const activity::SqlNames& n) {
    QStringList cols;
    for (const char* c :
         {"Enr", "ECRITURE_cle", "ECRITURE_exercice", "ECRITURE_type", "ECRITURE_journal",
          "ECRITURE_compte", "ECRITURE_libelle", "ECRITURE_piece", "ECRITURE_analytique",
          "ECRITURE_pointage", "ECRITURE_lettrage", "ECRITURE_date", "ECRITURE_rapprochement",
          "ECRITURE_montant", "ECRITURE_extourne"})
        cols << QStringLiteral("e.") + n.col(kLines, QString::fromLatin1(c), data::Db::Compta);
    cols << QStringLiteral("r.") + n.col(kRemises, QStringLiteral("REMISE_date"), data::Db::Compta);
    return cols.join(u',');
}

PostedLine readLine(const data::Query& q) {
    PostedLine l;
    l.enr = q.value(0).toLongLong();
    l.cle = q.value(1).toLongLong();
    l.year = q.value(2).toString();
    l.type = q.value(3).toString();
    l.journal = q.value(4).toString();
    l.account = q.value(5).toString();
    l.label = q.value(6).toString();
    l.piece = q.value(7).toString();
    l.analytic = q.value(8).toString();
    l.pointage = q.value(9).toString();
    l.lettering = q.value(10).toString();
    l.date = data::dateFromStorage(q.value(11));
    l.reconciliation = data::dateFromStorage(q.value(12));
    l.amount = q.money(13);
    l.reversed = q.value(14).toLongLong() != 0;
    l.remittance = data::dateFromStorage(q.value(15));
    return l;
}

QString fromLines(const activity::SqlNames& n) {
    return QStringLiteral("%1 e LEFT JOIN %2 r ON r.%3 = e.%4")
        .arg(n.table(kLines, data::Db::Compta), n.table(kRemises, data::Db::Compta),
             n.col(kRemises, QStringLiteral("REMISE_id"), data::Db::Compta),
             n.col(kLines, QStringLiteral("Enr"), data::Db::Compta));
}

bool sameEntry(const PostedEntry& posted, const Entry& wanted) {
    if (posted.shared()) {
        // Its own part: the referenced line, which the wanted entry must hold as it is.
        const PostedLine& l = posted.referenced;
        if (l.date != wanted.date || l.piece != wanted.lines.first().piece)
            return false;
        for (const EntryLine& w : wanted.lines)
            if (w.account == l.account && w.amount == l.amount)
                return true;
        return false;
    }
    const PostedLine& first = posted.lines.first();
    if (first.date != wanted.date || first.piece != wanted.lines.first().piece ||
        posted.lines.size() != wanted.lines.size())
        return false;
    for (int i = 0; i < wanted.lines.size(); ++i)
        if (posted.lines[i].account != wanted.lines[i].account ||
            posted.lines[i].amount != wanted.lines[i].amount)
            return false;
    return true;
}

void deleteLines(Ledger& l, const QList<qint64>& keys) {
    if (keys.isEmpty())
        return;
    const activity::SqlNames n = l.names();
    QVariantList binds;
    for (qint64 k : keys) binds << k;
    l.sql.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                   .arg(n.table(kLines, data::Db::Compta),
                        n.col(kLines, QStringLiteral("Enr"), data::Db::Compta),
                        QStringList(keys.size(), QStringLiteral("?")).join(u',')),
               binds);
}

// Takes a shared line out of its entry: the line goes and the entry's first (bank) line keeps
// the rest, or goes too when nothing is left.
void takeOutShared(Ledger& l, const PostedEntry& e) {
    const PostedLine& bank = e.lines.first();
    Money rest = bank.amount;
    QList<qint64> keys;
    for (const PostedLine& p : e.own) {
        rest += p.amount;
        keys << p.enr;
    }
    const activity::SqlNames n = l.names();
    if (rest.isZero()) {
        deleteLines(l, keys + QList<qint64>{bank.enr});
        return;
    }
    deleteLines(l, keys);
    l.sql.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                   .arg(n.table(kLines, data::Db::Compta),
                        n.col(kLines, QStringLiteral("ECRITURE_montant"), data::Db::Compta),
                        n.col(kLines, QStringLiteral("Enr"), data::Db::Compta)),
               {QVariant::fromValue(rest), bank.enr});
}

void markReversed(Ledger& l, const QList<qint64>& keys) {
    const activity::SqlNames n = l.names();
    QVariantList binds;
    for (qint64 k : keys) binds << k;
    l.sql.exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 IN (%4)")
                   .arg(n.table(kLines, data::Db::Compta),
                        n.col(kLines, QStringLiteral("ECRITURE_extourne"), data::Db::Compta),
                        n.col(kLines, QStringLiteral("Enr"), data::Db::Compta),
                        QStringList(keys.size(), QStringLiteral("?")).join(u',')),
               binds);
}

}  // namespace

PostedEntry ReadPostedEntry(Ledger& l, qint64 enr) {
    PostedEntry e;
    if (enr <= 0)
        return e;
    const activity::SqlNames n = l.names();
    const QString enrCol = n.col(kLines, QStringLiteral("Enr"), data::Db::Compta);
    const QString cleCol = n.col(kLines, QStringLiteral("ECRITURE_cle"), data::Db::Compta);
    data::Query q = l.sql.query(
        QStringLiteral(
            "SELECT %1 FROM %2 WHERE e.%3 = ? OR e.%4 = (SELECT %4 FROM %5 WHERE %3 = ?) "
            "ORDER BY e.%3")
            .arg(lineColumns(n), fromLines(n), enrCol, cleCol, n.table(kLines, data::Db::Compta)),
        {enr, enr});
    while (q.next()) {
        PostedLine line = readLine(q);
        if (line.enr == enr)
            e.referenced = line;
        e.lines.append(line);
    }
    if (!e.exists())
        return {};
    if (e.referenced.cle == 0) {
        // An entry without its key: the lines from the reference on, until they balance.
        e.lines.clear();
        data::Query w =
            l.sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE e.%3 >= ? ORDER BY e.%3")
                            .arg(lineColumns(n), fromLines(n), enrCol),
                        {enr});
        Money sum;
        while (w.next()) {
            e.lines.append(readLine(w));
            sum += e.lines.last().amount;
            if (sum.isZero())
                break;
        }
        if (!sum.isZero())
            e.lines = {e.referenced};
    }
    e.own = e.lines;
    if (e.shared()) {
        // The lines written with the referenced one run up to the next line that another
        // payment line points to.
        const QString rows = QStringLiteral("ACTIVITES_reglements");
        const QString compta = n.col(rows, QStringLiteral("REGLEMENT_compta"));
        const qint64 next =
            l.sql
                .scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > ? AND %1 <= ?")
                            .arg(compta, n.table(rows)),
                        {enr, e.lines.last().enr})
                .toLongLong();
        e.own.clear();
        for (const PostedLine& p : e.lines)
            if (p.enr >= enr && (next == 0 || p.enr < next))
                e.own.append(p);
    }
    return e;
}

QString GetEntryType(Ledger& l, qint64 enr) {
    const activity::SqlNames n = l.names();
    const QVariant v =
        l.sql.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(n.col(kLines, QStringLiteral("ECRITURE_type"), data::Db::Compta),
                              n.table(kLines, data::Db::Compta),
                              n.col(kLines, QStringLiteral("Enr"), data::Db::Compta)),
                     {enr});
    return v.isNull() ? QString() : v.toString();
}

bool GetEntryState(Ledger& l, qint64 enr) {
    const activity::SqlNames n = l.names();
    data::Query q = l.sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE e.%3 = ?")
                                    .arg(lineColumns(n), fromLines(n),
                                         n.col(kLines, QStringLiteral("Enr"), data::Db::Compta)),
                                {enr});
    if (!q.next())
        return true;
    const PostedLine line = readLine(q);
    if (line.date.isValid() && ((l.folder.startDate.isValid() && line.date < l.folder.startDate) ||
                                (l.folder.windowEnd.isValid() && line.date > l.folder.windowEnd)))
        return true;
    return line.isMarked();
}

void ReverseEntry(Ledger& l, LedgerAccounts& accounts, EntryWriter& writer,
                  const PostedEntry& entry, const QString& year, const QDate& date,
                  const QString& journal) {
    QList<PostedLine> reversed;
    QList<qint64> marked;
    if (entry.shared()) {
        // Its own lines and their share of the bank line.
        PostedLine bank = entry.lines.first();
        bank.amount = Money();
        for (const PostedLine& p : entry.own) {
            reversed << p;
            marked << p.enr;
            bank.amount -= p.amount;
        }
        reversed << bank;
    } else {
        reversed = entry.lines;
        for (const PostedLine& p : entry.lines) marked << p.enr;
    }
    Entry e;
    e.year = year;
    e.journal = journal.isEmpty() ? entry.lines.first().journal : journal;
    e.date = date;
    e.type = QStringLiteral("V");
    e.reversal = true;
    for (const PostedLine& p : reversed) {
        QString account = p.account;
        if (p.year != year) {
            account = accounts.ensureEntryAccount(year, p.account, QStringLiteral("X"), false);
            if (account.isEmpty())
                account = accounts.ensureEntryAccount(year, p.account, QStringLiteral("X"), true);
            if (account.isEmpty())
                throw PostingRefused(QString());
        }
        e.lines.append({account, -p.amount, QStringLiteral("Ext. ") + p.label, p.piece, p.analytic,
                        p.pointage, 0});
    }
    writer.add(e);
    markReversed(l, marked);
}

Settlement SettlePostedEntry(Ledger& l, LedgerAccounts& accounts, const PostingYears& years,
                             EntryWriter& writer, qint64 reference, const Entry* wanted,
                             const QDate& reversalDate, const QString& journal) {
    const PostedEntry posted = ReadPostedEntry(l, reference);
    if (!posted.exists())
        return Settlement::Gone;
    // A reference left on an entry already reversed has nothing more to undo.
    if (posted.referenced.reversed)
        return Settlement::Released;
    if (wanted && sameEntry(posted, *wanted))
        return Settlement::Unchanged;
    const PostedLine& head = posted.shared() ? posted.referenced : posted.lines.first();
    bool frozen = !l.settings.draftEntries || head.type == QStringLiteral("V") || head.isMarked() ||
                  years.year(head.year) == nullptr;
    for (const PostedLine& p : posted.own)
        frozen = frozen || p.isMarked() || years.year(p.year) == nullptr;
    if (!frozen) {
        if (posted.shared()) {
            takeOutShared(l, posted);
        } else {
            QList<qint64> keys;
            for (const PostedLine& p : posted.lines) keys << p.enr;
            deleteLines(l, keys);
        }
        return Settlement::Deleted;
    }
    const QDate date = reversalDate.isValid() ? reversalDate : l.today();
    const QString year = years.find(date);
    if (year.isEmpty())
        throw PostingRefused(QString());
    ReverseEntry(l, accounts, writer, posted, year, date, journal);
    return Settlement::Reversed;
}

bool DeletePostedEntry(Ledger& l, qint64 first, int& counter) {
    const PostedEntry posted = ReadPostedEntry(l, first);
    if (!posted.exists())
        return false;
    if (posted.shared()) {
        for (const PostedLine& p : posted.own)
            if (p.isMarked())
                return false;
        takeOutShared(l, posted);
        counter += int(posted.own.size());
        return true;
    }
    QList<qint64> keys;
    for (const PostedLine& p : posted.lines) {
        if (p.isMarked())
            return false;
        keys << p.enr;
    }
    deleteLines(l, keys);
    counter += int(keys.size());
    return true;
}

void NextLetteringCode(QString& code) {
    code = code.toUpper();
    if (code.isEmpty()) {
        code = QStringLiteral("A");
        return;
    }
    const QChar last = code.back();
    code.chop(1);
    if (last < QLatin1Char('Z'))
        code += QChar(last.unicode() + 1);
    else
        code += QStringLiteral("AA");
}

QString FormatBalance(Money debit, Money credit, const QString& format) {
    Money d = debit - credit;
    QString suffix;
    if (d > Money()) {
        suffix = QStringLiteral("Db");
    } else if (d < Money()) {
        d = -d;
        suffix = QStringLiteral("Cr");
    }
    const Money::Format f =
        format == QStringLiteral("#,###.##") ? Money::Format::Hash : Money::Format::Standard;
    return (d.toString(f) + QLatin1Char(' ') + suffix).trimmed();
}

QString ReceiptJournalsFilter(Ledger& l, const QString& account, QVariantList& binds) {
    if (account.isEmpty())
        return {};
    const activity::SqlNames n = l.names();
    const QString journal = n.col(kModes, QStringLiteral("MODE_journal1"));
    const QString compte = n.col(kModes, QStringLiteral("MODE_compte1"));
    data::Query q = l.sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? GROUP BY %3, %1")
                                    .arg(journal, n.table(kModes), compte),
                                {account});
    QStringList conditions;
    const QString column = n.col(kLines, QStringLiteral("ECRITURE_journal"), data::Db::Compta);
    while (q.next()) {
        const QString j = q.value(0).toString();
        if (j.isEmpty())
            continue;
        conditions << column + QStringLiteral(" = ?");
        binds << j;
    }
    return conditions.join(QStringLiteral(" OR "));
}

}  // namespace qm::accounting
