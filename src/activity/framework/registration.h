#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/money.h"

namespace qm::activity::framework {

// A product row (an establishment, a show, a licence kind…) as the sheet reads it: the catalogue
// columns it asked for, typed. Enr 0 means none chosen or none found.
struct ProductRow {
    qint64 enr = 0;
    QHash<QString, QVariant> values;

    bool isValid() const { return enr != 0; }
    QVariant value(const QString& column) const { return values.value(column); }
    QString text(const QString& column) const;
    core::Money money(const QString& column) const;
    QDate date(const QString& column) const;
    int integer(const QString& column) const;
};

// One person of a registration. `table` and `sourceEnr` say which register row the person comes
// from, so that a person renamed in the register is still recognised.
struct Participant {
    QString type;    // "O" member, "C" spouse, "E" child, "I" guest, "A" companion
    QVariant genre;  // 1, 2, 3 or Null
    QString name;
    QString firstNames;
    QDate birth;
    QString table;  // "OD", "CONJOINTS", "ENFANTS"; empty for a guest or an old row
    qint64 sourceEnr = 0;
    QString dependant;  // children: ENFANT_a_charge code and label
    QString dependantLabel;
    QString situation;  // children: ENFANT_situation code and label
    QString situationLabel;

    bool ticked = false;
    bool subscriber = false;
    int tickets = 1;
    QString note;
    qint64 savedEnr = 0;  // its ACTIVITES_participants row, when saved

    bool isAdult() const { return type == u"O" || type == u"C"; }
    bool isChild() const { return type == u"E"; }
    // "Prénoms Nom".
    QString caption() const { return firstNames + QLatin1Char(' ') + name; }
    // "Adhérent", "Conjoint", "Enfant", "Invité", "Accompagnateur".
    QString typeLabel() const;
};

// One tariff line: saved as ACTIVITES_details.
struct TariffLine {
    QString label;
    int count = 0;
    core::Money unitPrice;
    qint64 key = 0;  // DETAIL_enr: the product child row the line prices (a show); 0 for none

    core::Money amount() const { return unitPrice * count; }
    bool operator==(const TariffLine&) const = default;
};

// A row the activity offers to tick beside the product, built at run time (the shows of a
// subscription's programme): its key, its caption and a mark the checks may count (a star show).
struct OptionRow {
    qint64 key = 0;
    QString caption;
    bool mark = false;
    bool ticked = false;

    bool operator==(const OptionRow&) const = default;
};

// The season that covers the registration and what the member already used of its ceilings. A
// ceiling of 0 means no limit; the used figures leave the registration itself out.
struct SeasonFigures {
    bool found = false;
    QString year;
    QString season;
    int countCeilingSeason = 0;
    int countCeilingYear = 0;
    core::Money moneyCeilingSeason;
    core::Money moneyCeilingYear;
    int usedCountSeason = 0;
    int usedCountYear = 0;
    core::Money usedSeason;
    core::Money usedYear;
};

// The registration as pricing, checks, statements and posting see it: values typed once, where
// they come from the user or the database.
struct Registration {
    qint64 enr = 0;  // 0 until saved
    QString code;    // ACTIVITE_table
    QString member;  // ACTIVITE_matricule
    QString memberName;
    QString agency;
    QDate registrationDate;  // ACTIVITE_inscription
    QDate accordDate;        // ACCORD_date
    int state = 0;           // ACCORD_etat
    QString note;
    QString analytic;    // ACTIVITE_analytique
    QString piece;       // PIECE as loaded
    ProductRow product;  // ACTIVITE_id
    ProductRow formula;  // the second choice (a show, a formula), when the activity has one
    SeasonFigures season;
    QList<Participant> participants;
    QList<TariffLine> lines;
    QList<OptionRow> options;
    core::Money total;    // TOTAL_total
    core::Money council;  // TOTAL_ce
    core::Money family;   // TOTAL_famille
    // The member and the product the registration was loaded with (none for a new one): the
    // posting tells a change of either.
    QString loadedMember;
    qint64 loadedProduct = 0;
    // Other ACTIVITES columns an activity keeps, by column name, typed.
    QHash<QString, QVariant> extra;

    int adults() const;
    int children() const;
    int ticked() const { return adults() + children(); }
    // The options ticked, and those of them that bear the mark.
    int tickedOptions(bool markedOnly = false) const;
    // The first ticked participant: the subscriber of a one-person registration; null for none.
    const Participant* firstTicked() const;
    // "2 adultes et 1 enfant", "Aucun participant".
    QString participantsCaption() const;
};

// The French state label of ACCORD_etat.
QString stateLabel(int state);

}  // namespace qm::activity::framework
