#include "rules/panel_items.h"

namespace qm::rules {

data::FieldSource& requireItem(PanelItems& panel, const QString& key) {
    data::FieldSource* item = panel.item(key);
    if (!item)
        throw MissingPanelItem(key);
    return *item;
}

void setTextIfExists(PanelItems& panel, const QString& key, const QString& text) {
    if (data::FieldSource* item = panel.item(key))
        item->setText(text);
}

bool isItemChecked(const data::FieldSource& item) {
    return item.isChecked() || item.text() == u"Oui";
}

data::MemoryFieldSource& MemoryPanel::add(const QString& key, const QVariant& value, bool checked,
                                          const QString& caption, const QString& tag,
                                          const QList<DropDownEntry>& entries) {
    auto entry = std::make_unique<Entry>(
        Entry{data::MemoryFieldSource(key, value, checked), caption, tag, entries});
    if (!key.isEmpty()) {
        for (auto& existing : items_) {
            if (existing->item.key().compare(key, Qt::CaseInsensitive) == 0) {
                existing = std::move(entry);
                return existing->item;
            }
        }
    }
    items_.push_back(std::move(entry));
    return items_.back()->item;
}

void MemoryPanel::setTag(const QString& key, const QString& tag) {
    if (Entry* e = find(key))
        e->tag = tag;
}

MemoryPanel::Entry* MemoryPanel::find(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    for (const auto& e : items_)
        if (e->item.key().compare(key, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

data::FieldSource* MemoryPanel::item(const QString& key) {
    Entry* e = find(key);
    return e ? &e->item : nullptr;
}

QString MemoryPanel::tag(const QString& key) const {
    const Entry* e = find(key);
    return e ? e->tag : QString();
}

QString MemoryPanel::caption(const QString& key) const {
    const Entry* e = find(key);
    return e ? e->caption : QString();
}

QList<DropDownEntry> MemoryPanel::entries(const QString& key) const {
    const Entry* e = find(key);
    return e ? e->entries : QList<DropDownEntry>();
}

QString MemoryPanel::keyAt(int position) const {
    return position >= 1 && position <= count() ? items_[position - 1]->item.key() : QString();
}

QString MemoryPanel::captionAt(int position) const {
    return position >= 1 && position <= count() ? items_[position - 1]->caption : QString();
}

void MemoryPanel::setRedraw(bool on) {
    redraw_ = on;
    ++redrawChanges_;
}

QString MemoryPanel::text(const QString& key) {
    data::FieldSource* i = item(key);
    return i ? i->text() : QString();
}

}  // namespace qm::rules
