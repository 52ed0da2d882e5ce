#include "app/windows/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QProcess>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>

#include "app/database_maintenance.h"
#include "app/ini_user_settings.h"
#include "app/lua_macro_host.h"
#include "app/startup.h"
#include "app/users.h"
#include "app/windows/explorer.h"
#include "app/windows/macro_windows.h"
#include "app/windows/options_window.h"
#include "app/windows/pages.h"
#include "app/windows/small_dialogs.h"
#include "app/windows/users_window.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "core/services/user_settings.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/instance_lock.h"
#include "data/maintenance/database_files.h"
#include "data/maintenance/upgrade_texts.h"
#include "data/schema/upgrade.h"
#include "rules/settings_reads.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/dates/sheet_date_items.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/command_band_panel.h"
#include "ui/widgets/status_bar.h"

namespace qm::app::windows {

namespace {

namespace T = ui::ItemType;

ui::PanelItem* addMenuItem(ui::PanelItem* menu, int type, const QString& key,
                           const QString& caption, const QString& shortcut = {},
                           const QString& description = {}, const QString& tooltip = {}) {
    ui::PanelItem* item = menu->addSubItem(type, key, caption);
    item->setShortcut(shortcut);
    item->setDescription(description);
    item->setTooltip(tooltip);
    return item;
}

void setItem(ui::Panel& band, const QString& key, bool enabled, bool visible) {
    if (ui::PanelItem* item = band.item(key)) {
        item->setEnabled(enabled);
        item->setVisible(visible);
    }
}

}  // namespace

struct MainWindow::Loaded {
    FormSlot slot;
    int navigatorId = 0;
    HostedForm form;
    QString caption;
    std::unique_ptr<FormQuit> quit;
};

// An open window as the quit protocol visits it: in edit while its sheet tab is shown and its
// record panel carries the edit mark.
class MainWindow::FormQuit : public QuitForm {
public:
    explicit FormQuit(Loaded& loaded) : loaded_(loaded) {}
    int navigatorId() const override { return loaded_.navigatorId; }
    bool isInEdit() const override { return loaded_.form.isInEdit(); }
    void onMenuAction(const QString& command) override {
        if (loaded_.form.sheet)
            loaded_.form.sheet->onMenuAction(command, false);
    }

private:
    Loaded& loaded_;
};

// The hosted windows as the logic sees them: a form by its object name ("frmOD"), an item of
// its record panel by key.
class MainWindow::Navigator : public core::Navigator {
public:
    explicit Navigator(MainWindow& window) : w_(window) {}
    bool isFormOpen(const QString& name) override { return find(name) != nullptr; }
    QVariant formValue(const QString& form, const QString& itemKey) override {
        const Loaded* l = find(form);
        if (!l || !l->form.recordPanel)
            return {};
        const ui::PanelItem* item = l->form.recordPanel->item(itemKey);
        return item ? item->value() : QVariant();
    }
    void selectNavigatorItem(int id) override { w_.ActiveApplication(id); }

private:
    const Loaded* find(const QString& name) const {
        for (const auto& l : w_.loaded_)
            if (l->form.sheet &&
                l->form.sheet->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return l.get();
        return nullptr;
    }
    MainWindow& w_;
};

MainWindow::MainWindow(ShellContext& context, const FormRegistry* registry, QWidget* parent)
    : QMainWindow(parent), ctx_(context), registry_(registry ? *registry : FormRegistry::global()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ctx_.programTitle + QStringLiteral(" - ") + ctx_.settings.organisationName());

    // The shell's own pages.
    registry_.add({1, {}},
                  [](ShellContext& c, QWidget* p) { return makePage(PageForm::Kind::Home, c, p); });
    registry_.add({1000, {}}, [](ShellContext& c, QWidget* p) {
        return makePage(PageForm::Kind::Modules, c, p);
    });
    registry_.add({4500, {}}, [](ShellContext& c, QWidget* p) {
        return makePage(PageForm::Kind::Settings, c, p);
    });
    registry_.add({5000, {}}, [](ShellContext& c, QWidget* p) {
        return makePage(PageForm::Kind::Tables, c, p);
    });

