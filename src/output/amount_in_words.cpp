#include "output/amount_in_words.h"

#include <QStringList>
#include <array>

namespace qm::output {

namespace {

constexpr qint64 kBillionCents = qint64(1000000000) * 100;

const std::array<const char*, 20> kUnits = {"",       "un",    "deux",     "trois",    "quatre",
                                            "cinq",   "six",   "sept",     "huit",     "neuf",
                                            "dix",    "onze",  "douze",    "treize",   "quatorze",
                                            "quinze", "seize", "dix sept", "dix huit", "dix neuf"};

const std::array<const char*, 7> kTens = {"",         "",          "vingt",   "trente",
                                          "quarante", "cinquante", "soixante"};

// "quatre vingt" takes its "s" when nothing follows it in the number, or only "millions".
QString under100(int n, bool endsGroup) {
    QString w = numberWordsUnder100(n);
    if (n == 80 && endsGroup)
        w += QLatin1Char('s');
    return w;
}

// 1 to 999. `endsGroup`: the group ends the number or stands right before "million(s)", the only
// places where "cents" and "quatre vingts" keep their plural ("deux cents", "deux cent mille").
QString under1000(int n, bool endsGroup) {
    const int hundreds = n / 100;
    const int rest = n % 100;
    QStringList words;
    if (hundreds == 1)
        words << QStringLiteral("cent");
    else if (hundreds > 1)
        words << numberWordsUnder100(hundreds) +
                     (rest == 0 && endsGroup ? QStringLiteral(" cents") : QStringLiteral(" cent"));
    if (rest > 0)
        words << under100(rest, endsGroup);
    return words.join(QLatin1Char(' '));
}

QString wholeNumberWords(qint64 n) {
    const int millions = int(n / 1000000);
    const int thousands = int(n / 1000 % 1000);
    const int units = int(n % 1000);
    QStringList words;
    if (millions > 0)
        words << under1000(millions, true) +
                     (millions > 1 ? QStringLiteral(" millions") : QStringLiteral(" million"));
    if (thousands == 1)
        words << QStringLiteral("mille");
    else if (thousands > 1)
        words << under1000(thousands, false) + QStringLiteral(" mille");
    if (units > 0)
        words << under1000(units, true);
    return words.join(QLatin1Char(' '));
}

}  // namespace

QString numberWordsUnder100(int n) {
    if (n <= 0 || n > 99)
        return {};
    if (n < 20)
        return QString::fromUtf8(kUnits[n]);
    const int tens = n / 10;
    const int unit = n % 10;
    if (tens == 7 || tens == 9) {
        const QString base =
            tens == 7 ? QStringLiteral("soixante") : QStringLiteral("quatre vingt");
        if (n == 71)
            return QStringLiteral("soixante et onze");
        return base + QLatin1Char(' ') + QString::fromUtf8(kUnits[10 + unit]);
    }
    if (tens == 8)
        return unit == 0 ? QStringLiteral("quatre vingt")
                         : QStringLiteral("quatre vingt ") + QString::fromUtf8(kUnits[unit]);
    const QString ten = QString::fromUtf8(kTens[tens]);
    if (unit == 0)
        return ten;
    if (unit == 1)
        return ten + QStringLiteral(" et un");
    return ten + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

QString amountInWords(core::Money amount) {
    const qint64 cents = amount.rounded(2).raw() / 100;
    if (cents <= 0 || cents >= kBillionCents)
        return {};
    const qint64 euros = cents / 100;
    const qint64 rest = cents % 100;

    QString text;
    if (euros > 0)
        text = wholeNumberWords(euros) +
               (euros > 1 ? QStringLiteral(" euros") : QStringLiteral(" euro"));
    if (rest > 0) {
        const QString centWords =
            under100(int(rest), true) +
            (rest > 1 ? QStringLiteral(" centimes") : QStringLiteral(" centime"));
        text = text.isEmpty() ? centWords : text + QStringLiteral(" et ") + centWords;
    }
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

ChequeAmount chequeAmount(core::Money amount) {
    ChequeAmount out;
    const core::Money rounded = amount.rounded(2);
    if (rounded <= core::Money()) {
        out.error = QStringLiteral("Le montant du chèque doit être supérieur à zéro.");
        return out;
    }
    if (rounded.raw() / 100 >= kBillionCents) {
        out.error =
            QStringLiteral("Le montant du chèque est trop élevé pour être écrit en lettres.");
        return out;
    }
    out.amount = rounded;
    out.figures = rounded.toString(core::Money::Format::Currency);
    out.words = amountInWords(rounded);
    return out;
}

}  // namespace qm::output
