#include "ui/model/panel/panel.h"

#include "ui/model/panel/input_checks.h"

#include <stdexcept>

namespace qm::ui {

namespace {

QString folded(const QString& key) {
    return key.toCaseFolded();
}

}  // namespace

// Counts the events in progress, so that items removed by a handler outlive the event that
// handed them out.
class Panel::EventScope {
public:
    explicit EventScope(Panel& panel) : panel_(panel) { ++panel_.eventDepth_; }
    ~EventScope() {
        if (--panel_.eventDepth_ == 0)
            panel_.graveyard_.clear();
    }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    Panel& panel_;
};

Panel::Panel(QObject* parent) : QObject(parent) {}

Panel::~Panel() = default;

void Panel::checkNewKey(const QString& key) const {
    if (!key.isEmpty() && byKey_.contains(folded(key)))
        throw std::invalid_argument("duplicate item key: " + key.toStdString());
}

PanelItem* Panel::add(int type, const QString& key, const QString& caption, int level) {
    return insert(count() + 1, type, key, caption, level);
}

PanelItem* Panel::insert(int position, int type, const QString& key, const QString& caption,
                         int level) {
    checkNewKey(key);
    const int index = qBound(0, position - 1, count());
    auto owned = std::unique_ptr<PanelItem>(
        new PanelItem(this, nullptr, type, key, caption, qMax(0, level)));
    PanelItem* item = owned.get();
    items_.insert(items_.begin() + index, std::move(owned));
    if (!key.isEmpty())
        byKey_.insert(folded(key), item);
    emit itemsChanged();
    return item;
}

PanelItem* Panel::addChild(PanelItem* parent, int type, const QString& key,
                           const QString& caption) {
    const int index = indexOf(parent);
    if (index < 0)
        throw std::invalid_argument("addChild: the parent is not an item of this panel");
    return insert(descendantEnd(index) + 1, type, key, caption, parent->level() + 1);
}

int Panel::descendantEnd(int index) const {
    const int level = items_[index]->level_;
    int end = index + 1;
    while (end < count() && items_[end]->level_ > level) ++end;
    return end;
}

int Panel::indexOf(const PanelItem* item) const {
    if (!item || item->panel_ != this || item->owner_)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (items_[i].get() == item)
            return i;
    return -1;
}

void Panel::forget(PanelItem* item) {
    if (selected_ == item)
        selected_ = nullptr;
    if (editing_ == item)
        editing_ = nullptr;
    for (const auto& s : item->subItems_) forget(s.get());
}

void Panel::discard(std::unique_ptr<PanelItem> item) {
    if (eventDepth_ > 0)
        graveyard_.push_back(std::move(item));
}

void Panel::remove(PanelItem* item) {
    if (!item || item->panel_ != this)
        return;
    if (PanelItem* owner = item->owner_) {
        auto& subs = owner->subItems_;
        for (auto it = subs.begin(); it != subs.end(); ++it) {
            if (it->get() != item)
                continue;
            std::unique_ptr<PanelItem> gone = std::move(*it);
            subs.erase(it);
            forget(gone.get());
            discard(std::move(gone));
            itemChanged(owner, ItemProperty::SubItems);
            return;
        }
        return;
    }
    const int index = indexOf(item);
    if (index < 0)
        return;
    const int end = descendantEnd(index);
    std::vector<std::unique_ptr<PanelItem>> gone;
    for (int i = index; i < end; ++i) gone.push_back(std::move(items_[i]));
    items_.erase(items_.begin() + index, items_.begin() + end);
    for (auto& g : gone) {
        if (!g->key_.isEmpty())
            byKey_.remove(folded(g->key_));
        forget(g.get());
        discard(std::move(g));
    }
    emit itemsChanged();
}

void Panel::clear() {
    std::vector<std::unique_ptr<PanelItem>> gone;
    gone.swap(items_);
    byKey_.clear();
    for (auto& g : gone) {
        forget(g.get());
        discard(std::move(g));
    }
    emit itemsChanged();
}

PanelItem* Panel::at(int position) const {
    if (position < 1 || position > count())
        return nullptr;
    return items_[position - 1].get();
}

int Panel::positionOf(const PanelItem* item) const {
    return indexOf(item) + 1;
}

QList<PanelItem*> Panel::items() const {
    QList<PanelItem*> list;
    list.reserve(count());
    for (const auto& i : items_) list.append(i.get());
    return list;
}

namespace {

PanelItem* findSubItem(const PanelItem* item, const QString& key) {
    if (PanelItem* found = item->subItem(key))
        return found;
    for (PanelItem* sub : item->subItems())
        if (PanelItem* found = findSubItem(sub, key))
            return found;
    return nullptr;
}

}  // namespace

PanelItem* Panel::item(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    if (PanelItem* found = byKey_.value(folded(key)))
        return found;
    for (const auto& i : items_)
        if (PanelItem* found = findSubItem(i.get(), key))
            return found;
    return nullptr;
}

PanelItem& Panel::require(const QString& key) const {
    PanelItem* found = item(key);
    if (!found)
        throw std::out_of_range("no panel item of key " + key.toStdString());
    return *found;
}

QList<PanelItem*> Panel::numberedRows(const QString& key) const {
    QList<PanelItem*> rows;
    for (int n = 1;; ++n) {
        PanelItem* row = item(key + QString::number(n));
        if (!row)
            return rows;
        rows.append(row);
    }
}

QString Panel::text(const QString& key) const {
    const PanelItem* found = item(key);
    return found ? found->text() : QString();
}

bool Panel::setValue(const QString& key, const QVariant& value, Origin origin) {
    PanelItem* found = item(key);
    if (!found)
        return false;
    found->setValue(value, origin);
    return true;
}

bool Panel::isChecked(const QString& key) const {
    const PanelItem* found = item(key);
    return found && found->isChecked();
}

bool Panel::setChecked(const QString& key, bool checked, Origin origin) {
    PanelItem* found = item(key);
    if (!found)
        return false;
    found->setChecked(checked, origin);
    return true;
}

void Panel::setRedraw(bool on) {
    if (on == redraw_)
        return;
    redraw_ = on;
    emit redrawChanged(on);
}

void Panel::setBorderStyle(int style) {
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    emit stateChanged();
}

void Panel::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    emit stateChanged();
}

