#include "accounting/processing/reconciliation.h"

#include <QHash>
#include <algorithm>

#include "accounting/entry_writer.h"
#include "data/batch_writer.h"
#include "data/catalogue/catalogue.h"

namespace qm::accounting::processing {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kStatement = QStringLiteral("RAPPROCHEMENTS");
const QString kAccounts = QStringLiteral("COMPTES");
constexpr qsizetype kChunk = 500;
constexpr int kStatementLines = 300;

struct Names {
    explicit Names(Ledger& l) : n(l.names()) {}
    activity::SqlNames n;
    QString e(const char* col) const {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    }
    QString s(const char* col) const {
        return n.col(kStatement, QString::fromLatin1(col), data::Db::Compta);
    }
    QString a(const char* col) const {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    }
    QString lines() const { return n.table(kLines, data::Db::Compta); }
    QString statement() const { return n.table(kStatement, data::Db::Compta); }
    QString accounts() const { return n.table(kAccounts, data::Db::Compta); }
    QString onAccount() const {
        return QStringLiteral("%1 = ? AND %2 = ?")
            .arg(e("ECRITURE_exercice"), e("ECRITURE_compte"));
    }
};

QString marks(qsizetype n) {
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

QString currentYear(Ledger& l) {
    return l.settings.folder.isEmpty() ? l.folder.year : l.settings.folder;
}

QString day(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Runs `sql` (whose last condition is "Enr IN (%1)") over the lines in parts; answers the rows
// changed.
int onLines(Ledger& l, const QString& sql, const QVariantList& head, const QList<qint64>& ids) {
    int changed = 0;
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        const QList<qint64> part = ids.mid(from, kChunk);
        QVariantList binds = head;
        for (qint64 id : part) binds << id;
        changed += l.sql.exec(sql.arg(marks(part.size())), binds);
    }
    return changed;
}

// The pointing of the listed lines: the day on the pointed ones; Null on the unpointed ones
// whose mark is that day (or none), a later reconciliation's mark left alone.
void writePointing(Ledger& l, const Names& x, const ReconciliationSave& s) {
    const QString year = currentYear(l);
    QList<qint64> pointed, unpointed;
    for (const ReconciliationEntry& e : s.entries) (e.pointed ? pointed : unpointed) << e.enr;
    onLines(l,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 AND %4 <= ? AND %5 IN (%6)")
                .arg(x.lines(), x.e("ECRITURE_rapprochement"), x.onAccount(), x.e("ECRITURE_date"),
                     x.e("Enr"), QStringLiteral("%1")),
            {s.day, year, s.account, s.day}, pointed);
    onLines(l,
            QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 AND (%2 IS NULL OR %2 = ?) AND %4 IN "
                           "(%5)")
                .arg(x.lines(), x.e("ECRITURE_rapprochement"), x.onAccount(), x.e("Enr"),
                     QStringLiteral("%1")),
            {year, s.account, s.day}, unpointed);
}

}  // namespace

QList<QPair<QString, QString>> ReconciledAccounts(Ledger& ledger, const QString& year) {
    const Names x(ledger);
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = 1 ORDER BY %1")
            .arg(x.a("COMPTE_id"), x.a("COMPTE_intitule"), x.accounts(), x.a("COMPTE_exercice"),
                 x.a("COMPTE_rapprochement")),
        {year});
    QList<QPair<QString, QString>> out;
    while (q.next()) out.append({q.value(0).toString(), q.text(QStringLiteral("COMPTE_intitule"))});
    return out;
}

