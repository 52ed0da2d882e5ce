#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include <stdexcept>

#include "accounting/ledger.h"

namespace qm::accounting::processing {

// A processing the ledger refuses, with the French message the user is shown.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A part of one year's ledger: a condition on the ECRITURES columns (unqualified names from the
// catalogue, every value bound) and its values.
struct LedgerScope {
    QString where;
    QVariantList binds;
};

// The continuous numbering of the validated entries of a year (ECRITURE_numero), which every
// writer of validated lines outside the posting engine goes through. The year's counter
// (DOSSIER_numero_ecriture) rises inside the caller's transaction: a rollback gives the numbers
// back, and on the server the year's row stays locked to the commit, so that two workstations
// never take the same numbers.
class EntryNumbering {
public:
    explicit EntryNumbering(Ledger& ledger) : l_(ledger) {}

    // Which years give numbers: any year not closed, or only those that also still receive the
    // postings of the management side (the posting engine's).
    enum class Years { NotClosed, ReceivingPostings };

    // The next `count` numbers of a year, the first returned; 0 numbers answer 0. Throws Refused
    // when the year is closed, missing or (ReceivingPostings) no longer receives postings.
    qint64 take(const QString& year, int count, Years years = Years::NotClosed);

    // Lines of `scope` that belong to no entry (older data) are grouped into entries by journal,
    // date and piece, each keyed by its lowest Enr. Answers the number of lines keyed.
    int keyLooseLines(const QString& year, const LedgerScope& scope);

    // Numbers the validated lines of `scope` that have no number: one number per entry key, in
    // (date, key) order, and `day` as validation date where the line has none. Lines without a
    // key are keyed first. Answers the number of entries numbered.
    int numberValidated(const QString& year, const LedgerScope& scope, const QDate& day);

private:
    Ledger& l_;
};

}  // namespace qm::accounting::processing
