#pragma once

#include <QTableWidget>
#include <QWidget>
#include <memory>

#include "activities/ticketing/ticketing_settings_form.h"
#include "activity/windows/activity_windows.h"
#include "ui/model/frame/window_sheet.h"
#include "ui/model/list/list_commands.h"

class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace qm::activity {
class BandTitle;
}
namespace qm::ui {
class FormFrame;
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::activities::ticketing {

class TicketingSettingsWindow;

// The grid of the show lines: one row per line, the cells the user edits.
class ShowLinesGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit ShowLinesGrid(int columns, QWidget* parent = nullptr);
    bool isEditing() const;
    // The text being typed in a cell reaches the cell.
    void commitEditing();
};

// The window interface of the ticketing settings, as the dispatcher and the frame reach it.
using TicketingSettingsSheet = ui::WindowSheet<TicketingSettingsWindow>;

// `frmBilletterieParam`: the list of the establishments, the sheet of one establishment with the
// grid of its shows and the tariff panel of one show, the preview of the list. The form does the
// work; this shell shows it and passes the user's commands, keys and cell edits to it.
class TicketingSettingsWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    TicketingSettingsWindow(const activity::ActivityWindowEnvironment& env, int navigatorId,
                            QWidget* parent = nullptr);
    ~TicketingSettingsWindow() override;

    TicketingSettingsForm& form() { return *form_; }
    ui::SheetBase& sheet() { return sheet_; }
    ui::FormFrame* frame() const { return frame_; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PanelView* productView() const { return productView_; }
    ui::PanelView* tariffView() const { return tariffView_; }
    ShowLinesGrid* lines() const { return lines_; }
    QTabWidget* linesTabs() const { return linesTabs_; }
    QRadioButton* currentOption() const { return current_; }
    QToolButton* duplicateLineButton() const { return duplicateLine_; }
    ui::PreviewView* preview() const { return preview_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh();

signals:
    void quitContinues();

private:
    friend TicketingSettingsSheet;

    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showList();
    void showTab(int tab);
    void fillLines();
    void cellEdited(int row, int column);
    void previewList();
    void captionChanged();

    activity::ActivityWindowEnvironment env_;
    std::unique_ptr<TicketingSettingsForm> form_;
    TicketingSettingsSheet sheet_;
    int loadingList_ = 0;
    int fillingLines_ = 0;

    ui::FormFrame* frame_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    QRadioButton* current_ = nullptr;
    QRadioButton* all_ = nullptr;
    activity::BandTitle* sheetTitle_ = nullptr;
    QLabel* action_ = nullptr;
    QToolButton* duplicateLine_ = nullptr;
    ui::PanelView* productView_ = nullptr;
    QTabWidget* linesTabs_ = nullptr;
    ShowLinesGrid* lines_ = nullptr;
    ui::PanelView* tariffView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

// The factory of the window for the shell's registration.
activity::ActivityHostedWindow makeTicketingSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent);

}  // namespace qm::activities::ticketing
