#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/services/clock.h"
#include "members/member_columns.h"
#include "members/member_editor.h"
#include "members/member_macros.h"
#include "members/member_record.h"
#include "members/member_settings.h"
#include "members/windows/member_windows.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/panel/panel.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace qm::activity {
struct ActivityContext;
class DatabaseSharedRules;
class AccountingServices;
}  // namespace qm::activity
namespace qm::output {
class FileChooser;
}
namespace qm::ui {
class QtFileChooser;
class FormFrame;
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::members {

class MembersForm;
class StaffListPage;

// The window interface of the register, as the dispatcher and the frame reach it.
class MembersSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit MembersSheet(MembersForm& form);
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    MembersForm& form_;
};

// The members register `frmOD` ("Adhérents"): the members list with its bars, the member sheet
// with its tab band, type bar, album and entitlement values, the preview of the printed list and
// the staff list read from a workbook. The headless register (load, checks, save, list query)
// does the work; this window shows it and wires the user's actions to it.
class MembersForm : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 100;

    explicit MembersForm(const MemberWindowEnvironment& env, QWidget* parent = nullptr);
    ~MembersForm() override;

    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& sheetPanel() { return panel_; }
    ui::Panel& upperBar() { return upper_; }
    ui::Panel& lowerBar() { return lower_; }
    ui::Panel& titleBar() { return title_; }
    ui::Panel& typePanel() { return type_; }
    ui::Panel& sectionBand() { return sections_; }
    ui::Panel& album() { return album_; }
    ui::Panel& entitlements() { return entitlements_; }
    ui::FormFrame* frame() const { return frame_; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PanelView* sheetView() const { return sheetView_; }
    ui::PreviewView* preview() const { return preview_; }
    QLineEdit* searchField() const { return search_; }
    QLineEdit* periodField() const { return period_; }
    QLabel* photo() const { return photo_; }
    StaffListPage* staffList() const { return staff_; }
    const MemberSettings& settings() const { return settings_; }

    // The window interface; also what the list's double-click and Delete key send.
    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    // A sheet asks for a member: Enter on a member row hands it back.
    void requestPick(const QString& label);

    // The register's current row (OD's Enr; 0 for none): the history view's member.
    qint64 currentMemberKey() const { return selectedKey(); }

    const QString& openCommand() const { return sModeFiche_; }
    bool isModified() const { return bModifie_; }
    bool inEdit() const { return panel_.tag().toString() == QLatin1String("X"); }

private:
    friend class MembersSheet;

    void completePick(const ui::AskingSheet& sheet, const ui::PickedRow& row) override;

    // Building.
    void buildBars();
    void buildSheetPage();
    void connectSheet();
    void applyPreferences();

    // The list.
    void queryList();
    QDate periodStart() const;
    qint64 selectedKey() const;
    void upperBarClicked(ui::PanelItem* item);
    void lowerBarClicked(ui::PanelItem* item);
    void columnTicked(ui::PanelItem* item);
    void toggleFilter();
    void printListPreview();
    void exportList();
    void checkRibKeys();
    void lineSpacing(int change);
    void searchChanged(bool committed);
    void searchEnter();
    void fillSearchColumns();
    void focusSelectedTab();

    // The sheet.
    void openMember(const QString& command);
    void loadSheet();
    void showForInput();
    void save();
    void cancel();
    void deleteSelected();
    void closeTab();
    void sectionTicked(ui::PanelItem* item);
    void itemCommitted(ui::PanelItem* item);
    void itemChanged(ui::PanelItem* item, ui::Origin origin);
    void itemClicked(ui::PanelItem* item);
    void buttonPressed(ui::PanelItem* item);
    void titleBarClicked(ui::PanelItem* item);
    void typePanelClicked(ui::PanelItem* item);
    void markModified();
    void showPhoto(const QString& name);
    void refreshEntitlements();
    bool askPassword();
    void message(const QString& text, const QString& title);
    output::FileChooser& fileChooser();

    MemberWindowEnvironment env_;
    core::SystemClock systemClock_;
    const core::Clock* clock_;
    MembersSheet sheet_;
    MemberSettings settings_;
    QList<MemberColumn> columns_;
    ExtraListSetup extras_;
    std::shared_ptr<activity::AccountingServices> accounting_;
    std::unique_ptr<activity::DatabaseSharedRules> rules_;
    std::unique_ptr<activity::ActivityContext> context_;
    MemberEditor editor_;
    std::optional<MemberRecord> doc_;

    ui::Panel upper_, lower_, title_, type_, sections_, album_, entitlements_, panel_;

    // Window state.
    QString sModeFiche_;
    qint64 lEnrFiche_ = 0;
    bool bModifie_ = false;
    bool bChargement_ = false;
    bool firstRefresh_ = false;
    ui::SelectionFilter filter_;
    int rowHeight_ = 255;  // twips

    ui::FormFrame* frame_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PanelView* sheetView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLineEdit* period_ = nullptr;
    QLabel* photo_ = nullptr;
    QWidget* albumBox_ = nullptr;
    QWidget* entitlementsBar_ = nullptr;
    StaffListPage* staff_ = nullptr;
    std::unique_ptr<ui::QtFileChooser> qtFiles_;
};

}  // namespace qm::members
