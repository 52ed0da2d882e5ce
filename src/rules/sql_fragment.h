#pragma once

#include <QString>
#include <QVariantList>

namespace qm::rules {

// A fragment of SQL with its "?" placeholders and the values to bind to them, in order.
// Rules hand conditions to callers this way so that no value is ever written into SQL text.
struct SqlFragment {
    QString sql;
    QVariantList binds;

    bool isEmpty() const { return sql.isEmpty(); }
};

}  // namespace qm::rules
