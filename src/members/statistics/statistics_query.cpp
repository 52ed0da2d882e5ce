#include "members/statistics/statistics_query.h"

#include <QHash>

#include "core/dates.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "data/schema_tests.h"
#include "members/queries/query_messages.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::members::statistics {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The registry's statistics line of a module name; null when the statistics ignore it.
const rules::ActivityDescriptor* activityOfModule(const QString& name) {
    for (const rules::ActivityDescriptor& a : rules::activities())
        if (a.statistics.listed && a.statistics.names.contains(name))
            return &a;
    return nullptr;
}

QString countSql(const data::Dialect& d, const rules::StatisticsCount& c) {
    if (c.columns.isEmpty())
        return QString::number(c.constant);
    if (c.columns.size() == 1)
        return c.columns.first();
    QStringList terms;
    for (const QString& col : c.columns) terms << d.nullToZero(col);
    return u("(") + terms.join(u(" + ")) + u(")");
}

// The text slots a composed text needs in the statement.
void textSlots(const rules::StatisticsText& t, QString& a, QString& b, QString& da, QString& db) {
    using K = rules::StatisticsText::Kind;
    a = b = u("NULL");
    da = db = u("CAST(NULL AS DATE)");
    switch (t.kind) {
        case K::Column:
        case K::ColumnMonth:
            a = t.a;
            break;
        case K::Pair:
            a = t.a;
            b = t.b;
            break;
        case K::Days:
            da = t.a;
            db = t.b;
            break;
        case K::Fixed:
        case K::FixedMonth:
            break;
    }
}

QString compose(const rules::StatisticsText& t, const QVariant& a, const QVariant& b,
                const QDate& date, const QDate& da, const QDate& db) {
    using K = rules::StatisticsText::Kind;
    const QString month = date.isValid() ? date.toString(u("yyyy-MM")) : QString();
    switch (t.kind) {
        case K::Column:
            return a.toString();
        case K::Fixed:
            return t.text;
        case K::Pair:
            return a.toString() + QChar(' ') + b.toString();
        case K::ColumnMonth:
            return a.toString() + QChar(' ') + month;
        case K::FixedMonth:
            return t.text + QChar(' ') + month;
        case K::Days: {
            const qint64 days = db.isValid() && da.isValid() ? da.daysTo(db) + 1 : 1;
            return QString::number(days) + u(" Jour(s)");
        }
    }
    return {};
}

struct LineInfo {
    QString commission;
    QString label;
    const rules::ActivityDescriptor* activity = nullptr;
};

}  // namespace

QList<Commission> listCommissions(data::Connection& conn) {
    QList<Commission> out;
    data::Query q =
        conn.query(u("SELECT COMMISSION_id, COMMISSION_libelle FROM COMMISSIONS "
                     "WHERE COMMISSION_rang = 0 ORDER BY COMMISSION_id, Enr"));
    while (q.next()) out.append({q.integer(u("COMMISSION_id")), q.text(u("COMMISSION_libelle"))});
    return out;
}

QList<ui::ListColumn> statisticsColumns(const QString& numberCaption,
                                        const QString& agencyCaption) {
    auto count = [](const QString& key) {
        ui::ListColumn c = ui::ListColumn::integer(key);
        c.groupDigits = true;
        return c;
    };
    return {ui::ListColumn::text(u("Commission")),
            ui::ListColumn::text(u("Activité")),
            ui::ListColumn::text(u("Organisme")),
            ui::ListColumn::text(u("Libellé")),
            ui::ListColumn::date(u("Date")),
            ui::ListColumn::text(u("Adhérent")),
            ui::ListColumn::text(numberCaption),
            ui::ListColumn::text(agencyCaption),
            count(u("Adultes")),
            count(u("Enfants")),
            count(u("Invités")),
            ui::ListColumn::money(u("Coût adhérent"), core::Money::Format::Standard),
            ui::ListColumn::money(u("Participation"), core::Money::Format::Standard),
            ui::ListColumn::money(u("Coût total"), core::Money::Format::Standard)};
}

