#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/money.h"
#include "data/record.h"
#include "members/member_years.h"

namespace qm::data {
class Connection;
}

namespace qm::members {

// One child of the reference year as the sheet holds it.
struct MemberChild {
    explicit MemberChild(data::Record row) : row(std::move(row)) {}
    data::Record row;  // ENFANTS; a child added on the sheet is a new row (Enr 0)
    // The child allowance already used in the reference period (shown, and written into the
    // later year's row of a child that has none there yet).
    core::Money packageUsed;
    // Name, first names and birth date as loaded: the later year's copy of the child is found
    // by them even when the sheet changed them.
    QString loadedName, loadedFirstNames;
    QDate loadedBirth;
};

// A member with the spouse and the children of the reference year and the incomes of the income
// year: what the member sheet edits between its load and its save. Rows keep their keys, so a
// save updates them in place.
struct MemberRecord {
    explicit MemberRecord(const MemberYears& years);

    MemberYears years;
    data::Record member;  // OD
    bool hasSpouse = false;
    data::Record spouse;          // CONJOINTS of the reference year; new when none is stored
    QList<MemberChild> children;  // youngest first, children without a birth date last
    data::Record incomes;         // REVENUS of the income year; new when none is stored
    // Kept from the load for the checks of the save.
    QString loadedNumber;  // OD_matricule
    QString loadedIban, loadedBic;
    struct LoadedChild {
        qint64 enr = 0;
        QString name, firstNames;
        QDate birth;
    };
    QList<LoadedChild> loadedChildren;  // the children as read

    bool isNew() const { return member.isNew(); }
    QString number() const;  // OD_matricule, trimmed
    // A new child row of the member for the reference year.
    MemberChild newChild() const;
};

// An empty member for "ID_Nouveau".
MemberRecord newMemberRecord(const MemberYears& years);

// The member of row `enr` with the rows of its years; nullopt when the row is gone. The child
// allowance already used is read when the option is on and the reference year has a start.
std::optional<MemberRecord> loadMemberRecord(data::Connection& conn, qint64 enr,
                                             const MemberYears& years);

// The income row of the member and year, or a new one when none is stored.
data::Record loadIncomes(data::Connection& conn, const QString& member, const QString& year);

}  // namespace qm::members
