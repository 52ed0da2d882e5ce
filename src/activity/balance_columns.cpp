#include "activity/balance_columns.h"

#include "activity/sql_names.h"
#include "data/field_io.h"
#include "rules/member_history.h"

namespace qm::activity {

namespace {

const QString kActivites = QStringLiteral("ACTIVITES");

}  // namespace

void AddTotalsColumns(const data::Dialect& dialect, QList<QStringList>& columnTable, int row) {
    const SqlNames n(dialect);
    const QString expressions[4] = {
        n.col(kActivites, QStringLiteral("TOTAL_famille")),
        data::getDisplayExpression(dialect, QStringLiteral("TOTAL_ce")),
        n.col(kActivites, QStringLiteral("TOTAL_total")),
        QStringLiteral("REGLEMENT_reste"),
    };
    for (int i = 0; i < 4; ++i) {
        QStringList& entries = columnTable[row + i];
        while (entries.size() < 4) entries.append(QString());
        entries[1] = expressions[i];
        entries[3] = expressions[i];
    }
}

QStringList ListActivityTables(data::Connection& conn) {
    return QStringList{QString()} + rules::ListActivityTables(conn);
}

}  // namespace qm::activity
