// Grouping and sorting a registration list of 200,000 rows on two levels with money totals: the
// list of the largest activity sheet after a reload. Goal: under 300 ms for a reload.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

#include "core/money.h"
#include "ui/model/list/grouped_list.h"

using namespace qm::ui;
using qm::core::Money;

namespace {

constexpr int kRows = 200000;
constexpr int kMembers = 20000;

ListData registrations() {
    static const QStringList activities = [] {
        QStringList a;
        const char16_t* names[] = {u"Billetterie", u"Cinéma",  u"Voyages",      u"Séjours famille",
                                   u"Centre aéré", u"Piscine", u"Bons d'achat", u"Éveil musical"};
        for (int i = 0; i < 40; ++i)
            a << QString::fromUtf16(names[i % 8]) + QStringLiteral(" %1").arg(i / 8 + 1);
        return a;
    }();
    static const QStringList members = [] {
        QStringList m;
        const char16_t* surnames[] = {u"Martin",  u"Bernard", u"Dubois",   u"Thomas", u"Robert",
                                      u"Richard", u"Petit",   u"Durand",   u"Leroy",  u"Moreau",
                                      u"Simon",   u"Laurent", u"Lefèvre",  u"Michel", u"Garcia",
                                      u"Élie",    u"Roux",    u"Fournier", u"Girard", u"Bonnet"};
        for (int i = 0; i < kMembers; ++i)
            m << QString::fromUtf16(surnames[i % 20]) + QStringLiteral(" Prénom%1").arg(i);
        return m;
    }();

    ListData d({ListColumn::text("Activité"), ListColumn::text("Adhérent"),
                ListColumn::text("Réf. Adhérent"), ListColumn::date("Inscription"),
                ListColumn::money("Coût total"), ListColumn::money("Participation"),
                ListColumn::money("Solde"), ListColumn::integer("Nombre")});
    d.reserve(kRows);
    QRandomGenerator random(42);
    const QDate first(2023, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        const int r = d.appendRow(i + 1);
        const int member = int(random.bounded(kMembers));
        d.setText(r, 0, activities[int(random.bounded(40))]);
        d.setText(r, 1, members[member]);
        d.setText(r, 2, QStringLiteral("M%1").arg(member, 6, 10, QLatin1Char('0')));
        d.setDate(r, 3, first.addDays(random.bounded(730)));
        const Money total = Money::fromRaw(qint64(random.bounded(5000000)) * 100);
        d.setMoney(r, 4, total);
        d.setMoney(r, 5, Money::fromRaw(total.raw() / 3));
        d.setMoney(r, 6, Money::fromRaw(total.raw() - total.raw() / 3));
        d.setInteger(r, 7, 1);
    }
    return d;
}

// A reload: new rows, sort keys built again, grouped on the activity then the member, sorted on
// the registration date within, every group totalled.
void BM_ReloadGroupedList(benchmark::State& state) {
    const ListData data = registrations();
    GroupedList list;
    list.setData(data);
    list.addLevel(QString::fromUtf16(u"Activité"));
    list.addLevel(QString::fromUtf16(u"Adhérent"));
    list.setCurrentColumn(3);
    for (auto _ : state) {
        list.setData(data);
        benchmark::DoNotOptimize(list.displayRowCount());
    }
    state.counters["groups"] = double(list.groups().size());
}
BENCHMARK(BM_ReloadGroupedList)->Unit(benchmark::kMillisecond);

// A click on a header or a level button: the sort keys are kept, the rows regrouped.
void BM_RegroupAfterHeaderClick(benchmark::State& state) {
    GroupedList list;
    list.setData(registrations());
    list.addLevel(QString::fromUtf16(u"Activité"));
    list.addLevel(QString::fromUtf16(u"Adhérent"));
    for (auto _ : state) {
        list.clickHeader(4);
        benchmark::DoNotOptimize(list.displayRowCount());
    }
}
BENCHMARK(BM_RegroupAfterHeaderClick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
