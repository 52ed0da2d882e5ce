#include "members/iban.h"

#include <QRegularExpression>

#include "rules/bank_details.h"

namespace qm::members {

namespace {

QString compact(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

// The remainder by 97 of the number the text writes, letters counting 10 to 35; -1 when the
// text holds anything but ASCII letters and digits.
int mod97(const QString& text) {
    int remainder = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            remainder = (remainder * 10 + (u - u'0')) % 97;
        } else if (u >= u'A' && u <= u'Z') {
            remainder = (remainder * 100 + (u - u'A' + 10)) % 97;
        } else {
            return -1;
        }
    }
    return remainder;
}

}  // namespace

QString ibanFromRib(const QString& bank, const QString& branch, const QString& account,
                    const QString& key) {
    const QString b = compact(bank), g = compact(branch), a = compact(account), k = compact(key);
    static const QRegularExpression part(QStringLiteral("^[A-Z0-9]+$"));
    if (b.size() != 5 || g.size() != 5 || a.size() != 11 || k.size() != 2)
        return {};
    const QString bban = b + g + a + k;
    if (!part.match(bban).hasMatch() || !rules::isRibKeyValid(b + g + a, k, false))
        return {};
    const int remainder = mod97(bban + QStringLiteral("FR00"));
    return QStringLiteral("FR%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + bban;
}

bool isIbanValid(const QString& iban) {
    const QString s = compact(iban);
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!form.match(s).hasMatch())
        return false;
    if (s.startsWith(QStringLiteral("FR")) && s.size() != 27)
        return false;
    return mod97(s.mid(4) + s.left(4)) == 1;
}

bool isBicValid(const QString& bic) {
    static const QRegularExpression form(
        QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return form.match(compact(bic)).hasMatch();
}

}  // namespace qm::members
