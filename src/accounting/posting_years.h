#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "accounting/ledger.h"

namespace qm::accounting {

// The accounting years that receive postings (DOSSIER_transfert set, not closed), read once for a
// piece of work. Inside a writing transaction on the server their DOSSIERS rows stay locked until
// the commit, so that a closing and a posting never cross: shared while the work writes drafts,
// for update when it numbers validated entries (the numbering raises the year's counter).
class PostingYears {
public:
    enum class Lock { None, Share, Update };
    struct Year {
        QString code;
        QDate start;
        QDate windowEnd;  // the last day plus the overlap months
        QString previous;
    };

    // `agencyYear` non-empty: only the year of that code qualifies.
    PostingYears(Ledger& ledger, const QString& agencyYear, Lock lock);
    // The years the caller read with openYearsSelect() (any order, repeated rows allowed).
    PostingYears(const Ledger& ledger, const QString& agencyYear, const QList<Year>& open);

    // The query of the years that receive postings: code, start, end, overlap months, previous.
    static QString openYearsSelect(const activity::SqlNames& n);
    // A year from those five columns of a row, from `column` on; nullopt without a code.
    static std::optional<Year> readYear(const data::Query& q, int column);

    // The year open for posting at `date`: the greatest code when several are; empty when none
    // or the date is invalid.
    QString find(const QDate& date) const;
    const Year* year(const QString& code) const;
    // Empty when exactly one year is open at `date` (or the date is none, or the organisation
    // works without accounting); otherwise the warning that the postings show.
    QString check(const QDate& date) const;

private:
    QList<Year> years_;  // greatest code first
    bool withoutAccounting_ = false;
};

// The same answers for one date, outside a posting (the sheets' date checks, the windows).
QString FindPostingExercice(Ledger& ledger, const QDate& date, const QString& agencyYear = {});
QString CheckPostingFolder(Ledger& ledger, const QDate& date, const QString& agencyYear = {});
// The year open at `date` whatever the agency, and its previous year.
QString FindExerciceAndPrevious(Ledger& ledger, const QDate& date, QString* previous);

}  // namespace qm::accounting
