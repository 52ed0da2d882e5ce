#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "rules/sql_fragment.h"

namespace qm::data {
class Connection;
class Dialect;
}  // namespace qm::data
namespace qm::ui {
class Panel;
class PanelItem;
}  // namespace qm::ui

namespace qm::members::queries {

// The three criteria panels of the member query.
enum class CriteriaPanel { Member = 0, Spouse = 1, Children = 2 };

// How a criterion's boxes become a condition.
enum class CriterionRule {
    None,           // offered, narrows nothing
    TitleCode,      // "Monsieur"/"Garçon" 1, "Madame" 2, "Fille" 3
    Equal,          // text equality, either box
    BeginsWith,     // either box
    Contains,       // one box
    Presence,       // "Oui": filled in, anything else: empty
    DateRange,      // from, to
    NumberRange,    // whole numbers: from, to; a 0 alone means none recorded
    MoneyRange,     // the same on amounts
    BracketRange,   // income bracket, compared as text
    ListPair,       // the identifiers of the chosen entries
    ActiveFlag,     // "Actif" / "Non actif"
    ChildrenCount,  // children of the reference year, or the member's flag
    CheckTrue,      // a tick without boxes
};

struct CriterionBox {
    QString key;
    QString caption;
    int itemType = 0;
};

struct CriterionDef {
    QString key;
    QString caption;
    CriterionRule rule = CriterionRule::None;
    QStringList columns;  // one column, or the terms summed ("Revenus")
    QList<CriterionBox> boxes;
    QString group;       // the group check box it sits under; empty: at the panel's top
    QString listSource;  // a column whose values in use fill the boxes' lists, or a fixed list
    QString tooltip;
};

// The criteria of a panel, in panel order.
const QList<CriterionDef>& criteriaOf(CriteriaPanel panel);

// The member status options of the "Fichier" group, in order (key, caption).
const QList<QPair<QString, QString>>& memberStatusOptions();

// Builds a criteria panel: heading, groups, criteria (check boxes) and their boxes, all closed
// and unticked; "Actifs" chosen on the member panel.
void buildCriteriaPanel(ui::Panel& panel, CriteriaPanel which);

// What the preparation at load reads from the database and the options.
struct CriteriaPreparation {
    bool taxJustifiedShown = false;
};
CriteriaPreparation prepareMemberPanel(data::Connection& conn, ui::Panel& memberPanel,
                                       const QStringList& fieldCaptions);

// Fills the drop-down list of a box before it opens: values in use of its column (members, or
// the spouses and children of `referenceYear`), fixed lists, situations. Every value is bound.
void fillCriteriaList(data::Connection& conn, ui::Panel& panel, CriteriaPanel which,
                      ui::PanelItem& item, const QString& referenceYear);
// After a situation list changed: its tag takes the chosen entry's key.
void keepSituationId(ui::PanelItem& item);
// Opens or closes a criterion after a click on it.
void toggleCriterion(ui::PanelItem& item);

// The state of a run that the conditions read besides the panels.
struct ConditionsInput {
    const ui::Panel* panels[3] = {nullptr, nullptr, nullptr};
    QDate extractionDate;
    QString referenceYear;  // empty when no reference period covers the date
    bool emailOnly = false;
    rules::SqlFragment freeConditions;
};

// The conditions of the run, without " WHERE ": the ticked criteria in panel order, the member
// status, the free conditions and the e-mail filter, joined by " AND ". Only ticked criteria
// count; the boxes of a criterion are its own.
rules::SqlFragment buildQueryConditions(const data::Dialect& dialect, const ConditionsInput& in);

// The leading whole number of a text read the French way ("12,6 ans" → 13, "abc" → 0).
qint64 leadingWholeNumber(const QString& text);

}  // namespace qm::members::queries
