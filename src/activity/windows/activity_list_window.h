#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "activity/activity_commands.h"
#include "activity/framework/list_query.h"
#include "activity/windows/activity_list_bars.h"

namespace qm::output {
class FileChooser;
}
namespace qm::ui {
class FormFrame;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::activity {

struct ActivityContext;

// The list side of an activity sheet: its column table and chooser, the query from the bars,
// the bars shown and hidden, the line heights, the instant report, the Excel export and the
// participants list of a show. The sheet window owns it and hands it its list and preview.
class ActivityListWindow : public QObject {
public:
    ActivityListWindow(ActivityContext& ctx, const framework::SheetDescriptor& sheet,
                       const ListBars& bars, ActivityListForm& form, ui::ActivityListState& state,
                       std::function<output::FileChooser*()> files, QObject* parent = nullptr);

    // Connects the bars and the shared commands to the window's frame, list and preview, and
    // fills the column chooser from the user's stored choice.
    void wire(ui::FormFrame& frame, ui::VsFlexGroup& list, ui::PreviewView& preview);

    // Queries the list from the bars and selects the row of `currentKey` (the first row for 0).
    void load(qint64 currentKey);

    // The participants list of the selected registration's show into the preview; false when
    // no registration row is selected.
    bool participants();

    // What the bars show follows the chooser: " Participants" while its column is ticked.
    void refreshBars();

    const QList<framework::ListColumnDef>& columns() const { return columns_; }

private:
    bool detailShown() const;
    void printList();
    void exportExcel();
    void layoutBars();
    void readRowHeights();
    void applyRowHeights();

    ActivityContext& ctx_;
    const framework::SheetDescriptor& sheet_;
    ListBars bars_;
    ActivityListForm& form_;
    ui::ActivityListState& state_;
    std::function<output::FileChooser*()> files_;
    framework::MemberCaptions captions_;
    QList<framework::ListColumnDef> columns_;
    QList<ui::ColumnEntry> entries_;  // the column table the shared commands read
    ListRowHeights rowHeights_;
    ui::FormFrame* frame_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

}  // namespace qm::activity
