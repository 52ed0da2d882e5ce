#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "activity/accounting_services.h"

namespace qm::activity {

// In-memory accounting for tests: entries, budgets, the year and the drop-down lists are set by
// hand.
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
    void setAccounts(AccountList list, const QStringList& entries) {
        accounts_.insert(int(list), entries);
    }
    void setAnalyticCodes(const QStringList& entries) { analytic_ = entries; }
    // How many times the plan was asked for: a code or participation that needs no plan must not
    // read it.
    int budgetLookups() const { return budgetLookups_; }

    QString GetEntryType(qint64 enr) override {
        const auto it = entries_.constFind(enr);
        return it == entries_.cend() ? QString() : it->type;
    }
    bool GetEntryState(qint64 enr) override {
        const auto it = entries_.constFind(enr);
        if (it == entries_.cend())
            return true;
        if (year_ && !year_->allows(it->date))
            return true;
        return it->remitted || !it->reconciliation.isEmpty() || !it->lettering.isEmpty();
    }
    AnalyticBudget PickAnalyticBudget(const QString& code) override {
        if (code.isEmpty())
            return {};
        ++budgetLookups_;
        return budgets_.value(code.toUpper());
    }
    std::optional<AccountingYear> yearInUse() override { return year_; }
    QStringList accountEntries(AccountList list) override { return accounts_.value(int(list)); }
    QStringList analyticEntries() override { return analytic_; }

private:
    QHash<qint64, Entry> entries_;
    QHash<QString, AnalyticBudget> budgets_;
    QHash<int, QStringList> accounts_;
    QStringList analytic_;
    std::optional<AccountingYear> year_;
    int budgetLookups_ = 0;
};

}  // namespace qm::activity
