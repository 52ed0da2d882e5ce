#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QVariant>

#include "core/money.h"
#include "data/dialect.h"

namespace qm::data {

// A running query with typed reads. Reads by column name are case-insensitive.
// Values convert from the engine's storage: money from ten-thousandths (or the server's exact
// decimal text of a sum), dates from ISO text or the server's native types.
class Query {
public:
    explicit Query(QSqlQuery q) : q_(std::move(q)), record_(q_.record()) {}
    bool next() { return q_.next(); }
    // The columns are fixed once the query has run: read them once, not per value.
    const QSqlRecord& record() const { return record_; }
    int columnCount() const { return record_.count(); }
    int indexOf(const QString& name) const { return record_.indexOf(name); }

    // Raw value: invalid when the column is missing, null when Null.
    QVariant value(int i) const { return q_.value(i); }
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // Null is empty whatever the column's type (the server hands a Null number over as a number).
    QString text(const QString& name) const;
    qint64 integer(const QString& name) const { return value(name).toLongLong(); }
    bool boolean(const QString& name) const { return value(name).toLongLong() != 0; }
    double real(const QString& name) const { return value(name).toDouble(); }
    core::Money money(const QString& name) const;
    core::Money money(int i) const;
    QDate date(const QString& name) const;
    QDateTime dateTime(const QString& name) const;
    QTime time(const QString& name) const;

    QSqlQuery& sqlQuery() { return q_; }

private:
    QSqlQuery q_;
    QSqlRecord record_;
};

// Storage forms, shared by binding and reading.
// Money → raw ten-thousandths, bool → 0/1, dates → ISO texts (the server casts them).
QVariant toStorage(const QVariant& v, Engine engine);
// The bound values of a statement in storage form. No stored text holds a NUL character (input
// refuses them, the server keeps none and its driver would cut the statement there): in a
// statement that only reads, such a text binds as Null, which equals nothing; a statement that
// writes is refused with a French DbError.
QVariantList storageBinds(const QString& sql, const QVariantList& binds, Engine engine);
QDate dateFromStorage(const QVariant& v);
QDateTime dateTimeFromStorage(const QVariant& v);
QTime timeFromStorage(const QVariant& v);

}  // namespace qm::data