ReconciliationLoad LoadReconciliation(Ledger& ledger, const QString& account, const QDate& d) {
    ReconciliationLoad out;
    if (account.isEmpty() || !d.isValid())
        return out;
    const Names x(ledger);
    const QString year = currentYear(ledger);
    data::Query book = ledger.conn.query(
        QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 AND %4 <= ?")
            .arg(x.e("ECRITURE_montant"), x.lines(), x.onAccount(), x.e("ECRITURE_date")),
        {year, account, d});
    if (book.next())
        out.book = book.money(0);
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 AND %2 <= ? AND (%6 IS NULL "
                       "OR %6 >= ?) ORDER BY %2, %9, %4, %5, %1")
            .arg(x.e("Enr"), x.e("ECRITURE_date"), x.e("ECRITURE_montant"), x.e("ECRITURE_piece"),
                 x.e("ECRITURE_libelle"), x.e("ECRITURE_rapprochement"), x.lines(), x.onAccount(),
                 x.e("ECRITURE_ligne")),
        {year, account, d, d});
    while (q.next()) {
        ReconciliationEntry e;
        e.enr = q.value(0).toLongLong();
        e.date = q.date(QStringLiteral("ECRITURE_date"));
        e.amount = q.money(2);
        e.piece = q.text(QStringLiteral("ECRITURE_piece"));
        e.label = q.text(QStringLiteral("ECRITURE_libelle"));
        e.mark = q.date(QStringLiteral("ECRITURE_rapprochement"));
        e.pointed = e.mark.isValid() && e.mark <= d;
        out.entries << e;
    }
    data::Query s = ledger.conn.query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? ORDER BY %7")
            .arg(x.s("RAPPROCHEMENT_date"), x.s("RAPPROCHEMENT_montant"),
                 x.s("RAPPROCHEMENT_libelle"), x.statement(), x.s("RAPPROCHEMENT_exercice"),
                 x.s("RAPPROCHEMENT_compte"), x.s("RAPPROCHEMENT_ligne")),
        {year, account});
    while (s.next())
        out.statement << StatementLine{s.date(QStringLiteral("RAPPROCHEMENT_date")), s.money(1),
                                       s.text(QStringLiteral("RAPPROCHEMENT_libelle"))};
    return out;
}

bool IsValidStatementLine(const StatementLine& line) {
    return line.date.isValid() && !line.amount.isZero();
}

ReconciliationFigures ComputeReconciliation(Money book, Money statement,
                                            const QList<ReconciliationEntry>& entries,
                                            const QList<StatementLine>& lines, Money pendingPosts) {
    ReconciliationFigures f;
    f.book = book;
    f.statement = statement;
    f.difference = book - statement;
    for (const ReconciliationEntry& e : entries)
        if (!e.pointed)
            f.unpointed += e.amount;
    f.notPosted = pendingPosts;
    for (const StatementLine& l : lines) f.notPosted += l.amount;
    f.final = f.difference - (f.unpointed + f.notPosted);
    return f;
}

void SaveReconciliation(Ledger& ledger, const ReconciliationSave& s) {
    const Names x(ledger);
    const QString year = currentYear(ledger);
    if (s.account.isEmpty() || !s.day.isValid())
        throw Refused(QStringLiteral("Choisissez le compte bancaire et la date du rapprochement."));
    data::Transaction t = ledger.conn.transaction();

    // The figures again, from the lines as they are stored now.
    QList<ReconciliationEntry> stored;
    const ReconciliationLoad now = LoadReconciliation(ledger, s.account, s.day);
    QHash<qint64, Money> amounts;
    for (const ReconciliationEntry& e : now.entries) amounts.insert(e.enr, e.amount);
    for (ReconciliationEntry e : s.entries) {
        if (!amounts.contains(e.enr))
            continue;  // gone since it was listed
        e.amount = amounts.value(e.enr);
        stored << e;
    }
    QList<StatementLine> valid;
    for (const StatementLine& l : s.statement)
        if (IsValidStatementLine(l))
            valid << l;
    if (valid.size() > kStatementLines)
        throw Refused(QStringLiteral("Le relevé ne peut garder plus de %1 lignes en attente.")
                          .arg(kStatementLines));
    const ReconciliationFigures f =
        ComputeReconciliation(now.book, s.statementBalance, stored, valid, s.pendingPosts);
    if (!f.final.isZero())
        throw Refused(QStringLiteral("Le rapprochement ne peut être enregistré : le solde final "
                                     "est de %1 au lieu de 0,00.")
                          .arg(f.final.toString()));

    ReconciliationSave kept = s;
    kept.entries = stored;
    writePointing(ledger, x, kept);
    ledger.sql.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
            .arg(x.statement(), x.s("RAPPROCHEMENT_exercice"), x.s("RAPPROCHEMENT_compte")),
        {year, s.account});
    data::BatchInsert insert(
        ledger.sql, *data::Catalogue::instance().table(kStatement, data::Db::Compta),
        {QStringLiteral("RAPPROCHEMENT_exercice"), QStringLiteral("RAPPROCHEMENT_compte"),
         QStringLiteral("RAPPROCHEMENT_ligne"), QStringLiteral("RAPPROCHEMENT_date"),
         QStringLiteral("RAPPROCHEMENT_libelle"), QStringLiteral("RAPPROCHEMENT_montant")});
    int number = 0;
    for (const StatementLine& l : valid)
        insert.add({year, s.account, ++number, l.date,
                    cutToColumn(l.label, kStatement, QStringLiteral("RAPPROCHEMENT_libelle")),
                    QVariant::fromValue(l.amount)});
    insert.write();
    t.commit();
}

