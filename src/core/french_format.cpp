#include "core/french_format.h"

#include <algorithm>

namespace qm::core {

namespace {

// An amount in ten-thousandths with the given number of decimals (truncated: callers round
// first), or with its trailing zeros dropped when decimals is negative. No grouping.
QString exactDecimal(std::int64_t raw, int decimals) {
    const QLocale& fr = frenchLocale();
    const bool negative = raw < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    QString out = QString::number(magnitude / Money::kScale);
    QString fraction = QString::number(magnitude % Money::kScale).rightJustified(4, u'0');
    if (decimals < 0) {
        while (fraction.endsWith(u'0')) fraction.chop(1);
    } else {
        fraction.truncate(decimals);
    }
    if (!fraction.isEmpty())
        out += fr.decimalPoint() + fraction;
    if (negative && magnitude != 0)
        out.prepend(fr.negativeSign());
    return out;
}

}  // namespace

const QLocale& frenchLocale() {
    static const QLocale fr(QLocale::French, QLocale::France);
    return fr;
}

QString formatGeneral(double value) {
    QLocale l = frenchLocale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

QString formatGeneral(Money amount) {
    return exactDecimal(amount.raw(), -1);
}

QString formatInteger(qint64 value) {
    return frenchLocale().toString(value);
}

QString formatFixed(Money amount, int decimals) {
    decimals = std::clamp(decimals, 0, 4);
    const Money r = amount.rounded(decimals, Money::Rounding::HalfAwayFromZero);
    // A value rounded to zero shows no sign.
    return exactDecimal(r.isZero() ? 0 : r.raw(), decimals);
}

QString formatPercent(Money fraction) {
    // Hundredths of a percent are the ten-thousandths of the fraction: nothing to round.
    const QLocale& fr = frenchLocale();
    const std::int64_t raw = fraction.raw();
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString out = QString::number(magnitude / 100) + fr.decimalPoint() +
                  QString::number(magnitude % 100).rightJustified(2, u'0') + fr.percent();
    if (raw < 0)
        out.prepend(fr.negativeSign());
    return out;
}

QString formatPercent(double fraction) {
    return formatPercent(Money::fromDouble(fraction));
}

}  // namespace qm::core
