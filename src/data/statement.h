#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "data/connection.h"

namespace qm::data {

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
