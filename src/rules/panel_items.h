#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/field_source.h"

namespace qm::rules {

// A drop-down entry of a panel item.
struct DropDownEntry {
    QString key;
    QString caption;

    bool operator==(const DropDownEntry&) const = default;
};

// A record panel or side bar as the shared rules see it: its items by key (without case) and by
// position (from 1). The data layer's PanelItem carries value and check state; the panel adds what
// the rules read beside them: tag, caption and drop-down entries.
class PanelItems {
public:
    virtual ~PanelItems() = default;

    // The item of that key, or null when the panel holds none.
    virtual data::FieldSource* item(const QString& key) = 0;
    // "" when the panel holds no such item.
    virtual QString tag(const QString& key) const = 0;
    virtual QString caption(const QString& key) const = 0;
    virtual QList<DropDownEntry> entries(const QString& key) const = 0;

    virtual int count() const = 0;
    // Position 1 to count(); an item may have an empty key.
    virtual QString keyAt(int position) const = 0;
    virtual QString captionAt(int position) const = 0;

    // Suspends repainting while a rule writes several items.
    virtual void setRedraw(bool on) { (void)on; }

    bool exists(const QString& key) { return item(key) != nullptr; }
};

// Reading an item that every calling sheet holds: its absence is the caller's fault.
class MissingPanelItem : public std::logic_error {
public:
    explicit MissingPanelItem(const QString& key)
        : std::logic_error("panel item missing: " + key.toStdString()) {}
};

data::FieldSource& requireItem(PanelItems& panel, const QString& key);

// Sets the item's text when the panel holds it.
void setTextIfExists(PanelItems& panel, const QString& key, const QString& text);

// A check item's state: ticked, or showing "Oui" (how a yes/no field reads as text).
bool isItemChecked(const data::FieldSource& item);

// Keeps a panel's repainting off for a scope, whatever leaves it.
class RedrawOff {
public:
    explicit RedrawOff(PanelItems& panel) : panel_(panel) { panel_.setRedraw(false); }
    ~RedrawOff() { panel_.setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    PanelItems& panel_;
};

// A panel held in memory: for tests and for callers that run a rule without a window.
class MemoryPanel : public PanelItems {
public:
    // Adds an item (or replaces the one of the same key) and answers it.
    data::MemoryFieldSource& add(const QString& key, const QVariant& value = {},
                                 bool checked = false, const QString& caption = {},
                                 const QString& tag = {}, const QList<DropDownEntry>& entries = {});
    void setTag(const QString& key, const QString& tag);

    data::FieldSource* item(const QString& key) override;
    QString tag(const QString& key) const override;
    QString caption(const QString& key) const override;
    QList<DropDownEntry> entries(const QString& key) const override;
    int count() const override { return int(items_.size()); }
    QString keyAt(int position) const override;
    QString captionAt(int position) const override;
    void setRedraw(bool on) override;

    // The item's text, "" when the panel holds none.
    QString text(const QString& key);
    bool redraw() const { return redraw_; }
    int redrawChanges() const { return redrawChanges_; }

private:
    struct Entry {
        data::MemoryFieldSource item;
        QString caption;
        QString tag;
        QList<DropDownEntry> entries;
    };
    Entry* find(const QString& key) const;

    std::vector<std::unique_ptr<Entry>> items_;
    bool redraw_ = true;
    int redrawChanges_ = 0;
};

}  // namespace qm::rules
