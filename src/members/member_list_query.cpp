#include "members/member_list_query.h"

#include <QHash>

#include "activity/statement_rows.h"
#include "core/dates.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "members/member_settings.h"
#include "rules/db_support.h"
#include "rules/family.h"

namespace qm::members {

namespace {

using namespace MemberColumnIndex;

enum Join { SpouseJoin = 1, ChildJoin = 2, IncomeJoin = 4 };

QString tableOf(const QString& column) {
    if (column.startsWith(QStringLiteral("REVENU_")))
        return QStringLiteral("REVENUS");
    return QStringLiteral("OD");
}

// The filter by selection as the grid loader writes it, with its values bound: the loader
// places them before the caller's, which must come after the bound values of the joins here.
rules::SqlFragment selectionCondition(const QList<ui::ColumnEntry>& entries,
                                      const ui::SelectionFilter& filter) {
    static const QString marker = QStringLiteral("QM_FILTER_SOURCE");
    ui::GridLoadRequest probe;
    probe.from = marker;
    probe.columns = entries;
    probe.filter = filter;
    const ui::GridQuery q = ui::buildGridQuery(probe);
    const QString head = QStringLiteral(" FROM ") + marker + QStringLiteral(" WHERE ");
    const int at = int(q.sql.indexOf(head));
    if (at < 0)
        return {};
    return {q.sql.mid(at + head.size()), q.binds};
}

void append(rules::SqlFragment& where, const rules::SqlFragment& more) {
    if (more.isEmpty())
        return;
    where.sql += (where.sql.isEmpty() ? QString() : QStringLiteral(" AND ")) + QLatin1Char('(') +
                 more.sql + QLatin1Char(')');
    where.binds += more.binds;
}

}  // namespace

MemberListResult queryMemberList(data::Connection& conn, const core::Clock& clock,
                                 const MemberSettings& settings, const QList<MemberColumn>& columns,
                                 const MemberListRequest& request, core::MacroRunner* macros,
                                 core::MessageService* messages) {
    MemberListResult result;
    if (!request.periodStart.isValid())
        return result;
    result.ran = true;
    const data::Dialect& d = conn.dialect();
    const QDate at = request.periodStart;
    result.referenceYear = rules::referenceYearForDate(conn, clock, core::formatFrenchDate(at));
    const bool withYear = !result.referenceYear.isEmpty();
    const qint64 year = rules::numberOf(result.referenceYear);

    // The select list: an expression per shown entry, Null for the others.
    QSet<int> shown(request.shown.begin(), request.shown.end());
    for (int n = 0; n < columns.size(); ++n)
        if (isAlwaysComputed(n))
            shown.insert(n);
    int joins = 0;
    QList<ui::ColumnEntry> entries;
    for (int n = 0; n < columns.size(); ++n) {
        const MemberColumn& c = columns[n];
        ui::ColumnEntry e(c.caption, {}, c.type);
        if (!shown.contains(n)) {
            // Unshown: selected as Null, typed as shown so that the list keeps its columns.
        } else if (n == Title) {
            e.expression = data::getDisplayExpression(d, QStringLiteral("OD_genre"));
            e.filter = QStringLiteral("OD.OD_genre");
            e.display = ui::ListColumn::text(c.caption);
        } else if (n == Dept) {
            e.expression = QStringLiteral("SUBSTR(OD.OD_residence_code_postal, 1, 2)");
            e.display = ui::ListColumn::text(c.caption);
        } else if (n == Age) {
            // The birth year; the age is counted below, where D is known.
            e.expression = QStringLiteral("SUBSTR(%1, 1, 4)")
                               .arg(d.monthKey(QStringLiteral("OD.OD_date_naissance")));
            e.display = ui::ListColumn::integer(c.caption, ui::ListTotal::None);
        } else if (n == Subsidy || n == RemainingAllowance || n == Participation) {
            e.expression = QStringLiteral("0");
            e.display = n == Subsidy
                            ? ui::ListColumn::real(c.caption, ui::ListTotal::None, 2)
                            : ui::ListColumn::money(c.caption, core::Money::Format::Standard);
        } else if (n == Extra1 || n == Extra2 || n == Extra3) {
            e.expression =
                request.extraMacros[n - Extra1].isEmpty() ? QString() : QStringLiteral("0");
        } else if (n == Count) {
            e.expression = QStringLiteral("1");
            e.display = ui::ListColumn::integer(c.caption);
        } else if (n == Spouse || n == Child) {
            const QString t = n == Spouse ? QStringLiteral("CONJOINTS") : QStringLiteral("ENFANTS");
            const QString p = n == Spouse ? QStringLiteral("CONJOINT") : QStringLiteral("ENFANT");
            if (withYear) {
                e.expression =
                    QStringLiteral("CASE WHEN %1.Enr IS NULL THEN NULL ELSE %2 END")
                        .arg(t,
                             d.concat({t + QStringLiteral(".") + p + QStringLiteral("_nom"),
                                       data::Dialect::literal(QStringLiteral(" ")),
                                       t + QStringLiteral(".") + p + QStringLiteral("_prenoms")}));
                joins |= n == Spouse ? SpouseJoin : ChildJoin;
            }
            e.display = ui::ListColumn::text(c.caption);
        } else if (!c.column.isEmpty()) {
            const QString table = tableOf(c.column);
            if (table == QStringLiteral("REVENUS")) {
                if (withYear) {
                    e.expression = QStringLiteral("REVENUS.") + c.column;
                    joins |= IncomeJoin;
                }
            } else {
                e.expression = QStringLiteral("OD.") + c.column;
            }
        }
        if (e.expression.isEmpty() && !e.display && !c.column.isEmpty()) {
            // Null of the column's own type.
            const ui::ListColumn typed = ui::resolveListColumn(ui::ColumnEntry(
                c.caption, tableOf(c.column) + QStringLiteral(".") + c.column, c.type));
            e.display = typed;
        }
        entries << e;
    }

    // The joins, in the order spouses, children, incomes, each on the reference year, bound.
    rules::SqlFragment where{QStringLiteral("1 = 1"), {}};
    QString from = QStringLiteral("OD");
    static const struct {
        int join;
        const char* table;
        const char* prefix;
    } joined[] = {{SpouseJoin, "CONJOINTS", "CONJOINT"},
                  {ChildJoin, "ENFANTS", "ENFANT"},
                  {IncomeJoin, "REVENUS", "REVENU"}};
    for (const auto& j : joined) {
        if (!(joins & j.join))
            continue;
        from = QStringLiteral(
                   "(%1 LEFT JOIN %2 ON %2.%3_matricule = OD.OD_matricule AND "
                   "%2.%3_annee = ?)")
                   .arg(from, QString::fromLatin1(j.table), QString::fromLatin1(j.prefix));
        where.binds << year;
    }

    // The filter by selection: in SQL, except on the columns counted after the load.
    ui::SelectionFilter filter = request.filter;
    const bool filterAfter =
        filter.active && (filter.column == Age || filter.column == Participation);
    if (filterAfter) {
        filter.active = false;
    } else if (filter.active) {
        const ui::ColumnEntry& target = entries.value(filter.column);
        if (!target.isComputed()) {
            append(where, selectionCondition(entries, filter));
            filter.active = false;
        }
    }

    // The search: the text as typed, "%" and "_" plain, the start of the column's values.
    QString search = request.searchText;
    if (search.isEmpty() && settings.searchRequired)
        search = QStringLiteral("<>");
    int searchColumn = 0;
    for (int n = 0; n < columns.size(); ++n)
        if (columns[n].caption == request.searchColumn) {
            searchColumn = n;
            break;
        }
    bool searchAfter = false;
    if (!search.isEmpty()) {
        const ui::ColumnEntry& e = entries[searchColumn];
        if (searchColumn == Age || searchColumn == Participation) {
            searchAfter = shown.contains(searchColumn);
            if (!searchAfter)
                append(where, {QStringLiteral("1 = 0"), {}});
        } else if (e.isComputed()) {
            append(where, {QStringLiteral("1 = 0"), {}});
        } else {
            // Numbers and dates are searched by their text.
            const bool textual = ui::resolveListColumn(e).type == ui::ListColumnType::Text;
            const QString expr = textual
                                     ? e.filterExpression()
                                     : QStringLiteral("CAST(%1 AS TEXT)").arg(e.filterExpression());
            append(where,
                   {d.likeNoCase(expr), {data::Dialect::escapeLike(search) + QLatin1Char('%')}});
        }
    }

    // The member state at D.
    rules::SqlFragment status;
    activity::BuildMemberStatusFilter(d, request.statuses, at, status, false);
    append(where, status);

    ui::GridLoadRequest load;
    load.from = from;
    load.columns = entries;
    load.keyField = QStringLiteral("OD.Enr");
    load.where = where;
    load.filter = filter;
    load.macroArg1 = Number;  // the member-number column
    load.macroArg2 = 0;
    load.macroArg3 = core::formatFrenchDate(at);
    for (int i = 0; i < 3; ++i)
        if (!request.extraMacros[i].isEmpty() && !columns[Extra1 + i].caption.startsWith(u'#'))
            load.macros[i] = {request.extraMacros[i], Extra1 + i};
    result.load = ui::loadGridFromQuery(conn, load, macros, messages);
    ui::ListData& data = result.load.data;

    // Counted after the load: ages at D and the council's share in the activities period.
    if (shown.contains(Age))
        for (int row = 0; row < data.rowCount(); ++row)
            if (!data.isNull(row, Age))
                data.setInteger(row, Age, at.year() - data.integerAt(row, Age));
    if (shown.contains(Participation) && data.rowCount() > 0) {
        QHash<QString, core::Money> shares;
        if (request.activitiesFrom.isValid() && request.activitiesTo.isValid()) {
            data::Query q = conn.query(
                QStringLiteral("SELECT ACTIVITE_matricule, SUM(TOTAL_ce) FROM ACTIVITES WHERE "
                               "ACTIVITE_date_debut >= ? AND ACTIVITE_date_debut <= ? "
                               "GROUP BY ACTIVITE_matricule"),
                {request.activitiesFrom, request.activitiesTo});
            while (q.next()) shares[q.value(0).toString().toLower()] += q.money(1);
        }
        for (int row = 0; row < data.rowCount(); ++row)
            data.setMoney(row, Participation, shares.value(data.textAt(row, Number).toLower()));
    }
    std::vector<int> kept;
    bool dropped = false;
    for (int row = 0; row < data.rowCount(); ++row) {
        bool keep = true;
        if (filterAfter)
            keep = ui::filterValueMatches(data.value(row, request.filter.column),
                                          request.filter.value);
        if (keep && searchAfter)
            keep = data.displayText(row, searchColumn).startsWith(search, Qt::CaseInsensitive);
        if (keep)
            kept.push_back(row);
        else
            dropped = true;
    }
    if (dropped)
        data.keepRows(kept);
    return result;
}

}  // namespace qm::members
