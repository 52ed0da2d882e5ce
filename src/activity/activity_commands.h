#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "ui/model/frame/payment_batches.h"
#include "ui/model/loader/grid_loader.h"

namespace qm::core {
class Navigator;
class UserSettings;
}  // namespace qm::core
namespace qm::ui {
class GroupedList;
class Panel;
class PanelItem;
class SheetBase;
}  // namespace qm::ui

namespace qm::activity {

class ActivityRules;

// The heights of the list's rows below its header, in twips, as the grid shows them.
struct ListRowHeights {
    int minimum = 0;           // the grid's RowHeightMin
    int maximum = 0;           // RowHeightMax; 0: no maximum
    std::vector<int> heights;  // one per display row
};

// What the shared side-bar commands reach of the form that hosts an activity list. The window
// fills it once; the parts it leaves empty do nothing.
struct ActivityListForm {
    ui::SheetBase* sheet = nullptr;  // onMenuAction, onWord
    ui::GroupedList* list = nullptr;
    QList<ui::ColumnEntry>* columns = nullptr;  // aColumns
    std::array<ui::Panel*, 6> sideBars{};       // panels 0 to 5 of the side bar
    ListRowHeights* rowHeights = nullptr;
    core::UserSettings* userSettings = nullptr;  // the column choices, per user
    QString registryKey;  // sRegistryKey: the form's caption (the batch windows: empty)
    ui::PaymentBatches* batches = nullptr;
    core::Navigator* navigator = nullptr;
    // Window-side operations.
    // The list's tick that lists detail rows ("Spectacles") and the column entries that follow
    // it; empty: "Spectacles" with "Spectacle" and "Prix".
    QString detailToggle;
    QStringList detailColumns;
    std::function<void()> layout;                  // lays the side bar and the list out again
    std::function<void()> readRowHeights;          // fills rowHeights from the grid
    std::function<void()> rowHeightsChanged;       // gives the grid the rowHeights written
    std::function<void(bool filtered)> printList;  // the instant report
    std::function<void()> exportExcel;             // the list to an Excel workbook
    std::function<void()> unload;         // one open module window less, the window unloaded
    std::function<int()> previousFormId;  // the navigator item to show once the window is gone
};

// The shared commands of an activity list's side bar: `sideBar` is the panel index (0 to 5) of
// the clicked item. Acts on the list, forwards to the form as a command, or starts a payment
// batch; changes `state` as the command says (close, filter by selection, batches).
void HandleActivityCommand(ActivityListForm& form, int sideBar, ui::PanelItem& item,
                           ui::ActivityListState& state);

// A click on the side bar as the form receives it: nothing while the form is busy; the items the
// activity added go to its rules, every other one to HandleActivityCommand.
void onActivitySideBarClick(ActivityListForm& form, ActivityRules* rules, int sideBar,
                            ui::PanelItem& item, ui::ActivityListState& state);

}  // namespace qm::activity
