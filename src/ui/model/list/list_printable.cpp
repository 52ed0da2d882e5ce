#include "ui/model/list/list_printable.h"

namespace qm::ui {

PrintableList printableList(const GroupedList& list) {
    PrintableList out;
    std::vector<int> shown;
    for (int p = 0; p < list.columnCount(); ++p) {
        const int c = list.columnAt(p);
        if (!list.isColumnShown(c))
            continue;
        shown.push_back(c);
        const ListColumnType type = list.data().column(c).type;
        PrintableListColumn column;
        column.caption = list.data().column(c).key;
        column.alignRight = type == ListColumnType::Integer || type == ListColumnType::Real ||
                            type == ListColumnType::Money;
        column.barcode = type == ListColumnType::Barcode && list.barcodeFontReady();
        out.columns.append(column);
    }
    for (int row : list.visibleRows()) {
        PrintableListRow line;
        const DisplayRow& d = list.displayRow(row);
        line.kind = d.kind;
        line.level = d.kind == DisplayRow::Kind::Group ? d.level : 0;
        for (int c : shown) {
            const ListColumnType type = list.data().column(c).type;
            PrintableListCell cell;
            // Pictures print as nothing: their cell text is a file name.
            if (type == ListColumnType::Image && d.kind == DisplayRow::Kind::Data) {
                line.cells.append(cell);
                continue;
            }
            cell.text = list.cellText(row, c);
            const QVariant v = list.cellValue(row, c);
            if (v.typeId() != QMetaType::QString)
                cell.value = v;
            line.cells.append(cell);
        }
        out.rows.append(line);
    }
    return out;
}

}  // namespace qm::ui
