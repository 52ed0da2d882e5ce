#include "activity/framework/recap.h"

#include "activity/activity_context.h"

namespace qm::activity::framework {

using core::Money;

namespace {

QString withCeiling(const QString& figure, bool hasCeiling, const QString& ceiling) {
    return hasCeiling ? figure + QLatin1Char('/') + ceiling : figure;
}

}  // namespace

QList<RecapRow> buildRecap(const Registration& r, const QString& countCaption,
                           std::optional<Money> balance, PaymentStyle style, const RecapSpec& spec,
                           Money familyDue) {
    QList<RecapRow> rows;
    if (r.memberName.isEmpty())
        return rows;
    rows.append({r.memberName, 0, false, 350, true, 8, true});
    rows.append({QStringLiteral("Récapitulatif"), 0, true, 300, true});
    if (!r.product.isValid())
        return rows;
    const SeasonFigures& s = r.season;
    auto row = [&](const QString& text, int level, bool bold = false, int height = 240,
                   int size = 8) {
        rows.append({text, level, true, height, bold, size});
    };
    row(QString::fromUtf8("Année : %1 - Saison : %2").arg(s.year, s.season), 1);
    if (spec.needsSeason && !s.found)
        return rows;
    // The counts with the registration on screen where the activity counts it.
    const int self = spec.countsThisOne ? 1 : 0;
    row(countCaption + QStringLiteral(" :"), 2);
    row(QStringLiteral("par Saison : ") + withCeiling(QString::number(s.usedCountSeason + self),
                                                      s.countCeilingSeason != 0,
                                                      QString::number(s.countCeilingSeason)),
        3);
    row(QString::fromUtf8("par Année : ") + withCeiling(QString::number(s.usedCountYear + self),
                                                        s.countCeilingYear != 0,
                                                        QString::number(s.countCeilingYear)),
        3);
    row(QString::fromUtf8("Participations déjà prises :"), 2);
    row(QStringLiteral("par Saison : ") + withCeiling(currencyText(s.usedSeason + r.council),
                                                      !s.moneyCeilingSeason.isZero(),
                                                      currencyText(s.moneyCeilingSeason)),
        3);
    row(QString::fromUtf8("par Année : ") + withCeiling(currencyText(s.usedYear + r.council),
                                                        !s.moneyCeilingYear.isZero(),
                                                        currencyText(s.moneyCeilingYear)),
        3);
    row(QString::fromUtf8("Coût adhérent"), 2, true);
    const QString share = QStringLiteral("Participation = ") + currencyText(-r.council);
    switch (spec.costs) {
        case RecapSpec::Costs::Lines:
            for (const TariffLine& l : r.lines) {
                row(l.label, 3);
                row(QStringLiteral("%1 x %2 = %3")
                        .arg(l.count)
                        .arg(currencyText(l.unitPrice), currencyText(l.amount())),
                    4);
            }
            row(share, 3);
            break;
        case RecapSpec::Costs::Numbered:
            if (!r.lines.isEmpty())
                row(spec.costsCaption, 2, true);
            for (int i = 0; i < r.lines.size(); ++i)
                row(QStringLiteral("%1 - %2 = %3")
                        .arg(i + 1, 2, 10, QLatin1Char('0'))
                        .arg(r.lines[i].label, currencyText(r.lines[i].amount())),
                    3);
            row(share, 3);
            break;
        case RecapSpec::Costs::Price:
            // A sheet without a price yet shows neither the price nor the share.
            if (!r.total.isZero()) {
                row(spec.costsCaption + QStringLiteral(" = ") + currencyText(r.total), 3);
                row(share, 3);
            }
            break;
    }
    if (spec.amountDue) {
        row(QLatin1Char('(') + currencyText(r.family) + QLatin1Char(')'), 1, true, 480, 14);
        row(currencyText(familyDue), 1, true, 480, 14);
    } else {
        row(currencyText(r.family), 2, true, 480, 14);
    }
    if (balance) {
        row(style == PaymentStyle::Refunds ? QString::fromUtf8("à Rembourser")
                                           : QString::fromUtf8("Reste à payer"),
            2, true);
        row(currencyText(*balance), 3, true, 480, 14);
    }
    return rows;
}

}  // namespace qm::activity::framework