QString CheckPostingRows(Ledger& ledger, const QString& bankAccount,
                         const QList<PostingRow>& rows) {
    if (currentYear(ledger).isEmpty())
        return QStringLiteral("Aucun exercice comptable n'est choisi.");
    const AccountingFolder& f = ledger.folder;
    for (int i = 0; i < rows.size(); ++i) {
        const PostingRow& r = rows[i];
        if (!r.hasAmount())
            continue;
        const QString head = QStringLiteral("Ligne %1 : ").arg(i + 1);
        if (!r.date.isValid())
            return head + QStringLiteral("la date manque.");
        if ((f.startDate.isValid() && r.date < f.startDate) ||
            (f.windowEnd.isValid() && r.date > f.windowEnd))
            return head + QStringLiteral("le %1 est hors de l'exercice (du %2 au %3).")
                              .arg(day(r.date), day(f.startDate), day(f.windowEnd));
        if (r.account.trimmed().isEmpty())
            return head + QStringLiteral("le compte manque.");
        if (r.label.trimmed().isEmpty())
            return head + QStringLiteral("le libellé manque.");
        if (!r.debit.isZero() && !r.credit.isZero())
            return head + QStringLiteral("un seul montant, au débit ou au crédit.");
    }
    const Names x(ledger);
    const QString journal = ledger.conn
                                .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                            .arg(x.a("COMPTE_rapprochement_journal"), x.accounts(),
                                                 x.a("COMPTE_exercice"), x.a("COMPTE_id")),
                                        {currentYear(ledger), bankAccount})
                                .toString()
                                .trimmed();
    if (journal.isEmpty())
        return QStringLiteral(
                   "Le compte %1 n'a pas de journal de rapprochement : paramétrez-le "
                   "dans le plan comptable.")
            .arg(bankAccount);
    return {};
}

int TransferPostings(Ledger& ledger, const ReconciliationSave& s, const QList<PostingRow>& rows) {
    const Names x(ledger);
    const QString year = currentYear(ledger);
    data::Transaction t = ledger.conn.transaction();
    const QString problem = CheckPostingRows(ledger, s.account, rows);
    if (!problem.isEmpty())
        throw Refused(problem);
    const QString journal = ledger.conn
                                .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                            .arg(x.a("COMPTE_rapprochement_journal"), x.accounts(),
                                                 x.a("COMPTE_exercice"), x.a("COMPTE_id")),
                                        {year, s.account})
                                .toString()
                                .trimmed();
    EntryWriter writer(ledger);
    writer.setKeyedByHand(true);
    QList<QPair<int, int>> bankLines;  // (entry, line) of each bank line
    for (const PostingRow& r : rows) {
        if (!r.hasAmount())
            continue;
        // Positive: the counterpart is debited. The debit line comes first.
        const Money a = r.debit.isZero() ? -r.credit : r.debit;
        const EntryLine counterpart{r.account.trimmed(), a, r.label, r.piece, r.analytic, {}, 0};
        const EntryLine bank{s.account, -a, r.label, r.piece, r.analytic, {}, 0};
        Entry e{year, journal, r.date, QStringLiteral("B"), false, {}};
        if (a > Money())
            e.lines = {counterpart, bank};
        else
            e.lines = {bank, counterpart};
        bankLines.append({writer.add(e), a > Money() ? 1 : 0});
    }
    writer.write();
    QList<qint64> bankKeys;
    for (const auto& [entry, line] : bankLines) bankKeys << writer.lineKey(entry, line);
    onLines(ledger,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (%4)")
                .arg(x.lines(), x.e("ECRITURE_rapprochement"), x.e("Enr"), QStringLiteral("%1")),
            {s.day}, bankKeys);
    writePointing(ledger, x, s);
    t.commit();
    return int(bankLines.size());
}

