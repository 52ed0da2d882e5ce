#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "activity/activity_context.h"

namespace qm::activity {

// Who a sheet lists as household participants, and at which dates.
struct ParticipantOptions {
    bool withoutParticipants = false;  // member items only: no rows, groups or ages
    QDate date;                        // reference year, age window and eligibility
    bool childrenOnly = false;
    int ageMin = 0;  // 0: no bound
    int ageMax = 0;
    bool noMember = false;
    bool noSpouse = false;
    bool noChildren = false;
    QDate agesDate;  // the ages shown; else the activity start, else the registration date
    bool dependantsOnly = false;  // children whose ENFANT_a_charge is 1
    bool anyAge = false;          // a child of `anyAgeSituation` is taken outside the window
    int anyAgeSituation = 0;
    QString year;  // reference year; looked up from `date`, else today, when empty
};

// One person of a member's household, as read from the register.
struct HouseholdPerson {
    QString tag;    // "OD", "C", "E"
    QString type;   // "Adhérent", "Conjoint", "Enfant"
    QString table;  // "OD", "CONJOINTS", "ENFANTS"
    qint64 enr = 0;
    QVariant genre;
    QString nom;
    QString prenoms;
    QDate birth;
    QVariant dependant;  // children only
    QVariant situation;
};

// A member and the household the options admit, in row order (member, spouse, children eldest
// first), without any limit on the number of rows.
struct Household {
    bool found = false;  // the member exists
    QString member;      // OD_matricule as stored
    QString name;        // "Prénoms Nom"
    QString agency;
    QString sector;
    QString year;     // the reference year used
    QString warning;  // no reference year covers the date: only the member is listed
    QList<HouseholdPerson> persons;
};
Household ReadHousehold(ActivityContext& ctx, const QString& member,
                        const ParticipantOptions& options);

struct ParticipantsResult {
    bool found = false;  // the member exists
    QString member;      // OD_matricule as stored
    QString year;        // the reference year used
    int listed = 0;      // household persons listed in rows
    QString warning;     // what the user was told (missing reference year, rows too few)
};

// Looks the member up, fills ACTIVITE_matricule, ACTIVITE_od (and the agency and sector items the
// panel has) and, unless told not to, the household rows AD_…n: the member, the spouse of the
// reference year and the active children eldest first, each as the options and the eligibility of
// family situations allow; then shows the household, guest and companion groups and the ages. No
// row is ticked. Without a reference year only the member is listed, and a household larger than
// the rows is listed as far as they go; both are told to the user.
ParticipantsResult LoadParticipantsPanel(ActivityContext& ctx, ui::Panel& panel,
                                         const QString& member, const ParticipantOptions& options);

struct ParticipantCounts {
    int adults = 0;
    int children = 0;
    std::optional<int> guests;      // counted when the sheet has guest rows
    std::optional<int> companions;  // counted when the sheet has companion rows
    QString table;                  // AD_table of the last ticked household row
    qint64 enr = 0;                 // AD_enr of that row
    QString caption;                // "2 adultes et 1 enfant", "Aucun participant"
};

// Counts the ticked rows, writes the summary into the caption of "PARTICIPANTS" and shows or
// hides the groups ("ID_Visualiser" hides empty ones).
ParticipantCounts SummariseParticipants(ui::Panel& panel, const QString& mode, bool withGuests,
                                        bool withCompanions);

// "Moins de 1 an", "1 an", "7 ans"; empty when a date is invalid.
QString AgeBracketCaption(const QDate& birth, const QDate& at);

}  // namespace qm::activity

namespace qm::activity {

// Writes the ticked household rows of the panel as the registration's ACTIVITES_participants
// (replacing its rows), numbered in row order: type "O", "C" or "E", title code, names, birth
// date, source table and Enr.
void SaveParticipantRows(data::Connection& conn, qint64 enr, const ui::Panel& panel);
// Ticks again the household rows of the registration's saved participants, found by type, last
// name and first names.
void TickSavedParticipants(data::Connection& conn, qint64 enr, ui::Panel& panel);

}  // namespace qm::activity
