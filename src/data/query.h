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
// Values convert from the engine's storage: money from ten-thousandths, dates from ISO text.
class Query {
public:
    explicit Query(QSqlQuery q) : q_(std::move(q)) {}
    bool next() { return q_.next(); }
    QSqlRecord record() const { return q_.record(); }
    int columnCount() const { return q_.record().count(); }
    int indexOf(const QString& name) const { return q_.record().indexOf(name); }

    // Raw value: invalid when the column is missing, null when Null.
    QVariant value(int i) const { return q_.value(i); }
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }

    QString text(const QString& name) const { return value(name).toString(); }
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
};

// Storage forms, shared by binding and reading.
// Money → raw ten-thousandths, bool → 0/1; on SQLite dates become ISO texts.
QVariant toStorage(const QVariant& v, Engine engine);
QDate dateFromStorage(const QVariant& v);
QDateTime dateTimeFromStorage(const QVariant& v);
QTime timeFromStorage(const QVariant& v);

}  // namespace qm::data
