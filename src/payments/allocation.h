#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/money.h"

namespace qm::core {
class StatusService;
}
namespace qm::data {
class Connection;
}

namespace qm::payments {

using core::Money;

// What the allocation lists: the registrations of these members (the register's current member
// first, then up to two more) whose balance is not settled.
struct AllocationFilter {
    QStringList members;
    bool includePending = false;  // "En cours": registrations not accepted yet
    bool cashedOnly = false;      // "Non encaissé": only payment lines with a mode count as paid
    bool cashBasis = false;       // COMPTA_encaissement_decaissement: sales and concierge too
};

// One registration that may receive part of the payment.
struct AllocationCandidate {
    QString group;  // "Activité"
    QString label;  // "Dossier"
    Money paid;     // "Règlements": the lines with a mode
    Money family;   // "Coût adhérent"
    Money council;
    Money total;
    Money rest;  // "Reste": what the family still owes; negative, what the council owes
    QVariant dateStart, dateEnd;
    qint64 enr = 0;
    QString member;
    QString bodyAccount, bodyLabel, productAccount, productLabel, analytic;
    bool councilPays = false;  // the share is recorded as a refund line
};

// The candidates, activity after activity in the order of their codes. An activity whose table is
// missing from an older database adds nothing; the others are listed as usual.
QList<AllocationCandidate> LoadAllocationCandidates(data::Connection& conn,
                                                    const AllocationFilter& filter,
                                                    core::StatusService* status = nullptr);

// The member number a picker's entry ("NOM Prénoms -> 1234") names; empty without "->".
QString memberOfPickerEntry(const QString& entry);

// The allocation grid: the candidates whose "Reste" is not zero and, per row, the tick
// "à Régler" and the "Règlement" given to it; "Solde" and the totals follow.
class AllocationGrid {
public:
    struct Row {
        AllocationCandidate candidate;
        bool ticked = false;
        Money allocation;  // 0: empty
        Money balance() const { return candidate.rest - allocation; }
    };

    void load(const QList<AllocationCandidate>& candidates);
    int rowCount() const { return int(rows_.size()); }
    const Row& row(int i) const { return rows_[i]; }
    const QList<Row>& rows() const { return rows_; }

    // Ticking proposes the row's whole "Reste"; unticking empties its "Règlement".
    void setTicked(int row, bool ticked);
    // A typed "Règlement", evaluated as arithmetic ("100/2"); 0 empties it.
    void setAllocation(int row, const QString& typed);

    Money totalRest() const;
    Money totalAllocated() const;  // every row, ticked or not
    Money totalBalance() const;    // over the rows holding an allocation
    // The payment less what the rows hold.
    Money remainder(Money payment) const { return payment - totalAllocated(); }
    // The payment the allocation asks for, and its label: the activities of the rows holding an
    // allocation, joined by "/", each added unless the label holds it already.
    Money proposedPayment() const { return totalAllocated(); }
    QString proposedLabel() const;

private:
    QList<Row> rows_;
};

}  // namespace qm::payments
