#include "ui/model/list/list_column.h"

#include <QDate>
#include <QDateTime>

#include "core/dates.h"
#include "core/french_format.h"
#include "core/text.h"

namespace qm::ui {

using core::Money;

namespace {

ListColumn make(const QString& key, ListColumnType type) {
    ListColumn c;
    c.key = key;
    c.type = type;
    return c;
}

}  // namespace

ListColumn ListColumn::text(const QString& key) {
    return make(key, ListColumnType::Text);
}

ListColumn ListColumn::integer(const QString& key, ListTotal total) {
    ListColumn c = make(key, ListColumnType::Integer);
    c.total = total;
    return c;
}

ListColumn ListColumn::real(const QString& key, ListTotal total, int decimals) {
    ListColumn c = make(key, ListColumnType::Real);
    c.total = total;
    c.decimals = decimals;
    return c;
}

ListColumn ListColumn::money(const QString& key, Money::Format format) {
    ListColumn c = make(key, ListColumnType::Money);
    c.total = ListTotal::Sum;
    c.moneyFormat = format;
    return c;
}

ListColumn ListColumn::date(const QString& key) {
    return make(key, ListColumnType::Date);
}

ListColumn ListColumn::dateTime(const QString& key) {
    return make(key, ListColumnType::DateTime);
}

ListColumn ListColumn::boolean(const QString& key) {
    return make(key, ListColumnType::Boolean);
}

ListColumn ListColumn::image(const QString& key, const QString& folder, ImageKind kind) {
    ListColumn c = make(key, ListColumnType::Image);
    c.pictureFolder = folder;
    c.imageKind = kind;
    return c;
}

ListColumn ListColumn::barcode(const QString& key) {
    return make(key, ListColumnType::Barcode);
}

QString formatListValue(const ListColumn& column, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.type) {
        case ListColumnType::Text:
        case ListColumnType::Image:
        case ListColumnType::Barcode:
            return value.toString();
        case ListColumnType::Integer:
            return column.groupDigits ? core::formatInteger(value.toLongLong())
                                      : QString::number(value.toLongLong());
        case ListColumnType::Real: {
            const double v = value.toDouble();
            if (column.decimals < 0)
                return core::formatGeneral(v);
            if (column.groupDigits)
                return core::frenchLocale().toString(v, 'f', column.decimals);
            return QString::number(v, 'f', column.decimals).replace(u'.', u',');
        }
        case ListColumnType::Money:
            return value.value<Money>().toString(column.moneyFormat);
        case ListColumnType::Date:
            return core::formatFrenchDate(value.toDate());
        case ListColumnType::DateTime:
            return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case ListColumnType::Boolean:
            return value.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    }
    return value.toString();
}

QString barcodeText(QString& text) {
    text = core::trimSpaces(text);
    QString inner = text;
    inner.replace(u' ', u'=');
    return QLatin1Char('*') + inner + QStringLiteral("* ");
}

}  // namespace qm::ui
