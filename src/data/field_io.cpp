#include "data/field_io.h"

#include <QLocale>

#include "core/french_format.h"
#include "core/money.h"
#include "core/text.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "data/schema_tests.h"

namespace qm::data {

using core::Money;

namespace {

const QString kEnr = QStringLiteral("Enr");

const ColumnDef& exactColumn(const Record& record, const QString& column) {
    const ColumnDef* c = record.column(column, Qt::CaseSensitive);
    if (!c)
        throw DbError(QStringLiteral("Le champ « %1 » n'existe pas dans la table « %2 ».")
                          .arg(column, record.table().name));
    return *c;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Amount reading of a column: Money columns through the one amount reader; floating columns keep
// their full precision when the text is a plain number, and read as an amount otherwise. A text
// that reads as neither is refused.
QVariant amountReading(const ColumnDef& column, const QString& text) {
    if (column.type == ColumnType::Double && !text.contains(QLatin1Char('%'))) {
        QString plain = text;
        plain.removeIf(isBlank);
        bool ok = false;
        double d = core::frenchLocale().toDouble(plain, &ok);
        if (!ok)
            d = QLocale::c().toDouble(plain, &ok);
        if (ok)
            return d;
    }
    const std::optional<Money> m = Money::tryParse(text);
    if (!m)
        return text;  // the column refuses it, with its own message
    if (column.type == ColumnType::Money)
        return QVariant::fromValue(*m);
    return m->toDouble();
}

bool isNoText(const QString& text) {
    for (const char* no : {"Faux", "Non", "No", "False", "0"})
        if (text.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString getDisplayExpression(const Dialect& d, const QString& column) {
    const QString genre = QStringLiteral("OD_genre");
    const QString participantGenre = QStringLiteral("PARTICIPANT_genre");
    const QString accordEtat = QStringLiteral("ACCORD_etat");
    const QString commandeEtat = QStringLiteral("COMMANDE_etat");
    const QString commandeDate = QStringLiteral("COMMANDE_date");
    const QString totalCe = QStringLiteral("TOTAL_ce");
    const QString participation = QStringLiteral("PARTICIPATION_montant");

    if (column == genre)
        return d.caseOf(d.ident(genre),
                        {{1, QStringLiteral("Monsieur")},
                         {2, QStringLiteral("Madame")},
                         {3, QStringLiteral("Mademoiselle")}},
                        QStringLiteral(" "));
    if (column == participantGenre)
        return d.caseOf(
            d.ident(participantGenre),
            {{1, QStringLiteral("M.")}, {2, QStringLiteral("Mme")}, {3, QStringLiteral("Melle")}},
            QStringLiteral(" "));
    if (column == accordEtat)
        return d.caseOf(d.ident(accordEtat),
                        {{0, QStringLiteral("En cours")},
                         {1, QStringLiteral("Accepté")},
                         {2, QStringLiteral("Refusé")}},
                        QStringLiteral("Reporté"));
    if (column == commandeEtat)
        return d.caseOf(d.ident(commandeEtat),
                        {{0, QStringLiteral("En cours")},
                         {1, QStringLiteral("Envoyée")},
                         {2, QStringLiteral("Livrée")},
                         {3, QStringLiteral("Utilisée")}},
                        QStringLiteral("Epargnée"));
    // The order date shows only for delivered orders.
    if (column == commandeDate)
        return QStringLiteral("CASE WHEN %1 = 2 THEN %2 ELSE NULL END")
            .arg(d.ident(commandeEtat), d.ident(commandeDate));
    if (column == QLatin1String("Livraison"))
        return d.caseOf(d.ident(commandeEtat),
                        {{0, QStringLiteral("En cours")}, {1, QStringLiteral("Envoyée")}},
                        QStringLiteral("Livrée"));
    // The council's share: the participation when it holds a non-zero amount, the total otherwise.
    if (column == totalCe)
        return QStringLiteral("CASE WHEN %1 IS NULL OR %1 = 0 THEN %2 ELSE %1 END")
            .arg(d.ident(participation), d.ident(totalCe));
    return {};
}

QString sqlNullToZero(const Dialect& dialect, const QString& expr) {
    return dialect.nullToZero(expr);
}

QString getFieldText(const Record& record, const QString& field, const QString& defaultText,
                     bool* found) {
    const bool has = record.hasField(field, Qt::CaseSensitive);
    if (found)
        *found = has;
    if (!has)
        return defaultText;
    return valueText(record.value(field));
}

QVariant getFieldValue(const Record& record, const QString& field) {
    if (!record.hasField(field, Qt::CaseSensitive))
        return {};
    const QVariant v = record.value(field);
    return v.isNull() ? QVariant() : v;
}

bool tryUpdate(Connection& conn, Record& record) {
    try {
        // A savepoint keeps a caller's transaction usable after a failed statement.
        Transaction t = conn.transaction();
        record.save(conn);
        t.commit();
        return true;
    } catch (...) {
        record.cancelChanges();
        return false;
    }
}

QVariant valueFromText(const ColumnDef& column, const QString& text, bool fromSource) {
    const QString t = core::trimSpaces(text);
    switch (column.type) {
        case ColumnType::SmallInt:
            // From text the field converts it itself (no leading-number reading), empty is Null.
            if (!fromSource)
                return t.isEmpty() ? QVariant() : QVariant(t);
            [[fallthrough]];
        case ColumnType::Counter:
        case ColumnType::Byte:
        case ColumnType::Int:
            return t.isEmpty() ? 0.0 : core::leadingNumber(t);
        case ColumnType::Double:
        case ColumnType::Money:
            return t.isEmpty() ? QVariant(0) : amountReading(column, t);
        case ColumnType::Bool:
            return !t.isEmpty() && !isNoText(t);
        default:
            // Texts are never cut: the column refuses one longer than its size.
            return t.isEmpty() ? QVariant() : QVariant(t);
    }
}

void setFieldFromControl(Record& record, const QString& column, const QString& text,
                         const FieldSource* source) {
    const ColumnDef& c = exactColumn(record, column);
    if (source && c.type == ColumnType::Bool)
        record.setValue(c.name, source->isChecked());
    else
        record.setValue(c.name, valueFromText(c, source ? source->text() : text, source));
}

void setControlFromField(const Record& record, const QString& column, FieldSource& item) {
    const ColumnDef& c = exactColumn(record, column);
    const QVariant v = record.value(c.name);
    if (v.isNull())
        return;
    switch (c.type) {
        case ColumnType::Counter:
        case ColumnType::Byte:
        case ColumnType::Int:
        case ColumnType::Double:
            if (v.toDouble() != 0.0)
                item.setValue(valueText(v));
            return;
        case ColumnType::Money: {
            const Money m = v.value<Money>();
            if (!m.isZero())
                item.setValue(m.toString(Money::Format::Currency));
            return;
        }
        case ColumnType::Bool:
            item.setChecked(v.toBool());
            return;
        default:
            item.setValue(v);
            return;
    }
}

QString readSettingColumn(Connection& conn, const QString& table, const QString& column,
                          const QString& defaultText) {
    const TableDef* t = Catalogue::instance().table(table);
    if (!t || t->name != table)
        return defaultText;
    const ColumnDef* c = t->column(column);
    if (!c || c->name != column)
        return defaultText;
    if (!columnExists(conn, table, column))
        return defaultText;

    const Dialect& d = conn.dialect();
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(d.ident(c->name), d.tableRef(t->name, t->db));
    if (t->hasColumn(kEnr) && columnExists(conn, table, kEnr))
        sql += QStringLiteral(" ORDER BY %1").arg(d.ident(kEnr));
    sql += QStringLiteral(" LIMIT 1");
    Query q = conn.query(sql);
    if (!q.next())
        return defaultText;
    const QVariant raw = q.value(0);
    if (raw.isNull())
        return defaultText;
    return valueText(valueFromStorage(*c, raw));
}

}  // namespace qm::data
