#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "data/connection.h"
#include "data/db_error.h"

namespace qm::data {

// The failure of a statement as the user reads it: a value the server refuses (a text longer than
// its column, a number beyond its range, a text that is not a number or a date) in French, the
// engine's text and the statement as detail; anything else as the engine's text.
DbError statementFailure(const QSqlError& error, const QString& sql);

// A statement prepared once and run many times with new bound values (bulk writes, imports).
class Statement {
public:
    Statement(Connection& conn, const QString& sql);
    // Runs with these values; returns the rows affected.
    int exec(const QVariantList& binds);
    // Runs an INSERT … RETURNING and answers the first column of the returned row.
    qint64 insert(const QVariantList& binds);

private:
    void run(const QVariantList& binds);
    Connection& conn_;
    QString sql_;
    QSqlQuery query_;
};

}  // namespace qm::data
