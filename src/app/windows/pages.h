#pragma once

#include <QString>
#include <QWidget>

#include "app/windows/shell_context.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {
class PanelView;
}

namespace qm::app::windows {

// The pages of the shell that hold no record: the home page (navigator items 0 and 1), the
// modules page (1000), the modules' settings page (4500) and the tables page (5000). Each is a
// panel whose item keys are navigator ids: a click goes to that item, "ID_Quitter" quits.
class PageForm : public ui::SheetBase {
    Q_OBJECT

public:
    enum class Kind { Home, Modules, Settings, Tables };

    PageForm(Kind kind, ShellContext& context, QWidget* parent);
    ~PageForm() override;

    Kind pageKind() const { return kind_; }
    QWidget* widget() const { return widget_; }
    ui::Panel& panel() { return panel_; }

    // Pages offer no record command.
    void onMenuRefresh() override;

private:
    void buildHome();
    void buildModules();
    void buildSettings();
    void buildTables();
    void onClicked(ui::PanelItem* item);

    Kind kind_;
    ShellContext& ctx_;
    ui::Panel panel_;
    QWidget* widget_;
    ui::PanelView* view_;
};

// The page of an explorer item whose window this version does not have.
QWidget* makeUnavailablePage(const QString& itemText, QWidget* parent);

// Hosted forms of the pages, for the form registry.
HostedForm makePage(PageForm::Kind kind, ShellContext& context, QWidget* parent);

}  // namespace qm::app::windows