void Panel::itemChanged(PanelItem* item, ItemProperty property) {
    emit propertyChanged(item, property);
}

void Panel::emitValueChanged(PanelItem* item, Origin origin) {
    EventScope scope(*this);
    emit valueChanged(item, origin);
}

void Panel::emitCheckedChanged(PanelItem* item, Origin origin) {
    EventScope scope(*this);
    emit checkedChanged(item, origin);
}

void Panel::rekey(PanelItem* item, const QString& oldKey, const QString& newKey) {
    if (folded(oldKey) != folded(newKey))
        checkNewKey(newKey);
    if (!oldKey.isEmpty())
        byKey_.remove(folded(oldKey));
    if (!newKey.isEmpty())
        byKey_.insert(folded(newKey), item);
}

void Panel::selectionChanged(PanelItem* item, bool selected) {
    if (selected) {
        PanelItem* previous = selected_;
        selected_ = item;
        if (previous && previous != item)
            previous->setSelected(false);
    } else if (selected_ == item) {
        selected_ = nullptr;
    }
}

void Panel::untickNeighbourOptions(PanelItem* item, Origin origin) {
    // The options that go together are the run of option items around it at its level under the
    // same parent; anything else at that level (a heading, a separator) ends the run.
    QList<PanelItem*> neighbours;
    if (PanelItem* owner = item->owner_) {
        const QList<PanelItem*> subs = owner->subItems();
        const int at = subs.indexOf(item);
        for (int i = at - 1; i >= 0 && isOptionType(subs[i]->type_); --i)
            neighbours.append(subs[i]);
        for (int i = at + 1; i < subs.size() && isOptionType(subs[i]->type_); ++i)
            neighbours.append(subs[i]);
    } else {
        const int at = indexOf(item);
        const int level = item->level_;
        for (int step : {-1, 1}) {
            for (int i = at + step; i >= 0 && i < count(); i += step) {
                PanelItem* other = items_[i].get();
                if (other->level_ > level)
                    continue;
                if (other->level_ < level || !isOptionType(other->type_))
                    break;
                neighbours.append(other);
            }
        }
    }
    for (PanelItem* other : neighbours) other->setChecked(false, origin);
}

