#include "rules/expression.h"

#include "core/french_format.h"
#include "core/text.h"

#include <QLocale>
#include <QStringView>
#include <cmath>
#include <type_traits>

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
template <typename T, typename Operand, typename Apply>
std::optional<T> evalChain(QStringView text, QStringView ops, Operand operand, Apply apply) {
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
    std::optional<T> value = operand(text.left(end));
    for (qsizetype k = links.size() - 1; k >= 0 && value; --k) {
        const std::optional<T> right = operand(links[k].part);
        if (!right) {
            return std::nullopt;
        }
        value = apply(*value, links[k].op, *right);
        if constexpr (std::is_floating_point_v<T>) {
            if (value && !std::isfinite(*value)) {
                return std::nullopt;
            }
        }
    }
    return value;
}

std::optional<double> evalProduct(QStringView term) {
    return evalChain<double>(term, u"*/", readNumber,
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
    return evalChain<double>(text, u"+-", evalProduct,
                     [](double left, QChar op, double right) -> std::optional<double> {
                         return op == u'+' ? left + right : left - right;
                     });
}

// The number rule of readNumber, read exactly into ten-thousandths (further decimals rounded half
// away from zero).
std::optional<Money> readMoney(QStringView part) {
    const std::optional<double> checked = readNumber(part);
    if (!checked) {
        return std::nullopt;
    }
    if (*checked == 0.0) {
        return Money();
    }
    const bool negative = part.startsWith(u'-');
    const QStringView digits = negative ? part.mid(1) : part;
    const qsizetype point = digits.indexOf(u'.');
    const QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    __int128 raw = 0;
    for (QChar c : whole) {
        raw = raw * 10 + (c.unicode() - u'0');
        if (raw > __int128(INT64_MAX) / Money::kScale) {
            return std::nullopt;
        }
    }
    raw *= Money::kScale;
    __int128 scale = Money::kScale / 10;
    for (qsizetype i = 0; i < fraction.size() && scale > 0; ++i, scale /= 10) {
        raw += (fraction[i].unicode() - u'0') * scale;
    }
    if (fraction.size() > 4 && fraction[4].unicode() >= u'5') {
        ++raw;
    }
    if (raw > INT64_MAX) {
        return std::nullopt;
    }
    return Money::fromRaw(negative ? -qint64(raw) : qint64(raw));
}

// a / b in ten-thousandths, rounded half away from zero.
std::optional<qint64> roundedQuotient(__int128 a, __int128 b) {
    if (b == 0) {
        return std::nullopt;
    }
    const bool negative = (a < 0) != (b < 0);
    if (a < 0) {
        a = -a;
    }
    if (b < 0) {
        b = -b;
    }
    const __int128 q = (2 * a + b) / (2 * b);
    if (q > INT64_MAX) {
        return std::nullopt;
    }
    return negative ? -qint64(q) : qint64(q);
}

std::optional<Money> evalMoneyProduct(QStringView term) {
    return evalChain<Money>(
        term, u"*/", readMoney, [](Money left, QChar op, Money right) -> std::optional<Money> {
            const std::optional<qint64> raw =
                op == u'*' ? roundedQuotient(__int128(left.raw()) * right.raw(), Money::kScale)
                           : roundedQuotient(__int128(left.raw()) * Money::kScale, right.raw());
            if (!raw) {
                return std::nullopt;
            }
            return Money::fromRaw(*raw);
        });
}

std::optional<Money> evalMoneySum(QStringView text) {
    return evalChain<Money>(text, u"+-", evalMoneyProduct,
                            [](Money left, QChar op, Money right) -> std::optional<Money> {
                                const __int128 sum = op == u'+'
                                                         ? __int128(left.raw()) + right.raw()
                                                         : __int128(left.raw()) - right.raw();
                                if (sum > INT64_MAX || sum < -__int128(INT64_MAX)) {
                                    return std::nullopt;
                                }
                                return Money::fromRaw(qint64(sum));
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

Money evalMoneyExpression(const QString& text) {
    if (text.size() > kMaxExpressionLength) {
        return Money();
    }
    return evalMoneySum(prepare(text)).value_or(Money());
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
