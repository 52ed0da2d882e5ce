#include "rules/expression.h"

#include "core/french_format.h"
#include "core/text.h"

#include <QLocale>
#include <QStringView>
#include <cmath>

namespace qm::rules {

using core::Money;
using core::trimSpaces;

namespace {

bool isExpressionChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u',' || u == u'.' || u == u'%' || u == u'-' ||
           u == u'+' || u == u'*' || u == u'/';
}

// Keyboard row, filtering and decimal point, in the order the user's text must go through them.
QString prepare(const QString& text) {
    // What the digit keys of a French keyboard give without Shift.
    static const struct {
        char16_t typed;
        char16_t digit;
    } keyboardRow[] = {
        {u'&', u'1'}, {u'é', u'2'}, {u'É', u'2'}, {u'"', u'3'}, {u'\'', u'4'},
        {u'(', u'5'}, {u'è', u'7'}, {u'È', u'7'}, {u'_', u'8'}, {u'ç', u'9'},
        {u'Ç', u'9'}, {u'à', u'0'}, {u'À', u'0'}, {u';', u'.'}, {u'?', u'.'},
    };
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        for (const auto& key : keyboardRow) {
            if (c.unicode() == key.typed) {
                c = QChar(key.digit);
                break;
            }
        }
        if (!isExpressionChar(c)) {
            continue;
        }
        if (c == u',') {
            result += u'.';
        } else if (c == u'%') {
            result += QStringLiteral("/100");
        } else {
            result += c;
        }
    }
    return result;
}

// The number rule: an optional "-", digits, an optional "." and digits; nothing else.
std::optional<double> readNumber(QStringView part) {
    qsizetype i = 0;
    if (i < part.size() && part[i] == u'-') {
        ++i;
    }
    const qsizetype firstDigit = i;
    while (i < part.size() && part[i].isDigit()) {
        ++i;
    }
    if (i == firstDigit) {
        return 0.0;
    }
    qsizetype end = i;
    if (i < part.size() && part[i] == u'.') {
        ++i;
        while (i < part.size() && part[i].isDigit()) {
            ++i;
        }
        // "5." is 5: the reader below wants digits after the point.
        end = (i == end + 1) ? end : i;
    }
    if (i != part.size()) {
        return 0.0;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(part.left(end), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Splits at the last operator of `ops` that has a character on each side, then again in the left
// part, and so on: the same parts as the recursive rule, but walked in a loop so that a long chain
// of operators needs no deep recursion. Operands go to `operand`; results fold from the left.
template <typename Operand, typename Apply>
std::optional<double> evalChain(QStringView text, QStringView ops, Operand operand, Apply apply) {
    struct Link {
        QChar op;
        QStringView part;
    };
    QList<Link> links;
    qsizetype end = text.size();
    for (;;) {
        qsizetype split = -1;
        for (qsizetype p = end - 2; p >= 1; --p) {
            if (ops.contains(text[p])) {
                split = p;
                break;
            }
        }
        if (split < 0) {
            break;
        }
        links.append({text[split], text.mid(split + 1, end - split - 1)});
        end = split;
    }
    std::optional<double> value = operand(text.left(end));
    for (qsizetype k = links.size() - 1; k >= 0 && value; --k) {
        const std::optional<double> right = operand(links[k].part);
        if (!right) {
            return std::nullopt;
        }
        value = apply(*value, links[k].op, *right);
        if (value && !std::isfinite(*value)) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<double> evalProduct(QStringView term) {
    return evalChain(term, u"*/", readNumber,
                     [](double left, QChar op, double right) -> std::optional<double> {
                         if (op == u'*') {
                             return left * right;
                         }
                         if (right == 0.0) {
                             return std::nullopt;
                         }
                         return left / right;
                     });
}

std::optional<double> evalSum(QStringView text) {
    return evalChain(text, u"+-", evalProduct,
                     [](double left, QChar op, double right) -> std::optional<double> {
                         return op == u'+' ? left + right : left - right;
                     });
}

// Beyond the currency range an amount has no reading; callers then treat it as 0.
std::optional<Money> toMoney(double value) {
    constexpr double kLimit = 922337203685477.0;
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) {
        return std::nullopt;
    }
    return Money::fromDouble(value);
}

Money evalToMoney(const QString& text) {
    return toMoney(evalExpression(trimSpaces(text))).value_or(Money());
}

Money absolute(Money amount) {
    return amount < Money() ? -amount : amount;
}

}  // namespace

std::optional<double> tryEvalExpression(const QString& text) {
    if (text.size() > kMaxExpressionLength) {
        return std::nullopt;
    }
    const QString prepared = prepare(text);
    return evalSum(prepared);
}

double evalExpression(const QString& text) {
    return tryEvalExpression(text).value_or(0.0);
}

QString formatExpressionAmount(const QString& text, bool absoluteValue, Money::Format format,
                               bool keepZero) {
    if (text.isEmpty()) {
        return QString();
    }
    const Money amount = evalToMoney(text);
    if (amount.isZero() && !keepZero) {
        return QString();
    }
    return (absoluteValue ? absolute(amount) : amount).toString(format);
}

QString formatExpressionNumber(const QString& text, bool absoluteValue) {
    if (text.isEmpty()) {
        return QString();
    }
    Money amount = evalToMoney(text);
    if (amount.isZero()) {
        return QString();
    }
    if (absoluteValue) {
        amount = absolute(amount);
    }
    if (absolute(amount) > Money::fromUnits(32767)) {
        return QString();
    }
    return core::formatGeneral(amount);
}

QString formatExpressionValue(const QString& text, bool absoluteValue) {
    if (text.isEmpty()) {
        return QString();
    }
    // std::round takes halves away from zero, as the "0" format does.
    const double rounded = std::round(evalExpression(trimSpaces(text)));
    if (rounded == 0.0 || std::fabs(rounded) > 9.0e18) {
        return QString();
    }
    const qint64 whole = qint64(rounded);
    return QString::number(absoluteValue && whole < 0 ? -whole : whole);
}

QString formatPercent(const QString& text) {
    if (text.isEmpty()) {
        return QString();
    }
    QString typed = trimSpaces(text);
    if (!typed.contains(u'%')) {
        typed += u'%';
    }
    const Money fraction = evalToMoney(typed);
    if (fraction.isZero()) {
        return QString();
    }
    return core::formatPercent(fraction);
}

QString formatCurrencyText(const QString& text, qint16 negative) {
    const QString typed = trimSpaces(text);
    if (typed.isEmpty()) {
        return QString();
    }
    double value = std::fabs(evalExpression(typed));
    if (negative != 0) {
        value = -value;
    }
    // What shows as 0,00 in the standard format counts as nothing.
    const Money amount = toMoney(value).value_or(Money()).rounded(2);
    if (amount.isZero()) {
        return QString();
    }
    return amount.toString(Money::Format::Currency);
}

}  // namespace qm::rules
