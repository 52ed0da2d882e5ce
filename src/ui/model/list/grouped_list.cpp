#include "ui/model/list/grouped_list.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <limits>

#include "core/french_format.h"
#include "ui/model/list/french_collation.h"

namespace qm::ui {

using core::Money;

namespace {

constexpr qint64 kNullRank = std::numeric_limits<qint64>::min();

// Doubles mapped onto integers in the same order, so every sort key compares as an integer.
qint64 orderedBits(double value) {
    const auto bits = std::bit_cast<qint64>(value);
    return bits >= 0 ? bits : kNullRank - bits;
}

bool isTextual(ListColumnType type) {
    return type == ListColumnType::Text || type == ListColumnType::Image ||
           type == ListColumnType::Barcode;
}

bool isNumeric(ListColumnType type) {
    return type == ListColumnType::Integer || type == ListColumnType::Real ||
           type == ListColumnType::Money;
}

// A reversal: the order other than `first` for a column sorted `first`, else `first` (a column
// never sorted counts as neither).
SortOrder reversed(SortOrder order, SortOrder first) {
    const SortOrder other =
        first == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    return order == first ? other : first;
}

}  // namespace

GroupedList::GroupedList() = default;

// ----- data

void GroupedList::setData(ListData data) {
    QStringList previousOrder;
    for (int c : order_) previousOrder << data_.column(c).key;
    const QString currentKey = currentColumn_ >= 0 && currentColumn_ < data_.columnCount()
                                   ? data_.column(currentColumn_).key
                                   : QString();

    data_ = std::move(data);
    rankCache_.assign(size_t(data_.columnCount()), {});

    order_.clear();
    std::vector<std::uint8_t> placed(size_t(data_.columnCount()), 0);
    for (const QString& key : previousOrder) {
        const int c = data_.columnIndex(key);
        if (c >= 0 && !placed[size_t(c)]) {
            order_.push_back(c);
            placed[size_t(c)] = 1;
        }
    }
    for (int c = 0; c < data_.columnCount(); ++c)
        if (!placed[size_t(c)])
            order_.push_back(c);

    if (!currentKey.isEmpty() && data_.columnIndex(currentKey) >= 0)
        currentColumn_ = data_.columnIndex(currentKey);
    else if (currentColumn_ >= data_.columnCount() || currentColumn_ < 0)
        currentColumn_ = data_.columnCount() > 0 ? 0 : -1;
    regroup();
}

void GroupedList::deleteGroups() {
    levels_.clear();
    setData(ListData(data_.columns()));
}

// ----- columns

int GroupedList::positionOf(int column) const {
    const auto it = std::find(order_.begin(), order_.end(), column);
    return it == order_.end() ? -1 : int(it - order_.begin());
}

void GroupedList::moveColumn(int fromPosition, int toPosition) {
    const int count = int(order_.size());
    if (fromPosition < 0 || fromPosition >= count || toPosition < 0 || toPosition >= count ||
        fromPosition == toPosition)
        return;
    const int c = order_[size_t(fromPosition)];
    order_.erase(order_.begin() + fromPosition);
    order_.insert(order_.begin() + toPosition, c);
}

GroupedList::ColumnState& GroupedList::stateOf(int column) {
    return states_[data_.column(column).key];
}

const GroupedList::ColumnState* GroupedList::stateOf(int column) const {
    const auto it = states_.constFind(data_.column(column).key);
    return it == states_.cend() ? nullptr : &it.value();
}

void GroupedList::setColumnHidden(int column, bool hidden) {
    stateOf(column).hidden = hidden;
}

bool GroupedList::isColumnHiddenByHost(int column) const {
    const ColumnState* s = stateOf(column);
    return s && s->hidden;
}

bool GroupedList::isLevelColumn(int column) const {
    return std::find(levelColumns_.begin(), levelColumns_.end(), column) != levelColumns_.end();
}

bool GroupedList::isColumnShown(int column) const {
    if (column < 0 || column >= data_.columnCount())
        return false;
    if (isColumnHiddenByHost(column) || isLevelColumn(column))
        return false;
    const QString& key = data_.column(column).key;
    if (key == kCountColumnKey && levelColumns_.empty() && hideCountWhenUngrouped_)
        return false;
    if (key == kBarcodeColumnKey && !barcodeFontReady_ &&
        data_.columnIndex(QString::fromUtf16(kIdentifierColumnKey)) < 0)
        return false;
    return true;
}

void GroupedList::applyColumnChooser(
    const std::function<std::optional<bool>(const QString&)>& ticked) {
    std::stable_partition(order_.begin(), order_.end(), [&](int c) {
        const std::optional<bool> t = ticked(data_.column(c).key);
        return !t.has_value() || *t;
    });
}

void GroupedList::applySideBarVisibility(
    const std::function<std::optional<bool>(const QString&)>& ticked) {
    static const QStringList spare = {QStringLiteral("#1"), QStringLiteral("#2"),
                                      QStringLiteral("#3")};
    for (int c = 0; c < data_.columnCount(); ++c) {
        const QString& key = data_.column(c).key;
        const std::optional<bool> t = ticked(key);
        const bool hidden =
            key.isEmpty() || (t.has_value() && !*t) || (!t.has_value() && spare.contains(key));
        setColumnHidden(c, hidden);
    }
}

// ----- levels

bool GroupedList::addLevel(const QString& caption, int at) {
    if (levels_.contains(caption))
        return false;
    if (levelCount() >= columnCount())
        return false;
    if (at < 0 || at > levels_.size())
        at = int(levels_.size());
    levels_.insert(at, caption);
    return true;
}

void GroupedList::createGroup(int position) {
    if (position < 0 || position >= columnCount())
        return;
    levels_.append(data_.column(columnAt(position)).key);
}

void GroupedList::removeLevel(int level) {
    if (level >= 0 && level < levels_.size())
        levels_.removeAt(level);
}

void GroupedList::moveLevel(int from, int to) {
    if (from < 0 || from >= levels_.size() || to < 0 || to >= levels_.size() || from == to)
        return;
    levels_.move(from, to);
}

// ----- sorting

SortOrder GroupedList::sortOrder(int column) const {
    const ColumnState* s = stateOf(column);
    return s ? s->sort : SortOrder::None;
}

void GroupedList::setSortOrder(int column, SortOrder order) {
    stateOf(column).sort = order;
}

void GroupedList::clickHeader(int column) {
    if (column < 0 || column >= columnCount())
        return;
    setSortOrder(column, reversed(sortOrder(column), SortOrder::Ascending));
    currentColumn_ = column;
    regroup();
}

void GroupedList::dropHeaderOnColumn(int column, int targetPosition) {
    if (column < 0 || column >= columnCount())
        return;
    moveColumn(positionOf(column), targetPosition);
    currentColumn_ = column;
    regroup();
}

void GroupedList::clickGroupButton(int level) {
    if (level < 0 || level >= levels_.size())
        return;
    const int column = columnIndex(levels_[level]);
    if (column >= 0)
        setSortOrder(column, reversed(sortOrder(column), SortOrder::Descending));
    regroup();
}

void GroupedList::dropLevelOnColumn(int level, int targetPosition) {
    if (level < 0 || level >= levels_.size())
        return;
    const int column = columnIndex(levels_[level]);
    if (column >= 0 && targetPosition >= 0 && targetPosition < columnCount()) {
        if (columnAt(targetPosition) == column)
            setSortOrder(column, reversed(sortOrder(column), SortOrder::Ascending));
        else
            moveColumn(positionOf(column), targetPosition);
        currentColumn_ = column;
    }
    removeLevel(level);
    regroup();
}

const std::vector<qint64>& GroupedList::ranks(int column) const {
    std::vector<qint64>& cached = rankCache_[size_t(column)];
    if (!cached.empty() || data_.rowCount() == 0)
        return cached;
    const ListColumnType type = data_.column(column).type;
    const auto& nulls = data_.nulls(column);
    if (data_.isAbsent(column)) {
        cached.assign(size_t(data_.rowCount()), kNullRank);
    } else if (isTextual(type)) {
        cached = frenchTextRanks(data_.texts(column));
    } else if (type == ListColumnType::Real) {
        const auto& reals = data_.reals(column);
        cached.resize(reals.size());
        for (size_t i = 0; i < reals.size(); ++i)
            cached[i] = nulls[i] ? kNullRank : orderedBits(reals[i]);
    } else {
        cached = data_.integers(column);
        for (size_t i = 0; i < cached.size(); ++i)
            if (nulls[i])
                cached[i] = kNullRank;
    }
    return cached;
}

// ----- totals

ListTotal GroupedList::totalOf(int column) const {
    const ListColumn& c = data_.column(column);
    if (!isNumeric(c.type))
        return ListTotal::None;
    // The count column adds up the records of each group.
    if (c.key == kCountColumnKey)
        return ListTotal::Sum;
    return c.total;
}

bool GroupedList::isTotalled(int column) const {
    return totalOf(column) != ListTotal::None;
}

void GroupedList::accumulate(std::vector<Accumulator>& acc, size_t base, int row) const {
    for (size_t j = 0; j < totalledColumns_.size(); ++j) {
        const int c = totalledColumns_[j];
        if (data_.isNull(row, c))
            continue;
        Accumulator& a = acc[base + j];
        if (data_.column(c).type == ListColumnType::Real)
            a.real += data_.realAt(row, c);
        else
            a.sum += data_.integerAt(row, c);
        ++a.values;
    }
}

QVariant GroupedList::totalValue(const Accumulator& a, int column) const {
    const ListColumnType type = data_.column(column).type;
    if (totalOf(column) == ListTotal::Sum) {
        if (type == ListColumnType::Money)
            return QVariant::fromValue(Money::fromRaw(a.sum));
        if (type == ListColumnType::Real)
            return a.real;
        return QVariant::fromValue<qint64>(a.sum);
    }
    if (a.values == 0)
        return {};
    if (type == ListColumnType::Money) {
        // Exact: the mean of ten-thousandths, halves away from zero.
        const qint64 q = a.sum / a.values, r = a.sum % a.values;
        const qint64 twice = 2 * (r < 0 ? -r : r);
        return QVariant::fromValue(
            Money::fromRaw(q + (twice >= a.values ? (a.sum < 0 ? -1 : 1) : 0)));
    }
    if (type == ListColumnType::Real)
        return a.real / a.values;
    return double(a.sum) / a.values;
}

QString GroupedList::totalText(const Accumulator& a, int column) const {
    const QVariant v = totalValue(a, column);
    if (!v.isValid())
        return {};
    const ListColumn& c = data_.column(column);
    if (c.key == kCountColumnKey)
        return a.sum == 0 ? QString() : core::formatInteger(a.sum);
    if (c.type == ListColumnType::Integer && v.typeId() == QMetaType::Double)
        return core::formatGeneral(v.toDouble());
    return formatListValue(c, v);
}

// ----- regrouping

void GroupedList::regroup() {
    levelColumns_.clear();
    for (const QString& caption : levels_) {
        const int c = columnIndex(caption);
        if (c >= 0 && !isLevelColumn(c))
            levelColumns_.push_back(c);
    }
    // Level columns stand first, in level order.
    std::vector<int> order = levelColumns_;
    for (int c : order_)
        if (!isLevelColumn(c))
            order.push_back(c);
    order_ = std::move(order);
    const int n = int(levelColumns_.size());

    // Sort keys: the levels, then the current column within the innermost groups.
    struct Key {
        const qint64* ranks;
        bool descending;
    };
    std::vector<Key> keys;
    for (int c : levelColumns_)
        keys.push_back({ranks(c).data(), sortOrder(c) == SortOrder::Descending});
    if (currentColumn_ >= 0 && currentColumn_ < columnCount() && !isLevelColumn(currentColumn_))
        keys.push_back(
            {ranks(currentColumn_).data(), sortOrder(currentColumn_) == SortOrder::Descending});

    const int rows = data_.rowCount();
    std::vector<int> perm(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) perm[size_t(i)] = i;
    if (rows > 1 && !keys.empty())
        std::stable_sort(perm.begin(), perm.end(), [&keys](int a, int b) {
            for (const Key& k : keys) {
                const qint64 x = k.ranks[a], y = k.ranks[b];
                if (x != y)
                    return k.descending ? y < x : x < y;
            }
            return false;
        });

    totalledColumns_.clear();
    for (int c = 0; c < columnCount(); ++c)
        if (isTotalled(c))
            totalledColumns_.push_back(c);
    const size_t t = totalledColumns_.size();

    display_.clear();
    groups_.clear();
    groupTotals_.clear();
    grandTotals_.assign(t, {});
    display_.reserve(size_t(rows) + 1);

    std::vector<int> open(size_t(n), -1);
    std::vector<const qint64*> levelRanks;
    for (int c : levelColumns_) levelRanks.push_back(ranks(c).data());
    auto close = [this, t](int g) {
        ListGroup& group = groups_[size_t(g)];
        group.endRow = int(display_.size());
        if (group.parent < 0)
            return;
        groups_[size_t(group.parent)].records += group.records;
        for (size_t j = 0; j < t; ++j) {
            const Accumulator& from = groupTotals_[size_t(g) * t + j];
            Accumulator& to = groupTotals_[size_t(group.parent) * t + j];
            to.sum += from.sum;
            to.real += from.real;
            to.values += from.values;
        }
    };

    int previous = -1;
    for (int row : perm) {
        int d = n;
        if (previous < 0) {
            d = 0;
        } else {
            for (int k = 0; k < n; ++k)
                if (levelRanks[size_t(k)][row] != levelRanks[size_t(k)][previous]) {
                    d = k;
                    break;
                }
        }
        for (int k = n - 1; k >= d; --k)
            if (open[size_t(k)] >= 0)
                close(open[size_t(k)]);
        for (int k = d; k < n; ++k) {
            const int g = int(groups_.size());
            groups_.push_back(
                {k, k > 0 ? open[size_t(k - 1)] : -1, int(display_.size()), 0, row, 0});
            groupTotals_.resize(groupTotals_.size() + t);
            display_.push_back({DisplayRow::Kind::Group, quint8(k), g});
            open[size_t(k)] = g;
        }
        display_.push_back({DisplayRow::Kind::Data, quint8(n), row});
        if (n > 0) {
            const int inner = open[size_t(n - 1)];
            ++groups_[size_t(inner)].records;
            accumulate(groupTotals_, size_t(inner) * t, row);
        }
        accumulate(grandTotals_, 0, row);
        previous = row;
    }
    for (int k = n - 1; k >= 0; --k)
        if (open[size_t(k)] >= 0)
            close(open[size_t(k)]);
    if (rows > 0)
        display_.push_back({DisplayRow::Kind::Total, 0, 0});

    captionColumn_ = -1;
    for (int p = n; p < columnCount(); ++p)
        if (isColumnShown(columnAt(p))) {
            captionColumn_ = columnAt(p);
            break;
        }
    countColumn_ = -1;
    const int countKey = columnIndex(QString::fromUtf16(kCountColumnKey));
    if (rows > 0 && !countLineSuppressed_ && !(countKey >= 0 && isColumnShown(countKey))) {
        for (int p = 0; p < columnCount(); ++p) {
            const int c = columnAt(p);
            const ListColumnType type = data_.column(c).type;
            if (isColumnShown(c) && !isTotalled(c) && type != ListColumnType::Money &&
                type != ListColumnType::Date && type != ListColumnType::DateTime) {
                countColumn_ = c;
                break;
            }
        }
    }

    outlineDepth_ = n;
    expanded_.assign(groups_.size(), 1);
    resetRows();
    if (currentColumn_ >= 0 && currentColumn_ < columnCount() && sortCallback_)
        sortCallback_(positionOf(currentColumn_));
}

void GroupedList::resetRows() {
    selected_.assign(display_.size(), 0);
    currentRow_ = -1;
    if (!display_.empty())
        setCurrentRow(0);
}

// ----- display

bool GroupedList::isDataRow(int row) const {
    return row >= 0 && row < displayRowCount() &&
           display_[size_t(row)].kind == DisplayRow::Kind::Data;
}

int GroupedList::dataRow(int row) const {
    return isDataRow(row) ? display_[size_t(row)].index : -1;
}

qint64 GroupedList::rowKey(int row) const {
    const int r = dataRow(row);
    return r < 0 ? 0 : data_.key(r);
}

QVariant GroupedList::cellValue(int row, int column) const {
    if (row < 0 || row >= displayRowCount() || column < 0 || column >= columnCount())
        return {};
    const DisplayRow& d = display_[size_t(row)];
    if (d.kind == DisplayRow::Kind::Data)
        return data_.value(d.index, column);
    const auto j = std::find(totalledColumns_.begin(), totalledColumns_.end(), column);
    if (d.kind == DisplayRow::Kind::Group) {
        const ListGroup& g = groups_[size_t(d.index)];
        if (column == captionColumn_)
            return data_.displayText(g.firstDataRow, levelColumns_[size_t(g.level)]);
        if (j == totalledColumns_.end() || !isColumnShown(column))
            return {};
        return totalValue(groupTotals_[size_t(d.index) * totalledColumns_.size() +
                                       size_t(j - totalledColumns_.begin())],
                          column);
    }
    if (column == countColumn_)
        return QVariant::fromValue<qint64>(recordCount());
    if (j == totalledColumns_.end() || !isColumnShown(column))
        return {};
    return totalValue(grandTotals_[size_t(j - totalledColumns_.begin())], column);
}

QString GroupedList::cellText(int row, int column) const {
    if (row < 0 || row >= displayRowCount() || column < 0 || column >= columnCount())
        return {};
    const DisplayRow& d = display_[size_t(row)];
    if (d.kind == DisplayRow::Kind::Data)
        return data_.displayText(d.index, column);
    const auto j = std::find(totalledColumns_.begin(), totalledColumns_.end(), column);
    const size_t jj = size_t(j - totalledColumns_.begin());
    if (d.kind == DisplayRow::Kind::Group) {
        if (column == captionColumn_)
            return cellValue(row, column).toString();
        if (j == totalledColumns_.end() || !isColumnShown(column))
            return {};
        return totalText(groupTotals_[size_t(d.index) * totalledColumns_.size() + jj], column);
    }
    if (column == countColumn_)
        return QStringLiteral("Enr : ") + core::formatInteger(recordCount());
    if (j == totalledColumns_.end() || !isColumnShown(column))
        return {};
    return totalText(grandTotals_[jj], column);
}

// ----- outline

void GroupedList::setOutlineDepth(int depth) {
    outlineDepth_ = std::clamp(depth, 0, levelCount());
    for (size_t g = 0; g < groups_.size(); ++g)
        expanded_[g] = groups_[g].level < outlineDepth_ ? 1 : 0;
}

void GroupedList::setGroupExpanded(int group, bool expanded) {
    if (group >= 0 && size_t(group) < expanded_.size())
        expanded_[size_t(group)] = expanded ? 1 : 0;
}

bool GroupedList::isRowVisible(int row) const {
    if (row < 0 || row >= displayRowCount())
        return false;
    // Innermost group enclosing the row: the last heading before it whose span covers it.
    auto it = std::upper_bound(groups_.begin(), groups_.end(), row,
                               [](int r, const ListGroup& g) { return r <= g.displayRow; });
    int g = int(it - groups_.begin()) - 1;
    while (g >= 0 && groups_[size_t(g)].endRow <= row) g = groups_[size_t(g)].parent;
    for (; g >= 0; g = groups_[size_t(g)].parent)
        if (!expanded_[size_t(g)])
            return false;
    return true;
}

std::vector<int> GroupedList::visibleRows() const {
    std::vector<int> rows;
    rows.reserve(display_.size());
    for (int i = 0; i < displayRowCount();) {
        rows.push_back(i);
        const DisplayRow& d = display_[size_t(i)];
        if (d.kind == DisplayRow::Kind::Group && !expanded_[size_t(d.index)])
            i = groups_[size_t(d.index)].endRow;
        else
            ++i;
    }
    return rows;
}

QString GroupedList::outlineToolTip() const {
    if (levelColumns_.empty())
        return {};
    int count = 0;
    for (int row : visibleRows())
        if (display_[size_t(row)].kind != DisplayRow::Kind::Data)
            ++count;
    return count >= 2 ? QString::number(count) : QString();
}

// ----- selection

void GroupedList::setCurrentRow(int row) {
    if (row < 0 || row >= displayRowCount())
        return;
    std::fill(selected_.begin(), selected_.end(), 0);
    selected_[size_t(row)] = 1;
    currentRow_ = row;
}

void GroupedList::setRowSelected(int row, bool selected) {
    if (row >= 0 && row < displayRowCount())
        selected_[size_t(row)] = selected ? 1 : 0;
}

bool GroupedList::isRowSelected(int row) const {
    return row >= 0 && row < displayRowCount() && selected_[size_t(row)] != 0;
}

void GroupedList::clearSelection() {
    std::fill(selected_.begin(), selected_.end(), 0);
}

QList<qint64> GroupedList::selectedKeys() const {
    QList<qint64> keys;
    for (int row = 0; row < displayRowCount(); ++row)
        if (selected_[size_t(row)] && isDataRow(row))
            keys << rowKey(row);
    return keys;
}

qint64 GroupedList::firstSelectedKey() const {
    const auto it = std::find(selected_.begin(), selected_.end(), 1);
    return it == selected_.end() ? 0 : rowKey(int(it - selected_.begin()));
}

void GroupedList::selectRowByKey(qint64 key) {
    if (key == 0) {
        setCurrentRow(0);
        return;
    }
    for (int row = 0; row < displayRowCount(); ++row)
        if (isDataRow(row) && rowKey(row) == key) {
            setCurrentRow(row);
            return;
        }
}

void GroupedList::selectAllRecords() {
    for (int row = 0; row < displayRowCount(); ++row)
        if (rowKey(row) > 0)
            selected_[size_t(row)] = 1;
}

// ----- pictures

QString GroupedList::picturePath(int row, int column) const {
    const int r = dataRow(row);
    if (r < 0 || column < 0 || column >= columnCount())
        return {};
    const ListColumn& c = data_.column(column);
    if (c.type != ListColumnType::Image || data_.isNull(r, column))
        return {};
    const QString& name = data_.textAt(r, column);
    if (name.trimmed().isEmpty())
        return {};
    const QString path = QDir(c.pictureFolder).filePath(name);
    return QFileInfo::exists(path) ? path : QString();
}

int GroupedList::pictureRowHeight(int row) const {
    int height = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnShown(c) || picturePath(row, c).isEmpty())
            continue;
        height = std::max(height, data_.column(c).imageKind == ImageKind::Photo ? 2000 : 1600);
    }
    return height;
}

}  // namespace qm::ui
