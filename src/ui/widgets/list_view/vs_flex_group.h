#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/model/list/grouped_list.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/list/list_hosts.h"
#include "ui/widgets/list_view/list_table_model.h"

class QLabel;
class QTableView;

namespace qm::core {
class UserSettings;
}

namespace qm::ui {

class GroupBar;
class ListCellDelegate;
class ListGrid;
class StatusBarModel;

// The user's selection colours, "BackColorSel" and "ForeColorSel" under
// "Personnalisation/Ergonomie": numbers as the settings hold them (the leading number, blue in
// the high byte). None when "BackColorSel" is empty or names no plain colour.
struct SelectionColours {
    QColor background;
    QColor text;
};
std::optional<SelectionColours> readSelectionColours(const core::UserSettings& settings);

// The grouped list control of every list window: the group bar over the grid of a GroupedList.
// The host fills the list (setData, or the list itself and Update) and names itself
// (setHostName) for what the control does for it: side-bar rules are the host's, the sort
// callback, the count column and the pop-up menu follow the host's traits. Double-click, Delete
// and Enter go to the list's commands, which call the host (ListHost). The current line feeds the
// status bar's counters.
class VsFlexGroup : public QWidget {
    Q_OBJECT

public:
    explicit VsFlexGroup(QWidget* parent = nullptr);
    ~VsFlexGroup() override;

    GroupedList& list() { return list_; }
    const GroupedList& list() const { return list_; }
    ListCommands& commands() { return commands_; }
    ListTableModel* tableModel() const { return model_; }
    GroupBar* groupBar() const { return bar_; }

    // The inner grid, and the hint shown over it while the list is not grouped.
    QTableView* FlexGrid() const;
    QLabel* Label() const;

    // ----- the host
    void setHostName(const QString& formName);
    const QString& hostName() const { return hostName_; }
    const ListHostTraits& hostTraits() const { return traits_; }
    void setHost(ListHost* host) { relay_.host = host; }
    ListHost* host() const { return relay_.host; }
    void setReadOnlyUser(bool readOnly) { commands_.setReadOnlyUser(readOnly); }
    // Called with the display position of the sort column after each regrouping, for the hosts
    // whose traits ask for it (`onfaColSort`).
    void setSortHandler(std::function<void(int)> handler) { sortHandler_ = std::move(handler); }
    void setStatusBar(StatusBarModel* statusBar) { statusBar_ = statusBar; }
    void applySelectionColours(const core::UserSettings& settings);
    void setColumnLook(const QString& key, const ColumnLook& look);

    // ----- the control's members
    // Removes every level and empties the list.
    void onDeleteGroup();
    // "" when the list is not grouped, else the caption of the outermost level.
    QString isGroup() const { return list_.isGroup(); }
    // After each (re)load: regroups with the user's levels and shows the result.
    void Update();
    // The list's keyboard commands (Enter completes a pending pick); keyCode becomes 0 when used.
    void fgKeydDown(int& keyCode) { commands_.keyCommand(keyCode); }
    // A level added by program on the column at a display position; it shows at the next Update.
    void onCreatemGroup(int col) { list_.createGroup(col); }

    // Loads new rows and shows them regrouped (the loader's result, a host's own rows).
    void setData(ListData data);
    // Makes the record of that key current and scrolls to it (0: the first line).
    void selectRowByKey(qint64 key);
    // Shows the list again after the host changed it directly.
    void refresh();
    // The row of a record being created: an empty row, key 0, added to the list and made
    // current; taken away again when the creation is given up.
    void appendBlankRow();
    void removeBlankRows();

    // ----- what the group bar and the header do; the mouse comes here too
    // A header dropped on the bar with its button's left edge at x: a new level placed among the
    // others by x. Refused, with a beep, for a column already grouped or when every column is.
    bool dropHeaderOnBar(int section, int left);
    // A plain click on a header: sorts by it, ascending then descending in turn.
    void clickHeader(int section);
    // A header dropped on another column moves it there; on its own, it sorts as a click.
    void dropHeaderOnColumn(int section, int targetSection);
    // A click on a level's button reverses its order (descending first).
    void clickGroupButton(int level);
    // A level's button dropped on the bar with its left edge at x: the levels reorder by x.
    void dropGroupButtonOnBar(int level, int left);
    // A level's button dropped on the grid ends the level, its column put back there.
    void dropGroupButtonOnColumn(int level, int targetSection);
    // The outline slider: headings below that depth are open.
    void setOutlineDepth(int depth);
    // A heading's fold mark.
    void toggleGroup(int group);

    // Pixels of a length given in twips, on this screen.
    int twips(int value) const;

signals:
    // The current line changed (by the user or by a load).
    void currentRowChanged(int displayRow);
    // A right click on a host with a pop-up menu ("POPUP" of its command bar).
    void popupRequested(const QPoint& globalPos);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class ListGrid;
    friend class GroupBar;

    void regroupAndShow();
    void showList(bool sizeColumns);
    void applyColumns();
    void sizeColumns();
    void sizeRows();
    void showCurrentRow();
    // Shows the current row at the top of the grid and tells its listeners.
    void revealCurrentRow();
    void reportCounts();
    // From the grid: the user moved the current line or the selection.
    void gridCurrentChanged(int tableRow);
    void gridSelectionChanged();
    void gridDoubleClicked(int tableRow);
    void gridKeyDown(int& keyCode, bool shift);
    void gridRightClicked(const QPoint& globalPos);

    struct HostRelay : ListHost {
        ListHost* host = nullptr;
        void onMenuAction(const QString& command) override;
        bool onListDoubleClick() override;
        void completePick(const AskingSheet& sheet, const PickedRow& row) override;
    };

    GroupedList list_;
    HostRelay relay_;
    ListCommands commands_;
    QString hostName_;
    ListHostTraits traits_;
    std::function<void(int)> sortHandler_;
    StatusBarModel* statusBar_ = nullptr;

    GroupBar* bar_;
    ListGrid* grid_;
    ListTableModel* model_;
    ListCellDelegate* delegate_;
    int syncing_ = 0;
};

}  // namespace qm::ui
