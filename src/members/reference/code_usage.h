#pragma once

#include <QList>
#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::members {

// A column of the catalogue that holds the key of another table's row.
struct KeyColumn {
    QString table;
    QString column;
};

// Every column of Gestion that holds the Enr of an outside body: the registrations'
// ACTIVITE_organisme and the products' own (ACD_organisme, VE_organisme, VOYAGE_organisme…),
// found in the catalogue by their name and whole-number type. Audit copies are left out: they
// repeat a registration that is counted already.
const QList<KeyColumn>& bodyKeyColumns();

// How many rows still use a reference row, so that deleting it would leave them pointing at
// nothing. Rows of tables missing from an older database count as none.
//
// A spouse or child situation (the Enr of its CONJOINTS_situation / ENFANTS_situation row): the
// spouse or child rows that carry its code, when no other situation row carries the same code.
qint64 situationUsage(data::Connection& conn, bool spouses, qint64 enr);
// A dependent-children category (the Enr of its ENFANTS_a_charge row): the child rows of its code.
qint64 dependantKindUsage(data::Connection& conn, qint64 enr);
// An outside body: the rows of every body key column that hold its Enr.
qint64 bodyUsage(data::Connection& conn, qint64 enr);

// "1 ligne de conjoint", "3 lignes d'enfants", "2 enregistrements": the count with its noun.
QString countedRows(qint64 count, const QString& one, const QString& many);

}  // namespace qm::members
