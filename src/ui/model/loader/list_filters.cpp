#include "ui/model/loader/list_filters.h"

#include <QStringList>

#include "ui/model/list/grouped_list.h"

namespace qm::ui {

RegistrationPeriod registrationPeriodFromSetting(const QString& setting) {
    if (setting == QString::fromUtf16(u"de la Journée"))
        return RegistrationPeriod::Day;
    if (setting == QLatin1String("de la Semaine"))
        return RegistrationPeriod::Week;
    if (setting == QLatin1String("du Mois"))
        return RegistrationPeriod::Month;
    return RegistrationPeriod::All;
}

QString registrationPeriodItem(RegistrationPeriod period) {
    switch (period) {
        case RegistrationPeriod::Day:
            return QStringLiteral("InscriptionsJour");
        case RegistrationPeriod::Week:
            return QStringLiteral("InscriptionsSemaine");
        case RegistrationPeriod::Month:
            return QStringLiteral("InscriptionsMois");
        case RegistrationPeriod::All:
            break;
    }
    return QStringLiteral("InscriptionsToutes");
}

RegistrationPeriod chosenRegistrationPeriod(bool day, bool week, bool month) {
    if (day)
        return RegistrationPeriod::Day;
    if (week)
        return RegistrationPeriod::Week;
    if (month)
        return RegistrationPeriod::Month;
    return RegistrationPeriod::All;
}

core::DateRange registrationPeriodRange(RegistrationPeriod period, const QDate& reference) {
    switch (period) {
        case RegistrationPeriod::Day:
            return core::DateRange::day(reference);
        case RegistrationPeriod::Week:
            return core::DateRange::weekOf(reference);
        case RegistrationPeriod::Month:
            return core::DateRange::monthOf(reference);
        case RegistrationPeriod::All:
            break;
    }
    return {};
}

rules::SqlFragment registrationPeriodCondition(const QString& dateExpression,
                                               RegistrationPeriod period, const QDate& reference) {
    const core::DateRange range = registrationPeriodRange(period, reference);
    if (!range.isValid())
        return {};
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(dateExpression), {range.from, range.to}};
}

StateFilterChoice chosenStateFilter(const std::function<bool(const QString&)>& existsAndTicked,
                                    bool withPayments, bool withDirectDebits) {
    static const QStringList states = {
        QStringLiteral("EtatTout"),         QStringLiteral("EtatenCours"),
        QString::fromUtf16(u"EtatAccepté"), QString::fromUtf16(u"EtatRefusé"),
        QString::fromUtf16(u"EtatUtilisé"), QString::fromUtf16(u"EtatEpargné"),
        QString::fromUtf16(u"EtatReporté")};
    StateFilterChoice choice;
    for (const QString& key : states)
        if (existsAndTicked(key)) {
            choice.item = key;
            break;
        }
    if (withPayments) {
        for (const QString& key :
             {QString::fromUtf16(u"EtatLettresChèque"), QStringLiteral("EtatVirements")})
            if (existsAndTicked(key)) {
                choice.item = key;
                choice.paymentChosen = true;
                break;
            }
    }
    if (withDirectDebits && existsAndTicked(QString::fromUtf16(u"EtatPrélèvements"))) {
        choice.item = QString::fromUtf16(u"EtatPrélèvements");
        choice.paymentChosen = true;
    }
    return choice;
}

std::optional<CellFilter> filterFromCell(const GroupedList& list, int row, int column,
                                         const QList<ColumnEntry>& columns) {
    if (list.rowKey(row) == 0 || column < 0 || column >= list.columnCount())
        return std::nullopt;
    const QString header = list.data().column(column).key;
    CellFilter f;
    f.filter.active = true;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].caption == header) {
            f.filter.column = i;
            break;
        }
    f.filter.value = list.cellValue(row, column);
    f.caption = header + QStringLiteral(" : ") + list.cellText(row, column);
    return f;
}

}  // namespace qm::ui
