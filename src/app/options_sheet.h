#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/option_catalogue.h"
#include "ui/model/panel/panel.h"

namespace qm::core {
class MessageService;
class UserSettings;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::app {

class AppSettings;
class SecretStore;

// The options window without its drawing: the option catalogue as a sheet panel, loaded from
// its five stores (settings row, options row, the user's ergonomics, member-sheet categories and
// modules) and from the workstation's secret store, edited, and saved back store by store.
class OptionsSheet {
public:
    struct Context {
        data::Connection& conn;
        AppSettings& settings;  // reloaded after a save
        core::UserSettings& user;
        core::MessageService& messages;
        SecretStore* secrets = nullptr;
        bool accountingOnly = false;
        bool billetteriesEnabled = false;
        QString installationFile;  // where the service password is kept
        int seconds = 30;          // countdown of the messages
    };
    // What only a window can ask the user; each answers nullopt (or empty) when cancelled.
    struct Dialogs {
        std::function<std::optional<QString>(const QString& current)> pickColour;
        std::function<QString(const QString& title, const QString& start)> pickFolder;
        std::function<QString(const QString& title, const QString& filter, const QString& start)>
            pickFile;
        std::function<std::optional<std::pair<QString, int>>(const QString& name, int size)>
            pickFont;
        // The service-password dialog: the typed text, nullopt on "Annuler".
        std::function<std::optional<QString>()> askServicePassword;
        std::function<QStringList()> printers;
    };

    OptionsSheet(Context context, Dialogs dialogs = {});
    ~OptionsSheet();

    ui::Panel& panel() { return panel_; }

    // Fills every item from its store.
    void load();
    // "Enregistrer": false when the save stopped (passwords that differ, a database failure),
    // with nothing written to the databases.
    bool save();
    // "Tout déplier" / "Tout replier".
    void expandGroups(bool expanded);

    bool isLoading() const { return loading_ > 0; }

    // What a password item holds while it keeps the stored password (shown masked).
    static QString keptPasswordMark();

private:
    void build();
    void connectPanel();
    void onClicked(ui::PanelItem* item);
    void onButton(ui::PanelItem* item);
    void onValueChanged(ui::PanelItem* item, ui::Origin origin);
    void onListOpening(ui::PanelItem* item, bool& cancel);
    void onEditStarting(ui::PanelItem* item, ui::EditStart& edit);
    void onEditEnded(ui::PanelItem* item);
    void toggleWithoutAccounting(ui::PanelItem* item);
    void refreshPreview(const QString& logoKey);

    void loadRow(OptionStore store);
    void loadUserStores();
    void saveUserStores();
    void saveRows();
    QString passwordToStore(const QString& shown, const QString& stored) const;

    Context ctx_;
    Dialogs dialogs_;
    ui::Panel panel_;
    QHash<const ui::PanelItem*, const OptionDef*> defs_;
    QString storedPwd_;  // PWD as stored, hash or an older clear text
    bool storedWithoutAccounting_ = false;
    int loading_ = 0;
};

}  // namespace qm::app
