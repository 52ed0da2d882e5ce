#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "rules/sql_fragment.h"

namespace qm::data {
class Dialect;
}

namespace qm::accounting::reports {

using rules::SqlFragment;

// Which accounts a report covers: the option buttons "Général", "Fournisseurs", "Clients".
enum class AccountKind { None, General, Suppliers, Customers };

// What the option panel of a report window holds, as the user left it.
struct ReportOptions {
    QString date1, date2;   // "du :", "au :" as typed
    bool draft = true;      // "Brouillard"
    bool validated = true;  // "Validées" / "Validée"
    QString first, last;    // the code range: journals, accounts or analytic codes
    AccountKind kind = AccountKind::General;
};

// How a report reads entry types when neither box is ticked: the ledgers tick both, the
// statements tick "Validée" alone.
enum class NoTypePolicy { BothTicked, ValidatedTicked };

// The panel once the filter rules have run over it: an unusable date is emptied, the entry types
// ticked as read. The window writes these back into its items.
struct NormalisedOptions {
    QString date1, date2;
    QDate from, to;  // invalid: no bound
    bool draft = true;
    bool validated = true;
};

NormalisedOptions normaliseOptions(const ReportOptions& options, NoTypePolicy policy,
                                   const QDate& today = QDate::currentDate());

// Conditions joined by AND, each with its bound values: the one way every report turns its panel
// into SQL. Column names come from the caller (catalogue columns), values are always bound.
class Where {
public:
    Where& add(const SqlFragment& condition);
    Where& add(const QString& sql, const QVariantList& binds = {});
    bool isEmpty() const { return parts_.isEmpty(); }
    // " AND a AND b" (empty when nothing): to append after a WHERE that already tests something.
    QString andSql() const;
    // "a AND b".
    QString sql() const;
    const QVariantList& binds() const { return binds_; }

private:
    QStringList parts_;
    QVariantList binds_;
};

// Period on a date column: both bounds, one or none (dates as calendar days, bound).
SqlFragment periodCondition(const QString& column, const QDate& from, const QDate& to);
// Entry types: nothing when both are ticked, "B" alone, or "G" and "V".
SqlFragment entryTypeCondition(const QString& column, bool draft, bool validated);
// A code range of the accounting reports: both bounds, the first alone (that code), the second
// alone (every code up to it).
SqlFragment codeRangeCondition(const QString& column, const QString& first, const QString& last);
// The members' ledger's ranges: both bounds, or either one alone as an equality.
SqlFragment equalityRangeCondition(const QString& column, const QString& first,
                                   const QString& last);
// General accounts (neither supplier nor customer), supplier accounts or customer accounts;
// `prefix` names the COMPTES table in the statement ("c.").
SqlFragment accountKindCondition(AccountKind kind, const QString& prefix = {});

// The page header's line of entry types.
QString entryTypeLine(bool draft, bool validated);
// "du 01/01/2024 au 31/12/2024", "Toutes les dates saisies" or empty, from the panel's texts.
QString periodLine(const QString& date1, const QString& date2, const QDate& today = {});
// "du A au B", or "Tous les journaux" / "Tous les comptes" without a range.
QString rangeLine(const QString& first, const QString& last, bool journals);

}  // namespace qm::accounting::reports
