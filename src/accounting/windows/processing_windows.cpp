#include "accounting/windows/processing_windows.h"

#include <QTimer>

#include "accounting/files/accounting_context.h"
#include "accounting/windows/accounting_windows.h"
#include "accounting/windows/processing_closing_window.h"
#include "accounting/windows/processing_fec_window.h"
#include "accounting/windows/processing_lettering_window.h"
#include "accounting/windows/processing_reconciliation_window.h"
#include "accounting/windows/processing_remittance_window.h"
#include "accounting/windows/processing_validation_window.h"
#include "activity/activity_context.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/frame/status_bar_model.h"

namespace qm::accounting {

namespace {

// Where no one can be asked: the lock is refused without a word.
class SilentMessages : public core::MessageService {
public:
    core::MsgResult ask(const core::MsgRequest& r) override { return {r.defaultAnswer, true}; }
};

}  // namespace

WindowLedger::WindowLedger(AccountingContext& context, const core::Services& services)
    : sql_(context.connection()),
      ledger_{context.connection(), sql_, context.settings(), context.folder(),
              services.clock ? services.clock->now() : QDateTime::currentDateTime()} {}

ModuleLock::ModuleLock(AccountingContext& context, const core::Services& services,
                       activity::WindowSession session, ui::SheetBase& sheet,
                       const QString& caption, int fallbackId)
    : session_(session) {
    SilentMessages silent;
    core::MessageService& messages = services.message ? *services.message : silent;
    if (!data::lockComptaModule(context.connection(), messages, lock_, caption)) {
        // The shell hears the request once the window is hosted.
        QTimer::singleShot(0, &sheet, [&sheet, fallbackId] { sheet.requestUnload(fallbackId); });
        return;
    }
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
}

ModuleLock::~ModuleLock() {
    if (lock_.isHeld() && session_.statusBar)
        session_.statusBar->countOpenModule(false);
    data::releaseLock(lock_);
}

SaveAnswer askToSaveChanges(core::MessageService* messages, const QString& caption, int seconds,
                            bool* quitting) {
    if (!messages)
        return SaveAnswer::Leave;
    bool timedOut = false;
    const core::MsgAnswer answer = messages->timedMsgBox(
        QStringLiteral("Voulez-vous enregistrer les modifications apportées ?"),
        core::MsgKind::YesNoCancel, core::MsgAnswer::No, caption, seconds, &timedOut);
    if (quitting && !timedOut)
        *quitting = false;
    if (answer == core::MsgAnswer::Cancel)
        return SaveAnswer::Stay;
    return answer == core::MsgAnswer::Yes ? SaveAnswer::Save : SaveAnswer::Leave;
}

void offerExecuteOnly(ui::CommandBand* band) {
    if (!band)
        return;
    band->enableItems(
        {"ID_Précédent", "ID_Suivant", "ID_Séparation2", "ID_Aperçu", "ID_Imprimer", "ID_Pdf",
         "ID_Fermer", "ID_Modifier", "ID_Saisie", "ID_Annuler", "ID_Enregistrer", "ID_Visualiser",
         "ID_Séparation", "ID_Graphique", "ID_Actualiser"},
        false);
    band->enableItems({QStringLiteral("ID_Exécuter")}, true);
}

void registerProcessingWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    using Env = activity::ActivityWindowEnvironment;
    using Hosted = activity::ActivityHostedWindow;
    add(DraftValidationWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new DraftValidationWindow(sharedAccountingContext(*env.conn), env.services,
                                            env.session, parent);
        return Hosted{w, &w->sheet(), nullptr, {}};
    });
    add(LetteringWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new LetteringWindow(sharedAccountingContext(*env.conn), env.services, env.session,
                                      parent);
        w->setQuestionSeconds(activity::ActivitySettings::load(*env.conn).saveQuestionSeconds);
        QObject::connect(w, &LetteringWindow::quitContinues, w, [quit = env.quitContinues] {
            if (quit)
                quit();
        });
        return Hosted{w, &w->sheet(), nullptr, [w] { return w->isLettering() && w->isModified(); }};
    });
    add(ReconciliationWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new ReconciliationWindow(sharedAccountingContext(*env.conn), env.services,
                                           env.session, parent);
        w->setQuestionSeconds(activity::ActivitySettings::load(*env.conn).saveQuestionSeconds);
        QObject::connect(w, &ReconciliationWindow::quitContinues, w, [quit = env.quitContinues] {
            if (quit)
                quit();
        });
        return Hosted{
            w, &w->sheet(), nullptr,
            [w] { return w->page() == ReconciliationWindow::Reconciliation && w->isModified(); }};
    });
    add(RemittanceWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new RemittanceWindow(sharedAccountingContext(*env.conn), env.services,
                                       env.session, parent);
        w->setQuestionSeconds(activity::ActivitySettings::load(*env.conn).saveQuestionSeconds);
        QObject::connect(w, &RemittanceWindow::quitContinues, w, [quit = env.quitContinues] {
            if (quit)
                quit();
        });
        return Hosted{w, &w->sheet(), nullptr, [w] { return w->isModified(); }};
    });
    add(AuditFileWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new AuditFileWindow(sharedAccountingContext(*env.conn), env.services, env.session,
                                      parent);
        return Hosted{w, &w->sheet(), nullptr, {}};
    });
    add(YearClosingWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new YearClosingWindow(sharedAccountingContext(*env.conn), env.services,
                                        env.session, parent);
        w->setProgramEnd(env.quitContinues);
        return Hosted{w, &w->sheet(), nullptr, {}};
    });
}

}  // namespace qm::accounting
