#include "accounting/windows/accounting_windows.h"

#include <QHash>
#include <QVBoxLayout>
#include <memory>

#include "accounting/files/accounting_context.h"
#include "accounting/windows/account_history_window.h"
#include "accounting/windows/accounting_menu_pages.h"
#include "accounting/windows/analytic_plan_window.h"
#include "accounting/windows/journal_entry_window.h"
#include "accounting/windows/piece_search_window.h"
#include "accounting/windows/processing_windows.h"
#include "accounting/windows/quick_entry_window.h"
#include "accounting/windows/reference_window.h"
#include "accounting/windows/report_window.h"
#include "activity/activity_context.h"
#include "data/connection.h"

namespace qm::accounting {

namespace {

AccountingShellHooks& shellHooks() {
    static AccountingShellHooks hooks;
    return hooks;
}

}  // namespace

void setAccountingShellHooks(AccountingShellHooks hooks) {
    shellHooks() = std::move(hooks);
}

AccountingContext& sharedAccountingContext(data::Connection& conn) {
    static QHash<data::Connection*, std::shared_ptr<AccountingContext>> contexts;
    std::shared_ptr<AccountingContext>& c = contexts[&conn];
    if (!c) {
        c = std::make_shared<AccountingContext>(conn);
        QObject::connect(c.get(), &AccountingContext::exerciceChanged, c.get(),
                         [](const QString& code) {
                             if (shellHooks().exerciceChosen)
                                 shellHooks().exerciceChosen(code);
                         });
    }
    return *c;
}

void registerAccountingWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    using Env = activity::ActivityWindowEnvironment;
    using Hosted = activity::ActivityHostedWindow;
    for (ReferenceKind kind :
         {ReferenceKind::Exercices, ReferenceKind::Journals, ReferenceKind::GeneralAccounts,
          ReferenceKind::Suppliers, ReferenceKind::Customers}) {
        add(referenceDef(kind).navigatorId, [kind](const Env& env, QWidget* parent) {
            auto* w = new AccountingReferenceWindow(kind, sharedAccountingContext(*env.conn),
                                                    env.services, env.session, parent);
            QObject::connect(w, &AccountingReferenceWindow::quitContinues, w,
                             [quit = env.quitContinues] {
                                 if (quit)
                                     quit();
                             });
            return Hosted{w, &w->sheet(), &w->sheetPanel(), [w] { return w->form().inEdit(); }};
        });
    }
    add(JournalEntryWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new JournalEntryWindow(sharedAccountingContext(*env.conn), env.services,
                                         env.session, parent);
        w->entry().setQuestion(activity::ActivitySettings::load(*env.conn).saveQuestionSeconds,
                               env.session.quitInProgress);
        QObject::connect(w, &JournalEntryWindow::quitContinues, w, [quit = env.quitContinues] {
            if (quit)
                quit();
        });
        return Hosted{w, &w->sheet(), nullptr, [w] {
                          return w->entry().mode() == JournalMonthEntry::Mode::Entry &&
                                 w->entry().isModified();
                      }};
    });
    for (QuickKind kind :
         {QuickKind::Sales, QuickKind::Receipts, QuickKind::Purchases, QuickKind::Payments}) {
        add(quickDef(kind).navigatorId, [kind](const Env& env, QWidget* parent) {
            auto* w = new QuickEntryWindow(kind, sharedAccountingContext(*env.conn), env.services,
                                           env.session, parent);
            return Hosted{w, &w->sheet(), nullptr, {}};
        });
    }
    add(PieceSearchWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new PieceSearchWindow(sharedAccountingContext(*env.conn), env.services,
                                        env.session, parent);
        return Hosted{w, &w->sheet(), nullptr, {}};
    });
    add(AccountHistoryWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new AccountHistoryWindow(sharedAccountingContext(*env.conn), env.services,
                                           env.session, parent);
        return Hosted{w, &w->sheet(), nullptr, {}};
    });
    add(AnalyticPlanWindow::kNavigatorId, [](const Env& env, QWidget* parent) {
        auto* w = new AnalyticPlanWindow(sharedAccountingContext(*env.conn), env.services,
                                         env.session, parent);
        return Hosted{w, &w->sheet(), nullptr, {}};
    });
    for (int id : accountingMenuPageIds()) {
        add(id, [id](const Env& env, QWidget* parent) {
            AccountingContext& context = sharedAccountingContext(*env.conn);
            // Compaction is of the data files: none on a server.
            std::function<void()> compact;
            if (!env.conn->target().isPostgres())
                compact = shellHooks().compact;
            auto* page = new AccountingMenuPage(id, context.settings().cashBasis, env.services,
                                                env.session, compact, parent);
            return Hosted{page->widget(), page, nullptr, {}};
        });
    }
    registerReportWindows(add);
    registerProcessingWindows(add);
}

}  // namespace qm::accounting