output::Document ReconciliationStatementDocument(const QString& year, const QString& account,
                                                 const QString& title, const QString& dayText,
                                                 const ReconciliationFigures& f,
                                                 const QList<ReconciliationEntry>& entries) {
    using namespace output;
    Document doc;
    doc.name = QStringLiteral("Rapprochement bancaire");
    doc.page.margins = QMarginsF(cm(0.5), 2000, cm(0.5), 720);
    doc.header = QStringLiteral("Rapprochement bancaire\nExercice %1 en Euro\n\n%2 - %3\nau %4")
                     .arg(year, account, title, dayText);
    doc.headerFont = FontStyle().withSize(11).withBold();
    const FontStyle base;

    Table summary;
    summary.gridColor = QColor();
    summary.font = base.withBold();
    summary.columns = {{3000, Qt::AlignLeft}, {3000, Qt::AlignLeft}, {3000, Qt::AlignLeft}};
    auto figure = [&](const QString& label, Money amount, Qt::Alignment align) {
        TableRow row;
        row.bold = true;
        TableCell value = textCell(amount.toString(Money::Format::Currency));
        value.color = QColor(0, 0, 255);
        row.cells = {textCell(QString()), textCell(label, 1, align), value};
        summary.rows.push_back(row);
    };
    figure(QStringLiteral("Solde Comptable :"), f.book, Qt::AlignLeft);
    figure(QStringLiteral("-Solde de l'extrait bancaire :"), f.statement, Qt::AlignLeft);
    figure(QStringLiteral("Différence :"), f.difference, Qt::AlignHCenter);
    figure(QStringLiteral("+ non Débitées/Créditées :"), f.unpointed, Qt::AlignHCenter);
    figure(QStringLiteral("Différence après rapprochement :"), f.final, Qt::AlignHCenter);
    summary.spaceAfter = 600;
    doc.add(summary);

    Table list;
    list.font = base.withSize(8);
    list.indentLeft = cm(1.5);
    list.columns = {{cm(1), Qt::AlignRight},
                    {cm(2), Qt::AlignHCenter},
                    {cm(3), Qt::AlignLeft},
                    {cm(8), Qt::AlignLeft},
                    {cm(3), Qt::AlignRight}};
    TableRow band2;
    TableCell bandCell = textCell(QStringLiteral("Opérations non pointées"), 5, Qt::AlignCenter);
    bandCell.background = QColor(50, 50, 50);
    bandCell.color = Qt::white;
    band2.cells = {bandCell};
    band2.bold = true;
    TableRow header;
    header.background = QColor(200, 200, 250);
    for (const QString& h :
         {QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("N° de chèque"),
          QStringLiteral("Intitulé"), QStringLiteral("Montant")})
        header.cells.push_back(textCell(h, 1, Qt::AlignCenter));
    list.headerRows = {band2, header};
    int n = 0;
    Money total;
    for (const ReconciliationEntry& e : entries) {
        if (e.pointed)
            continue;
        total += e.amount;
        TableRow row;
        row.cells = {textCell(QString::number(++n)), textCell(day(e.date)), textCell(e.piece),
                     textCell(e.label), textCell(e.amount.toString())};
        list.rows.push_back(row);
    }
    if (n > 0) {
        TableRow last;
        last.bold = true;
        TableCell sum = textCell(total.toString());
        sum.color = QColor(0, 0, 255);
        last.cells = {textCell(QString()), textCell(QString()), textCell(QString()),
                      textCell(QStringLiteral("Total"), 1, Qt::AlignCenter), sum};
        list.rows.push_back(last);
    }
    doc.add(list);
    return doc;
}

}  // namespace qm::accounting::processing
