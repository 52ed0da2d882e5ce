#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "ui/model/panel/panel_item.h"

namespace qm::ui {

// What the edit-start event hands its handlers: they may move the selection or refuse the edit.
struct EditStart {
    int selStart = 0;
    int selLength = 0;
    bool cancel = false;
};

// A command band, side bar, status bar or record panel, without its drawing. Items are in panel
// order, reached by position (from 1) or by key; keys are compared without case and a key is
// unique among the panel's items. Sub-items (list entries, menu items) are found by key too.
//
// Views render the panel from propertyChanged / itemsChanged and turn the user's actions into the
// user* calls below; forms handle the events. Events run synchronously, and handlers may change
// the panel, even remove the item they were given: removed items live until the outermost event
// has returned.
class Panel : public QObject {
    Q_OBJECT

public:
    explicit Panel(QObject* parent = nullptr);
    ~Panel() override;

    // Building. add and insert throw std::invalid_argument for a key already in the panel.
    PanelItem* add(int type, const QString& key = {}, const QString& caption = {}, int level = 0);
    // At a position from 1 (count() + 1 appends); the item then has that position.
    PanelItem* insert(int position, int type, const QString& key = {}, const QString& caption = {},
                      int level = 0);
    // After the parent's last descendant, one level below it.
    PanelItem* addChild(PanelItem* parent, int type, const QString& key = {},
                        const QString& caption = {});
    // Removes the item with its descendants (or a sub-item from its owner).
    void remove(PanelItem* item);
    void clear();

    int count() const { return static_cast<int>(items_.size()); }
    // From 1; null out of range.
    PanelItem* at(int position) const;
    // From 1; 0 for an item that is not one of the panel's own (a sub-item, another panel's).
    int positionOf(const PanelItem* item) const;
    QList<PanelItem*> items() const;
    // Without case; panel items first, then sub-items. Null when none.
    PanelItem* item(const QString& key) const;
    bool exists(const QString& key) const { return item(key) != nullptr; }
    // For keys the form itself defined: throws std::out_of_range naming the key when missing.
    PanelItem& require(const QString& key) const;
    // Numbered rows: key + 1, key + 2, … while the item exists (a gap ends the walk).
    QList<PanelItem*> numberedRows(const QString& key) const;

    // By key, for loaders and checks; a missing item reads empty / unticked and is not written.
    QString text(const QString& key) const;
    bool setValue(const QString& key, const QVariant& value, Origin origin = Origin::Program);
    bool isChecked(const QString& key) const;
    bool setChecked(const QString& key, bool checked, Origin origin = Origin::Program);

    // Drawing switch: off while items change in bulk. Views repaint when it comes back on.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    QVariant tag() const { return tag_; }
    void setTag(const QVariant& tag) { tag_ = tag; }
    PanelItem* selectedItem() const { return selected_; }
    // Asks the view for the keyboard focus.
    void setFocus() { emit focusRequested(); }

    // The user's actions, as the view reports them. Hidden or disabled items (or a hidden panel)
    // take none; the answer says whether the action was taken.
    //
    // A click: check boxes, toggles and menu ticks change their tick, options are ticked and
    // untick the neighbouring options of the same parent; then `clicked`.
    bool userClick(PanelItem* item);
    // A band item's drop-down about to open.
    bool userOpenMenu(PanelItem* item);
    bool userPressButton(PanelItem* item);
    // The list of a drop-down about to open: handlers fill it; false when one refused it.
    bool userOpenList(PanelItem* item);
    // An entry chosen in the list: the value becomes its caption, then `valueCommitted`.
    bool userChooseEntry(PanelItem* item, PanelItem* entry);
    // The entry being chosen while its item's value changes and is committed (userChooseEntry);
    // null otherwise.
    // Entries may share a caption: the chosen one tells which row was meant.
    const PanelItem* chosenEntry() const { return chosenEntry_; }
    // Editing starts when no handler cancels; the selection to show comes back.
    EditStart userBeginEdit(PanelItem* item);
    // The text typed into the item being edited; false when that item is not being edited.
    bool userEndEdit(PanelItem* item, const QString& text);
    void userCancelEdit() { editing_ = nullptr; }
    // A key typed into the item being edited, with the editor's text so far (the value changes
    // only when the edit ends): `textTyped`, so that a form marks its record modified at once.
    bool userType(PanelItem* item, const QString& text);
    // The typed text checked before it ends the edit (inputRefusal): empty when it is taken,
    // otherwise the French refusal, also sent to `inputRefused`; the edit then goes on.
    QString userCheckInput(PanelItem* item, const QString& text);
    PanelItem* editingItem() const { return editing_; }
    // The window the handlers placed to drop down under a date or month item; null when none.
    QObject* userDateDropDown(PanelItem* item);
    bool userSetExpanded(PanelItem* item, bool expanded);
    bool userSelect(PanelItem* item);

signals:
    // For views.
    void propertyChanged(qm::ui::PanelItem* item, qm::ui::ItemProperty property);
    void itemsChanged();
    void redrawChanged(bool on);
    // The panel's own border or visibility.
    void stateChanged();
    void focusRequested();

    // For forms.
    void valueChanged(qm::ui::PanelItem* item, qm::ui::Origin origin);
    void checkedChanged(qm::ui::PanelItem* item, qm::ui::Origin origin);
    void clicked(qm::ui::PanelItem* item);
    void menuOpening(qm::ui::PanelItem* item);
    void buttonPressed(qm::ui::PanelItem* item);
    void listOpening(qm::ui::PanelItem* item, bool& cancel);
    void editStarting(qm::ui::PanelItem* item, qm::ui::EditStart& edit);
    void editEnded(qm::ui::PanelItem* item);
    void textTyped(qm::ui::PanelItem* item, const QString& text);
    void inputRefused(qm::ui::PanelItem* item, const QString& message);
    // The user is done with a value: a typed text, an entry chosen, a date picked.
    void valueCommitted(qm::ui::PanelItem* item);
    void dateDropDown(qm::ui::PanelItem* item, QObject*& window);

private:
    friend class PanelItem;
    class EventScope;

    bool takesUserAction(const PanelItem* item) const;
    void itemChanged(PanelItem* item, ItemProperty property);
    void emitValueChanged(PanelItem* item, Origin origin);
    void emitCheckedChanged(PanelItem* item, Origin origin);
    void rekey(PanelItem* item, const QString& oldKey, const QString& newKey);
    void checkNewKey(const QString& key) const;
    void selectionChanged(PanelItem* item, bool selected);
    void untickNeighbourOptions(PanelItem* item, Origin origin);
    void forget(PanelItem* item);
    void discard(std::unique_ptr<PanelItem> item);
    int descendantEnd(int index) const;
    int indexOf(const PanelItem* item) const;

    std::vector<std::unique_ptr<PanelItem>> items_;
    QHash<QString, PanelItem*> byKey_;
    // Removed while an event runs: freed when the outermost event returns.
    std::vector<std::unique_ptr<PanelItem>> graveyard_;
    int eventDepth_ = 0;
    PanelItem* selected_ = nullptr;
    PanelItem* editing_ = nullptr;
    const PanelItem* chosenEntry_ = nullptr;
    bool redraw_ = true;
    int borderStyle_ = 1;
    bool visible_ = true;
    QVariant tag_;
};

}  // namespace qm::ui
