#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "ui/model/list/list_data.h"

namespace qm::ui {

enum class SortOrder { None, Ascending, Descending };

// A line of the list as shown: a record, a group heading with its totals (above its rows), or
// the totals line at the end.
struct DisplayRow {
    enum class Kind : quint8 { Data, Group, Total };
    Kind kind = Kind::Data;
    quint8 level = 0;  // Group: its level (0 outermost)
    int index = 0;     // Data: row of the data; Group: group number
};

struct ListGroup {
    int level = 0;
    int parent = -1;       // enclosing group, -1 at level 0
    int displayRow = 0;    // its heading
    int endRow = 0;        // first display row after its records
    int firstDataRow = 0;  // one of its records: the heading shows its value
    int records = 0;
};

// The grouped list of every list window: rows grouped on one or more columns (levels), sorted
// stably (French order for texts), with sums and averages per group, the totals line "Enr : ",
// the outline, the current row and the selection. Group levels are kept by caption and survive
// reloads, as do the column order, sort orders and hidden columns (by key).
class GroupedList {
public:
    GroupedList();

    // ----- data
    // Replaces the rows and regroups. Columns are matched by key with the previous data.
    void setData(ListData data);
    const ListData& data() const { return data_; }
    int recordCount() const { return data_.rowCount(); }
    // Empties the list and removes every level.
    void deleteGroups();

    // ----- columns, in display order (the row key is no column)
    int columnCount() const { return data_.columnCount(); }
    int columnAt(int position) const { return order_[size_t(position)]; }
    int positionOf(int column) const;
    // Column of a key, exact with case; -1 when none.
    int columnIndex(const QString& key) const { return data_.columnIndex(key); }
    void moveColumn(int fromPosition, int toPosition);
    // Columns switched off by the host's side bar or chooser (width 0).
    void setColumnHidden(int column, bool hidden);
    bool isColumnHiddenByHost(int column) const;
    // Whether the column shows: not hidden by the host, not a grouped column, not the count
    // column of an ungrouped list, not the bar-code column without its font.
    bool isColumnShown(int column) const;
    // Puts the wanted columns first: those the chooser offers and ticks, and those it does not
    // offer, in their order; the offered and unticked ones after them. `ticked` answers nullopt
    // for a column the chooser does not offer.
    void applyColumnChooser(const std::function<std::optional<bool>(const QString&)>& ticked);
    // The side bar's rule: a column shows unless its header is empty, the side bar offers it
    // unticked, or the side bar does not offer it and it is one of the spare columns "#1" to
    // "#3". `ticked` answers nullopt for a column the side bar does not offer.
    void applySideBarVisibility(const std::function<std::optional<bool>(const QString&)>& ticked);
    // The count column "Nombre" is hidden while the list is not grouped, except in the lists
    // that show it always (histories, stock statement, statistics, member queries).
    void setHideCountWhenUngrouped(bool hide) { hideCountWhenUngrouped_ = hide; }
    // No totals line at all (the robot editor's list).
    void setCountLineSuppressed(bool suppressed) { countLineSuppressed_ = suppressed; }
    // The bar-code font is ready (scanner user with a font set in the options).
    void setBarcodeFontReady(bool ready) { barcodeFontReady_ = ready; }
    bool barcodeFontReady() const { return barcodeFontReady_; }

    // ----- levels
    int levelCount() const { return int(levels_.size()); }
    const QStringList& levels() const { return levels_; }
    // "" when ungrouped, else the caption of the outermost level.
    QString isGroup() const { return levels_.isEmpty() ? QString() : levels_.first(); }
    // A header dropped on the group bar, as level `at` (appended when out of range). Refused
    // (false) when a level already has that caption or every column is grouped already.
    bool addLevel(const QString& caption, int at = -1);
    // A level added by program on the column at a display position: no checks, no regrouping.
    void createGroup(int position);
    void removeLevel(int level);
    void moveLevel(int from, int to);

    // ----- sorting
    SortOrder sortOrder(int column) const;
    void setSortOrder(int column, SortOrder order);
    // The column the rows are sorted on within their groups (-1: none).
    int currentColumn() const { return currentColumn_; }
    void setCurrentColumn(int column) { currentColumn_ = column; }
    // A click on a header: ascending, then descending, in turn; regroups.
    void clickHeader(int column);
    // A header dragged onto another column moves it there; regroups.
    void dropHeaderOnColumn(int column, int targetPosition);
    // A click on a level's button reverses its order (descending first); regroups.
    void clickGroupButton(int level);
    // A level's button dropped on the grid ends the level: on its own column it reverses the
    // column's order, elsewhere it moves the column there; regroups.
    void dropLevelOnColumn(int level, int targetPosition);
    // Called after every regrouping with the display position of the current column.
    void setSortCallback(std::function<void(int)> callback) { sortCallback_ = std::move(callback); }

