#pragma once

#include <QHash>
#include <memory>

#include "accounting/ledger.h"
#include "activity/accounting_services.h"
#include "activity/framework/posting.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core

namespace qm::accounting {

// The accounting over the Compta database, as the activity side uses it: the look-ups on posted
// lines, the analytic plan, the year in use, and the posting of saved registrations. One per
// connection, made at login; reload() after the settings or the current year change.
class LedgerServices : public activity::AccountingServices,
                       public activity::framework::PostingService {
public:
    struct Options {
        core::Clock* clock = nullptr;              // null: the system's
        core::MessageService* messages = nullptr;  // tells a missing analytic plan
        QString planFolder;                        // where the analytic plans are
        QString baseName = QStringLiteral("Quilmera");
    };
    LedgerServices(data::Connection& conn, const Options& options);
    ~LedgerServices() override;

    void reload();
    // A ledger at the present time, for the routines of this folder.
    Ledger& ledger();
    data::PreparedStatements& statements() { return *statements_; }

    // How an activity posts, when its product row does not say it: a charge of the council
    // (purchases journal, disbursements) and whether it is a sales sheet (split lines).
    void setActivityPosting(const QString& activityCode, bool charge, bool sales);

    QString GetEntryType(qint64 enr) override;
    bool GetEntryState(qint64 enr) override;
    activity::AnalyticBudget PickAnalyticBudget(const QString& code) override;
    std::optional<activity::AccountingYear> yearInUse() override;
    QStringList accountEntries(activity::AccountList list) override;
    QStringList analyticEntries() override;

    activity::framework::PostingOutcome post(data::Connection& conn,
                                             const activity::framework::Registration& registration,
                                             const QString& label, const QString& piece,
                                             const QList<qint64>& previousReferences) override;

private:
    struct Profile {
        bool charge = false;
        bool sales = false;
    };
    data::Connection& conn_;
    Options options_;
    std::unique_ptr<data::PreparedStatements> statements_;
    std::unique_ptr<Ledger> ledger_;
    QHash<QString, Profile> profiles_;
};

}  // namespace qm::accounting
