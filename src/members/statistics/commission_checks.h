#pragma once

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::members::statistics {

// A commission row as the sheet holds it, before it is saved.
struct CommissionRow {
    qint64 enr = 0;  // 0 for a new row
    QString id, rank, label, module, analytic;
};

struct CommissionCheck {
    QString error;   // refusal: nothing is saved
    QString focus;   // the column of the refused value
    QString notice;  // said, the row is saved all the same
};

// The checks of a commission row before its save: numbers that are whole numbers (empty
// stands for 0), no second row of the same commission and rank, texts within their columns.
// A module the statistics do not list is saved with a notice.
CommissionCheck checkCommissionRow(data::Connection& conn, const CommissionRow& row);

}  // namespace qm::members::statistics