bool Panel::takesUserAction(const PanelItem* item) const {
    if (!item || item->panel_ != this || !visible_)
        return false;
    for (const PanelItem* i = item; i; i = i->owner_)
        if (!i->enabled_ || !i->visible_)
            return false;
    return true;
}

bool Panel::userClick(PanelItem* item) {
    if (!takesUserAction(item))
        return false;
    EventScope scope(*this);
    const int type = item->type_;
    if (isOptionType(type)) {
        if (!item->checked_) {
            untickNeighbourOptions(item, Origin::User);
            item->setChecked(true, Origin::User);
        }
    } else if (isTickType(type)) {
        item->setChecked(!item->checked_, Origin::User);
    }
    emit clicked(item);
    return true;
}

bool Panel::userOpenMenu(PanelItem* item) {
    if (!takesUserAction(item))
        return false;
    EventScope scope(*this);
    emit menuOpening(item);
    return true;
}

bool Panel::userPressButton(PanelItem* item) {
    if (!takesUserAction(item))
        return false;
    EventScope scope(*this);
    emit buttonPressed(item);
    return true;
}

bool Panel::userOpenList(PanelItem* item) {
    if (!takesUserAction(item))
        return false;
    EventScope scope(*this);
    bool cancel = false;
    emit listOpening(item, cancel);
    return !cancel;
}

bool Panel::userChooseEntry(PanelItem* item, PanelItem* entry) {
    if (!takesUserAction(item) || !entry || entry->owner_ != item)
        return false;
    EventScope scope(*this);
    chosenEntry_ = entry;
    item->setValue(entry->caption_, Origin::User);
    emit valueCommitted(item);
    chosenEntry_ = nullptr;
    return true;
}

EditStart Panel::userBeginEdit(PanelItem* item) {
    EditStart edit;
    editing_ = nullptr;
    if (!takesUserAction(item)) {
        edit.cancel = true;
        return edit;
    }
    EventScope scope(*this);
    // By default the whole text is selected, ready to be typed over.
    edit.selLength = static_cast<int>(item->value_.size());
    emit editStarting(item, edit);
    if (!edit.cancel)
        editing_ = item;
    return edit;
}

bool Panel::userEndEdit(PanelItem* item, const QString& text) {
    if (!item || editing_ != item)
        return false;
    editing_ = nullptr;
    EventScope scope(*this);
    item->setValue(text, Origin::User);
    emit editEnded(item);
    emit valueCommitted(item);
    return true;
}

bool Panel::userType(PanelItem* item, const QString& text) {
    if (!item || editing_ != item)
        return false;
    EventScope scope(*this);
    emit textTyped(item, text);
    return true;
}

QString Panel::userCheckInput(PanelItem* item, const QString& text) {
    if (!item || editing_ != item)
        return {};
    const QString refusal = inputRefusal(*item, text, QDate::currentDate());
    if (!refusal.isEmpty()) {
        EventScope scope(*this);
        emit inputRefused(item, refusal);
    }
    return refusal;
}

QObject* Panel::userDateDropDown(PanelItem* item) {
    if (!takesUserAction(item))
        return nullptr;
    EventScope scope(*this);
    QObject* window = nullptr;
    emit dateDropDown(item, window);
    return window;
}

bool Panel::userSetExpanded(PanelItem* item, bool expanded) {
    if (!takesUserAction(item))
        return false;
    item->setExpanded(expanded);
    return true;
}

bool Panel::userSelect(PanelItem* item) {
    if (!takesUserAction(item))
        return false;
    item->setSelected(true);
    return true;
}

}  // namespace qm::ui
