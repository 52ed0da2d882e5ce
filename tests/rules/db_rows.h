#pragma once

// Small helpers for the rules tests that run on a fresh database.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/money.h"
#include "data/connection.h"

#include <ostream>

// Texts in test failures and messages as they read.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace qm::core {
// Amounts in test failures as the program writes them.
inline void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString(Money::Format::Standard).toStdString();
}
}  // namespace qm::core

namespace qm::test {

using Row = QList<QPair<QString, QVariant>>;

// Inserts one row of `table` and answers its Enr.
inline qint64 insertRow(data::Connection& conn, const QString& table, const Row& values) {
    if (values.isEmpty())
        return conn.insert(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    QStringList columns, marks;
    QVariantList binds;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        binds << value;
    }
    return conn.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(u','), marks.join(u',')),
                       binds);
}

inline QVariant euros(double amount) {
    return QVariant::fromValue(core::Money::fromDouble(amount));
}

inline QVariant nullValue() {
    return QVariant(QMetaType::fromType<QString>());
}

}  // namespace qm::test
