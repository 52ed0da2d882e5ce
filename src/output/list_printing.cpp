#include "output/list_printing.h"

#include <algorithm>
#include <cmath>

#include "ui/model/panel/panel.h"

namespace qm::output {

namespace {

// Data rows measured one by one; the others only by their length.
constexpr int kMeasuredDataRows = 300;
// Cell padding of the printed table on both sides, and a little air.
constexpr double kCellAllowance = 2 * points(2) + 60;
// A Code 39 bar code needs room for its bars whatever its text measures.
constexpr double kMinBarcodeWidth = cm(4);

PrintableRow::Kind printableKind(ui::DisplayRow::Kind kind) {
    switch (kind) {
        case ui::DisplayRow::Kind::Group:
            return PrintableRow::Kind::Group;
        case ui::DisplayRow::Kind::Total:
            return PrintableRow::Kind::Total;
        case ui::DisplayRow::Kind::Data:
            break;
    }
    return PrintableRow::Kind::Data;
}

}  // namespace

QPageLayout::Orientation printOrientation(const ui::Panel& commandBand) {
    return commandBand.isChecked(QStringLiteral("orPortrait")) ? QPageLayout::Portrait
                                                               : QPageLayout::Landscape;
}

double measuredColumnWidth(const ui::PrintableList& list, int column, const FontStyle& font) {
    if (column < 0 || column >= list.columns.size())
        return kMinMeasuredColumnWidth;
    const TextMeasure measure(font);
    double widest = measure.advance(list.columns[column].caption, true);
    int measuredData = 0;
    const QString* longest = nullptr;
    for (const ui::PrintableListRow& row : list.rows) {
        if (column >= row.cells.size())
            continue;
        const QString& text = row.cells[column].text;
        if (row.kind != ui::DisplayRow::Kind::Data) {
            widest = std::max(widest, measure.advance(text, true));
        } else if (measuredData < kMeasuredDataRows) {
            ++measuredData;
            widest = std::max(widest, measure.advance(text, false));
        } else if (!longest || text.size() > longest->size()) {
            longest = &text;
        }
    }
    if (longest)
        widest = std::max(widest, measure.advance(*longest, false));
    double width = std::ceil(widest + kCellAllowance);
    if (list.columns[column].barcode)
        width = std::max(width, kMinBarcodeWidth);
    return std::clamp(width, kMinMeasuredColumnWidth, kMaxMeasuredColumnWidth);
}

PrintableGrid toPrintableGrid(const ui::PrintableList& list, const ListPrintSettings& settings) {
    PrintableGrid grid;
    grid.title = settings.title;
    grid.font = settings.font;
    grid.alternateColor = settings.alternateColor;
    grid.columns.reserve(size_t(list.columns.size()));
    for (int c = 0; c < list.columns.size(); ++c) {
        const ui::PrintableListColumn& source = list.columns[c];
        PrintableColumn column;
        column.caption = source.caption;
        const double shown = c < settings.widths.size() ? settings.widths[c] : 0;
        column.width = shown > 0 ? shown : measuredColumnWidth(list, c, settings.font);
        column.alignment = source.alignRight ? Qt::AlignRight : Qt::AlignLeft;
        column.barcode = source.barcode;
        grid.columns.push_back(std::move(column));
    }
    grid.rows.reserve(size_t(list.rows.size()));
    for (const ui::PrintableListRow& source : list.rows) {
        PrintableRow row;
        row.kind = printableKind(source.kind);
        row.level = source.kind == ui::DisplayRow::Kind::Group ? source.level : 0;
        row.cells.reserve(size_t(source.cells.size()));
        for (int c = 0; c < source.cells.size(); ++c) {
            const ui::PrintableListCell& cell = source.cells[c];
            // A heading or totals line keeps its typed value in number columns only: elsewhere
            // the value is a count behind a text ("Enr : 12") that the workbook must show as is.
            const bool typed = source.kind == ui::DisplayRow::Kind::Data ||
                               (c < list.columns.size() && list.columns[c].alignRight);
            row.cells.push_back({cell.text, typed ? cell.value : QVariant()});
        }
        grid.rows.push_back(std::move(row));
    }
    return grid;
}

std::unique_ptr<Document> printList(const ui::PrintableList& list, const QString& caption,
                                    const FrameSettings& frame, ListPrintSettings settings,
                                    core::StatusService* status) {
    const bool hasData = std::any_of(list.rows.begin(), list.rows.end(), [](const auto& row) {
        return row.kind == ui::DisplayRow::Kind::Data;
    });
    if (!hasData)
        return nullptr;
    if (settings.title.isEmpty())
        settings.title = caption + QStringLiteral("\n\n");
    auto grid = std::make_shared<const PrintableGrid>(toPrintableGrid(list, settings));
    auto doc = std::make_unique<Document>(
        printGrid(std::move(grid), settings.orientation, GridPrintStyle::List, status));
    doc->name = caption;
    applyPageFrame(*doc, frame);
    return doc;
}

}  // namespace qm::output