    // Every question of the shell knows when a box is open, so that the idle countdown waits.
    tracked_ = std::make_unique<TrackedMessageService>(*ctx_.messages);
    status_ = new ui::StatusBar(this);
    setStatusBar(status_);

    ctx_.status = status_;
    ctx_.commands = &commands_;
    ctx_.commandsChanged = [this] { applyCommands(); };
    ctx_.selectNavigatorItem = [this](int id) { ActiveApplication(id); };
    ctx_.dispatch = [this](const QString& action, bool email) {
        ActiveApplication({}, action, email);
    };
    navigator_ = std::make_unique<Navigator>(*this);
    ctx_.navigator = navigator_.get();
    // The user's choice between the day picker and typed dates ("Calendrier2").
    ui::setSheetDatesTypedOnly(rules::useCalendar2(*ctx_.userSettings));

    QuitProtocol::Hooks hooks;
    hooks.macroHostRefuses = [this] { return macroHostRefusesQuit(); };
    hooks.selectNavigatorItem = [this](int id) { explorer_->selectItem(id); };
    hooks.openForms = [this] {
        QList<QuitForm*> forms;
        for (size_t i = 1; i < loaded_.size(); ++i) forms << loaded_[i]->quit.get();
        return forms;
    };
    quit_ = std::make_unique<QuitProtocol>(*tracked_, ctx_.quit, std::move(hooks));
    quit_->setProgramTitle(ctx_.programTitle);
    quit_->setSeconds(ctx_.messageSeconds());

    menus_ =
        buildShellMenus(menuContext(ctx_.user, ctx_.settings, *ctx_.userSettings, ctx_.conn()));
    buildMenuBand();
    menuBar_ = new ui::BandMenuBar(&menuBand_, this);
    setMenuBar(menuBar_);
    fillCommandBand(commandBand_);
    toolBar_ = new ui::BandToolBar(&commandBand_, this);
    toolBar_->setObjectName(QStringLiteral("commandBand"));
    toolBar_->setMovable(false);
    addToolBar(toolBar_);
    connect(&menuBand_, &ui::Panel::clicked, this, &MainWindow::onBandClicked);
    connect(&menuBand_, &ui::Panel::menuOpening, this, &MainWindow::onMenuOpening);
    connect(&commandBand_, &ui::Panel::clicked, this, &MainWindow::onBandClicked);

    ui::listStandardCommands(commands_, false);
    commands_.enableItems({QStringLiteral("Calculatrice")}, !ctx_.programs.calculator.isEmpty());
    commands_.enableItems({QStringLiteral("ID_Assistant")}, false);
    applyCommands();
    // Whatever changes the commands (a double click on a list, a form's answer to the quit), the
    // band shows it at once.
    commands_.setChangeListener([this] { applyCommands(); });

    buildExplorer();
    setCentralWidget(explorer_);
    applyLevelToMenus();

    // The idle countdown.
    countdown_.setTimeout(ctx_.settings.idleTimeoutMinutes());
    idle_ = std::make_unique<IdleQuitController>(countdown_, *quit_, *tracked_);
    idleTimer_.setInterval(60000);
    connect(&idleTimer_, &QTimer::timeout, this, &MainWindow::idleTick);
    if (countdown_.isActive())
        idleTimer_.start();
    updateCountdown();
    qApp->installEventFilter(this);

