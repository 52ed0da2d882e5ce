#pragma once

#include <QDate>
#include <QString>

namespace qm::core {
class Clock;
}
namespace qm::data {
class Connection;
}

namespace qm::members {

// The years a member sheet works with at the list's period start D: the reference year of the
// spouse and the children (the REFERENCES_ir period that covers D), its period, and the income
// year (the year whose income-tax period covers D, else the reference year).
struct MemberYears {
    QDate periodStart;
    QString reference;    // "" when no period covers D
    QDate referenceFrom;  // the reference year's period; invalid when not set
    QDate referenceTo;
    QString income;  // "" only when `reference` is empty too

    bool hasReference() const { return !reference.isEmpty(); }
};

MemberYears memberYears(data::Connection& conn, const core::Clock& clock, const QDate& periodStart);

// The later flagged reference year (REFERENCE_annee2) that starts after D and differs from
// `year`, the latest first; "" for none. The save copies the spouse and the children to it.
QString laterReferenceYear(data::Connection& conn, const QDate& periodStart, const QString& year);

}  // namespace qm::members