    // ----- regrouping: the host's Update after each load
    void update() { regroup(); }
    void regroup();

    // ----- display
    int displayRowCount() const { return int(display_.size()); }
    const DisplayRow& displayRow(int row) const { return display_[size_t(row)]; }
    bool isDataRow(int row) const;
    // Data row of a display row, -1 for headings and the totals line.
    int dataRow(int row) const;
    // The record key; 0 for headings and the totals line.
    qint64 rowKey(int row) const;
    const std::vector<ListGroup>& groups() const { return groups_; }
    // Typed value of a cell: record values, group totals (Money, qint64 or double), the count
    // of the totals line; the caption of a heading as text.
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    // Column showing the caption of group headings: the first shown column after the levels.
    int captionColumn() const { return captionColumn_; }
    // Column showing "Enr : " and the record count on the totals line; -1 when none.
    int countColumn() const { return countColumn_; }

    // ----- outline
    // Opens the outline to a depth: headings of levels below `depth` are expanded.
    void setOutlineDepth(int depth);
    int outlineDepth() const { return outlineDepth_; }
    void setGroupExpanded(int group, bool expanded);
    bool isGroupExpanded(int group) const { return expanded_[size_t(group)] != 0; }
    bool isRowVisible(int row) const;
    std::vector<int> visibleRows() const;
    // The tooltip of the outline slider: the count of visible headings and totals line, from 2.
    QString outlineToolTip() const;

    // ----- current row and selection
    int currentRow() const { return currentRow_; }
    // Makes a row current and the only one selected.
    void setCurrentRow(int row);
    void setRowSelected(int row, bool selected);
    bool isRowSelected(int row) const;
    void clearSelection();
    // Keys of the selected records, in display order (headings are skipped).
    QList<qint64> selectedKeys() const;
    // Key of the first selected row (0 when none or when it is a heading).
    qint64 firstSelectedKey() const;
    // Makes the first row holding the key current; key 0 takes the first row. A key not found
    // leaves the current row alone.
    void selectRowByKey(qint64 key);
    // Selects every record row.
    void selectAllRecords();

    // The picture file of an image cell, empty when the cell is empty or the file is missing.
    // Pictures show on any list that has records, one record included.
    QString picturePath(int row, int column) const;
    // Row height in twips for a row with a picture; 0 when none shows.
    int pictureRowHeight(int row) const;

private:
    struct ColumnState {
        SortOrder sort = SortOrder::None;
        bool hidden = false;
    };
    struct Accumulator {
        qint64 sum = 0;   // whole numbers and money (ten-thousandths)
        double real = 0;  // Real columns
        int values = 0;   // non-null values, for averages
    };

    const std::vector<qint64>& ranks(int column) const;
    ColumnState& stateOf(int column);
    const ColumnState* stateOf(int column) const;
    bool isLevelColumn(int column) const;
    bool isTotalled(int column) const;
    ListTotal totalOf(int column) const;
    void accumulate(std::vector<Accumulator>& acc, size_t base, int dataRowIndex) const;
    QVariant totalValue(const Accumulator& a, int column) const;
    QString totalText(const Accumulator& a, int column) const;
    void resetRows();

    ListData data_;
    std::vector<int> order_;
    QHash<QString, ColumnState> states_;
    QStringList levels_;
    std::vector<int> levelColumns_;  // effective level columns, levels whose column exists
    int currentColumn_ = 0;
    bool hideCountWhenUngrouped_ = true;
    bool countLineSuppressed_ = false;
    bool barcodeFontReady_ = false;
    std::function<void(int)> sortCallback_;

    mutable std::vector<std::vector<qint64>> rankCache_;

    std::vector<DisplayRow> display_;
    std::vector<ListGroup> groups_;
    std::vector<int> totalledColumns_;
    std::vector<Accumulator> groupTotals_;  // groups × totalled columns
    std::vector<Accumulator> grandTotals_;
    std::vector<std::uint8_t> expanded_;
    int outlineDepth_ = 0;
    int captionColumn_ = -1;
    int countColumn_ = -1;

    int currentRow_ = -1;
    std::vector<std::uint8_t> selected_;
};

}  // namespace qm::ui
