#pragma once

#include <QWidget>
#include <memory>

#include "activity/product_settings_form.h"
#include "activity/windows/activity_windows.h"
#include "ui/model/frame/window_sheet.h"
#include "ui/model/list/list_commands.h"

class QBoxLayout;
class QLabel;
class QRadioButton;

namespace qm::ui {
class FormFrame;
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::activity {

class BandTitle;
class ProductSettingsWindow;

// The window interface of a product settings window, as the dispatcher and the frame reach it.
using ProductSettingsSheet = ui::WindowSheet<ProductSettingsWindow>;

// The settings window of a product table: the list of the products with its filter, the sheet
// of one product, the preview of the list. The form does the work; this shell shows it and
// passes the user's commands and keys to it.
class ProductSettingsWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    // `objectName` names the window as the shell and the tests look for it.
    ProductSettingsWindow(const ActivityWindowEnvironment& env,
                          std::unique_ptr<ProductSettingsForm> form, const QString& objectName,
                          int navigatorId, QWidget* parent = nullptr);
    ~ProductSettingsWindow() override;

    ProductSettingsForm& form() { return *form_; }
    ui::SheetBase& sheet() { return sheet_; }
    ui::FormFrame* frame() const { return frame_; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PanelView* productView() const { return productView_; }
    QRadioButton* currentOption() const { return current_; }
    ui::PreviewView* preview() const { return preview_; }

    void onMenuAction(const QString& command) override;
    virtual void onMenuRefresh();
    // The close item: an edit with changes asks first whether to save them.
    void requestClose();

signals:
    void quitContinues();

protected:
    const ActivityWindowEnvironment& environment() const { return env_; }
    // Where a kind adds its own widgets: the sheet's toolbar and the sheet below the product.
    QBoxLayout* sheetToolbar() const { return toolLayout_; }
    QBoxLayout* sheetLayout() const { return sheetLayout_; }

private:
    friend ProductSettingsSheet;

    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void showList();
    void showTab(int tab);
    void previewList();
    void captionChanged();

    ActivityWindowEnvironment env_;
    std::unique_ptr<ProductSettingsForm> form_;
    ProductSettingsSheet sheet_;
    int loadingList_ = 0;

    ui::FormFrame* frame_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    QRadioButton* current_ = nullptr;
    QRadioButton* all_ = nullptr;
    BandTitle* sheetTitle_ = nullptr;
    QLabel* action_ = nullptr;
    QBoxLayout* toolLayout_ = nullptr;
    QBoxLayout* sheetLayout_ = nullptr;
    ui::PanelView* productView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

// The window hosted by the shell: its widget, its interface, its record panel.
ActivityHostedWindow hostProductSettingsWindow(ProductSettingsWindow* window,
                                               const ActivityWindowEnvironment& env);

}  // namespace qm::activity
