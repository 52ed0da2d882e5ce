#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/windows/shell_context.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

class QTextBrowser;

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

    // The modules page: the box of the description of the module under the pointer, and the file
    // it shows (its name even when there is no such file); null on the other pages.
    QTextBrowser* descriptionBox() const { return description_; }
    QString descriptionFile() const { return descriptionFile_; }
    // The pointer onto an item: its description file, "<caption>.rtf" in the folder of the
    // setting RTF, is shown; a missing or unreadable file leaves the box empty.
    void showDescription(ui::PanelItem* item);
    // A double click on the box: a missing description is first copied from "Modèle.rtf" of the
    // same folder, then the file opens in the desktop's program for it. False when there is no
    // file to open.
    bool editDescription();
    // How a file is opened with the desktop's program (xdg-open); tests record it instead.
    void setFileOpener(std::function<bool(const QString& path)> opener) {
        openFile_ = std::move(opener);
    }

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
    QTextBrowser* description_ = nullptr;
    QString descriptionFile_;
    std::function<bool(const QString& path)> openFile_;
};

// The rich text of an RTF file, as HTML (converted by unrtf, run without a shell); none when the
// file cannot be read or converted.
std::optional<QString> rtfAsHtml(const QString& path);

// The page of an explorer item whose window this version does not have.
QWidget* makeUnavailablePage(const QString& itemText, QWidget* parent);

// Hosted forms of the pages, for the form registry.
HostedForm makePage(PageForm::Kind kind, ShellContext& context, QWidget* parent);

}  // namespace qm::app::windows