    ready_ = true;
    // The home page shows first; an accounting user starts on the accounting year.
    QTreeWidget* first = explorer_->tree(explorer_->groupKeys().value(0));
    if (!ctx_.user.isAccountingOnly())
        explorer_->selectItem(1);
    else if (first && first->topLevelItemCount() > 0)
        first->setCurrentItem(first->topLevelItem(0));
    else
        activateItem(1);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    commands_.setChangeListener(nullptr);
    ctx_.commandsChanged = nullptr;
    ctx_.selectNavigatorItem = nullptr;
    ctx_.dispatch = nullptr;
    ctx_.navigator = nullptr;
    ctx_.commands = nullptr;
    ctx_.status = nullptr;
    // Last opened first.
    while (!loaded_.empty()) {
        delete loaded_.back()->form.widget;
        loaded_.pop_back();
    }
}

void MainWindow::buildMenuBand() {
    menuBand_.setRedraw(false);
    ui::PanelItem* file =
        menuBand_.add(T::DropDownMenu, QStringLiteral("Fichier"), QStringLiteral("&Fichier"));
    ui::PanelItem* login = addMenuItem(
        file, T::MenuCommand, QStringLiteral("ID_Login"), QStringLiteral("Changer d'&Utilisateur"),
        {}, QStringLiteral("Pour changer d'utilisateur et du niveau d'autorisation"));
    login->setVisible(false);
    login->setEnabled(false);
    addMenuItem(
        file, T::MenuCommand, QStringLiteral("ID_Backup"), QStringLiteral("Sauvegarde"), {},
        QStringLiteral("Pour effectuer une sauvegarde compressée de votre base de données"));
    addMenuItem(file, T::MenuCommand, QStringLiteral("ID_Quitter"), QStringLiteral("&Quitter"),
                QStringLiteral("Alt+F4"), QStringLiteral("Pour quitter Quilmera"));

    ui::PanelItem* view =
        menuBand_.add(T::DropDownMenu, QStringLiteral("Affichage"), QStringLiteral("&Affichage"));
    addMenuItem(view, T::MenuTick, QStringLiteral("ID_explorateur"),
                QStringLiteral("Volet d'exploration"))
        ->setChecked(true);

    ui::PanelItem* tools =
        menuBand_.add(T::DropDownMenu, QStringLiteral("Outils"), QStringLiteral("&Outils"));
    addMenuItem(tools, T::MenuCommand, QStringLiteral("Xml"),
                QStringLiteral("Microsoft XML NodePad"), {},
                QStringLiteral("Cliquer pour construire un plan analytique personnalisé"),
                QStringLiteral("Pour gérer un plan analytique"));
    addMenuItem(tools, T::MenuCommand, QStringLiteral("ID_Accès"),
                QStringLiteral("Autorisations d'accès"));
    addMenuItem(tools, T::MenuCommand, QStringLiteral("ID_Compactage"),
                QStringLiteral("Compactage"));
    ui::PanelItem* macro =
        addMenuItem(tools, T::DropDownMenu, QStringLiteral("VBA"), QStringLiteral("Macro"));
    addMenuItem(macro, T::MenuCommand, QStringLiteral("VBA_editor"),
                QStringLiteral("Éditeur de macros"), QStringLiteral("Alt+F11"));
    addMenuItem(macro, T::MenuCommand, QStringLiteral("VBA_macros"), QStringLiteral("Macros..."));
    addMenuItem(tools, T::MenuCommand, QStringLiteral("ID_Options"), QStringLiteral("Op&tions..."))
        ->setEnabled(false);
    addMenuItem(tools, T::MenuCommand, QStringLiteral("ID_UpdateMde"),
                QStringLiteral("Mise à niveau de la base de données"), {},
                QStringLiteral("Actualiser les dernières mise à jour de Quilmera"),
                QStringLiteral("Modification de la base de données"))
        ->setVisible(false);
    addMenuItem(tools, T::MenuCommand, QStringLiteral("ID_Restore"), QStringLiteral("Restauration"),
                {}, QStringLiteral("Restauration de votre '&Sauvegarde'"))
        ->setVisible(false);

    menuBand_.add(T::DropDownMenu, QStringLiteral("ID_Fenetre"), QStringLiteral("Fe&nêtre"));

    ui::PanelItem* help = menuBand_.add(T::DropDownMenu, QStringLiteral("?"), QStringLiteral("&?"));
    addMenuItem(help, T::MenuCommand, QStringLiteral("ID_àProposde"),
                QStringLiteral("&A propos de ..."), {},
                QStringLiteral("Conception et Réalisation de Quilmera"));
    // No help file comes with the program.
    addMenuItem(help, T::MenuCommand, QStringLiteral("ID_Aide"), QStringLiteral("&Aide"), {},
                QStringLiteral("Ouvrir le fichier d'aide Quilmera"))
        ->setVisible(false);
    menuBand_.setRedraw(true);
}

void MainWindow::applyLevelToMenus() {
    const MenuCommands& c = menus_.commands;
    setItem(menuBand_, QStringLiteral("ID_Options"), c.options, true);
    setItem(menuBand_, QStringLiteral("ID_Accès"), c.access, true);
    // Compaction concerns the files of the data folder.
    setItem(menuBand_, QStringLiteral("ID_Compactage"), c.compaction, ctx_.instanceLock != nullptr);
    if (c.upgrade)
        setItem(menuBand_, QStringLiteral("ID_UpdateMde"), true, true);
    const bool macros = c.macros && ctx_.macros;
    for (const char* key : {"VBA", "VBA_editor", "VBA_macros"})
        setItem(menuBand_, QString::fromUtf8(key), macros, true);
    setItem(menuBand_, QStringLiteral("Xml"), true, !ctx_.programs.xml.isEmpty());
}

void MainWindow::buildExplorer() {
    explorer_ = new Explorer(this);
    explorer_->setCaption(QStringLiteral("Utilisateur :  ") + ctx_.user.name);
    explorer_->setGroups(menus_.groups);
    if (const ExplorerGroup* g = menus_.group(QStringLiteral("Gestion")))
        if (const ExplorerItem* members = g->find(100))
            explorer_->setMemberTabs(members->tabs);
    connect(explorer_, &Explorer::itemActivated, this, &MainWindow::activateItem);
    connect(explorer_, &Explorer::tabChanged, this, [this](const QString&) {
        if (explorer_->currentId() == 100)
            activateItem(100);
    });

    // The folder pane as the user left it; the tick follows without writing the value back.
    restoringPane_ = true;
    const bool shown = explorerPaneShown(*ctx_.userSettings);
    menuBand_.setChecked(QStringLiteral("ID_explorateur"), shown);
    explorer_->setPaneState(shown ? 2 : 1);
    restoringPane_ = false;
    connect(explorer_, &Explorer::paneStateChanged, this, [this](int state) {
        syncingPane_ = true;
        menuBand_.setChecked(QStringLiteral("ID_explorateur"), state == 2);
        syncingPane_ = false;
    });
}

void MainWindow::showAtStoredPosition() {
    const WindowPosition p = readWindowPosition(*ctx_.userSettings);
    if (p.maximised()) {
        showMaximized();
        return;
    }
    setGeometry(p.left, p.top, p.width, p.height > 0 ? p.height : height());
    show();
}

void MainWindow::registerForm(const FormSlot& slot, FormFactory factory) {
    registry_.add(slot, std::move(factory));
}

void MainWindow::applyCommands() {
    ui::applyCommandBand(commands_, commandBand_);
}

QString MainWindow::itemText(int navigatorId) const {
    for (const QString& key : explorer_->groupKeys())
        for (const auto& [text, id] : explorer_->itemsOf(key))
            if (id == navigatorId)
                return text;
    return {};
}

MainWindow::Loaded* MainWindow::ensureForm(const FormSlot& slot, int navigatorId) {
    for (auto& l : loaded_)
        if (l->slot == slot)
            return l.get();
    auto l = std::make_unique<Loaded>();
    l->slot = slot;
    l->navigatorId = navigatorId;
    if (const FormFactory* factory = registry_.find(slot)) {
        l->form = (*factory)(ctx_, explorer_->pane());
    }
    if (!l->form.widget) {
        const QString text = slot.tab.isEmpty() ? itemText(navigatorId) : slot.tab;
        l->form = {makeUnavailablePage(text, explorer_->pane()), nullptr, nullptr};
        l->caption = text;
    }
    if (ui::SheetBase* sheet = l->form.sheet) {
        if (sheet->navigatorId() == 0)
            sheet->setNavigatorId(navigatorId);
        if (!sheet->caption().isEmpty())
            l->caption = sheet->caption();
        // A form that changes its mode by itself sets its commands: the band follows.
        connect(sheet, &ui::SheetBase::modeChanged, this, [this] { applyCommands(); });
        // Queued: the form is deleted once the call of its own that asked has returned.
        connect(
            sheet, &ui::SheetBase::unloadRequested, this,
            [this, slot](int fallbackId) { unloadForm(slot, fallbackId); }, Qt::QueuedConnection);
    }
    if (l->caption.isEmpty())
        l->caption = itemText(navigatorId);
    l->quit = std::make_unique<FormQuit>(*l);
    loaded_.push_back(std::move(l));
    // The open-module count is the windows' own: each counts itself as it opens and closes.
    return loaded_.back().get();
}

void MainWindow::activateItem(int navigatorId) {
    if (!ready_ || quitDone_)
        return;
    core::BusyScope busy(*status_);
    const int id = navigatorId == 0 ? 1 : navigatorId;
    const FormSlot slot = formSlotOf(id, explorer_->selectedTab());
    if (!slot.isValid())
        return;
    Loaded* l = ensureForm(slot, id);
    // The line counters belong to the list of the page shown: another page clears them, and its
    // own list, if it has one, shows its counts again as it appears.
    if (explorer_->shownWindow() != l->form.widget)
        status_->model().showRecordCount(nullptr);
    explorer_->showWindow(l->form.widget);
    // Only the lists that delete their rows offer the delete.
    commands_.enableItems({ui::kDeleteCommand}, false);
    if (ui::SheetBase* sheet = l->form.sheet) {
        // The history and payment tabs of the members refresh their list.
        if (id == 100 && slot.tab != QLatin1String("Liste"))
            sheet->onMenuAction(QStringLiteral("ID_Actualiser"), false);
        else
            sheet->onMenuRefresh();
    } else {
        ui::listStandardCommands(commands_, false);
    }
    applyCommands();
}

HostedForm* MainWindow::hostedForm(const FormSlot& slot) {
    for (auto& l : loaded_)
        if (l->slot == slot)
            return &l->form;
    return nullptr;
}

QList<FormSlot> MainWindow::loadedForms() const {
    QList<FormSlot> forms;
    for (const auto& l : loaded_) forms << l->slot;
    return forms;
}

void MainWindow::onBandClicked(ui::PanelItem* item) {
    if (!item)
        return;
    int id = 0;
    switch (bandAction(item->key(), &id)) {
        case BandAction::Nothing:
            return;
        case BandAction::Calculator:
            commands_.setChecked(QStringLiteral("Calculatrice"), false);
            applyCommands();
            startOutsideProgram(ctx_.programs.calculator, {});
            return;
        case BandAction::Xml:
            startOutsideProgram(ctx_.programs.xml,
                                QFileInfo(ctx_.conn().target().gestionPath()).absolutePath());
            return;
        case BandAction::ExplorerPane: {
            const bool shown = item->isChecked();
            if (!restoringPane_) {
                saveExplorerPane(*ctx_.userSettings, shown);
            }
            if (!syncingPane_)
                explorer_->setPaneState(shown ? 2 : 1);
            return;
        }
        case BandAction::Navigate:
            ActiveApplication(id);
            return;
        case BandAction::Dispatch:
            ActiveApplication({}, item->key(), false);
            return;
    }
}

void MainWindow::onMenuOpening(ui::PanelItem* item) {
    if (!item || item->key() != QLatin1String("ID_Fenetre"))
        return;
    // Windows only: the pages and the items that have no window yet are not listed.
    QList<OpenFormEntry> open;
    for (size_t i = 1; i < loaded_.size(); ++i)
        if (loaded_[i]->form.sheet)
            open.append({loaded_[i]->navigatorId, loaded_[i]->caption});
    item->clearSubItems();
    for (const WindowListEntry& e :
         windowListEntries(ctx_.programTitle, explorer_->currentId(), open)) {
        // Two windows of one id (the members' tabs) share one entry.
        if (item->subItem(e.key))
            continue;
        item->addSubItem(T::MenuTick, e.key, e.caption)->setChecked(e.checked);
    }
}

void MainWindow::ActiveApplication(const QVariant& lData, const QString& sAction, bool bEMail) {
    if (lData.isValid() && !lData.isNull()) {
        bool number = false;
        const int id = lData.toString().trimmed().toInt(&number);
        if (number)
            explorer_->selectItem(id);
        return;
    }
    if (sAction.compare(kUnloadCommand, Qt::CaseInsensitive) == 0) {
        unloadForm(recordCommandSlot(explorer_->currentId(), explorer_->selectedTab()), 1);
        return;
    }
    if (isRecordCommand(sAction)) {
        const FormSlot slot = recordCommandSlot(explorer_->currentId(), explorer_->selectedTab());
        if (!slot.isValid())
            return;
        HostedForm* form = hostedForm(slot);
        if (!form || !form->sheet)
            return;
        form->sheet->onMenuAction(sAction, bEMail);
        applyCommands();
        return;
    }
    runOwnCommand(sAction);
}

void MainWindow::runOwnCommand(const QString& action) {
    const auto is = [&action](const char* key) {
        return action.compare(QString::fromUtf8(key), Qt::CaseInsensitive) == 0;
    };
    if (is("ID_Assistant")) {
        if (ctx_.macros) {
            QVariantList none;
            ctx_.macros->run(QStringLiteral("Personnel"), QStringLiteral("onAssistant"), none);
        }
    } else if (is("ID_Backup") || is("ID_Restore")) {
        if (is("ID_Restore") && !unloadForms())
            return;
        data::InstanceLock none(QString{});
        DatabaseMaintenance maintenance(*ctx_.connection,
                                        ctx_.instanceLock ? *ctx_.instanceLock : none, status_);
        BackupDialog dialog(ctx_, maintenance, is("ID_Restore"), this);
        dialog.exec();
        if (is("ID_Restore"))
            activateItem(explorer_->currentId());
    } else if (is("ID_Compactage")) {
        if (!menus_.commands.compaction || !ctx_.instanceLock || !unloadForms())
            return;
        DatabaseMaintenance maintenance(*ctx_.connection, *ctx_.instanceLock, status_);
        const MaintenanceReport r = maintenance.compact();
        activateItem(explorer_->currentId());
        status_->showStatusMessage();
        tracked_->ask(
            {r.message, r.title, core::MsgKind::Ok, core::MsgAnswer::Ok, 30, false, r.ok});
    } else if (is("ID_UpdateMde")) {
        upgradeDatabase();
    } else if (is("ID_Accès")) {
        showAccess();
    } else if (is("ID_Options")) {
        showOptions();
    } else if (is("VBA_macros")) {
        showMacroDialog();
    } else if (is("VBA_editor")) {
        showMacroEditor();
    } else if (is("ID_àProposde")) {
        AboutDialog about(this);
        about.exec();
    } else if (is("ID_Quitter")) {
        QApplication::processEvents();
        close();
    }
}

bool MainWindow::unloadForm(const FormSlot& slot, int fallbackId) {
    if (!slot.isValid() || quitDone_)
        return false;
    auto found = std::find_if(loaded_.begin(), loaded_.end(),
                              [&slot](const auto& l) { return l->slot == slot; });
    // The first loaded form is the home page: it stays.
    if (found == loaded_.end() || found == loaded_.begin())
        return false;
    Loaded& l = **found;
    if (l.form.isInEdit()) {
        tracked_->timedMsgBox(
            QStringLiteral("Terminez d'abord la saisie en cours de « %1 ».").arg(l.caption),
            core::MsgKind::Ok, core::MsgAnswer::Ok, ctx_.programTitle, 30);
        return false;
    }
    QList<OpenFormEntry> open;
    for (const auto& other : loaded_)
        if (other.get() != &l)
            open.append({other->navigatorId, other->caption});
    const int next = previousFormId(open, l.navigatorId, fallbackId);
    QWidget* widget = l.form.widget;
    loaded_.erase(found);
    // Another window shows before this one goes.
    if (!explorer_->selectItem(next) || explorer_->shownWindow() == widget)
        activateItem(next);
    delete widget;
    return true;
}

// The maintenance replaces the connection: the windows that hold it close first (the shell's
// pages stay). A window in edit keeps them all open.
bool MainWindow::unloadForms() {
    for (const auto& l : loaded_)
        if (l->form.isInEdit()) {
            tracked_->timedMsgBox(
                QStringLiteral("Terminez d'abord la saisie en cours de « %1 ».").arg(l->caption),
                core::MsgKind::Ok, core::MsgAnswer::Ok, ctx_.programTitle, 30);
            return false;
        }
    for (auto it = loaded_.end(); it != loaded_.begin();) {
        --it;
        if (qobject_cast<PageForm*>((*it)->form.sheet))
            continue;
        delete (*it)->form.widget;
        it = loaded_.erase(it);
    }
    return true;
}

void MainWindow::startOutsideProgram(const QString& setting, const QString& workingFolder) {
    const OutsideProgram p = outsideProgram(setting);
    if (!p.isValid())
        return;
    // No shell: the program and its arguments as the setting gives them.
    QProcess::startDetached(p.program, p.arguments, workingFolder);
}

void MainWindow::upgradeDatabase() {
    if (!menus_.commands.upgrade)
        return;
    const core::MsgAnswer a = tracked_->timedMsgBox(kUpgradeQuestion, core::MsgKind::YesNo,
                                                    core::MsgAnswer::Yes, upgradeTitle(), 0);
    if (a != core::MsgAnswer::Yes)
        return;
    try {
        data::upgradeDatabase(ctx_.conn(), status_);
        status_->showStatusMessage();
        tracked_->timedMsgBox(data::kUpgradeDone, core::MsgKind::Ok, core::MsgAnswer::Ok,
                              data::kDatabasesTitle, 30);
    } catch (const data::DbError& e) {
        status_->showStatusMessage();
        tracked_->timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok, upgradeTitle(),
                              30);
    }
}

