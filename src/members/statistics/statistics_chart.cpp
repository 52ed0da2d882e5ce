#include "members/statistics/statistics_chart.h"

#include <QLocale>

#include "ui/model/list/grouped_list.h"

namespace qm::members::statistics {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

qint64 wholeOf(const ui::ListData& d, int row, int c) {
    if (c < 0 || d.isNull(row, c))
        return 0;
    const ui::ListColumnType type = d.column(c).type;
    if (type == ui::ListColumnType::Money)
        return d.moneyAt(row, c).rounded(0).raw() / core::Money::kScale;
    if (type == ui::ListColumnType::Real)
        return qRound64(d.realAt(row, c));
    return d.integerAt(row, c);
}

core::Money moneyOf(const ui::ListData& d, int row, int c) {
    if (c < 0 || d.isNull(row, c))
        return {};
    if (d.column(c).type == ui::ListColumnType::Money)
        return d.moneyAt(row, c);
    return core::Money::fromUnits(d.integerAt(row, c));
}

}  // namespace

const QList<ChartType>& chartTypes() {
    using D = ChartType;
    static const QList<ChartType> types = {
        {u("Barres/Pictogramme en 2D"), 1, D::Bars},
        {u("Barres/Colonnes en 3D"), 0, D::Bars},
        {u("Ligne en 2D"), 3, D::Lines},
        {u("Courbes en 3D"), 2, D::Lines},
        {u("Aire en 2D"), 5, D::Areas},
        {u("Aire en 3D"), 4, D::Areas},
        {u("Escalier en 2D"), 7, D::Steps},
        {u("Escalier en 3D"), 6, D::Steps},
        {u("Combinaison en 2D"), 9, D::BarsAndLine},
        {u("Combinaison en 3D"), 8, D::BarsAndLine},
        {u("Secteurs en 2D"), 14, D::Pie},
        {u("Nuage de points en 2D"), 16, D::Scatter},
    };
    return types;
}

QString shareText(qint64 hundredths) {
    return QLocale(QLocale::French, QLocale::France).toString(double(hundredths) / 100.0, 'f', 2) +
           u("%");
}

ChartData buildChartData(const ui::GroupedList& list, ChartMode mode, const QString& fromText,
                         const QString& toText) {
    ChartData chart;
    const ui::ListData& d = list.data();
    const int levelColumn = list.columnIndex(list.isGroup());
    if (levelColumn < 0)
        return chart;
    const int adults = d.columnIndex(u("Adultes")), children = d.columnIndex(u("Enfants")),
              guests = d.columnIndex(u("Invités")),
              participation = d.columnIndex(u("Participation")),
              total = d.columnIndex(u("Coût total"));
    struct Sums {
        qint64 headcounts[3] = {0, 0, 0};
        core::Money participation, total;
        int firstRow = -1;
    };
    QList<Sums> groups;
    for (int r = 0; r < list.displayRowCount(); ++r) {
        const ui::DisplayRow& row = list.displayRow(r);
        if (row.kind == ui::DisplayRow::Kind::Group && row.level == 0) {
            groups.append(Sums{});
            continue;
        }
        if (row.kind != ui::DisplayRow::Kind::Data || groups.isEmpty())
            continue;
        Sums& s = groups.last();
        if (s.firstRow < 0)
            s.firstRow = row.index;
        s.headcounts[0] += wholeOf(d, row.index, adults);
        s.headcounts[1] += wholeOf(d, row.index, children);
        s.headcounts[2] += wholeOf(d, row.index, guests);
        s.participation += moneyOf(d, row.index, participation);
        s.total += moneyOf(d, row.index, total);
    }
    if (groups.isEmpty())
        return chart;
    chart.drawn = true;

    auto whole = [](core::Money m) { return m.rounded(0).raw() / core::Money::kScale; };
    qint64 sum = 0, largest = 0;
    int largestAt = -1;
    for (int i = 0; i < groups.size(); ++i) {
        const qint64 p = whole(groups[i].participation);
        sum += p;
        if (p > 0 && p > largest) {
            largest = p;
            largestAt = i;
        }
    }
    QList<qint64> shares;
    qint64 shareSum = 0;
    for (const Sums& s : groups) {
        const qint64 share =
            sum == 0 ? 0 : qRound64(double(whole(s.participation)) * 10000.0 / double(sum));
        shares << share;
        shareSum += share;
    }
    if (sum != 0 && shareSum != 10000 && largestAt >= 0)
        shares[largestAt] += 10000 - shareSum;

    qint64 totals[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < groups.size(); ++i) {
        const Sums& s = groups[i];
        ChartCategory c;
        c.name = s.firstRow >= 0 ? d.displayText(s.firstRow, levelColumn) : QString();
        if (c.name.isEmpty())
            c.name = u("Sans");
        c.shareHundredths = shares[i];
        c.label = c.name + u(" (") + shareText(shares[i]) + u(")");
        if (mode == ChartMode::Participants)
            c.values = {s.headcounts[0], s.headcounts[1], s.headcounts[2]};
        else {
            c.values = {whole(s.participation)};
            if (mode == ChartMode::CostsWithReal)
                c.values << whole(s.total);
        }
        for (int k = 0; k < 3; ++k) totals[k] += s.headcounts[k];
        chart.categories << c;
    }
    core::Money allParticipation, allTotal;
    for (const Sums& s : groups) {
        allParticipation += s.participation;
        allTotal += s.total;
    }
    chart.title = u("Période du ") + fromText + u(" au ") + toText;
    const QLocale fr(QLocale::French, QLocale::France);
    if (mode == ChartMode::Participants) {
        const char* names[3] = {"Adultes", "Enfants", "Invités"};
        for (int k = 0; k < 3; ++k)
            chart.seriesLabels << u(names[k]) + u(" (") + fr.toString(totals[k]) + u(")");
        chart.horizontalTitle = u("Participants");
        chart.verticalTitle = u("Nombre");
    } else {
        chart.seriesLabels << u("Coûts des Participations ") +
                                  allParticipation.toString(core::Money::Format::Currency);
        if (mode == ChartMode::CostsWithReal)
            chart.seriesLabels << u("Coûts Réels ") +
                                      allTotal.toString(core::Money::Format::Currency);
        chart.horizontalTitle = list.isGroup();
        chart.verticalTitle = u("Monnaie en €");
    }
    return chart;
}

}  // namespace qm::members::statistics
