#pragma once

#include <functional>

#include "activity/windows/activity_windows.h"

namespace qm::accounting {

class AccountingContext;

// The working exercice every accounting window of one connection shares, made at the first
// window.
AccountingContext& sharedAccountingContext(data::Connection& conn);

// What the accounting windows reach of the shell beyond their environment.
struct AccountingShellHooks {
    // After another working exercice was chosen: the navigator's exercice item shows its code.
    std::function<void(const QString& code)> exerciceChosen;
    // The shell's compaction of the data files; empty where the data has no files (a server).
    std::function<void()> compact;
};
void setAccountingShellHooks(AccountingShellHooks hooks);

// The accounting windows by navigator id: the accounting files, journals, chart, supplier and
// customer accounts, account history, analytic plan, the journal entry, the quick entries, the
// search of pieces and the accounting menu pages.
void registerAccountingWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::accounting