void MainWindow::showAccess() {
    if (!menus_.commands.access || !canManageUsers(ctx_.user.level))
        return;
    UsersWindow users(ctx_, *tracked_, this);
    users.exec();
}

void MainWindow::showOptions() {
    if (!menus_.commands.options)
        return;
    OptionsWindow options(ctx_, *tracked_, this);
    if (options.exec() != QDialog::Accepted)
        return;
    quit_->setSeconds(ctx_.messageSeconds());
    setWindowTitle(ctx_.programTitle + QStringLiteral(" - ") + ctx_.settings.organisationName());
}

void MainWindow::showMacroDialog() {
    if (!menus_.commands.macros || !ctx_.macros)
        return;
    MacroDialog dialog(
        ctx_, *tracked_, [this] { showMacroEditor(); }, this);
    dialog.exec();
}

void MainWindow::showMacroEditor() {
    if (!menus_.commands.macros || !ctx_.macros)
        return;
    if (!editor_)
        editor_ = new MacroEditor(ctx_, *tracked_, this);
    editor_->show();
    editor_->raise();
    editor_->activateWindow();
}

MacroEditor* MainWindow::macroEditor() const {
    return editor_.data();
}

// The macro host's part of the quit: unsaved macros are offered to be saved; the quit goes on.
bool MainWindow::macroHostRefusesQuit() {
    if (editor_)
        editor_->offerToSaveAtQuit();
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitDone_) {
        event->accept();
        return;
    }
    if (closing_ || quit_->isRunning()) {
        event->ignore();
        return;
    }
    closing_ = true;
    const QuitProtocol::Outcome outcome =
        quit_->run(ctx_.user.isLoggedIn(), ctx_.user.isAccountingOnly());
    closing_ = false;
    if (outcome != QuitProtocol::Outcome::Quit) {
        event->ignore();
        return;
    }
    finishQuit();
    event->accept();
}

