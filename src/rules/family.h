#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace qm::core {
class Clock;
class MacroRunner;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::rules {

// The fiscal reference year (REFERENCES_ir) whose reference period covers the date, both ends
// included and an empty end open; a text that is no date stands for today. With `startYear`, the
// year of that period's start instead. "" when no period covers the date.
QString referenceYearForDate(data::Connection& conn, const core::Clock& clock, const QString& date,
                             bool startYear = false);
QString referenceYearOf(data::Connection& conn, const core::Clock& clock, const QString& date);
// The reference year whose second (income tax) period covers the date, else referenceYearForDate.
QString referenceYearByStart(data::Connection& conn, const core::Clock& clock, const QString& date);

// The member's income bracket (REVENU_tranche) for the reference year of the date; "" for no
// member, no year (REVENUS is not read) or no income row.
QString incomeBracket(data::Connection& conn, const core::Clock& clock, const QString& member,
                      const QString& date);
// The adult-not-dependant mark of the member's income row of the year; false without a row, and
// without a query for a year that holds no number.
bool incomeAdultNotDependant(data::Connection& conn, const QString& member, const QString& year);

// A child's age in completed years at the date; -1 when the date text is empty or the child has
// no birth date (or the key names no child), 0 when the date text is no date.
int childAgeAt(data::Connection& conn, const QString& childEnr, const QString& date);
// Labels of a child's situation and dependant status codes; "" for an empty or unknown code.
QString childSituationLabel(data::Connection& conn, const QString& code);
QString dependantLabel(data::Connection& conn, const QString& code);
// The marital status code (`OD_situation_famille`) as it reads for a title ("Monsieur",
// "Madame", "Mademoiselle"); "" for anything else. Exact comparisons.
QString maritalStatusLabel(const QString& title, const QString& code);

// Whether a spouse ("CONJOINTS") or a child ("ENFANTS") is left out of a registration's
// participants: its situation or, for a child, its dependant status says so, or else the
// situation's waiting-period macro of module "Formules", called with (table, key, date), answers
// true. A failing or missing macro answers false.
bool isFamilyMemberLeftOut(data::Connection& conn, core::MacroRunner* macros, const QString& table,
                           const QString& enr, const QString& date);

// A macro result read as a flag: Null, false, 0 and "" are false; other numbers and true are
// true; texts "Vrai"/"True"/"Faux"/"False" and numbers read as such. nullopt for anything else.
std::optional<bool> macroFlag(const QVariant& value);

}  // namespace qm::rules
