#pragma once

#include <QString>

#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/record.h"

namespace qm::activity {

inline const QString kNew = QStringLiteral("ID_Nouveau");
inline const QString kDuplicate = QStringLiteral("ID_Dupliquer");
inline const QString kModify = QStringLiteral("ID_Modifier");
inline const QString kView = QStringLiteral("ID_Visualiser");

// Which children of a registration its audit copy takes besides its payment lines.
struct LogChildren {
    bool participants = false;
    bool details = false;
};

// Writes the audit copy of registration `enr` under its PIECE: the ACTIVITES_log row of that
// number is updated in place (added, pointing to `enr`, when there is none) so that it mirrors the
// registration column for column, Nulls included; its payment lines (and the children asked for)
// replace the copy's. Runs inside the caller's save transaction. Returns the copy's Enr. Throws
// DbError when the registration is missing or has no number.
qint64 LogRegistration(data::Connection& conn, qint64 enr, LogChildren children = {});

// Deletes row `enr` of `table`. A refusal of the database is shown (its text under `title`, OK,
// 30 seconds) and answers false; the caller rolls back.
bool DeleteRecordsetRow(data::Connection& conn, core::MessageService& messages,
                        const QString& table, qint64 enr, const QString& title);

}  // namespace qm::activity
