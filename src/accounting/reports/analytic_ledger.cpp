#include "accounting/reports/analytic_ledger.h"

#include "accounting/reports/general_ledger.h"
#include "data/dialect.h"

namespace qm::accounting::reports {

namespace {

const QColor kRed(255, 0, 0);

}  // namespace

QList<QPair<QString, QString>> analyticLabels(const QString& planCodes) {
    QList<QPair<QString, QString>> out;
    for (const QString& piece : planCodes.split(QLatin1Char('|'))) {
        if (piece.isEmpty())
            continue;
        // A code of the plan without a label is still a code of the plan.
        const qsizetype tab = piece.indexOf(QLatin1Char('\t'));
        out.append(tab >= 0 ? qMakePair(piece.left(tab), piece.mid(tab + 1))
                            : qMakePair(piece, QString()));
    }
    return out;
}

QString unknownAnalyticCodeLabel() {
    return QStringLiteral("(code absent du plan analytique)");
}

output::ReportDocument printAnalyticLedger(data::Connection& conn, const AccountingFolder& folder,
                                           const AnalyticLedgerRequest& r,
                                           const QList<QPair<QString, QString>>& labels,
                                           const ReportFrameInfo& frame,
                                           const RowObserver& observer) {
    const data::Dialect& d = conn.dialect();
    Where w;
    w.add(QStringLiteral("e.ECRITURE_exercice = ?"), {folder.year});
    w.add(QStringLiteral("SUBSTR(e.ECRITURE_compte, 1, 1) IN (?, ?)"),
          {QStringLiteral("6"), QStringLiteral("7")});
    w.add(QStringLiteral("e.ECRITURE_analytique IS NOT NULL AND e.ECRITURE_analytique <> ''"));
    w.add(periodCondition(QStringLiteral("e.ECRITURE_date"), r.from, r.to));
    w.add(entryTypeCondition(QStringLiteral("e.ECRITURE_type"), r.draft, r.validated));
    w.add(codeRangeCondition(QStringLiteral("e.ECRITURE_analytique"), r.first, r.last));
    const QString sql =
        QStringLiteral(
            "SELECT e.ECRITURE_compte, c.COMPTE_intitule, "
            "CASE WHEN c.COMPTE_id IS NULL THEN 1 ELSE 0 END, e.ECRITURE_type, e.ECRITURE_date, "
            "e.ECRITURE_piece, e.ECRITURE_libelle, e.ECRITURE_montant, e.ECRITURE_analytique "
            "FROM %1 e LEFT JOIN %2 c ON c.COMPTE_id = e.ECRITURE_compte AND "
            "c.COMPTE_exercice = e.ECRITURE_exercice WHERE %3 ORDER BY e.ECRITURE_analytique, "
            "e.ECRITURE_compte, e.ECRITURE_date, e.ECRITURE_piece, e.Enr")
            .arg(d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta),
                 d.tableRef(QStringLiteral("COMPTES"), data::Db::Compta), w.sql());

    const QString yearLine = QStringLiteral("Exercice %1 en Euro").arg(folder.year);
    output::ReportLayoutSpec spec = reportLayout(QStringLiteral("Edition du Grand Livre"),
                                                 {{300, Qt::AlignLeft},
                                                  {1000, Qt::AlignLeft},
                                                  {900, Qt::AlignLeft},
                                                  {1200, Qt::AlignLeft},
                                                  {4100, Qt::AlignLeft},
                                                  {1200, Qt::AlignRight},
                                                  {1200, Qt::AlignRight},
                                                  {1300, Qt::AlignRight}},
                                                 frame);
    spec.pageHeaderRows = movementHeadingRows(QStringLiteral("Compte"));
    output::ReportBuilder b(spec);
    b.setTitle(QStringLiteral("Grand Livre Analytique"));

    auto labelOf = [&](const QString& code) {
        for (const auto& [c, l] : labels)
            if (c == code)
                return l;
        return unknownAnalyticCodeLabel();
    };
    auto sums = [](const Movement& m) {
        return QStringList{amountText(m.debit), amountText(m.credit), balanceText(m.balance())};
    };

    // `printed`: the block's rows written so far, which the carry rows repeat.
    Movement accountSums, block, printed, grand;
    QString code, accountId, accountName;
    bool open = false, hasAccount = false;
    auto carry = [&](int) {
        output::CarryRows c;
        if (printed.isZero())
            return c;
        c.atFoot = totalRow(QStringLiteral("à Reporter"), 5, sums(printed), false);
        c.atHead = totalRow(QStringLiteral("Report"), 5, sums(printed), false);
        return c;
    };
    auto accountRow = [&] {
        if (!hasAccount)
            return;
        if (r.groupByAccount) {
            b.addRow(
                textRow({QString(), QString(), QString(), QString(),
                         accountId + QLatin1Char(' ') + accountName, amountText(accountSums.debit),
                         amountText(accountSums.credit), balanceText(accountSums.balance())},
                        {false, false, false, false, false, true, true, true}));
            printed += accountSums;
        } else {
            b.addRow(totalRow(accountId + QLatin1Char(' ') + accountName, 5, sums(accountSums)));
        }
        accountSums = {};
        hasAccount = false;
    };
    auto closeBlock = [&] {
        accountRow();
        b.addRow(totalRow(QStringLiteral("Total Analytique"), 5, sums(block)));
        if (!r.pagePerCode)
            b.addRow(emptyRow());
        b.endBlock();
        grand += block;
        block = printed = {};
    };

    data::Query q = streamQuery(conn, sql, w.binds());
    qint64 n = 0;
    while (q.next()) {
        const QString lineCode = q.value(8).toString();
        if (!open || lineCode != code) {
            if (open) {
                closeBlock();
                if (r.pagePerCode)
                    b.newPage();
            }
            open = true;
            code = lineCode;
            const QString label = labelOf(code);
            b.beginBlock(code + QLatin1Char(' ') + label, code, label, carry);
        }
        const QString id = q.value(0).toString();
        if (hasAccount && id != accountId)
            accountRow();
        if (!hasAccount) {
            hasAccount = true;
            accountId = id;
            accountName = q.value(2).toInt() != 0 ? missingAccountLabel() : q.value(1).toString();
        }
        const Movement m = Movement::of(q.money(7));
        accountSums += m;
        block += m;
        if (!r.groupByAccount) {
            const QDate date = data::dateFromStorage(q.value(4));
            b.addRow(textRow({q.value(3).toString(), date.toString(QStringLiteral("dd/MM/yy")), id,
                              q.value(5).toString(), q.value(6).toString(), amountText(m.debit),
                              amountText(m.credit), balanceText(block.balance())},
                             {false, false, false, false, false, true, true, true}));
            printed += m;  // after the row: a break before it carries the sums without it
        }
        ++n;
        if (observer && !observer(n))
            throw ReportStopped{};
    }
    if (!open)
        return {};
    closeBlock();
    b.addRow(emptyRow());
    b.addRow(totalRow(QStringLiteral("Totaux Grand Livre Analytique"), 5, sums(grand), true, kRed));
    b.addRow(emptyRow());
    return b.finish(r.toc, QStringLiteral("Grand Livre Analytique\n%1\n\nSommaire des Comptes "
                                          "Analytique")
                               .arg(yearLine));
}

}  // namespace qm::accounting::reports
