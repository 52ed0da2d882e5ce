#include "rules/bank_details.h"

#include <QRegularExpression>

#include "rules/text_helpers.h"

namespace qm::rules {

namespace {

QString compactUpper(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

}  // namespace

QString formatIban(const QString& iban) {
    const QString compact = removeSpaces(iban);
    if (compact.size() <= 26) {
        return compact;
    }
    QString grouped;
    for (qsizetype i = 0; i < compact.size(); i += 4) {
        if (i > 0) {
            grouped += u' ';
        }
        grouped += compact.mid(i, 4);
    }
    return grouped;
}

QString ComputeRibKey(const QString& rib) {
    if (rib.size() != 21) {
        return QString();
    }
    // A-I → 1-9, J-R → 1-9, S-Z → 2-9.
    static constexpr char kLetterDigit[26] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4,
                                              5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int remainder = 0;
    int digits = 0;
    for (const QChar c : rib) {
        const char16_t u = c.toUpper().unicode();
        int digit;
        if (u >= u'0' && u <= u'9') {
            digit = u - u'0';
        } else if (u >= u'A' && u <= u'Z') {
            digit = kLetterDigit[u - u'A'];
        } else {
            continue;
        }
        remainder = (remainder * 10 + digit) % 97;
        ++digits;
    }
    if (digits < 6) {
        return QString();
    }
    // The key is 97 less the remainder of the number followed by "00".
    remainder = (remainder * 100) % 97;
    return QStringLiteral("%1").arg(97 - remainder, 2, 10, QLatin1Char('0'));
}

bool isRibKeyValid(const QString& rib, const QString& key, bool foreignAccount) {
    if (foreignAccount) {
        return true;
    }
    if (key.isEmpty()) {
        return false;
    }
    return key == ComputeRibKey(rib);
}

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

bool isIbanValid(const QString& iban) {
    const QString s = compactUpper(iban);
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
    return form.match(compactUpper(bic)).hasMatch();
}

bool isCreditorIdValid(const QString& identifier) {
    const QString s = compactUpper(identifier);
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{3}[A-Z0-9]{1,28}$"));
    if (!form.match(s).hasMatch())
        return false;
    if (s.startsWith(QStringLiteral("FR")) && s.size() != 13)
        return false;
    // The business code (characters 5 to 7) takes no part in the check digits.
    return mod97(s.mid(7) + s.left(4)) == 1;
}

}  // namespace qm::rules