StatisticsResult queryStatistics(data::Connection& conn, const StatisticsRequest& request,
                                 core::MessageService* messages) {
    StatisticsResult result;
    result.data = ui::ListData(statisticsColumns(request.numberCaption, request.agencyCaption));
    const QDate from = core::readDate(request.fromText), to = core::readDate(request.toText);
    if (!from.isValid() || !to.isValid()) {
        if (messages)
            messages->timedMsgBox(queries::kDateWrong, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  queries::kDateTitle, 30);
        result.status = StatisticsResult::Status::DateRefused;
        return result;
    }
    const data::Dialect& dialect = conn.dialect();
    QStringList memberFilter;
    QVariantList memberBinds;
    const std::pair<const char*, QString> filters[] = {{"OD.OD_agence", request.agency},
                                                       {"OD.OD_secteur", request.sector},
                                                       {"OD.OD_service", request.service}};
    for (const auto& [column, value] : filters)
        if (!value.isEmpty()) {
            memberFilter << u(column) + u(" = ?");
            memberBinds << value;
        }

    QList<LineInfo> lines;
    QStringList selects;
    QVariantList binds;
    QHash<QString, bool> present;
    try {
        for (qint64 id : request.commissions) {
            QString commission = u("Commission ") + QString::number(id);
            data::Query q =
                conn.query(u("SELECT COMMISSION_rang, COMMISSION_libelle, COMMISSION_activite, "
                             "COMMISSION_analytique FROM COMMISSIONS WHERE COMMISSION_id = ? "
                             "ORDER BY COMMISSION_rang, Enr"),
                           {id});
            while (q.next()) {
                const bool headRow =
                    !q.isNull(u("COMMISSION_rang")) && q.integer(u("COMMISSION_rang")) == 0;
                const QString label = q.text(u("COMMISSION_libelle"));
                if (headRow && !label.isEmpty())
                    commission = label;
                const QString module = q.text(u("COMMISSION_activite"));
                if (module.isEmpty())
                    continue;
                const rules::ActivityDescriptor* a = activityOfModule(module);
                if (!a)
                    continue;
                const rules::StatisticsLine& s = a->statistics;
                if (!present.contains(s.presentTable))
                    present.insert(s.presentTable, data::hasTable(conn, s.presentTable));
                if (!present.value(s.presentTable))
                    continue;
                QString oa, ob, la, lb, da, db, ignore1, ignore2;
                textSlots(s.organisme, oa, ob, ignore1, ignore2);
                textSlots(s.libelle, la, lb, da, db);
                if (s.organisme.kind == rules::StatisticsText::Days)
                    textSlots(s.organisme, ignore1, ignore2, da, db);
                QString sql =
                    u("SELECT ? AS line, %1 AS org_a, %2 AS org_b, %3 AS lib_a, %4 AS lib_b, "
                      "%5 AS date_shown, %6 AS date_a, %7 AS date_b, OD.OD_nom, OD.OD_prenoms, "
                      "ACTIVITES.ACTIVITE_matricule, OD.OD_agence, %8 AS adultes, %9 AS enfants, ")
                        .arg(oa, ob, la, lb, s.dateColumn, da, db, countSql(dialect, s.adults),
                             countSql(dialect, s.children)) +
                    u("%1 AS invites, %2 AS check_year, ACTIVITES.TOTAL_famille, "
                      "ACTIVITES.TOTAL_ce, ACTIVITES.TOTAL_total FROM ACTIVITES%3 "
                      "LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule "
                      "WHERE ACTIVITES.ACTIVITE_table = ? AND %4 BETWEEN ? AND ?")
                        .arg(countSql(dialect, s.guests),
                             s.yearColumn.isEmpty() ? u("CAST(NULL AS INTEGER)") : s.yearColumn,
                             s.joins, s.periodColumn);
                binds << lines.size() << a->code << from << to;
                if (!memberFilter.isEmpty()) {
                    sql += u(" AND ") + memberFilter.join(u(" AND "));
                    binds << memberBinds;
                }
                if (!s.analyticColumn.isEmpty()) {
                    QStringList codes;
                    for (const QString& code : q.text(u("COMMISSION_analytique")).split(QChar(',')))
                        if (!code.isEmpty()) {
                            codes << s.analyticColumn + u(" = ?");
                            binds << code;
                        }
                    if (!codes.isEmpty())
                        sql += u(" AND (") + codes.join(u(" OR ")) + u(")");
                }
                selects << sql;
                lines.append({commission, label.isEmpty() ? module : label, a});
            }
        }
        if (selects.isEmpty()) {
            result.status = StatisticsResult::Status::Loaded;
            return result;
        }
        data::Query q = conn.query(selects.join(u(" UNION ALL ")), binds);
        ui::ListData& d = result.data;
        while (q.next()) {
            const LineInfo& line = lines[q.value(0).toInt()];
            const rules::StatisticsLine& s = line.activity->statistics;
            const QDate shown = data::dateFromStorage(q.value(5));
            if (!s.yearColumn.isEmpty()) {
                // The formula of another year, or none, keeps the registration out.
                const QVariant year = q.value(15);
                if (year.isNull() || year.toInt() != shown.year())
                    continue;
            }
            const QDate da = data::dateFromStorage(q.value(6)),
                        db = data::dateFromStorage(q.value(7));
            const int r = d.appendRow();
            d.setText(r, 0, line.commission);
            d.setText(r, 1, line.label);
            d.setText(r, 2, compose(s.organisme, q.value(1), q.value(2), shown, da, db));
            d.setText(r, 3, compose(s.libelle, q.value(3), q.value(4), shown, da, db));
            d.setDate(r, 4, shown);
            if (!q.value(8).isNull() || !q.value(9).isNull())
                d.setText(r, 5, q.value(8).toString() + QChar(' ') + q.value(9).toString());
            d.setText(r, 6, q.value(10).toString());
            d.setText(r, 7, q.value(11).toString());
            for (int c = 0; c < 3; ++c)
                if (!q.value(12 + c).isNull())
                    d.setInteger(r, 8 + c, q.value(12 + c).toLongLong());
            for (int c = 0; c < 3; ++c)
                if (!q.value(16 + c).isNull())
                    d.setMoney(r, 11 + c, q.money(16 + c));
        }
    } catch (const data::DbError&) {
        result.data = ui::ListData(statisticsColumns(request.numberCaption, request.agencyCaption));
        if (messages)
            messages->timedMsgBox(queries::kQueryFailed, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  queries::kQueryTitle, 30);
        result.status = StatisticsResult::Status::Failed;
        return result;
    }
    result.status = StatisticsResult::Status::Loaded;
    return result;
}

}  // namespace qm::members::statistics
