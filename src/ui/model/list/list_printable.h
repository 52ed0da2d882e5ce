#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "ui/model/list/grouped_list.h"

namespace qm::ui {

// A list as it is printed or exported: its shown columns in display order and its visible
// lines, headings and the totals line marked. The output side turns it into its printable grid
// (it adds widths, fonts and colours, which are no business of this model).
struct PrintableListColumn {
    QString caption;
    bool alignRight = false;  // numbers and amounts
    bool barcode = false;     // drawn as Code 39 from the cell's text
};

struct PrintableListCell {
    QString text;    // as shown
    QVariant value;  // typed (number, Money, date) for a workbook; invalid for texts
};

struct PrintableListRow {
    DisplayRow::Kind kind = DisplayRow::Kind::Data;
    int level = 0;  // group depth of a heading, 0 outermost
    QList<PrintableListCell> cells;
};

struct PrintableList {
    QList<PrintableListColumn> columns;
    QList<PrintableListRow> rows;
};

PrintableList printableList(const GroupedList& list);

}  // namespace qm::ui
