#include "accounting/ledger_services.h"

#include "accounting/analytic_plan.h"
#include "accounting/pickers.h"
#include "accounting/posted_entries.h"
#include "accounting/sheet_posting.h"
#include "core/services/clock.h"

namespace qm::accounting {

LedgerServices::LedgerServices(data::Connection& conn, const Options& options)
    : conn_(conn),
      options_(options),
      statements_(std::make_unique<data::PreparedStatements>(conn)) {
    reload();
}

LedgerServices::~LedgerServices() = default;

void LedgerServices::reload() {
    AccountingSettings settings = AccountingSettings::load(conn_);
    AccountingFolder folder =
        LoadAccountingFolder(conn_, settings.folder).value_or(AccountingFolder{});
    ledger_.reset(new Ledger{conn_, *statements_, settings, folder, {}});
}

Ledger& LedgerServices::ledger() {
    ledger_->now = options_.clock ? options_.clock->now() : QDateTime::currentDateTime();
    return *ledger_;
}

void LedgerServices::setActivityPosting(const QString& activityCode, bool charge, bool sales) {
    profiles_.insert(activityCode.toUpper(), {charge, sales});
}

QString LedgerServices::GetEntryType(qint64 enr) {
    return conn_.isComptaOpen() ? accounting::GetEntryType(ledger(), enr) : QString();
}

bool LedgerServices::GetEntryState(qint64 enr) {
    return conn_.isComptaOpen() ? accounting::GetEntryState(ledger(), enr) : true;
}

activity::AnalyticBudget LedgerServices::PickAnalyticBudget(const QString& code) {
    activity::AnalyticBudget b;
    accounting::PickAnalyticBudget(
        analyticPlanPath(options_.planFolder, options_.baseName, ledger_->settings.folder), code,
        &b.budget, &b.ceiling, options_.messages);
    return b;
}

std::optional<activity::AccountingYear> LedgerServices::yearInUse() {
    if (!conn_.isComptaOpen() || ledger_->settings.folder.isEmpty())
        return std::nullopt;
    const AccountingFolder& f = ledger_->folder;
    activity::AccountingYear y;
    y.first = f.startDate;
    y.last = f.endDate;
    y.overlapMonths =
        f.endDate.isValid() && f.windowEnd.isValid()
            ? (f.windowEnd.year() - f.endDate.year()) * 12 + f.windowEnd.month() - f.endDate.month()
            : 0;
    return y;
}

// The settings windows' drop-downs: the pickers' list form, split into entries.
QStringList LedgerServices::accountEntries(activity::AccountList list) {
    if (!conn_.isComptaOpen())
        return {};
    AccountFilter filter = AccountFilter::Operating;
    switch (list) {
        case activity::AccountList::Operating:
            break;
        case activity::AccountList::Expense:
            filter = AccountFilter::Expense;
            break;
        case activity::AccountList::Customer:
            filter = AccountFilter::Customer;
            break;
        case activity::AccountList::Supplier:
            filter = AccountFilter::Supplier;
            break;
    }
    return PickAccounts(ledger(), filter, true).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList LedgerServices::analyticEntries() {
    return PickAnalyticCode2(
               analyticPlanPath(options_.planFolder, options_.baseName, ledger_->settings.folder),
               true, options_.messages)
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

activity::framework::PostingOutcome LedgerServices::post(data::Connection&,
                                                         const activity::framework::Registration& r,
                                                         const QString& label, const QString& piece,
                                                         const QList<qint64>& previousReferences) {
    SheetPosting request;
    request.label = label;
    request.piece = piece;
    request.previousReferences = previousReferences;
    // The product row names its accounts by suffix: BILLETTERIE_produit_compte and the like.
    auto column = [&](const QString& suffix) {
        for (auto it = r.product.values.cbegin(); it != r.product.values.cend(); ++it)
            if (it.key().endsWith(suffix, Qt::CaseInsensitive))
                return std::optional<QString>(it.value().toString());
        return std::optional<QString>();
    };
    const std::optional<QString> product = column(QStringLiteral("_produit_compte"));
    const std::optional<QString> charge = column(QStringLiteral("_charge_compte"));
    request.accounts.product = product.value_or(QString());
    request.accounts.productLabel = column(QStringLiteral("_produit_intitule")).value_or(QString());
    request.accounts.charge = charge.value_or(QString());
    request.accounts.chargeLabel = column(QStringLiteral("_charge_intitule")).value_or(QString());
    request.accounts.body = column(QStringLiteral("_organisme_compte")).value_or(QString());
    request.accounts.bodyLabel = column(QStringLiteral("_organisme_intitule")).value_or(QString());
    const auto profile = profiles_.constFind(r.code.toUpper());
    if (profile != profiles_.cend()) {
        request.charge = profile->charge;
        request.sales = profile->sales;
    } else {
        request.charge = charge.has_value() && !product.has_value();
    }
    const PostingOutcome out = PostActivitySheet(ledger(), r.enr, request);
    return {out.posted, out.message};
}

}  // namespace qm::accounting
