#include "ui/model/dates/date_services.h"

#include <QRegularExpression>
#include <cmath>

#include "core/dates.h"
#include "core/money.h"

namespace qm::ui {

namespace {

const QString kSlash = QStringLiteral("/");

}  // namespace

QString normaliseDateText(const QString& text, const QDate& today) {
    if (text.isEmpty())
        return text;
    QString s = text;
    if (!s.contains(kSlash)) {
        // Cut by position whatever the characters are: what does not read is emptied below.
        switch (s.size()) {
            case 5:
                s = QLatin1Char('0') + s.left(1) + kSlash + s.mid(1, 2) + kSlash + s.right(2);
                break;
            case 6:
                s = s.left(2) + kSlash + s.mid(2, 2) + kSlash + s.right(2);
                break;
            case 8:
                s = s.left(2) + kSlash + s.mid(2, 2) + kSlash + s.right(4);
                break;
            default:
                break;
        }
    }
    return core::formatFrenchDate(core::readDate(s, today));
}

bool isDateItemKey(const QString& key, const QString& extraKeys) {
    if (key.contains(QLatin1String("date"), Qt::CaseInsensitive))
        return true;
    if (key == QLatin1String("ECHEANCE_a_partir") || key == QLatin1String("ACTIVITE_inscription"))
        return true;
    return !key.isEmpty() && extraKeys.contains(key);
}

int ageAtDate(const QDate& first, const QDate& second, AgeUnit unit) {
    if (!first.isValid() || !second.isValid())
        return 0;
    switch (unit) {
        case AgeUnit::Years:
            return core::ageAt(first, second);
        case AgeUnit::Weeks:
            return int(std::ceil(double(first.daysTo(second)) / 7.0));
        case AgeUnit::Days:
            return int(first.daysTo(second)) + 1;
    }
    return 0;
}

int ageAtDate(const QString& first, const QString& second, const QString& interval) {
    const QDate today = QDate::currentDate();
    const AgeUnit unit = interval.isEmpty()                ? AgeUnit::Years
                         : interval == QLatin1String("ww") ? AgeUnit::Weeks
                                                           : AgeUnit::Days;
    return ageAtDate(core::readDate(first, today), core::readDate(second, today), unit);
}

QString ageBracketCaption(const QDate& birth, const QDate& reference) {
    if (!birth.isValid() || !reference.isValid())
        return {};
    const int age = ageAtDate(birth, reference);
    if (age <= 0)
        return QStringLiteral("Moins de 1 an");
    return QString::number(age) + (age >= 2 ? QStringLiteral(" ans") : QStringLiteral(" an"));
}

QString dateSpanText(const QDate& first, const QDate& second, const QDate& today) {
    if (!first.isValid())
        return {};
    const QDate end = second.isValid() ? second : today;
    if (!end.isValid() || end < first)
        return {};
    int y = end.year() - first.year();
    int m = end.month() - first.month();
    int d = end.day() - first.day();
    if (m < 0) {
        --y;
        m += 12;
    }
    if (d < 0) {
        // Borrow a month: the days left are counted from the first date moved on by the whole
        // months, which lands in the month before the second date's and so takes that month's
        // real length (28/02 to 01/03 is one day, not three).
        if (--m < 0) {
            --y;
            m += 12;
        }
        d = int(first.addMonths(y * 12 + m).daysTo(end));
    }
    QString text;
    if (y > 0)
        text = QString::number(y) + (y > 1 ? QStringLiteral(" ans") : QStringLiteral(" an"));
    if (m > 0)
        text += QLatin1Char(' ') + QString::number(m) + QStringLiteral(" mois");
    if (d > 0)
        text += QLatin1Char(' ') + QString::number(d) +
                (d > 1 ? QStringLiteral(" jours") : QStringLiteral(" jour"));
    return text;
}

QStringList buildMonthlyDates(const QString& start, int count, int stepMonths) {
    if (count <= 0)
        count = 1;
    if (stepMonths == 0)
        stepMonths = 1;
    QStringList dates{start};
    const QDate today = QDate::currentDate();
    const QDate first = core::readDate(normaliseDateText(start, today), today);
    for (int i = 2; i <= count; ++i)
        // Each date from the start, so a day beyond a short month does not drift.
        dates << core::formatFrenchDate(first.isValid() ? first.addMonths((i - 1) * stepMonths)
                                                        : QDate());
    return dates;
}

QString lastPaymentDate(const QList<PaymentLineDate>& lines) {
    QString result;
    QString resultKey;
    for (const PaymentLineDate& line : lines) {
        if (core::Money::tryParse(line.amount).value_or(core::Money()).isZero())
            continue;
        const QDate d = core::readDate(line.dateCaption);
        const QString key = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : line.dateCaption;
        if (result.isEmpty() || key > resultKey) {
            result = line.dateCaption;
            resultKey = key;
        }
    }
    return result;
}

void applyParticipantAges(const QDate& reference, const ParticipantAgeItems& items,
                          const QString& key, const QDate& today) {
    static const QStringList prefixes = {QStringLiteral("AD_"), QStringLiteral("INVITE_"),
                                         QStringLiteral("ACCOMPAGNATEUR_")};
    auto captionOf = [&](const QString& birthKey) {
        return ageBracketCaption(core::readDate(items.value(birthKey), today), reference);
    };
    if (!key.isEmpty()) {
        QString prefix = prefixes.last();
        for (const QString& p : prefixes)
            if (key.contains(p)) {
                prefix = p;
                break;
            }
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        const QString row = digits.match(key).captured(0);
        items.setValue(prefix + QStringLiteral("age") + row, captionOf(key));
        return;
    }
    for (const QString& prefix : prefixes) {
        for (int n = 1;; ++n) {
            const QString check = prefix + QStringLiteral("check") + QString::number(n);
            if (!items.exists(check))
                break;
            if (items.isVisible(check))
                items.setValue(
                    prefix + QStringLiteral("age") + QString::number(n),
                    captionOf(prefix + QStringLiteral("date_naissance") + QString::number(n)));
        }
    }
}

}  // namespace qm::ui
