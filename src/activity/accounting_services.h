#pragma once

#include <QDate>
#include <QHash>
#include <QString>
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

// What the shared registration operations need of the accounting. accounting::LedgerServices
// implements it over the Compta database; tests use FixtureAccountingServices.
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
};

// In-memory accounting for tests and for an organisation without the Compta database: entries
// are set by hand.
class FixtureAccountingServices : public AccountingServices {
public:
    struct Entry {
        QString type = QStringLiteral("B");
        QDate date;
        bool remitted = false;
        QString reconciliation;
        QString lettering;
    };

    void setEntry(qint64 enr, const Entry& entry) { entries_.insert(enr, entry); }
    void removeEntry(qint64 enr) { entries_.remove(enr); }
    void setBudget(const QString& code, const AnalyticBudget& budget) {
        budgets_.insert(code.toUpper(), budget);
    }
    void setYear(const std::optional<AccountingYear>& year) { year_ = year; }
    // How many times the plan was asked for: a code or participation that needs no plan must not
    // read it.
    int budgetLookups() const { return budgetLookups_; }

    QString GetEntryType(qint64 enr) override;
    bool GetEntryState(qint64 enr) override;
    AnalyticBudget PickAnalyticBudget(const QString& code) override;
    std::optional<AccountingYear> yearInUse() override { return year_; }

private:
    QHash<qint64, Entry> entries_;
    QHash<QString, AnalyticBudget> budgets_;
    std::optional<AccountingYear> year_;
    int budgetLookups_ = 0;
};

}  // namespace qm::activity
