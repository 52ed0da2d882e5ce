#include "ui/widgets/list_view/list_table_model.h"

#include <QBrush>
#include <QColor>
#include <QDate>
#include <QFont>
#include <algorithm>

#include "core/french_format.h"

namespace qm::ui {

namespace {

// Group headings and the totals line: black bold text on yellow, as every list shows them.
const QColor kTotalsBackground(255, 255, 0);

bool isNumber(ListColumnType type) {
    return type == ListColumnType::Integer || type == ListColumnType::Real ||
           type == ListColumnType::Money;
}

}  // namespace

ListTableModel::ListTableModel(GroupedList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
    rows_ = visibleLines();
}

std::vector<int> ListTableModel::visibleLines() const {
    std::vector<int> rows = list_.visibleRows();
    // A totals line with nothing on it (no count, no shown total) is not drawn.
    if (!rows.empty() && list_.displayRow(rows.back()).kind == DisplayRow::Kind::Total) {
        bool empty = true;
        for (int c = 0; c < list_.columnCount() && empty; ++c)
            empty = !list_.isColumnShown(c) || list_.cellText(rows.back(), c).isEmpty();
        if (empty)
            rows.pop_back();
    }
    return rows;
}

void ListTableModel::reload() {
    beginResetModel();
    rows_ = visibleLines();
    endResetModel();
}

void ListTableModel::setColumnLook(const QString& key, const ColumnLook& look) {
    looks_.insert(key, look);
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ListTableModel::displayRow(int tableRow) const {
    return tableRow >= 0 && size_t(tableRow) < rows_.size() ? rows_[size_t(tableRow)] : -1;
}

int ListTableModel::tableRow(int displayRow) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), displayRow);
    return it != rows_.end() && *it == displayRow ? int(it - rows_.begin()) : -1;
}

int ListTableModel::tableRowAtOrBefore(int displayRow) const {
    const auto it = std::upper_bound(rows_.begin(), rows_.end(), displayRow);
    return int(it - rows_.begin()) - 1;
}

int ListTableModel::columnAt(int section) const {
    return section >= 0 && section < list_.columnCount() ? list_.columnAt(section) : -1;
}

bool ListTableModel::drawsBarcodes() const {
    return list_.barcodeFontReady();
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.columnCount();
}

QString ListTableModel::text(int row, int column) const {
    const DisplayRow& line = list_.displayRow(row);
    if (line.kind != DisplayRow::Kind::Data)
        return list_.cellText(row, column);
    const ListColumn& c = list_.data().column(column);
    switch (c.type) {
        case ListColumnType::Image:
            // The picture takes the cell; a file name means nothing to the user.
            return {};
        case ListColumnType::Barcode:
            if (drawsBarcodes())
                return {};
            break;
        case ListColumnType::Date: {
            const QString format = looks_.value(c.key).dateFormat;
            if (!format.isEmpty()) {
                const QDate d = list_.cellValue(row, column).toDate();
                return d.isValid() ? core::frenchLocale().toString(d, format) : QString();
            }
            break;
        }
        default:
            break;
    }
    return list_.cellText(row, column);
}

Qt::Alignment ListTableModel::alignment(int row, int column) const {
    const ListColumn& c = list_.data().column(column);
    const DisplayRow& line = list_.displayRow(row);
    if (line.kind == DisplayRow::Kind::Group && column == list_.captionColumn())
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (line.kind == DisplayRow::Kind::Total && column == list_.countColumn())
        return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment set = looks_.value(c.key).alignment;
    if (set != Qt::Alignment())
        return set | ((set & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter);
    if (isNumber(c.type))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (c.type == ListColumnType::Boolean || c.type == ListColumnType::Image)
        return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = displayRow(index.row());
    const int column = columnAt(index.column());
    if (row < 0 || column < 0)
        return {};
    const DisplayRow& line = list_.displayRow(row);
    const bool totals = line.kind != DisplayRow::Kind::Data;
    switch (role) {
        case Qt::DisplayRole:
            return text(row, column);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(row, column));
        case Qt::BackgroundRole:
            return totals ? QVariant(QBrush(kTotalsBackground)) : QVariant();
        case Qt::ForegroundRole:
            return totals ? QVariant(QBrush(Qt::black)) : QVariant();
        case Qt::FontRole:
            if (totals) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::ToolTipRole:
            if (line.kind == DisplayRow::Kind::Data &&
                list_.data().column(column).type == ListColumnType::Barcode)
                return list_.cellText(row, column);
            return {};
        case KindRole:
            return int(line.kind);
        case LevelRole:
            return int(line.level);
        case GroupRole:
            return line.kind == DisplayRow::Kind::Group ? line.index : -1;
        case ExpandedRole:
            return line.kind == DisplayRow::Kind::Group && list_.isGroupExpanded(line.index);
        case CaptionColumnRole:
            return column == list_.captionColumn() && list_.levelCount() > 0;
        case PicturePathRole:
            return list_.picturePath(row, column);
        case ImageKindRole:
            return int(list_.data().column(column).imageKind);
        case BarcodeRole:
            if (line.kind == DisplayRow::Kind::Data && drawsBarcodes() &&
                list_.data().column(column).type == ListColumnType::Barcode)
                return list_.cellText(row, column).trimmed();
            return {};
        default:
            return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    const int column = columnAt(section);
    if (column < 0)
        return {};
    if (role == Qt::DisplayRole)
        return list_.data().column(column).key;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

}  // namespace qm::ui
