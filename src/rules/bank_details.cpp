#include "rules/bank_details.h"

#include "rules/text_helpers.h"

namespace qm::rules {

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

}  // namespace qm::rules
