#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <memory>

#include "app/menus.h"
#include "app/quit_protocol.h"
#include "app/windows/shell_context.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {
class BandMenuBar;
class BandToolBar;
class StatusBar;
}  // namespace qm::ui

namespace qm::app::windows {

class Explorer;
class MacroEditor;

// The program's only top-level window: the menu band, the command band, the explorer with the
// window of its current item, and the status bar with the idle countdown. Every command goes
// through ActiveApplication; the quit runs the quit protocol over the open windows.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `registry` gives the forms of the navigator ids (the global one when null).
    explicit MainWindow(ShellContext& context, const FormRegistry* registry = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window where it was left, or maximised the first time.
    void showAtStoredPosition();

    // The dispatcher: a navigator id (a number or a text holding one) selects that item and
    // nothing else; otherwise a record command goes to the window of the current item and the
    // main window's own commands are run here.
    void ActiveApplication(const QVariant& lData, const QString& sAction = {}, bool bEMail = false);

    // Forms of this window only (tests, and forms that come with the program itself).
    void registerForm(const FormSlot& slot, FormFactory factory);

    Explorer* explorer() const { return explorer_; }
    ui::Panel& menuBand() { return menuBand_; }
    ui::Panel& commandBand() { return commandBand_; }
    ui::CommandBand& commandStates() { return commands_; }
    ui::StatusBar* statusBarWidget() const { return status_; }
    const ShellMenus& menus() const { return menus_; }
    QuitProtocol& quitProtocol() { return *quit_; }
    IdleCountdown& idleCountdown() { return countdown_; }

    // Closes a loaded form (its side bar's close item): the navigator goes to the most recently
    // opened other window, or to `fallbackId`, and the form is deleted, which takes it off the
    // open-module count. A form in edit stays, with a word to end its input first.
    bool unloadForm(const FormSlot& slot, int fallbackId);

    // The window hosted for a form slot once it has been shown; null before.
    HostedForm* hostedForm(const FormSlot& slot);
    // The loaded forms in the order they were opened.
    QList<FormSlot> loadedForms() const;

    // One tick of the idle timer (every minute while TIMEOUT is set).
    void idleTick();
    void setIdleTickInterval(int ms);
    bool isIdleTimerActive() const { return idleTimer_.isActive(); }

    // Set once the quit went through: the window closes for good.
    bool hasQuit() const { return quitDone_; }

    // The macro editor once opened.
    MacroEditor* macroEditor() const;

signals:
    void quitCompleted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Loaded;
    class FormQuit;
    class Navigator;

    void buildMenuBand();
    void buildExplorer();
    void applyLevelToMenus();
    void applyCommands();
    void onBandClicked(ui::PanelItem* item);
    void onMenuOpening(ui::PanelItem* item);
    void activateItem(int navigatorId);
    Loaded* ensureForm(const FormSlot& slot, int navigatorId);
    QString itemText(int navigatorId) const;
    void runOwnCommand(const QString& action);
    bool unloadForms();
    void startOutsideProgram(const QString& setting, const QString& workingFolder);
    void upgradeDatabase();
    void showAccess();
    void showOptions();
    void showMacroDialog();
    void showMacroEditor();
    bool macroHostRefusesQuit();
    void finishQuit();
    void updateCountdown();

    ShellContext& ctx_;
    FormRegistry registry_;
    ShellMenus menus_;
    ui::Panel menuBand_;
    ui::Panel commandBand_;
    ui::CommandBand commands_;
    ui::BandMenuBar* menuBar_ = nullptr;
    ui::BandToolBar* toolBar_ = nullptr;
    Explorer* explorer_ = nullptr;
    ui::StatusBar* status_ = nullptr;
    std::unique_ptr<TrackedMessageService> tracked_;
    std::unique_ptr<QuitProtocol> quit_;
    IdleCountdown countdown_;
    std::unique_ptr<IdleQuitController> idle_;
    QTimer idleTimer_;
    std::vector<std::unique_ptr<Loaded>> loaded_;
    std::unique_ptr<Navigator> navigator_;
    QPointer<MacroEditor> editor_;
    bool ready_ = false;
    bool restoringPane_ = false;
    bool syncingPane_ = false;
    bool quitDone_ = false;
    bool closing_ = false;
};

// At login, before the main window: nothing when the schema is the program's; the upgrade after
// the confirmation "Confirmez-vous la validation ?" for the levels 3, 4 and 10; a word to ask an
// administrator for the others. False when the program must end (a database of a newer
// program).
bool checkSchemaAtLogin(ShellContext& context, core::StatusService* status = nullptr);

}  // namespace qm::app::windows
