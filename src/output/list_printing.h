#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <memory>

#include "output/printable_grid.h"
#include "ui/model/list/list_printable.h"

namespace qm::ui {
class Panel;
}

namespace qm::core {
class StatusService;
}

namespace qm::output {

// What a grouped list does not know about itself and its printed or exported grid needs.
struct ListPrintSettings {
    // Heading of every page (the printer's tag): the window caption, often followed by line
    // feeds.
    QString title;
    // Column widths in twips as the grid shows them, in the order of the list's columns; a
    // missing or non-positive width is measured from the column's texts.
    QList<double> widths;
    FontStyle font{QStringLiteral("DejaVu Sans"), 8};
    QColor alternateColor;  // invalid: no alternate rows
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The page orientation chosen on the command band: portrait while its option "orPortrait" is
// ticked, landscape otherwise. Previews take it before their document is laid out.
QPageLayout::Orientation printOrientation(const ui::Panel& commandBand);

// Widest column a measured width gives: a long memo is cut at the cell's edge, as on screen,
// rather than pushing every other column off the page.
constexpr double kMaxMeasuredColumnWidth = 5760;
constexpr double kMinMeasuredColumnWidth = 400;

// The list as printGrid and the workbook export take it: its shown columns in display order,
// its visible lines with their kind and group level, the totals line, the title.
PrintableGrid toPrintableGrid(const ui::PrintableList& list,
                              const ListPrintSettings& settings = {});

// Width in twips that shows every text of the column in the given font, headings and totals in
// bold, within [kMinMeasuredColumnWidth, kMaxMeasuredColumnWidth]. Data rows beyond the first
// few hundred are judged by their length only, so a list of 200,000 rows measures quickly.
double measuredColumnWidth(const ui::PrintableList& list, int column, const FontStyle& font);

// The preview command of a list window: in the settings' orientation, named after the caption, the
// caption and two line feeds heading every page, the page frame of every printed document. Null
// when the list has no data row (nothing is previewed).
std::unique_ptr<Document> printList(const ui::PrintableList& list, const QString& caption,
                                    const FrameSettings& frame, ListPrintSettings settings = {},
                                    core::StatusService* status = nullptr);

}  // namespace qm::output
