#include "payments/sepa/sepa_text.h"

#include <QRegularExpression>

#include "rules/bank_details.h"
#include "rules/text_helpers.h"

namespace qm::payments::sepa {

namespace {

bool isEpcChar(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) {
        return true;
    }
    switch (u) {
        case u'/':
        case u'-':
        case u'?':
        case u':':
        case u'(':
        case u')':
        case u'.':
        case u',':
        case u'\'':
        case u'+':
        case u' ':
            return true;
        default:
            return false;
    }
}

// Letters the accent folding leaves alone but that have a usual Latin spelling.
QString spellLigatures(QString text) {
    static const struct {
        char16_t from;
        const char* to;
    } table[] = {{u'œ', "oe"}, {u'Œ', "OE"}, {u'æ', "ae"}, {u'Æ', "AE"}, {u'ß', "ss"},
                 {u'ẞ', "SS"}, {u'ø', "o"},  {u'Ø', "O"},  {u'ł', "l"},  {u'Ł', "L"},
                 {u'đ', "d"},  {u'Đ', "D"},  {u'þ', "th"}, {u'Þ', "TH"}, {u'ð', "d"}};
    for (const auto& entry : table) {
        text.replace(QChar(entry.from), QLatin1String(entry.to));
    }
    return text;
}

QString collapseSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (QChar c : text) {
        if (c == u' ') {
            space = true;
            continue;
        }
        if (space && !out.isEmpty()) {
            out += u' ';
        }
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

QString epcText(const QString& text, int maxLength) {
    QString folded = spellLigatures(rules::foldAccents(text));
    // Letters beyond the folding table (ń, ř, …): their base letter, the marks dropped.
    folded = folded.normalized(QString::NormalizationForm_D);
    QString mapped;
    mapped.reserve(folded.size());
    for (QChar c : folded) {
        if (c.category() == QChar::Mark_NonSpacing) {
            continue;
        }
        mapped += isEpcChar(c) ? c : QChar(u' ');
    }
    return collapseSpaces(mapped).left(maxLength).trimmed();
}

QString epcIdentifier(const QString& text, int maxLength) {
    QString id = epcText(text, kMaxRemittance);
    while (id.contains(QLatin1String("//"))) {
        id.replace(QLatin1String("//"), QLatin1String("/"));
    }
    auto trimSlashes = [](QString s) {
        while (s.startsWith(u'/') || s.startsWith(u' ')) {
            s.remove(0, 1);
        }
        while (s.endsWith(u'/') || s.endsWith(u' ')) {
            s.chop(1);
        }
        return s;
    };
    id = trimSlashes(id);
    return trimSlashes(id.left(maxLength));
}

bool isEpcText(const QString& text) {
    for (QChar c : text) {
        if (!isEpcChar(c)) {
            return false;
        }
    }
    return true;
}

bool isEpcIdentifier(const QString& text) {
    return !text.isEmpty() && text.size() <= kMaxIdentifier && isEpcText(text) &&
           !text.contains(QLatin1String("//")) && !text.startsWith(u'/') && !text.endsWith(u'/') &&
           text.trimmed() == text;
}

QString compactUpper(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace()) {
            out += c.toUpper();
        }
    }
    return out;
}

bool isSchemaBic(const QString& bic) {
    static const QRegularExpression form(
        QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return form.match(bic).hasMatch();
}

bool isFileAmount(core::Money amount) {
    constexpr std::int64_t kCent = core::Money::kScale / 100;
    return amount.raw() % kCent == 0 && amount >= core::Money::fromCents(1) &&
           amount <= core::Money::fromCents(99999999999);
}

QString amountText(core::Money amount) {
    const std::int64_t cents = amount.raw() / (core::Money::kScale / 100);
    const std::int64_t whole = cents / 100;
    const int rest = int(cents % 100);
    return QString::number(whole) + u'.' + QStringLiteral("%1").arg(rest, 2, 10, QChar(u'0'));
}

}  // namespace qm::payments::sepa
