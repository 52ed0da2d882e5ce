#include "rules/member_history.h"

#include <cmath>

#include "core/services/status_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/balances.h"

namespace qm::rules {

namespace {

class Sql {
public:
    explicit Sql(const data::Dialect& d) : d_(d) {}

    static QString lit(const QString& text) { return data::Dialect::literal(text); }

    // A date as "dd/MM/yy"; Null stays Null so that its part of a description stays empty.
    QString date(const QString& expr) const {
        const QString iso = QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
        return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE %2 END")
            .arg(expr, d_.concat({QStringLiteral("substr(%1, 9, 2)").arg(iso), lit("/"),
                                  QStringLiteral("substr(%1, 6, 2)").arg(iso), lit("/"),
                                  QStringLiteral("substr(%1, 3, 2)").arg(iso)}));
    }
    // A whole count as text; Null stays Null.
    static QString count(const QString& expr) {
        return QStringLiteral("CAST(CAST(%1 AS INTEGER) AS TEXT)").arg(expr);
    }
    QString nz(const QString& expr) const { return d_.nullToZero(expr); }
    // Parts joined, a Null part counting as empty.
    QString join(const QStringList& parts) const { return d_.concat(parts); }
    const data::Dialect& dialect() const { return d_; }

private:
    const data::Dialect& d_;
};

QString orDefault(const QString& sql, const char* fallback) {
    return sql.isEmpty() ? QString::fromUtf8(fallback) : sql;
}

}  // namespace

QString composeRecapPieces(const data::Dialect& dialect, const QList<RecapPiece>& pieces) {
    const Sql s(dialect);
    QStringList parts;
    for (const RecapPiece& piece : pieces) {
        switch (piece.kind) {
            case RecapPiece::Column:
                parts << piece.sql.value(0);
                break;
            case RecapPiece::Date:
                parts << s.date(piece.sql.value(0));
                break;
            case RecapPiece::Text:
                parts << Sql::lit(piece.sql.value(0));
                break;
            case RecapPiece::Count: {
                if (piece.sql.size() == 1) {
                    parts << Sql::count(piece.sql.first());
                    break;
                }
                QStringList terms;
                for (const QString& column : piece.sql) terms << s.nz(column);
                parts << Sql::count(terms.join(QStringLiteral(" + ")));
                break;
            }
            case RecapPiece::Names:
                parts << s.join({QStringLiteral("ACTIVITES_participants.PARTICIPANT_prenoms"),
                                 Sql::lit(QStringLiteral(" ")),
                                 QStringLiteral("ACTIVITES_participants.PARTICIPANT_nom")});
                break;
        }
    }
    return s.join(parts);
}

namespace {

// The description line: its pieces joined, a Null piece counting as empty.
QString description(const HistoryRecap& recap, const Sql& s) {
    return composeRecapPieces(s.dialect(), recap.description);
}

}  // namespace

QStringList ListActivityTables(data::Connection& conn) {
    QStringList codes;
    try {
        // One index step per code (the next code after the last one), not a pass over every
        // registration; the column's collation keeps the grouping and order without case.
        data::Query q = conn.query(QStringLiteral(
            "WITH RECURSIVE codes(code) AS (SELECT MIN(ACTIVITE_table) FROM ACTIVITES "
            "UNION ALL SELECT (SELECT MIN(ACTIVITES.ACTIVITE_table) FROM ACTIVITES "
            "WHERE ACTIVITES.ACTIVITE_table > codes.code) FROM codes WHERE codes.code IS NOT NULL) "
            "SELECT code FROM codes WHERE code IS NOT NULL ORDER BY code"));
        while (q.next())
            if (!q.value(0).isNull())
                codes << q.value(0).toString();
    } catch (const data::DbError&) {
        // The history shows what could be read.
    }
    return codes;
}

SqlFragment memberHistoryQuery(data::Connection& conn, const SqlFragment& filter,
                               const QDate& dueDate, core::StatusService* status) {
    const Sql s(conn.dialect());
    const QStringList codes = ListActivityTables(conn);
    SqlFragment out;
    QStringList members;
    for (int i = 0; i < codes.size(); ++i) {
        if (status)
            status->showProgress(int(std::nearbyint(100.0 / codes.size() * (i + 1))));
        const QString& code = codes[i];
        const ActivityDescriptor* activity = findActivity(code);
        if (!activity)
            continue;
        const HistoryRecap& h = activity->history;
        const SqlFragment payments = BuildPaymentTotalsColumns(
            conn.dialect(), h.paymentCode.isEmpty() ? code : h.paymentCode, dueDate);
        // Empty dates and numbers are typed Nulls: the server types each column of a union once.
        QString sql =
            QStringLiteral(
                "SELECT ACTIVITES.ACTIVITE_matricule AS ACTIVITE_matricule, OD.OD_nom AS OD_nom, "
                "OD.OD_prenoms AS OD_prenoms, ACTIVITES.PIECE AS PIECE, %1 AS activite, "
                "%2 AS date_debut, %3 AS date_fin, %4 AS libelle, %5 AS commission, "
                "%6 AS analytique, %7 AS points, %8 AS fr, "
                "ACTIVITES.ALLOCATION_n_1 AS ALLOCATION_n_1, ")
                .arg(Sql::lit(activity->caption), h.dateStart,
                     orDefault(h.dateEnd, "CAST(NULL AS DATE)"), description(h, s),
                     orDefault(h.commission, "''"), orDefault(h.analytic, "''"),
                     orDefault(h.points, "CAST(NULL AS INTEGER)"), Sql::lit(h.letter));
        sql += QStringLiteral(
                   "%1, %2 AS allocation, ACTIVITES.Enr AS Enr FROM ACTIVITES "
                   "LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule%3 "
                   "WHERE ACTIVITES.ACTIVITE_table = ?")
                   .arg(payments.sql, orDefault(h.allocation, "0"), h.joins);
        out.binds += payments.binds;
        out.binds << code;
        if (!filter.isEmpty()) {
            sql += QStringLiteral(" AND (%1)").arg(filter.sql);
            out.binds += filter.binds;
        }
        members << sql;
    }
    if (members.isEmpty())
        return {};
    // One ordering for the whole union: the engines accept ORDER BY only after its last member.
    out.sql = members.join(QStringLiteral(" UNION ALL ")) +
              QStringLiteral(" ORDER BY OD_nom, OD_prenoms, ACTIVITE_matricule");
    return out;
}

}  // namespace qm::rules
