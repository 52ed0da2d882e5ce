#include "accounting/reports/journals.h"

#include "core/dates.h"
#include "core/french_format.h"
#include "data/dialect.h"
#include "output/xlsx_stream.h"

namespace qm::accounting::reports {

namespace {

Where conditions(const AccountingFolder& folder, const JournalsRequest& r) {
    Where w;
    w.add(QStringLiteral("e.ECRITURE_exercice = ?"), {folder.year});
    w.add(periodCondition(QStringLiteral("e.ECRITURE_date"), r.from, r.to));
    w.add(entryTypeCondition(QStringLiteral("e.ECRITURE_type"), r.draft, r.validated));
    w.add(codeRangeCondition(QStringLiteral("e.ECRITURE_journal"), r.first, r.last));
    return w;
}

QString capitalised(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

const QColor kYellow(255, 255, 192);

}  // namespace

QString missingJournalLabel() {
    return QStringLiteral("(journal absent de la liste des journaux)");
}

output::ReportDocument printJournals(data::Connection& conn, const AccountingFolder& folder,
                                     const JournalsRequest& request, const ReportFrameInfo& frame,
                                     const RowObserver& observer) {
    const data::Dialect& d = conn.dialect();
    const Where w = conditions(folder, request);
    const QString month = d.monthKey(QStringLiteral("e.ECRITURE_date"));
    const QString sql =
        QStringLiteral(
            "SELECT %1 AS mois, e.ECRITURE_journal, j.JOURNAUX_libelle, "
            "CASE WHEN j.JOURNAUX_id IS NULL THEN 1 ELSE 0 END, e.ECRITURE_date, "
            "e.ECRITURE_compte, e.ECRITURE_libelle, e.ECRITURE_montant, e.ECRITURE_piece, "
            "e.ECRITURE_analytique, e.ECRITURE_lettrage, e.ECRITURE_echeance "
            "FROM %2 e LEFT JOIN %3 j ON j.JOURNAUX_id = e.ECRITURE_journal AND "
            "j.JOURNAUX_exercice = e.ECRITURE_exercice WHERE %4 "
            "ORDER BY mois, %5, e.ECRITURE_journal, e.ECRITURE_date, e.ECRITURE_ligne")
            .arg(month, d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta),
                 d.tableRef(QStringLiteral("JOURNAUX"), data::Db::Compta), w.sql(),
                 d.concat({QStringLiteral("j.JOURNAUX_libelle")}));
    const QString yearLine = QStringLiteral("Exercice %1 en Euro").arg(folder.year);
    output::ReportLayoutSpec spec = reportLayout(QStringLiteral("Edition des Journaux comptables"),
                                                 {{600, Qt::AlignLeft},
                                                  {1400, Qt::AlignLeft},
                                                  {2500, Qt::AlignLeft},
                                                  {1400, Qt::AlignRight},
                                                  {1400, Qt::AlignRight},
                                                  {1200, Qt::AlignLeft},
                                                  {1200, Qt::AlignLeft},
                                                  {1500, Qt::AlignLeft},
                                                  {100, Qt::AlignLeft}},
                                                 frame);
    spec.pageHeaderRows = {
        columnHeadingRow({QStringLiteral("Jour"), QStringLiteral("Compte"),
                          QStringLiteral("Libellé écriture"), QStringLiteral("Mouvement\ndébit"),
                          QStringLiteral("Mouvement\ncrédit"), QStringLiteral("N° Pièce"),
                          QStringLiteral("Analytique"), QStringLiteral("Lettrage"), QString()},
                         kYellow)};
    output::ReportBuilder b(spec);
    const QLocale& locale = core::frenchLocale();

