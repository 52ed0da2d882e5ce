#include "ui/model/loader/grid_loader.h"

#include <QRegularExpression>

#include <QUrl>
#include <algorithm>
#include "core/dates.h"

#include "core/money.h"
#include "core/services/macro_runner.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"

namespace qm::ui {

using core::Money;
using data::ColumnType;

namespace {

const QString kMacroColumn = QStringLiteral("0");

// "COLUMN" or "TABLE.COLUMN", each part possibly double-quoted.
const data::ColumnDef* catalogueColumn(const QString& expression, data::Db db) {
    static const QRegularExpression name(
        QStringLiteral("^(?:\"?([A-Za-z_][\\w]*)\"?\\.)?\"?([A-Za-z_][\\w]*)\"?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const auto m = name.match(expression.trimmed());
    if (!m.hasMatch())
        return nullptr;
    const data::Catalogue& catalogue = data::Catalogue::instance();
    const QString table = m.captured(1), column = m.captured(2);
    if (!table.isEmpty())
        return catalogue.column(table, column, db);
    for (const data::TableDef& t : catalogue.tables(db))
        if (const data::ColumnDef* c = t.column(column); c && c->name == column)
            return c;
    return nullptr;
}

ListColumnType listTypeOf(ColumnType type) {
    switch (type) {
        case ColumnType::Counter:
        case ColumnType::Byte:
        case ColumnType::SmallInt:
        case ColumnType::Int:
            return ListColumnType::Integer;
        case ColumnType::Double:
            return ListColumnType::Real;
        case ColumnType::Money:
            return ListColumnType::Money;
        case ColumnType::Date:
            return ListColumnType::Date;
        case ColumnType::DateTime:
            return ListColumnType::DateTime;
        case ColumnType::Bool:
            return ListColumnType::Boolean;
        default:
            return ListColumnType::Text;
    }
}

bool isZeroLike(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("0") ||
               s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
               s.compare(QLatin1String("Faux"), Qt::CaseInsensitive) == 0;
    }
    if (v.typeId() == QMetaType::Bool)
        return !v.toBool();
    if (v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>().isZero();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == 0;
}

bool isEmptyFilterValue(const QVariant& v) {
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// The filter value bound as the column stores it: exact money, whole numbers, 0/1.
QVariant numberBind(const ListColumn& column, const QVariant& v) {
    std::optional<Money> amount;
    if (v.typeId() == qMetaTypeId<Money>())
        amount = v.value<Money>();
    else if (v.typeId() == QMetaType::QString)
        amount = Money::tryParse(v.toString());
    else if (v.typeId() == QMetaType::Bool)
        amount = Money::fromUnits(v.toBool() ? 1 : 0);
    else if (v.canConvert<double>())
        amount = Money::fromDouble(v.toDouble());
    // A text that is no number equals nothing in a number column, on every engine (the server
    // would refuse to compare it).
    if (!amount)
        return QVariant(QMetaType::fromType<qint64>());
    switch (column.type) {
        case ListColumnType::Money:
            return QVariant::fromValue(*amount);
        case ListColumnType::Integer:
        case ListColumnType::Boolean:
            return QVariant::fromValue<qint64>(amount->raw() / Money::kScale);
        default:
            return amount->toDouble();
    }
}

QVariant typedFromStorage(const ListColumn& column, const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (column.type) {
        case ListColumnType::Money:
            return QVariant::fromValue(Money::fromRaw(v.toLongLong()));
        case ListColumnType::Date:
            return data::dateFromStorage(v);
        case ListColumnType::DateTime:
            return data::dateTimeFromStorage(v);
        case ListColumnType::Boolean:
            return v.toLongLong() != 0;
        case ListColumnType::Integer:
            return QVariant::fromValue<qint64>(v.toLongLong());
        case ListColumnType::Real:
            return v.toDouble();
        default:
            return v.toString();
    }
}

// Macros see plain values: amounts as numbers.
QVariant forMacro(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>().toDouble();
    return v;
}

QString databaseName(const data::Connection& connection, data::Db db) {
    const data::DataTarget& t = connection.target();
    if (t.isPostgres()) {
        QUrl url(t.postgresUri);
        url.setPassword({});
        return url.toString() + (db == data::Db::Compta ? QStringLiteral(" (compta)")
                                                        : QStringLiteral(" (gestion)"));
    }
    return db == data::Db::Compta ? t.comptaPath() : t.gestionPath();
}

void reportFailure(core::MessageService* messages, const QString& database,
                   const data::DbError& error) {
    if (!messages)
        return;
    const QString reason = error.detail().isEmpty() ? error.message() : error.detail();
    const QString text =
        QStringLiteral(
            "La requête a été exécutée mais a générée une erreur grave en utilisant la "
            "base de données") +
        QLatin1Char('\n') + database + QStringLiteral(" pour le motif suivant : ") + reason +
        QStringLiteral("\n\n") +
        QStringLiteral(
            "Sauvegarder l'état actuel des bases de données sur un nouveau support "
            "vierge car vous allez perdre les données enregistrées depuis la dernière "
            "sauvegarde.") +
        QLatin1Char('\n') +
        QStringLiteral(
            "Restaurez ensuite les dernières sauvegardes des deux bases de données "
            "(Gestion et Compta) et saisissez à nouveau les données enregistrées "
            "depuis. Sous contrat d'assistance, appelez la ligne d'assistance.");
    messages->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Anomalie"),
                          30);
}

}  // namespace

bool ColumnEntry::isComputed() const {
    const QString e = filterExpression().trimmed();
    return e.isEmpty() || e == kMacroColumn || expression.trimmed() == kMacroColumn;
}

ListColumn resolveListColumn(const ColumnEntry& entry, data::Db db) {
    if (entry.display) {
        ListColumn c = *entry.display;
        c.key = entry.caption;
        return c;
    }
    if (const data::ColumnDef* def = catalogueColumn(entry.expression, db)) {
        const ListColumnType type = listTypeOf(def->type);
        switch (type) {
            case ListColumnType::Money:
                return ListColumn::money(entry.caption);
            case ListColumnType::Integer:
                // Long counts add up; codes, states and keys do not.
                return ListColumn::integer(
                    entry.caption, def->type == ColumnType::Int ? ListTotal::Sum : ListTotal::None);
            case ListColumnType::Real:
                return ListColumn::real(entry.caption);
            case ListColumnType::Date:
                return ListColumn::date(entry.caption);
            case ListColumnType::DateTime:
                return ListColumn::dateTime(entry.caption);
            case ListColumnType::Boolean:
                return ListColumn::boolean(entry.caption);
            default:
                return ListColumn::text(entry.caption);
        }
    }
    if (entry.type == u'D')
        return ListColumn::date(entry.caption);
    if (entry.type == u'N')
        return ListColumn::real(entry.caption);
    return ListColumn::text(entry.caption);
}

GridQuery buildGridQuery(const GridLoadRequest& request) {
    GridQuery q;
    QStringList select;
    // A column selected as Null costs a value per row in every driver: it is not selected.
    for (int c = 0; c < request.columns.size(); ++c) {
        const QString e = request.columns[c].expression.trimmed();
        if (e.isEmpty())
            continue;
        select << e;
        q.selected.push_back(c);
    }
    select << (request.keyField.isEmpty() ? QStringLiteral("Enr") : request.keyField);
    for (const QString& extra : request.extraFields)
        if (!extra.trimmed().isEmpty())
            select << extra;
    q.sql =
        QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), request.from);
    q.binds << request.selectBinds;

