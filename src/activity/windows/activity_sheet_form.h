#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "activity/activity_commands.h"
#include "activity/framework/sheet_controller.h"
#include "activity/member_pick_handback.h"
#include "activity/windows/activity_windows.h"
#include "activity/windows/window_session.h"
#include "ui/model/frame/payment_batches.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/panel.h"

class QTabWidget;
class QTreeWidget;

namespace qm::output {
class FileChooser;
}
namespace qm::ui {
class FormFrame;
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::activity {

class ActivityListWindow;
class ActivitySheetForm;

// The window interface of an activity sheet, as the dispatcher, the frame, the list and the
// members register's hand-back reach it.
class ActivitySheetWindow : public ui::ActivitySheetBase, public MemberPickTarget {
    Q_OBJECT

public:
    explicit ActivitySheetWindow(ActivitySheetForm& form);

    bool takePickedMember(const QString& member) override;

    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;
    void onQuery() override;
    void onEdition() override;
    void onWord() override;
    std::optional<core::CheckFailure> onControle(int shownPage) override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    ActivitySheetForm& form_;
};

// The sheet of any activity (every activity registered with rules): its registrations
// in the grouped list under the side bars, one registration on four record pages beside its
// recapitulation, and the statement in the preview. The shared controller does the work: this
// window shows the typed registration, passes the user's edits and commands to it, and sets the
// command band for its mode.
class ActivitySheetForm : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    // `askMember` brings the members register up with a pick pending for `label`.
    ActivitySheetForm(ActivityContext& ctx, framework::SheetRules& rules,
                      WindowSession session = {},
                      std::function<void(const QString& label)> askMember = {},
                      framework::PostingService* posting = nullptr, QWidget* parent = nullptr);
    ~ActivitySheetForm() override;

    ui::ActivitySheetBase& sheet() { return sheet_; }
    framework::SheetController& controller() { return *controller_; }
    ui::Panel& activityPanel() { return activity_; }
    ui::Panel& sideBar(int index) { return *bars_[size_t(index)]; }
    ui::FormFrame* frame() const { return frame_; }
    ui::VsFlexGroup* list() const { return list_; }
    QTabWidget* pages() const { return pages_; }
    ui::PanelView* pageView(int page) const { return views_[size_t(page - 1)]; }
    QTreeWidget* recap() const { return recap_; }
    ui::PreviewView* preview() const { return preview_; }
    // Where "ID_Pdf" asks for its file (tests put their own); the last PDF written.
    void setFileChooser(output::FileChooser* files) { files_ = files; }
    const QString& lastPdf() const { return lastPdf_; }
    // Where merged documents are written (empty: the temporary folder) and how they are opened
    // (by default with the desktop's program); the saved merge lists go to the data folder.
    void setMergeOutput(const QString& outputFolder,
                        std::function<void(const QString& path)> open = {});
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }
    // The form's name: the window's object name.
    QString formName() const;

    // The window interface; also what the list's double-click and Delete key send.
    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    void onQuery();
    // The statement of the selected registrations into the preview.
    void onEdition();
    // The selected registrations merged into the template of the merge bar.
    void onWord();
    std::optional<core::CheckFailure> onControle(int page);
    // The member handed back by the register: the controller loads the household and the rows
    // follow. A sheet not in edit stays as it is.
    bool takePickedMember(const QString& member);

signals:
    // A cancel asked by the application's quit let the quit go on.
    void quitContinues();

private:
    friend class ActivitySheetWindow;

    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void buildBars();
    void loadList();
    void openSheet(const QString& mode);
    void showSheet();
    void backToList();
    void cancel(bool quitting);
    void remove();
    void save();
    bool goToPage(int page, ui::Origin origin);
    void itemValue(ui::PanelItem* item, ui::Origin origin);
    void itemTicked(ui::PanelItem* item, ui::Origin origin);
    void fillList(ui::PanelItem* item);
    // The activity's own value of that item key; null for any other item.
    const framework::SheetField* sheetField(const QString& key) const;
    void afterEdit();
    void showRecap();
    void userTabChanged();
    void sideBarClick(int bar, ui::PanelItem* item);
    void chooseTemplate();

    ActivityContext& ctx_;
    framework::SheetRules& rules_;
    WindowSession session_;
    QString caption_;  // the window's caption, which titles its questions
    std::function<void(const QString&)> askMember_;
    ActivitySheetWindow sheet_;
    std::unique_ptr<framework::SheetController> controller_;
    ui::Panel activity_;
    std::array<ui::Panel*, 6> bars_{};
    std::vector<std::unique_ptr<ui::Panel>> ownedBars_;
    ActivityListForm listForm_;
    ui::ActivityListState listState_;
    std::unique_ptr<ActivityListWindow> listWindow_;  // the list's bars, columns and query
    qint64 currentKey_ = 0;
    int showing_ = 0;  // the program writes the registration on the panel
    bool modifiedMark_ = false;

    ui::FormFrame* frame_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<ui::PanelView*, 4> views_{};
    QTreeWidget* recap_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    std::unique_ptr<output::FileChooser> ownFiles_;
    output::FileChooser* files_ = nullptr;
    QString lastPdf_;
    QString dataFolder_;
    QString mergeFolder_;
    std::function<void(const QString&)> openMerged_;
};

// The hosted activity sheet of an activity's rules: the window with what it works with (its
// context, its rules), kept for as long as the window lives. The activities' windows
// registrations make theirs with it.
ActivityHostedWindow makeActivitySheetWindow(const ActivityWindowEnvironment& env,
                                             std::unique_ptr<framework::SheetRules> rules,
                                             QWidget* parent);

// Adds the activity sheet of a code whose rules are registered, under the navigator id of its
// registry entry's first sheet; nothing for a code without one.
void addActivitySheetWindow(const QString& code,
                            const std::function<void(int navigatorId, ActivityWindowFactory)>& add);

}  // namespace qm::activity
