#pragma once

#include <QString>
#include <optional>

#include "rules/panel_items.h"
#include "rules/sql_fragment.h"

namespace qm::data {
class Connection;
}

namespace qm::rules {

// Prepares the ceiling check of one registration. Finds the activity's season covering `date`
// (activity codes without case: "VOYAGES" finds "Voyages"), shows its year, season and the four
// ceilings of `ceilingClass` ("Enfant", "Adulte", anything else: the general set) in the panel,
// then counts what the member already received for the activity in that year, accepted
// registrations only and the registration `registrationKey` left out: units and council money,
// for the season and the year (`ACTIVITE_nombre_saison`, `ACTIVITE_nombre_annee`,
// `ACTIVITE_participation_saison`, `ACTIVITE_participation_annee`).
//
// What counts is the season counting rule of the activity whose sheet is `formName`:
// registrations, or the unit columns it sells, or for refunds those of `participant` chosen by the
// ceiling class; a form that names no activity counts registrations. A registration's council
// money counts once, whichever of its ticket kinds count units. `participantTable`, when given,
// limits the count to that participant where the rule counts per participant; `extraCondition` (a
// condition on ACTIVITES and BILLETTERIES_tickets columns) serves the ticket rule only.
//
// Answers true when the count ran; false when the date is no date or when the member or the year
// item is empty after the season step. A missing season writes nothing and is not reported.
// The panel must hold `ACTIVITE_matricule`, `ACTIVITE_annee` and `ACTIVITE_saison`.
bool loadSeasonCeilings(data::Connection& conn, PanelItems& panel, const QString& formName,
                        const QString& date, const QString& activityCode,
                        const QString& registrationKey,
                        const std::optional<QString>& participantTable = std::nullopt,
                        const QString& participant = {}, const QString& ceilingClass = {},
                        const SqlFragment& extraCondition = {});

}  // namespace qm::rules