    QStringList conditions;
    const SelectionFilter& f = request.filter;
    if (f.active && f.column >= 0 && f.column < request.columns.size()) {
        const ColumnEntry& entry = request.columns[f.column];
        if (entry.isComputed()) {
            // Nothing in SQL: a macro column holds "0" there, and Null columns hold nothing.
            q.filterOnRecords = true;
        } else {
            const QString e = entry.filterExpression();
            const ListColumn column = resolveListColumn(entry, request.db);
            const bool isDate = entry.type == u'D' || column.type == ListColumnType::Date ||
                                column.type == ListColumnType::DateTime;
            if (f.range) {
                conditions << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(e);
                q.binds << f.range->from << f.range->to;
            } else if (isEmptyFilterValue(f.value)) {
                conditions << QStringLiteral("%1 IS NULL").arg(e);
            } else if (isDate && core::readDate(f.value).isValid()) {
                // A day, so that a date-and-time column matches the whole day too.
                const core::DateRange day = core::DateRange::day(core::readDate(f.value));
                conditions << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(e);
                q.binds << day.from << day.to;
            } else {
                const bool textual = column.type == ListColumnType::Text ||
                                     column.type == ListColumnType::Image ||
                                     column.type == ListColumnType::Barcode;
                const QVariant value = entry.type == u'N' || !textual
                                           ? numberBind(column, f.value)
                                           : QVariant(f.value.toString());
                // An empty cell shows as a zero or an unticked box: it matches those too.
                if (isZeroLike(f.value))
                    conditions << QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(e);
                else
                    conditions << QStringLiteral("(%1 = ?)").arg(e);
                q.binds << value;
            }
        }
    }
    if (!request.where.isEmpty()) {
        conditions << QLatin1Char('(') + request.where.sql + QLatin1Char(')');
        q.binds << request.where.binds;
    }
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!request.orderBy.trimmed().isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + request.orderBy;
    return q;
}

bool filterValueMatches(const QVariant& value, const QVariant& filterValue) {
    const bool valueEmpty = isEmptyFilterValue(value);
    if (isEmptyFilterValue(filterValue))
        return valueEmpty;
    if (valueEmpty)
        return false;
    auto isDateType = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    if (isDateType(value) || isDateType(filterValue))
        return core::readDate(value).isValid() &&
               core::readDate(value) == core::readDate(filterValue);
    auto amount = [](const QVariant& v) -> std::optional<Money> {
        if (v.typeId() == qMetaTypeId<Money>())
            return v.value<Money>();
        if (v.typeId() == QMetaType::QString)
            return Money::tryParse(v.toString());
        if (v.typeId() == QMetaType::Bool)
            return Money::fromUnits(v.toBool() ? 1 : 0);
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? std::optional<Money>(Money::fromDouble(d)) : std::nullopt;
    };
    const bool numeric =
        value.typeId() != QMetaType::QString || filterValue.typeId() != QMetaType::QString;
    if (numeric) {
        const auto a = amount(value), b = amount(filterValue);
        if (a && b)
            return *a == *b;
    }
    return value.toString() == filterValue.toString();
}

GridLoadResult loadGridFromQuery(data::Connection& connection, const GridLoadRequest& request,
                                 core::MacroRunner* macros, core::MessageService* messages) {
    QList<ListColumn> columns;
    for (const ColumnEntry& entry : request.columns)
        columns << resolveListColumn(entry, request.db);
    GridLoadResult result{ListData(columns)};
    if (request.db == data::Db::Compta && !connection.isComptaOpen())
        return result;

    const int fields = int(columns.size());
    const bool withMacros = std::any_of(request.macros.begin(), request.macros.end(),
                                        [](const RowMacro& m) { return !m.name.isEmpty(); });
    const SelectionFilter& filter = request.filter;
    QVariantList records;
    const GridQuery query = buildGridQuery(request);
    try {
        data::Query q = connection.query(query.sql, query.binds);
        const int width = q.columnCount();
        // The columns not selected (not shown) hold nothing: a wide list showing a few columns
        // costs what those columns cost.
        const std::vector<int>& read = query.selected;
        const int keyAt = int(read.size());
        std::vector<bool> isRead(size_t(fields), false);
        for (int c : read) isRead[size_t(c)] = true;
        for (int c = 0; c < fields; ++c)
            if (!isRead[size_t(c)])
                result.data.setAbsent(c);
        while (q.next()) {
            if (!withMacros) {
                // Straight into the typed columns: no record object per row.
                ListData& data = result.data;
                const int row = data.appendRow(width > keyAt ? q.value(keyAt).toLongLong() : 0);
                for (int i = 0; i < keyAt; ++i)
                    data.setValue(row, read[size_t(i)],
                                  typedFromStorage(columns[read[size_t(i)]], q.value(i)));
                continue;
            }
            // The macros see every column in table order, then the key and the extra fields.
            QVariantList record;
            record.reserve(fields + width - keyAt);
            for (int c = 0; c < fields; ++c) record << QVariant();
            for (int i = 0; i < keyAt; ++i)
                record[read[size_t(i)]] = typedFromStorage(columns[read[size_t(i)]], q.value(i));
            for (int i = keyAt; i < width; ++i) record << q.value(i);
            records << QVariant(record);
        }
    } catch (const data::DbError& error) {
        result.ok = false;
        result.data = ListData(columns);
        reportFailure(messages, databaseName(connection, request.db), error);
        return result;
    }
    if (!withMacros) {
        if (filter.active && query.filterOnRecords && filter.column < fields) {
            std::vector<int> kept;
            for (int row = 0; row < result.data.rowCount(); ++row)
                if (filterValueMatches(result.data.value(row, filter.column), filter.value))
                    kept.push_back(row);
            result.data.keepRows(kept);
        }
        return result;
    }

    const SelectionFilter& f = filter;
    const bool filterOnRecords = f.active && query.filterOnRecords;
    bool filtered = false;
    auto applyFilter = [&records, &f]() {
        QVariantList kept;
        for (const QVariant& r : std::as_const(records)) {
            const QVariantList record = r.toList();
            if (f.column < record.size() && filterValueMatches(record[f.column], f.value))
                kept << r;
        }
        records = kept;
    };

    if (!records.isEmpty()) {
        for (const RowMacro& m : request.macros) {
            if (m.name.isEmpty())
                continue;
            if (macros) {
                QVariantList passed;
                passed.reserve(records.size());
                for (const QVariant& r : std::as_const(records)) {
                    QVariantList record = r.toList();
                    for (QVariant& v : record) v = forMacro(v);
                    passed << QVariant(record);
                }
                QVariantList args{QVariant(passed), m.column, request.macroArg1, request.macroArg2,
                                  request.macroArg3};
                const core::MacroResult r = macros->run(QStringLiteral("Fonctions"), m.name, args);
                if (r.ok && !args.isEmpty())
                    records = args[0].toList();
            }
            if (filterOnRecords && m.column == f.column) {
                applyFilter();
                filtered = true;
            }
        }
    }
    if (filterOnRecords && !filtered)
        applyFilter();

    ListData& data = result.data;
    data.reserve(int(records.size()));
    for (const QVariant& r : std::as_const(records)) {
        const QVariantList record = r.toList();
        const int row = data.appendRow(record.size() > fields ? record[fields].toLongLong() : 0);
        for (int c = 0; c < fields && c < record.size(); ++c) data.setValue(row, c, record[c]);
    }
    return result;
}

}  // namespace qm::ui
