#include "ui/model/panel/panel_item.h"

#include <stdexcept>

#include "data/record.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {

PanelItem::PanelItem(Panel* panel, PanelItem* owner, int type, QString key, QString caption,
                     int level)
    : panel_(panel),
      owner_(owner),
      key_(std::move(key)),
      type_(type),
      caption_(std::move(caption)),
      level_(level) {}

PanelItem::~PanelItem() = default;

void PanelItem::changed(ItemProperty property) {
    if (panel_)
        panel_->itemChanged(this, property);
}

template <typename T>
void PanelItem::assign(T& field, const T& value, ItemProperty property) {
    if (field == value)
        return;
    field = value;
    changed(property);
}

void PanelItem::setKey(const QString& key) {
    if (key == key_)
        return;
    if (owner_) {
        if (!key.isEmpty() && key.compare(key_, Qt::CaseInsensitive) != 0 && owner_->subItem(key))
            throw std::invalid_argument("duplicate sub-item key: " + key.toStdString());
    } else if (panel_) {
        panel_->rekey(this, key_, key);
    }
    key_ = key;
    changed(ItemProperty::Key);
}

void PanelItem::setItemType(int type) {
    assign(type_, type, ItemProperty::Type);
}

void PanelItem::setCaption(const QString& caption) {
    assign(caption_, caption, ItemProperty::Caption);
}

void PanelItem::setValue(const QVariant& value, Origin origin) {
    // The item shows text; a date or a number written by the program reads as the user sees it.
    const QString text =
        value.typeId() == QMetaType::QString ? value.toString() : data::valueText(value);
    if (text == value_)
        return;
    value_ = text;
    changed(ItemProperty::Value);
    if (panel_)
        panel_->emitValueChanged(this, origin);
}

void PanelItem::setChecked(bool checked, Origin origin) {
    if (checked == checked_)
        return;
    checked_ = checked;
    changed(ItemProperty::Checked);
    if (panel_)
        panel_->emitCheckedChanged(this, origin);
}

void PanelItem::setTag(const QVariant& tag) {
    // Compared with type: a tag of false and a tag of "" are not the same value.
    if (tag.metaType() == tag_.metaType() && tag == tag_)
        return;
    tag_ = tag;
    changed(ItemProperty::Tag);
}

void PanelItem::setVisible(bool visible) {
    assign(visible_, visible, ItemProperty::Visibility);
}

void PanelItem::setEnabled(bool enabled) {
    assign(enabled_, enabled, ItemProperty::Enabled);
}

void PanelItem::setLevel(int level) {
    assign(level_, qMax(0, level), ItemProperty::Level);
}

void PanelItem::setExpanded(bool expanded) {
    assign(expanded_, expanded, ItemProperty::Expanded);
}

void PanelItem::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    if (panel_)
        panel_->selectionChanged(this, selected);
    changed(ItemProperty::Selected);
}

void PanelItem::setChangedMark(bool mark) {
    assign(changedMark_, mark, ItemProperty::ChangedMark);
}

void PanelItem::setImage(const QString& image) {
    assign(image_, image, ItemProperty::Image);
}

void PanelItem::setTooltip(const QString& tooltip) {
    assign(tooltip_, tooltip, ItemProperty::Tooltip);
}

void PanelItem::setDescription(const QString& description) {
    assign(description_, description, ItemProperty::Description);
}

void PanelItem::setShortcut(const QString& shortcut) {
    assign(shortcut_, shortcut, ItemProperty::Shortcut);
}

void PanelItem::setHighlightColour(qint64 rgb) {
    assign(highlightColour_, rgb, ItemProperty::HighlightColour);
}

void PanelItem::setDrawColour(qint64 rgb) {
    assign(drawColour_, rgb, ItemProperty::DrawColour);
}

void PanelItem::setBold(bool bold) {
    assign(bold_, bold, ItemProperty::Bold);
}

DropDown PanelItem::dropDown() const {
    if (dropDown_ == DropDown::None && type_ == ItemType::DropDownList)
        return DropDown::List;
    return dropDown_;
}

void PanelItem::setDropDown(DropDown dropDown) {
    assign(dropDown_, dropDown, ItemProperty::DropDown);
}

void PanelItem::setFormat(const QString& format) {
    assign(format_, format, ItemProperty::Format);
}

void PanelItem::setMask(const QString& mask) {
    assign(mask_, mask, ItemProperty::Mask);
}

void PanelItem::setMaxLength(int length) {
    assign(maxLength_, qMax(0, length), ItemProperty::MaxLength);
}

QList<PanelItem*> PanelItem::subItems() const {
    QList<PanelItem*> list;
    list.reserve(subItemCount());
    for (const auto& s : subItems_) list.append(s.get());
    return list;
}

PanelItem* PanelItem::subItem(int position) const {
    if (position < 1 || position > subItemCount())
        return nullptr;
    return subItems_[position - 1].get();
}

PanelItem* PanelItem::subItem(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    for (const auto& s : subItems_)
        if (s->key_.compare(key, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

PanelItem* PanelItem::addSubItem(int type, const QString& key, const QString& caption) {
    if (subItem(key))
        throw std::invalid_argument("duplicate sub-item key: " + key.toStdString());
    subItems_.push_back(
        std::unique_ptr<PanelItem>(new PanelItem(panel_, this, type, key, caption, 0)));
    changed(ItemProperty::SubItems);
    return subItems_.back().get();
}

PanelItem* PanelItem::addEntry(const QString& caption, const QString& key) {
    return addSubItem(ItemType::ListEntry, key, caption);
}

PanelItem* PanelItem::entryByCaption(const QString& caption) const {
    for (const auto& s : subItems_)
        if (s->caption_ == caption)
            return s.get();
    return nullptr;
}

QStringList PanelItem::entryCaptions() const {
    QStringList list;
    for (const auto& s : subItems_) list.append(s->caption_);
    return list;
}

void PanelItem::clearSubItems() {
    if (subItems_.empty())
        return;
    std::vector<std::unique_ptr<PanelItem>> gone;
    gone.swap(subItems_);
    for (auto& s : gone) {
        if (panel_) {
            panel_->forget(s.get());
            panel_->discard(std::move(s));
        }
    }
    changed(ItemProperty::SubItems);
}

int PanelItem::position() const {
    return panel_ && !owner_ ? panel_->positionOf(this) : 0;
}

PanelItem* PanelItem::parentItem() const {
    if (owner_)
        return owner_;
    const int pos = position();
    for (int p = pos - 1; p >= 1; --p) {
        PanelItem* before = panel_->at(p);
        if (before->level_ < level_)
            return before;
    }
    return nullptr;
}

QList<PanelItem*> PanelItem::children() const {
    QList<PanelItem*> list;
    const int pos = position();
    if (pos == 0)
        return list;
    // Levels of the items met under this one that are still open; an item whose level closes
    // them all is a direct child, even when it stands two levels deeper.
    QList<int> open;
    for (int p = pos + 1; p <= panel_->count(); ++p) {
        PanelItem* next = panel_->at(p);
        if (next->level_ <= level_)
            break;
        while (!open.isEmpty() && open.last() >= next->level_) open.removeLast();
        if (open.isEmpty())
            list.append(next);
        open.append(next->level_);
    }
    return list;
}

bool PanelItem::isDisplayed() const {
    if (!visible_)
        return false;
    if (owner_)
        return owner_->isDisplayed();
    for (const PanelItem* p = parentItem(); p; p = p->parentItem())
        if (!p->visible_ || !p->expanded_)
            return false;
    return true;
}

}  // namespace qm::ui
