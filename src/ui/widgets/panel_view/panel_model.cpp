#include "ui/widgets/panel_view/panel_model.h"

#include "core/money.h"

#include <QColor>
#include <QFont>

namespace qm::ui {

bool isEditableType(int type) {
    return isTextEntryType(type) || type == ItemType::MaskedText ||
           type == ItemType::MultiLineText || type == ItemType::TextWithButton ||
           type == ItemType::DropDownList;
}

bool hasValueCell(int type) {
    return isEditableType(type) || type == ItemType::HiddenValue || type == ItemType::Colour;
}

namespace {

// A masked item with no mask or a one-character mask hides what is typed (passwords).
QString shownValue(const PanelItem& item) {
    if (item.itemType() == ItemType::MaskedText && item.mask().size() <= 1) {
        const QChar echo = item.mask().isEmpty() ? QChar('*') : item.mask().at(0);
        return QString(item.text().size(), echo);
    }
    if (item.itemType() == ItemType::MultiLineText)
        return item.text();
    // An amount shows as money whatever form it was written in ("150" is "150,00 €").
    if (item.format() == ItemFormat::Currency) {
        if (const std::optional<core::Money> amount = core::Money::tryParse(item.text());
            amount && !item.text().trimmed().isEmpty())
            return amount->toString(core::Money::Format::Currency);
    }
    QString text = item.text();
    return text.replace('\n', ' ');
}

// Captions carry tabs to line up their values; the view lines them up itself.
QString shownCaption(const PanelItem& item) {
    QString caption = item.caption();
    return caption.replace('\t', ' ');
}

}  // namespace

PanelModel::PanelModel(Panel* panel, QObject* parent) : QAbstractItemModel(parent) {
    setPanel(panel);
}

PanelModel::~PanelModel() = default;

void PanelModel::setPanel(Panel* panel) {
    if (panel == panel_ && panel)
        return;
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    beginResetModel();
    panel_ = panel;
    rebuild();
    endResetModel();
    if (!panel)
        return;
    connections_ << connect(panel, &Panel::itemsChanged, this, &PanelModel::onItemsChanged)
                 << connect(panel, &Panel::propertyChanged, this, &PanelModel::onPropertyChanged)
                 << connect(panel, &QObject::destroyed, this, [this] {
                        beginResetModel();
                        nodes_.clear();
                        roots_.clear();
                        byItem_.clear();
                        ++generation_;
                        endResetModel();
                    });
}

void PanelModel::setImageProvider(ImageProvider provider) {
    images_ = std::move(provider);
    if (!nodes_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1), {Qt::DecorationRole});
}

void PanelModel::rebuild() {
    nodes_.clear();
    roots_.clear();
    byItem_.clear();
    ++generation_;
    if (!panel_)
        return;
    const QList<PanelItem*> items = panel_->items();
    nodes_.reserve(items.size());
    // Open ancestors, by increasing level: an item hangs under the last one of a lower level.
    QList<int> open;
    for (PanelItem* item : items) {
        while (!open.isEmpty() && nodes_[open.last()].item->level() >= item->level())
            open.removeLast();
        Node node;
        node.item = item;
        node.parent = open.isEmpty() ? -1 : open.last();
        const int at = static_cast<int>(nodes_.size());
        QList<int>& siblings = node.parent < 0 ? roots_ : nodes_[node.parent].children;
        node.row = static_cast<int>(siblings.size());
        siblings.append(at);
        nodes_.push_back(std::move(node));
        byItem_.insert(item, at);
        open.append(at);
    }
}

void PanelModel::onItemsChanged() {
    beginResetModel();
    rebuild();
    endResetModel();
}

void PanelModel::onPropertyChanged(PanelItem* item, ItemProperty property) {
    if (property == ItemProperty::Level) {
        onItemsChanged();
        return;
    }
    const QModelIndex first = indexOf(item, CaptionColumn);
    if (!first.isValid())
        return;  // a list entry or a menu item: not a row
    emit dataChanged(first, first.siblingAtColumn(ValueColumn));
}

const QList<int>& PanelModel::childrenOf(int node) const {
    return node < 0 ? roots_ : nodes_[node].children;
}

PanelItem* PanelModel::itemAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const quintptr node = index.internalId();
    return node < nodes_.size() ? nodes_[node].item : nullptr;
}

QModelIndex PanelModel::indexOf(const PanelItem* item, int column) const {
    const auto found = byItem_.constFind(item);
    if (found == byItem_.cend())
        return {};
    return createIndex(nodes_[*found].row, column, quintptr(*found));
}

QModelIndex PanelModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column > ValueColumn || row < 0)
        return {};
    const int parentNode = parent.isValid() ? int(parent.internalId()) : -1;
    if (parent.isValid() && (parent.model() != this || parentNode >= int(nodes_.size())))
        return {};
    const QList<int>& children = childrenOf(parentNode);
    if (row >= children.size())
        return {};
    return createIndex(row, column, quintptr(children[row]));
}

QModelIndex PanelModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() >= nodes_.size())
        return {};
    const int parentNode = nodes_[child.internalId()].parent;
    if (parentNode < 0)
        return {};
    return createIndex(nodes_[parentNode].row, CaptionColumn, quintptr(parentNode));
}

int PanelModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > CaptionColumn)
        return 0;
    if (!parent.isValid())
        return static_cast<int>(roots_.size());
    if (parent.internalId() >= nodes_.size())
        return 0;
    return static_cast<int>(nodes_[parent.internalId()].children.size());
}

int PanelModel::columnCount(const QModelIndex&) const {
    return 2;
}

QVariant PanelModel::data(const QModelIndex& index, int role) const {
    const PanelItem* item = itemAt(index);
    if (!item)
        return {};
    const int type = item->itemType();
    const bool valueCell = index.column() == ValueColumn;
    switch (role) {
        case Qt::DisplayRole:
            if (!valueCell)
                return shownCaption(*item);
            return hasValueCell(type) && type != ItemType::Colour ? shownValue(*item) : QString();
        case Qt::EditRole:
            return valueCell ? item->text() : item->caption();
        case Qt::ToolTipRole:
            return item->tooltip().isEmpty() ? QVariant() : QVariant(item->tooltip());
        case Qt::StatusTipRole:
            return item->description().isEmpty() ? QVariant() : QVariant(item->description());
        case Qt::DecorationRole:
            if (valueCell || !images_ || item->image().isEmpty() || item->image() == "-1")
                return {};
            return images_(item->image());
        case Qt::CheckStateRole:
            if (valueCell || !isTickType(type))
                return {};
            return item->isChecked() ? Qt::Checked : Qt::Unchecked;
        case Qt::ForegroundRole:
            if (item->drawColour() == kDefaultColour)
                return {};
            return QColor(QRgb(item->drawColour()));
        case Qt::FontRole:
            if (!item->isBold())
                return {};
            {
                QFont font;
                font.setBold(true);
                return font;
            }
        case Qt::TextAlignmentRole:
            if (valueCell && (type == ItemType::Number || item->format() == ItemFormat::Currency))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

Qt::ItemFlags PanelModel::flags(const QModelIndex& index) const {
    const PanelItem* item = itemAt(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (item->isEnabled())
        flags |= Qt::ItemIsEnabled;
    if (index.column() == ValueColumn && isEditableType(item->itemType()))
        flags |= Qt::ItemIsEditable;
    if (!index.model()->hasChildren(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

}  // namespace qm::ui
