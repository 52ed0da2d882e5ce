#pragma once

#include <QComboBox>
#include <QObject>
#include <functional>
#include <memory>

#include "accounting/ledger.h"
#include "activity/windows/activity_windows.h"
#include "core/services/services.h"
#include "data/batch_writer.h"
#include "data/locks.h"
#include "ui/model/frame/sheet_base.h"

namespace qm::accounting {

class AccountingContext;

// The window interface of a processing window: names the window and its caption, and passes the
// shell's calls on to it.
template <typename Window>
class ProcessingSheet : public ui::SheetBase {
public:
    ProcessingSheet(Window& window, const QString& objectName, const QString& caption,
                    int navigatorId)
        : window_(window) {
        window.setObjectName(objectName);
        window.setWindowTitle(caption);
        setCaption(caption);
        setNavigatorId(navigatorId);
    }
    void onMenuAction(const QString& command, bool = false) override {
        window_.onMenuAction(command);
    }
    void onMenuRefresh() override { window_.onMenuRefresh(); }

private:
    Window& window_;
};

// The ledger of the working exercice as one command of a processing window writes it.
class WindowLedger {
public:
    WindowLedger(AccountingContext& context, const core::Services& services);
    Ledger& operator*() { return ledger_; }
    Ledger* operator->() { return &ledger_; }

private:
    data::PreparedStatements sql_;
    Ledger ledger_;
};

// The module lock of a processing window, named after its caption. A window whose lock another
// workstation holds has said why (through the lock's message) and leaves at once, back to
// `fallbackId`; the open-module count is the window's while it holds the lock.
class ModuleLock {
public:
    ModuleLock(AccountingContext& context, const core::Services& services,
               activity::WindowSession session, ui::SheetBase& sheet, const QString& caption,
               int fallbackId);
    ~ModuleLock();
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

    bool isHeld() const { return lock_.isHeld(); }

private:
    data::Lock lock_;
    activity::WindowSession session_;
};

// The command band of a processing window whose one command is "ID_Exécuter": the record
// commands hidden and disabled, that one offered. Nothing without a band.
void offerExecuteOnly(ui::CommandBand* band);

// A drop-down list that asks for its entries each time it opens.
class FillOnOpenCombo : public QComboBox {
public:
    std::function<void()> opening;
    void showPopup() override {
        if (opening)
            opening();
        QComboBox::showPopup();
    }
};

// The answer to "Voulez-vous enregistrer les modifications apportées ?" asked by "ID_Annuler":
// Cancel stays, Yes saves, No leaves. Any answer of the user stops a quit under way
// (`quitting`); the countdown's No lets it go on.
enum class SaveAnswer { Stay, Save, Leave };
SaveAnswer askToSaveChanges(core::MessageService* messages, const QString& caption, int seconds,
                            bool* quitting);

// The processing windows by navigator id: draft validation, lettering and the audit file of
// entries.
void registerProcessingWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::accounting
