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
    const int remainder = rules::mod97(bban + QStringLiteral("FR00"));
    return QStringLiteral("FR%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + bban;
}

}  // namespace qm::members
