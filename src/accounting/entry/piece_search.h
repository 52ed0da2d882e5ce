#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/money.h"

namespace qm::accounting {

class AccountingContext;

// A line of a bank or cash account (class 5) of the working exercice, with the date it was
// reconciled and the date of the remittance it went into.
struct PieceRow {
    qint64 enr = 0;
    QDate date;
    QString account;
    core::Money amount;
    QString piece;
    QString label;
    QString analytic;
    QDate reconciled;
    QDate remitted;
};

// The class-5 lines whose piece contains `criterion` (trimmed; every line when empty), the text
// matched as typed: "%" and "_" are characters, not wildcards. By date, line number and Enr.
QList<PieceRow> searchPieces(AccountingContext& context, const QString& criterion);

}  // namespace qm::accounting
