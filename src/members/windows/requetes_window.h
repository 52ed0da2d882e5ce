#pragma once

#include <QWidget>
#include <optional>

#include "members/queries/free_conditions.h"
#include "members/queries/member_query.h"
#include "members/windows/member_windows.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/panel.h"

class QTabWidget;

namespace qm::ui {
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::members {

// The queries page `frmRequêtes` ("Requêtes"): one entry, the member query.
class RequetesPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 2000;

    explicit RequetesPage(const MemberWindowEnvironment& env, QWidget* parent = nullptr);
    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& entries() { return entries_; }

private:
    class Sheet : public ui::SheetBase {
    public:
        explicit Sheet(RequetesPage& page) : page_(page) {}
        void onMenuRefresh() override;

    private:
        RequetesPage& page_;
    };

    MemberWindowEnvironment env_;
    Sheet sheet_;
    ui::Panel header_, entries_;
};

class RequetesWindow;

class RequetesSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit RequetesSheet(RequetesWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;
    void onfaColSort(int column) override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    RequetesWindow& window_;
};

// The member query `frmRequêtesAD` ("RequêteAD"): the criteria of members, spouses and children,
// the result list with households together, its preview and its workbook.
class RequetesWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 2001;

    explicit RequetesWindow(const MemberWindowEnvironment& env, QWidget* parent = nullptr);
    ~RequetesWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& toolbar() { return toolbar_; }
    ui::Panel& criteria(int which) { return panels_[which]; }
    ui::Panel& outputBand() { return output_; }
    ui::Panel& titleBar() { return title_; }
    ui::PanelView* criteriaView(int which) const { return views_[which]; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PreviewView* preview() const { return preview_; }
    QTabWidget* tabs() const { return tabs_; }
    // The last run's request and result; nothing before the first run.
    const std::optional<queries::MemberQueryResult>& lastRun() const { return last_; }
    const rules::SqlFragment& freeConditions() const { return free_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    // "ID_Exécuter".
    bool runQuery();
    // "ID_options": the free conditions dialog.
    void editFreeConditions();

private:
    friend class RequetesSheet;
    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void buildBars();
    void toolbarClicked(ui::PanelItem* item);
    void outputClicked(ui::PanelItem* item);
    void extractionDateChanged();
    QString referenceYear() const;
    void showTab(int tab);
    void previewList();
    void exportWorkbook();
    void lineSpacing(const QString& key);
    // "Word": the merge of the last run's result, or its mailing in e-mail mode.
    void mergeResult();
    // The button of "Modèle": the template chosen among the merge templates.
    void chooseTemplate();
    // "Fiche", "Modèle" and "Word" act on a run's result only.
    void enableMergeItems();

    MemberWindowEnvironment env_;
    RequetesSheet sheet_;
    ui::Panel toolbar_, output_, title_;
    ui::Panel panels_[3];
    ui::PanelView* views_[3] = {nullptr, nullptr, nullptr};
    queries::ResultColumns columns_;
    queries::FreeConditionsModel freeModel_;
    rules::SqlFragment free_;
    std::optional<queries::MemberQueryResult> last_;
    bool loading_ = false;
    int rowHeight_ = 255;
    QTabWidget* tabs_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

}  // namespace qm::members
