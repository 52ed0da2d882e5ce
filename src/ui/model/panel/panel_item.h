#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "data/field_source.h"
#include "ui/model/panel/item_types.h"

namespace qm::ui {

class Panel;

// Who made a change: handlers tell the user's edits from the program's own writes by this.
enum class Origin { Program, User };

// The properties a view redraws; carried by Panel::propertyChanged.
enum class ItemProperty {
    Key,
    Caption,
    Type,
    Value,
    Tag,
    Checked,
    Visibility,
    Enabled,
    Level,
    Expanded,
    Selected,
    SubItems,
    Image,
    Tooltip,
    Description,
    Shortcut,
    ChangedMark,
    HighlightColour,
    DrawColour,
    Bold,
    DropDown,
    Format,
    Mask,
    MaxLength,
};

// What the drop-down arrow of an item opens. A date or month item asks the panel's handler for
// its picker (Panel::dateDropDown); a list asks for its entries (Panel::listOpening).
enum class DropDown { None, List, Date, Month };

// Formats that also say what an item takes, so that the view refuses a text that does not read
// as such before the edit ends: a date, an amount, a number (a count, a year).
namespace ItemFormat {
inline const QString ShortDate = QStringLiteral("Short Date");
inline const QString Currency = QStringLiteral("Currency");
inline const QString Number = QStringLiteral("General Number");
}  // namespace ItemFormat

// Colours are 0xRRGGBB; this one leaves the view's own colour.
inline constexpr qint64 kDefaultColour = -1;

// One item of a band, side bar, status bar or record panel. Items are owned by their panel (or,
// for list entries and menu sub-items, by the item they belong to) and are created through it.
// The value is text: whatever is written is turned into text the way a field shows it (dates
// dd/MM/yyyy, French decimal comma), as the panel shows it to the user.
//
// Writes of the value and of the tick raise the panel's valueChanged / checkedChanged at once,
// before the write returns, whoever made them: loaders rely on their own writes running the
// change handlers. Writing what the item already holds is no change and raises nothing.
class PanelItem final : public data::FieldSource {
public:
    PanelItem(const PanelItem&) = delete;
    PanelItem& operator=(const PanelItem&) = delete;
    ~PanelItem() override;

    Panel* panel() const { return panel_; }
    // The item this one is a sub-item of (list entry, menu item); null for a panel item.
    PanelItem* owner() const { return owner_; }

    QString key() const override { return key_; }
    // Throws std::invalid_argument when another item of the panel has that key.
    void setKey(const QString& key);

    int itemType() const { return type_; }
    void setItemType(int type);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // data::FieldSource: the value as text; writes through that interface are the program's.
    QVariant value() const override { return value_; }
    QString text() const override { return value_; }
    void setValue(const QVariant& value) override { setValue(value, Origin::Program); }
    void setText(const QString& text) override { setValue(text, Origin::Program); }
    void setValue(const QVariant& value, Origin origin);

    bool isChecked() const override { return checked_; }
    void setChecked(bool checked) override { setChecked(checked, Origin::Program); }
    void setChecked(bool checked, Origin origin);

    // A free value: the previous value of an edited item, or the code behind a list choice.
    QVariant tag() const { return tag_; }
    void setTag(const QVariant& tag);

    // 1 shown, 0 hidden.
    int visibility() const { return visible_ ? 1 : 0; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void setVisibility(int visibility) { setVisible(visibility != 0); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Indent level; 0 for top groups. The items that follow with a greater level are its children.
    int level() const { return level_; }
    void setLevel(int level);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

    // The current item of its panel; selecting one deselects the previous one.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    // Set on an item whose value the user changed (the sheets' formatting sets it); read and reset
    // by the shared routines. The panel does not set it by itself.
    bool changedMark() const { return changedMark_; }
    void setChangedMark(bool mark);

    // Image key; "-1" or empty for none.
    QString image() const { return image_; }
    void setImage(const QString& image);
    QString tooltip() const { return tooltip_; }
    void setTooltip(const QString& tooltip);
    QString description() const { return description_; }
    void setDescription(const QString& description);
    // As the band shows it: "Ctrl+N", "F9".
    QString shortcut() const { return shortcut_; }
    void setShortcut(const QString& shortcut);

    qint64 highlightColour() const { return highlightColour_; }
    void setHighlightColour(qint64 rgb);
    qint64 drawColour() const { return drawColour_; }
    void setDrawColour(qint64 rgb);
    // The filled mark: a group header drawn in bold.
    bool isBold() const { return bold_; }
    void setBold(bool bold);

    // A drop-down list has a list; a text item with a drop-down has what it is given.
    DropDown dropDown() const;
    void setDropDown(DropDown dropDown);
    // Display format of the value ("Currency", "Short Date"…), for the view.
    QString format() const { return format_; }
    void setFormat(const QString& format);
    // Input mask, or the masking character of a password item ("*").
    QString mask() const { return mask_; }
    void setMask(const QString& mask);
    // The most characters the user may type (the size of the item's column); 0: no limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);

    // Sub-items: the entries of a drop-down list (kind ListEntry) or the items of a menu.
    int subItemCount() const { return static_cast<int>(subItems_.size()); }
    QList<PanelItem*> subItems() const;
    // From 1; null out of range.
    PanelItem* subItem(int position) const;
    // Without case; null when none.
    PanelItem* subItem(const QString& key) const;
    PanelItem* addSubItem(int type, const QString& key = {}, const QString& caption = {});
    // An entry of the item's list: shown caption, optional key (as a rule a row's Enr).
    PanelItem* addEntry(const QString& caption, const QString& key = {});
    // The first entry whose caption equals the text exactly; null when none.
    PanelItem* entryByCaption(const QString& caption) const;
    QStringList entryCaptions() const;
    void clearSubItems();

    // Position in the panel counted from 1; 0 for a sub-item.
    int position() const;
    // The item of the next lower level before it; for a sub-item its owner.
    PanelItem* parentItem() const;
    // Direct children (items of the next level under it, up to the next item of its level).
    QList<PanelItem*> children() const;
    // Shown on screen: visible, and every parent visible and expanded.
    bool isDisplayed() const;

private:
    friend class Panel;
    PanelItem(Panel* panel, PanelItem* owner, int type, QString key, QString caption, int level);
    void changed(ItemProperty property);
    template <typename T>
    void assign(T& field, const T& value, ItemProperty property);

    Panel* panel_;
    PanelItem* owner_;
    QString key_;
    int type_;
    QString caption_;
    QString value_;
    QVariant tag_;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    int level_ = 0;
    bool expanded_ = false;
    bool selected_ = false;
    bool changedMark_ = false;
    QString image_;
    QString tooltip_;
    QString description_;
    QString shortcut_;
    qint64 highlightColour_ = kDefaultColour;
    qint64 drawColour_ = kDefaultColour;
    bool bold_ = false;
    DropDown dropDown_ = DropDown::None;
    QString format_;
    QString mask_;
    int maxLength_ = 0;
    std::vector<std::unique_ptr<PanelItem>> subItems_;
};

}  // namespace qm::ui
