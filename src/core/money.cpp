#include "core/money.h"

#include "core/french_format.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace qm::core {

namespace {

using Int128 = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

const int kMoneyMetaType = qRegisterMetaType<Money>("qm::core::Money");

std::int64_t saturate(Int128 v) {
    if (v > Int128(kMax))
        return kMax;
    if (v < Int128(kMin))
        return kMin;
    return std::int64_t(v);
}

Int128 pow10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// value × 10^exp10 to a whole number, halves away from zero; beyond the int64 range it gives a
// value just outside it, for saturate(). |value| < 10^37 keeps every step inside 128 bits.
Int128 scaleHalfAway(Int128 value, int exp10) {
    if (value == 0)
        return 0;
    const bool negative = value < 0;
    const Int128 magnitude = negative ? -value : value;
    Int128 q;
    if (exp10 >= 0) {
        if (exp10 > 18 || magnitude > Int128(kMax) / pow10(exp10))
            return negative ? Int128(kMin) - 1 : Int128(kMax) + 1;
        q = magnitude * pow10(exp10);
    } else {
        if (-exp10 > 38)
            return 0;
        const Int128 d = pow10(-exp10);
        q = magnitude / d;
        if ((magnitude % d) * 2 >= d)
            ++q;
    }
    return negative ? -q : q;
}

// A finite double as the digits of its shortest decimal form and a power of ten, so that
// 0,1 counts as one tenth and not as the binary value just above it.
bool shortestDecimal(double value, Int128& mantissa, int& exp10) {
    if (!std::isfinite(value))
        return false;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc())
        return false;
    const char* p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    Int128 digits = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        digits = digits * 10 + (*p - '0');
        if (afterPoint)
            ++fractionDigits;
    }
    int exponent = 0;
    if (p < end && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    mantissa = negative ? -digits : digits;
    exp10 = exponent - fractionDigits;
    return true;
}

// Reads "-digits,digits" (either part may be empty but not both) and gives the number times
// 10^scale, further digits rounded half away from zero; nullopt when the shape is wrong or the
// amount is out of range.
std::optional<std::int64_t> readDecimal(QStringView s, int scale) {
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == u'-') {
        negative = true;
        ++i;
    }
    Int128 value = 0;
    int digits = 0;
    for (; i < s.size() && s[i].isDigit(); ++i, ++digits) {
        value = value * 10 + s[i].digitValue();
        if (value > Int128(kMax))
            return std::nullopt;
    }
    int fraction = 0;
    bool roundUp = false;
    if (i < s.size() && s[i] == u',') {
        for (++i; i < s.size() && s[i].isDigit(); ++i, ++digits) {
            if (fraction < scale) {
                value = value * 10 + s[i].digitValue();
                ++fraction;
            } else if (fraction == scale) {
                roundUp = s[i].digitValue() >= 5;
                ++fraction;  // digits past the rounding one change nothing
            }
        }
    }
    if (i != s.size() || digits == 0)
        return std::nullopt;
    for (; fraction < scale; ++fraction) value *= 10;
    if (roundUp)
        ++value;
    if (value > Int128(kMax))
        return std::nullopt;
    return negative ? -std::int64_t(value) : std::int64_t(value);
}

// The digits of |raw| at two decimals, halves away from zero, as the display formats round.
struct Cents {
    bool negative;
    quint64 units;
    int cents;
};

Cents toCents(std::int64_t raw) {
    const bool negative = raw < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    quint64 cents = magnitude / 100 + ((magnitude % 100) >= 50 ? 1 : 0);
    return {negative && cents != 0, cents / 100, int(cents % 100)};
}

}  // namespace

Money Money::fromDouble(double value) {
    Int128 mantissa = 0;
    int exp10 = 0;
    if (!shortestDecimal(value, mantissa, exp10)) {
        if (std::isnan(value))
            return Money();
        return Money(value > 0 ? kMax : kMin);
    }
    return Money(saturate(scaleHalfAway(mantissa, exp10 + 4)));
}

std::optional<Money> Money::tryParse(const QString& text) {
    if (text.trimmed().isEmpty())
        return Money();

    // Only digits, separators, the percent and the minus sign count; a point is the comma.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            s += c;
        else if (c == u',' || c == u'.')
            s += u',';
        else if (c == u'%' || c == u'-')
            s += c;
    }

    // A percentage reads as its fraction kept at four decimals.
    const qsizetype percent = s.indexOf(u'%');
    std::optional<std::int64_t> raw =
        percent >= 0 ? readDecimal(QStringView(s).left(percent), 2) : readDecimal(s, 4);
    if (!raw)
        return std::nullopt;
    return Money(*raw);
}

Money Money::parse(const QString& text) {
    return tryParse(text).value_or(Money());
}

QString Money::toString(Format format) const {
    const QLocale& fr = frenchLocale();
    const Cents c = toCents(raw_);
    if (format == Format::Hash && c.units == 0 && c.cents == 0)
        return QString();

    QString out;
    if (c.negative)
        out += fr.negativeSign();
    out += fr.toString(qulonglong(c.units));
    if (format == Format::Hash) {
        if (c.cents != 0) {
            QString decimals = QString::number(c.cents).rightJustified(2, u'0');
            if (decimals.endsWith(u'0'))
                decimals.chop(1);
            out += fr.decimalPoint() + decimals;
        }
        return out;
    }
    out += fr.decimalPoint() + QString::number(c.cents).rightJustified(2, u'0');
    if (format == Format::Currency)
        out += QChar(0x00A0) + fr.currencySymbol();
    return out;
}

Money Money::rounded(int decimals, Rounding mode) const {
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const std::int64_t d = std::int64_t(pow10(4 - decimals));
    const std::int64_t q = raw_ / d;  // toward zero
    const std::int64_t r = raw_ % d;
    if (r == 0)
        return *this;
    const std::int64_t away = raw_ < 0 ? -1 : 1;
    const std::int64_t twice = (r < 0 ? -r : r) * 2;
    bool goAway = false;
    switch (mode) {
        case Rounding::HalfAwayFromZero:
            goAway = twice >= d;
            break;
        case Rounding::HalfToEven:
            goAway = twice > d || (twice == d && q % 2 != 0);
            break;
        case Rounding::Down:
            goAway = false;
            break;
        case Rounding::Up:
            goAway = true;
            break;
    }
    return Money(saturate((Int128(q) + (goAway ? away : 0)) * d));
}

Money Money::times(double factor) const {
    Int128 mantissa = 0;
    int exp10 = 0;
    if (!shortestDecimal(factor, mantissa, exp10)) {
        if (std::isnan(factor) || raw_ == 0)
            return Money();
        return Money((raw_ > 0) == (factor > 0) ? kMax : kMin);
    }
    // |raw| < 2^63 and the mantissa has at most 17 digits: the product stays below 10^37.
    return Money(saturate(scaleHalfAway(Int128(raw_) * mantissa, exp10)));
}

}  // namespace qm::core
