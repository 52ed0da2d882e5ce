#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/check_failure.h"
#include "data/connection.h"

namespace qm::accounting {

// The checks of the accounting reference sheets, with the item each failure puts the focus on.
// `enr` is the row being modified (0 for a new one): its own code is no duplicate.

// An exercice: its code is required and unused, its last day not before its first, its overlap
// 0 to 6 months. `overlap` as typed (empty reads 0).
std::optional<core::CheckFailure> checkExercice(data::Connection& conn, const QString& code,
                                                const QDate& start, const QDate& end,
                                                const QString& overlap, qint64 enr);

// A journal of `year`: code required and unused in the year, label required.
std::optional<core::CheckFailure> checkJournal(data::Connection& conn, const QString& year,
                                               const QString& code, const QString& label,
                                               qint64 enr);

// A general account of `year`: code required and unused in the year, as typed and as brought to
// `length` (zeros appended, then cut), label required.
std::optional<core::CheckFailure> checkGeneralAccount(data::Connection& conn, const QString& year,
                                                      const QString& code, const QString& label,
                                                      qint64 enr, int length);

// A customer or supplier account: code required, holding `root`, unused by any account of the
// year, label required.
std::optional<core::CheckFailure> checkThirdPartyAccount(data::Connection& conn,
                                                         const QString& year, const QString& code,
                                                         const QString& label, qint64 enr,
                                                         const QString& root);

// The code brought to the general accounts' length: "401" with 6 gives "401000".
QString accountAtLength(const QString& code, int length);

// The same uniqueness again inside the save's transaction, under its locks: throws data::DbError
// with the message of the check when another workstation took the code meanwhile.
void recheckExerciceCode(data::Connection& conn, const QString& code, qint64 enr);
void recheckJournalCode(data::Connection& conn, const QString& year, const QString& code,
                        qint64 enr);
void recheckAccountCode(data::Connection& conn, const QString& year, const QString& code,
                        qint64 enr);

// Why a row may not be deleted, in French; empty when nothing uses it. An exercice that holds
// journals, accounts or lines; a journal or an account that lines of its year use.
QString exerciceDeleteRefusal(data::Connection& conn, qint64 enr);
QString journalDeleteRefusal(data::Connection& conn, qint64 enr);
QString accountDeleteRefusal(data::Connection& conn, qint64 enr);

}  // namespace qm::accounting
