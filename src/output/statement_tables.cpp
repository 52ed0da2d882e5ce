#include "output/statement_tables.h"

#include <algorithm>
#include <cmath>

#include "output/printable_grid.h"

namespace qm::output {

namespace {

// The font of the statement's grids.
const FontStyle kGridFont{QStringLiteral("DejaVu Sans"), 9};
// The system's application-workspace colour that fills the boxed heading.
const QColor kWorkspaceColour(171, 171, 171);

// The state cell: orange while owed, green to refund, the fixed-cell colour when settled.
QColor stateBackground(activity::BalanceState state) {
    switch (state) {
        case activity::BalanceState::Owed:
            return QColor(255, 128, 0);
        case activity::BalanceState::ToRefund:
            return QColor(0, 255, 0);
        default:
            return kFixedCellColour;
    }
}

TableRow headerRow(const QStringList& captions) {
    TableRow row;
    row.bold = true;
    row.background = kFixedCellColour;
    for (const QString& caption : captions)
        row.cells.push_back(textCell(caption, 1, Qt::AlignHCenter));
    return row;
}

double widthOf(double printWidth, const Document& document) {
    return printWidth > 0 ? printWidth : document.printableWidth();
}

}  // namespace

void fitColumnsToContents(Table& table, double extra) {
    const TextMeasure measure(table.font);
    std::vector<double> widths(table.columns.size(), 0.0);
    auto measureRow = [&](const TableRow& row, bool headerRow) {
        size_t column = 0;
        for (const TableCell& cell : row.cells) {
            // A cell spanning several columns leaves their widths to the others.
            if (cell.colSpan == 1 && column < widths.size())
                widths[column] =
                    std::max(widths[column],
                             measure.advance(cell.text, headerRow || cell.bold.value_or(row.bold)));
            column += size_t(std::max(1, cell.colSpan));
        }
    };
    for (const TableRow& row : table.headerRows) measureRow(row, true);
    for (int i = 0; i < table.rowCount(); ++i) measureRow(table.rowAt(i), false);
    for (size_t c = 0; c < widths.size(); ++c)
        table.columns[c].width = std::ceil(widths[c] + 2 * table.cellPadding + extra);
}

void addPaymentSchedule(Document& document, const activity::PaymentScheduleTable& schedule,
                        const PaymentScheduleStyle& style) {
    const double printWidth = widthOf(style.printWidth, document);
    if (style.boxedHeading) {
        Box box;
        box.width = printWidth;
        box.height = cm(0.5);
        box.fill = kWorkspaceColour;
        box.border = Qt::black;
        box.borderWidth = points(0.75);
        box.text = schedule.heading;
        box.font = kGridFont.withBold().withSize(10);
        box.textColor = Qt::white;
        box.alignment = Qt::AlignCenter;
        box.padding = points(1);
        box.spaceAfter = points(6);
        document.add(std::move(box));
    } else {
        Paragraph heading;
        heading.text = schedule.heading;
        heading.font = kGridFont.withBold().withSize(11);
        heading.spaceAfter = points(4);
        document.add(std::move(heading));
    }

    Table table;
    table.font = kGridFont;
    table.wrap = false;
    const Qt::Alignment alignments[] = {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                        Qt::AlignHCenter, Qt::AlignRight,   Qt::AlignLeft,
                                        Qt::AlignLeft,    Qt::AlignRight};
    for (Qt::Alignment a : alignments) table.columns.push_back({0, a | Qt::AlignVCenter});
    table.headerRows.push_back(headerRow(schedule.header));
    for (const QStringList& line : schedule.rows) {
        TableRow row;
        for (const QString& text : line) row.cells.push_back(textCell(text));
        table.rows.push_back(std::move(row));
    }
    TableRow closing;
    closing.cells.push_back(textCell(QStringLiteral(" "), 6));
    TableCell state = textCell(schedule.state, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    state.background = stateBackground(schedule.balanceState);
    closing.cells.push_back(std::move(state));
    TableCell balance = textCell(schedule.balance.toString(core::Money::Format::Currency));
    balance.bold = true;
    closing.cells.push_back(std::move(balance));
    table.rows.push_back(std::move(closing));

    fitColumnsToContents(table, 100);
    table.indentLeft = centredIndent(printWidth, table.width());
    table.spaceAfter = points(6);
    document.add(std::move(table));
}

void addMemberHistoryRecap(Document& document, const activity::MemberHistoryTable& recap,
                           double printWidth) {
    if (!recap.printed)
        return;
    Paragraph heading;
    heading.text = QStringLiteral("\n\n") + recap.heading;
    heading.font = kGridFont.withBold().withSize(11);
    heading.alignment = Qt::AlignHCenter;
    heading.spaceAfter = points(4);
    document.add(std::move(heading));

    Table table;
    table.font = kGridFont;
    table.wrap = false;
    // With the total alone, the other two columns are not drawn at all (a grid's zero width).
    const int first = recap.totalOnly ? 2 : 0;
    TableRow values;
    QStringList captions;
    for (int c = first; c < 3; ++c) {
        table.columns.push_back({0, Qt::AlignHCenter | Qt::AlignVCenter});
        captions << recap.header.value(c);
        values.cells.push_back(textCell(recap.values.value(c)));
    }
    table.headerRows.push_back(headerRow(captions));
    table.rows.push_back(std::move(values));
    fitColumnsToContents(table, 250);
    table.indentLeft = centredIndent(widthOf(printWidth, document), table.width());
    table.spaceAfter = points(6);
    document.add(std::move(table));
}

}  // namespace qm::output