void MainWindow::finishQuit() {
    if (quitDone_)
        return;
    quitDone_ = true;
    idleTimer_.stop();
    if (windowState() == Qt::WindowNoState && isVisible())
        saveWindowPosition(*ctx_.userSettings, {y(), x(), width(), height()});
    if (editor_)
        editor_->close();
    // Last opened first, on the open connection: forms release their locks on it.
    while (!loaded_.empty()) {
        delete loaded_.back()->form.widget;
        loaded_.pop_back();
    }
    ctx_.connection->reset();
    emit quitCompleted();
}

void MainWindow::idleTick() {
    const IdleQuitController::Tick t =
        idle_->tick(ctx_.user.isLoggedIn(), ctx_.user.isAccountingOnly());
    updateCountdown();
    if (t == IdleQuitController::Tick::Quit) {
        finishQuit();
        close();
    }
}

void MainWindow::setIdleTickInterval(int ms) {
    idleTimer_.setInterval(ms);
}

void MainWindow::updateCountdown() {
    status_->model().setIdleCountdown(countdown_.caption());
    status_->setToolTip(countdown_.tooltip());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            if (countdown_.isActive() && countdown_.minutesLeft() != countdown_.timeout()) {
                idle_->userActivity();
                updateCountdown();
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool checkSchemaAtLogin(ShellContext& context, core::StatusService* status) {
    core::MessageService& messages = *context.messages;
    data::Connection& conn = context.conn();
    // Accounting kept without its database: saves would number pieces and post nothing.
    if (const QString missing = data::missingAccountingProblem(conn); !missing.isEmpty())
        messages.timedMsgBox(missing, core::MsgKind::Ok, core::MsgAnswer::Ok, data::kDatabasesTitle,
                             30);
    switch (schemaDecision(data::schemaState(conn), context.user.level)) {
        case SchemaDecision::UpToDate:
            return true;
        case SchemaDecision::RefuseNewer:
            messages.timedMsgBox(newerDatabaseMessage(), core::MsgKind::Ok, core::MsgAnswer::Ok,
                                 kConfigurationTitle, 0);
            return false;
        case SchemaDecision::AskAdministrator:
            // Accounting users do not see the upgrade.
            if (!context.user.isAccountingOnly())
                messages.timedMsgBox(upgradeRefusedMessage(), core::MsgKind::Ok,
                                     core::MsgAnswer::Ok, upgradeTitle(), 30);
            return true;
        case SchemaDecision::OfferUpgrade:
            break;
    }
    if (messages.timedMsgBox(kUpgradeQuestion, core::MsgKind::YesNo, core::MsgAnswer::Yes,
                             upgradeTitle(), 0) != core::MsgAnswer::Yes)
        return true;
    try {
        data::upgradeDatabase(conn, status);
        context.settings = loadSettings(conn);
        messages.timedMsgBox(data::kUpgradeDone, core::MsgKind::Ok, core::MsgAnswer::Ok,
                             data::kDatabasesTitle, 30);
    } catch (const data::DbError& e) {
        messages.timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok, upgradeTitle(),
                             30);
    }
    return true;
}

}  // namespace qm::app::windows
