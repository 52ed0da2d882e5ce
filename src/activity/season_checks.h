#pragma once

#include <QDate>
#include <QString>

#include "activity/accounting_services.h"
#include "activity/shared_rules.h"
#include "core/money.h"
#include "data/connection.h"

namespace qm::ui {
class Panel;
}

namespace qm::activity {

// The season of an activity covering a date.
struct SeasonSpan {
    QDate start;   // invalid when no season covers the date
    QDate date;    // the date asked for; invalid when it was not a date
    QString year;  // SAISON_annee; empty when no season covers the date

    bool found() const { return start.isValid(); }
};

// The first season of `code` (in Enr order when several overlap) whose period holds `date`; a
// season without end covers every later date.
SeasonSpan SeasonOfDate(data::Connection& conn, const QDate& date, const QString& code);

// Count ceilings of a registration: index 0 the season, 1 the year. Counts are plain ints so that
// large ceilings do not wrap.
struct CountCeilings {
    bool applies[2] = {false, false};
    int ceiling[2] = {0, 0};
    int taken[2] = {0, 0};
    int remaining[2] = {0, 0};
};

// The ceilings in force from the sheet's SAISON_nombre_saison / SAISON_nombre_annee and what the
// member has taken (ACTIVITE_nombre_saison / ACTIVITE_nombre_annee); a product ceiling other than
// 0 replaces the season's.
CountCeilings CheckSeasonCounts(const QString& seasonCeiling, const QString& yearCeiling,
                                const QString& takenInSeason, const QString& takenInYear,
                                int productCeiling = 0);
CountCeilings CheckSeasonCounts(const ui::Panel& sheet, int productCeiling = 0);

struct TicketLine {
    int count = 0;    // the count the participation is paid on
    QString message;  // the season-ceiling overrun, when asked for; empty otherwise
};

// Caps one line of `count` tickets at what remains of the ceiling in force (the season's, else the
// year's), adds count × unit (to the cent) to `total` and moves the remaining number. A give-back
// (negative count) is paid back in full and gives the numbers back.
TicketLine CheckTicketCeiling(core::Money& total, core::Money unit, int count,
                              CountCeilings& ceilings, bool wantMessage);
// The same, writing the message into the sheet's MsgBox item and showing it.
int CheckTicketCeiling(core::Money& total, core::Money unit, int count, CountCeilings& ceilings,
                       bool showMessage, ui::Panel& sheet);

// Lowers `participation` to what remains of the analytic budget of `code` for all members and of
// its ceiling per member in `year`, leaving out registration `enr` (0 for a new one). Never raises
// it.
void CapByAnalyticBudget(AccountingServices& accounting, SharedRules& rules, const QString& code,
                         core::Money& participation, const QString& member, const QString& year,
                         qint64 enr);

// Units (ADULTE_nombre1) already granted to the member in `year` for product `productEnr` of
// activity `code` by other accepted registrations; 0 when an input is missing.
int CountRefundPersons(data::Connection& conn, const QDate& startDate, const QString& member,
                       const QString& year, const QString& code, qint64 enr, qint64 productEnr);

}  // namespace qm::activity
