#include "accounting/reports/report_frame.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/statement.h"

namespace qm::accounting::reports {

data::Query streamQuery(data::Connection& conn, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(conn.sqlDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw data::statementFailure(q.lastError(), sql);
    for (const QVariant& v : data::storageBinds(sql, binds, conn.engine())) q.addBindValue(v);
    if (!q.exec())
        throw data::statementFailure(q.lastError(), sql);
    return data::Query(std::move(q));
}

output::ReportLayoutSpec reportLayout(const QString& name, std::vector<output::TableColumn> columns,
                                      const ReportFrameInfo& frame) {
    output::ReportLayoutSpec spec;
    spec.name = name;
    spec.page.margins = QMarginsF(output::cm(0.5), 2000, output::cm(0.5), 720);
    spec.columns = std::move(columns);
    spec.frame.logoPath = frame.logoPath;
    spec.frame.footer = frame.footer;
    spec.frame.printedAt = frame.printedAt;
    QStringList corner;
    corner << frame.period << frame.range << frame.types;
    spec.frame.cornerText = corner.join(QLatin1Char('\n'));
    return spec;
}

output::TableRow columnHeadingRow(const QStringList& captions, const QColor& shading) {
    output::TableRow row;
    row.background = shading;
    row.bold = true;
    row.minHeight = 600;
    for (const QString& c : captions) row.cells.push_back(output::textCell(c, 1, Qt::AlignHCenter));
    return row;
}

std::vector<output::TableRow> movementHeadingRows(const QString& thirdColumn) {
    static const QColor shade(200, 200, 250);
    return {columnHeadingRow(
                {QString(), QStringLiteral("Date"), thirdColumn, QStringLiteral("N° Pièce"),
                 QStringLiteral("Libellé écriture"), QStringLiteral("Mouvement\ndébit"),
                 QStringLiteral("Mouvement\ncrédit"), QStringLiteral("Solde\nprogressif")},
                shade),
            emptyRow()};
}

output::TableRow textRow(const QStringList& cells, const std::vector<bool>& amountColumns) {
    output::TableRow row;
    for (int i = 0; i < cells.size(); ++i) {
        const bool amount = size_t(i) < amountColumns.size() && amountColumns[size_t(i)];
        row.cells.push_back(output::textCell(cells[i], 1, amount ? Qt::AlignRight : Qt::AlignLeft));
    }
    return row;
}

output::TableRow totalRow(const QString& label, int span, const QStringList& amounts, bool bold,
                          const QColor& color) {
    output::TableRow row;
    row.bold = bold;
    row.color = color;
    row.cells.push_back(output::textCell(label, span, Qt::AlignRight));
    for (const QString& a : amounts) row.cells.push_back(output::textCell(a, 1, Qt::AlignRight));
    return row;
}

output::TableRow emptyRow() {
    return output::TableRow{};
}

}  // namespace qm::accounting::reports
