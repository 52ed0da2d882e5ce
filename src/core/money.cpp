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

enum class Reading { Read, Unreadable, OutOfRange };

// Reads "-digits,digits" (either part may be empty but not both) into the number times 10^scale,
// further digits rounded half away from zero.
Reading readDecimal(QStringView s, int scale, std::int64_t& out) {
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == u'-') {
        negative = true;
        ++i;
    }
    Int128 value = 0;
    int digits = 0;
    bool tooLarge = false;
    for (; i < s.size() && s[i].isDigit(); ++i, ++digits) {
        if (!tooLarge)
            value = value * 10 + s[i].digitValue();
        tooLarge = tooLarge || value > Int128(kMax);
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
        return Reading::Unreadable;
    if (tooLarge)
        return Reading::OutOfRange;
    for (; fraction < scale; ++fraction) value *= 10;
    if (roundUp)
        ++value;
    if (value > Int128(kMax))
        return Reading::OutOfRange;
    out = negative ? -std::int64_t(value) : std::int64_t(value);
    return Reading::Read;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Drops a currency mark ("€", "EUR") at the start or the end of the text.
bool dropCurrency(QStringView& s, bool atEnd) {
    for (QStringView mark : {QStringView(u"€"), QStringView(u"EUR")}) {
        const bool found =
            atEnd ? s.endsWith(mark, Qt::CaseInsensitive) : s.startsWith(mark, Qt::CaseInsensitive);
        if (found) {
            s = atEnd ? s.chopped(mark.size()) : s.sliced(mark.size());
            s = s.trimmed();
            return true;
        }
    }
    return false;
}

// The whole text as an amount: a sign ("-", "+" or the typographic minus), digits whose groups
// may be parted by blanks, one decimal comma or point, a currency mark before or after, or a
// percent sign after. Anything else and the text does not read.
Reading readAmount(const QString& text, std::int64_t& out) {
    QStringView s = QStringView(text);
    while (!s.isEmpty() && isBlank(s.front())) s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    if (s.isEmpty()) {
        out = 0;
        return Reading::Read;
    }
    const bool percent = s.endsWith(u'%');
    if (percent) {
        s.chop(1);
        while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    } else {
        dropCurrency(s, true);
    }
    bool negative = false;
    auto takeSign = [&] {
        if (s.isEmpty())
            return false;
        const QChar c = s.front();
        if (c != u'-' && c != u'+' && c != QChar(0x2212))
            return false;
        negative = c != u'+';
        s = s.sliced(1);
        while (!s.isEmpty() && isBlank(s.front())) s = s.sliced(1);
        return true;
    };
    const bool signFirst = takeSign();
    if (!percent && dropCurrency(s, false) && !signFirst)
        takeSign();

    QString number;
    number.reserve(s.size() + 1);
    if (negative)
        number += u'-';
    bool separator = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            number += c;
        } else if ((c == u',' || c == u'.') && !separator) {
            separator = true;
            number += u',';
        } else if (isBlank(c) && !separator && i > 0 && i + 1 < s.size() && s[i - 1].isDigit() &&
                   s[i + 1].isDigit()) {
            continue;  // a thousands group
        } else {
            return Reading::Unreadable;
        }
    }
    // A percentage reads as its fraction kept at four decimals.
    return readDecimal(number, percent ? 2 : 4, out);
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
    std::int64_t raw = 0;
    if (readAmount(text, raw) != Reading::Read)
        return std::nullopt;
    return Money(raw);
}

Money Money::parse(const QString& text) {
    std::int64_t raw = 0;
    switch (readAmount(text, raw)) {
        case Reading::Read:
            return Money(raw);
        case Reading::OutOfRange:
            throw AmountError(QStringLiteral("Le montant « %1 » dépasse les limites permises "
                                             "(922 337 203 685 477,5807 au plus).")
                                  .arg(text.trimmed()));
        case Reading::Unreadable:
            break;
    }
    throw AmountError(QStringLiteral("« %1 » n'est pas un montant.").arg(text.trimmed()));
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
