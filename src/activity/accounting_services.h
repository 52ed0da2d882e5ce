#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::activity {

// An analytic code's entry of the analytic plan: the budget for all members and the ceiling per
// member, as texts (empty when the plan has none or the code is not in it).
struct AnalyticBudget {
    QString budget;
    QString ceiling;
};

// The accounting year in use: its first and last day, and the months after its end during which
// entries may still be changed.
struct AccountingYear {
    QDate first;
    QDate last;
    int overlapMonths = 0;

    // True when an entry dated `date` can still change within this year.
    bool allows(const QDate& date) const;
};

// The accounts of the year in use that a settings drop-down offers.
enum class AccountList {
    Operating,  // numbers beginning with 6 or 7
    Expense,    // numbers beginning with 6
    Customer,   // the customer accounts
    Supplier,   // the supplier accounts
};

// What the shared registration operations and the settings windows need of the accounting.
// accounting::LedgerServices implements it over the Compta database.
class AccountingServices {
public:
    virtual ~AccountingServices() = default;

    // ECRITURE_type of entry line `enr` ("B", "G", "V"); empty when there is no such line.
    virtual QString GetEntryType(qint64 enr) = 0;
    // True when entry line `enr` can no longer change: gone, dated outside the year in use and its
    // overlap, remitted, reconciled or lettered.
    virtual bool GetEntryState(qint64 enr) = 0;
    // The analytic plan's budget and ceiling of a code; both empty for an empty code. A missing
    // plan is told to the user by the implementation and answers empty texts.
    virtual AnalyticBudget PickAnalyticBudget(const QString& code) = 0;
    // The accounting year in use, for date checks; nullopt without accounting.
    virtual std::optional<AccountingYear> yearInUse() = 0;
    // The accounts of the year in use in `list`, in number order, each "number -> label"; none
    // without accounting.
    virtual QStringList accountEntries(AccountList list) = 0;
    // The codes of the analytic plan of the year in use, in the plan's order, each
    // "code -> label". A missing plan is told to the user by the implementation and gives none.
    virtual QStringList analyticEntries() = 0;
};

// The accounting of a window lent none: no entry, no analytic plan, no year, no account.
class NoAccountingServices : public AccountingServices {
public:
    QString GetEntryType(qint64) override { return {}; }
    bool GetEntryState(qint64) override { return true; }
    AnalyticBudget PickAnalyticBudget(const QString&) override { return {}; }
    std::optional<AccountingYear> yearInUse() override { return std::nullopt; }
    QStringList accountEntries(AccountList) override { return {}; }
    QStringList analyticEntries() override { return {}; }
};

}  // namespace qm::activity
