#include "rules/text_helpers.h"

#include "data/record.h"

#include "core/dates.h"
#include "core/french_format.h"
#include "core/text.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qm::rules {

using core::Money;
using core::trimSpaces;

namespace {

const QChar kSpace(u' ');

bool isNullValue(const QVariant& value) {
    return value.isValid() && value.isNull();
}

// The whole number a key cell holds, or 0 when it holds none (empty, text, fraction).
qint64 wholeNumberOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return 0;
    }
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return value.toLongLong();
        case QMetaType::ULongLong: {
            const qulonglong n = value.toULongLong();
            return n > qulonglong(std::numeric_limits<qint64>::max()) ? 0 : qint64(n);
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) {
                return 0;
            }
            return qint64(d);
        }
        default:
            break;
    }
    bool ok = false;
    const qint64 n = trimSpaces(value.toString()).toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

QString generalText(const QVariant& value) {
    return data::valueText(value);
}

QString sqlQuote(const QVariant& value, const QString& quote) {
    if (isNullValue(value)) {
        throw std::invalid_argument("sqlQuote: Null value");
    }
    const QString q = quote.isEmpty() ? QStringLiteral("\"") : quote;
    QString text = generalText(value);
    text.replace(q, q + q);
    return q + text + q;
}

QString sqlDelimiterFor(const QString& typeCode) {
    if (typeCode == u"A") {
        return QStringLiteral("\"");
    }
    if (typeCode == u"D") {
        return QStringLiteral("#");
    }
    return QString();
}

QString commaToDot(const QString& text) {
    QString result = text;
    const qsizetype comma = result.indexOf(u',');
    if (comma >= 0) {
        result[comma] = u'.';
    }
    return result;
}

// Only digits, separators, the percent and the signs count (the typographic minus of pasted
// text among them); what is left reads as an amount or is 0.
Money parseAmountMoney(const QString& text) {
    QString kept;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'%' || c == u'-')
            kept += c;
        else if (c == QChar(0x2212))
            kept += u'-';
    }
    return Money::tryParse(kept).value_or(Money());
}

double parseAmount(const QString& text) {
    return parseAmountMoney(text).toDouble();
}

QString parseYesNo(const QString& text) {
    return (text == u"Oui" || text == u"Vrai") ? QStringLiteral("True") : QStringLiteral("False");
}

QString removeSpaces(const QString& text) {
    QString result = text;
    result.remove(kSpace);
    return result;
}

QString stripSpacesAndDots(const QString& text) {
    QString result = removeSpaces(trimSpaces(text));
    result.remove(u'.');
    return result;
}

QStringList splitChars(const QString& text) {
    QStringList parts;
    parts.reserve(text.size() + 1);
    parts.append(QString());
    for (const QChar c : text) {
        parts.append(QString(c));
    }
    return parts;
}

QString foldAccents(const QString& text) {
    if (text.isEmpty()) {
        return QString();
    }
    static const QString accented =
        QStringLiteral("ÀÁÂÃÄÅàáâãäåÒÓÔÕÖØòóôõöøÈÉÊËèéêëÌÍÎÏìíîïÙÚÛÜùúûüÿÑñÇç€");
    static const QString plain =
        QStringLiteral("AAAAAAaaaaaaOOOOOOooooooEEEEeeeeIIIIiiiiUUUUuuuuyNnCcE");
    // Composed form first, so that a letter followed by a combining accent is folded too.
    QString result = text.normalized(QString::NormalizationForm_C);
    for (qsizetype i = 0; i < accented.size(); ++i) {
        result.replace(accented.at(i), plain.at(i));
    }
    result.replace(u'&', kSpace);
    result.replace(u'"', u'\'');
    result.replace(u';', kSpace);
    result.replace(u'%', kSpace);
    result.replace(u'*', kSpace);
    result.remove(u'<');
    result.remove(u'>');
    result.remove(QChar(0x00B0));
    return trimSpaces(result);
}

QString cutAtNullChar(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString stripLineFeeds(const QVariant& value) {
    QString text = generalText(value);
    text.remove(u'\n');
    return text;
}

int indexOfText(const QList<QStringList>& columnTable, const QString& text) {
    for (qsizetype i = 0; i < columnTable.size(); ++i) {
        const QStringList& row = columnTable.at(i);
        if (!row.isEmpty() && row.first() == text) {
            return int(i);
        }
    }
    return 0;
}

bool containsLetters(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) {
            return true;
        }
    }
    return false;
}

QString toHexLiteral(qint32 number) {
    return QStringLiteral("&H%1&").arg(quint32(number), 8, 16, QLatin1Char('0')).toUpper();
}

SqlFragment selectedIdsInClause(const QVariantList& selectedKeys) {
    SqlFragment fragment;
    QStringList placeholders;
    for (const QVariant& key : selectedKeys) {
        const qint64 id = wholeNumberOf(key);
        if (id == 0) {
            continue;
        }
        placeholders.append(QStringLiteral("?"));
        fragment.binds.append(id);
    }
    if (!placeholders.isEmpty()) {
        fragment.sql =
            QStringLiteral("ACTIVITES.Enr IN (") + placeholders.join(u',') + QStringLiteral(")");
    }
    return fragment;
}

QString folderOfPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    QString folder = slash >= 0 ? path.left(slash + 1) : QDir::currentPath();
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

}  // namespace qm::rules