    Movement block;
    QString currentMonth, currentJournal;
    bool open = false;
    auto carry = [&](int page) {
        output::CarryRows c;
        const QStringList amounts{amountText(block.debit), amountText(block.credit)};
        c.atFoot =
            totalRow(QStringLiteral("A reporter en page %1").arg(page + 1), 3, amounts, false);
        c.atHead = totalRow(QStringLiteral("Report de la page %1").arg(page), 3, amounts, false);
        return c;
    };
    auto closeBlock = [&] {
        b.addRow(totalRow(QStringLiteral("Mouvements"), 3,
                          {amountText(block.debit), amountText(block.credit)}));
        b.endBlock();
    };
    data::Query q = streamQuery(conn, sql, w.binds());
    qint64 n = 0;
    while (q.next()) {
        const QString mois = q.value(0).toString();
        const QString journal = q.value(1).toString();
        if (!open || mois != currentMonth || journal != currentJournal) {
            if (open)
                closeBlock();
            open = true;
            currentMonth = mois;
            currentJournal = journal;
            block = {};
            const bool missing = q.value(3).toInt() != 0;
            const QString label = missing ? missingJournalLabel() : q.value(2).toString();
            const QDate first =
                QDate::fromString(mois + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
            b.newPage();
            b.setTitle(QStringLiteral("Journaux\n%1\n '%2' - %3 de %4\n")
                           .arg(yearLine, journal, label,
                                capitalised(locale.toString(first, QStringLiteral("MMMM yyyy")))));
            b.beginBlock(QString(), capitalised(locale.toString(first, QStringLiteral("MMM yyyy"))),
                         journal + QStringLiteral(" - ") + label, carry);
        }
        const Movement m = Movement::of(q.money(7));
        const QDate date = data::dateFromStorage(q.value(4));
        const QDate due = data::dateFromStorage(q.value(11));
        b.addRow(
            textRow({date.toString(QStringLiteral("dd")), q.value(5).toString(),
                     q.value(6).toString().left(25), amountText(m.debit), amountText(m.credit),
                     q.value(8).toString().left(10), q.value(9).toString(), q.value(10).toString(),
                     due.isValid() ? core::formatFrenchDate(due) : QString()},
                    {false, false, false, true, true}));
        block += m;  // after the row: a break before it carries the totals without it
        ++n;
        if (observer && !observer(n))
            throw ReportStopped{};
    }
    if (!open)
        return {};
    closeBlock();
    return b.finish(request.toc, QStringLiteral("Journaux\n%1\n\n").arg(yearLine),
                    QStringLiteral("SOMMAIRE des JOURNAUX"));
}

qint64 exportJournals(data::Connection& conn, const AccountingFolder& folder,
                      const JournalsRequest& request, const QString& path, QString* error) {
    const data::Dialect& d = conn.dialect();
    const Where w = conditions(folder, request);
    const QString sql =
        QStringLiteral(
            "SELECT e.ECRITURE_journal, e.ECRITURE_date, e.ECRITURE_compte, "
            "e.ECRITURE_libelle, e.ECRITURE_piece, e.ECRITURE_analytique, "
            "e.ECRITURE_lettrage, e.ECRITURE_montant FROM %1 e WHERE %2 "
            "ORDER BY e.ECRITURE_journal, e.ECRITURE_date, e.ECRITURE_compte, "
            "e.ECRITURE_ligne")
            .arg(d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta), w.sql());
    data::Query q = streamQuery(conn, sql, w.binds());
    std::unique_ptr<output::StreamedWorkbook> book;
    while (q.next()) {
        if (!book)
            book = std::make_unique<output::StreamedWorkbook>(path, QStringLiteral("Journaux"));
        const Movement m = Movement::of(q.money(7));
        book->addRow({q.value(0).toString(), data::dateFromStorage(q.value(1)),
                      q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                      q.value(5).toString(), q.value(6).toString(),
                      m.debit != Money() ? QVariant::fromValue(m.debit) : QVariant(),
                      m.credit != Money() ? QVariant::fromValue(m.credit) : QVariant()});
    }
    if (!book)
        return 0;
    const qint64 n = book->rowCount();
    if (!book->close(error))
        return -1;
    return n;
}

}  // namespace qm::accounting::reports
