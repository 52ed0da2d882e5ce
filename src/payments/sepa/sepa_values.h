#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/money.h"

namespace qm::payments::sepa {

// An account as the files name it: holder, IBAN and BIC as stored (blanks and case are mended
// when written, nothing is ever cut).
struct SepaAccount {
    QString name;
    QString iban;
    QString bic;
};

// What is wrong with an account for a bank file, in French ("IBAN erroné", …); empty when it can
// be written.
QString accountProblem(const SepaAccount& account);

// The totals of a block of transactions, announced before the first line is written.
struct SepaTotals {
    int count = 0;
    core::Money sum;

    void add(core::Money amount) {
        ++count;
        sum += amount;
    }
    bool operator==(const SepaTotals&) const = default;
};

// What every file carries in its group header.
struct SepaHeader {
    QString reference;  // the batch reference: message, block and instruction identifiers
    QString label;      // the batch label: end-to-end identifiers (the reference when empty)
    QDateTime created;  // the moment the file is made
    QDate date;         // requested execution or collection date
    SepaAccount sender;
};

}  // namespace qm::payments::sepa
