// Ticketing on the shared sheet: 10,000 pricings with their ceilings, and the registration list
// of one year over 200,000 registrations.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "../tests/support/fixture_accounting_services.h"
#include "activities/ticketing/ticketing_rules.h"
#include "activity/framework/list_query.h"
#include "activity/framework/sheet_controller.h"
#include "core/services/fake_services.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/record.h"
#include "data/schema/create_database.h"
#include "ui/model/loader/grid_loader.h"

using namespace qm;
using core::Money;

namespace {

constexpr int kRegistrations = 200000;
constexpr int kMembers = 20000;

std::unique_ptr<data::Connection> gConn;
std::unique_ptr<core::FakeServices> gServices;
std::unique_ptr<activity::FixtureAccountingServices> gAccounting;
std::unique_ptr<activity::DatabaseSharedRules> gShared;
std::unique_ptr<activity::ActivityContext> gCtx;
std::unique_ptr<activity::framework::SheetRules> gRules;
qint64 gTheatre = 0;
qint64 gShow = 0;
double gFillSeconds = 0;

qint64 insert(const QString& table, const QVariantMap& values) {
    data::Record r(*data::Catalogue::instance().table(table));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.insert(*gConn);
}

void fill() {
    QElapsedTimer t;
    t.start();
    gTheatre = insert("BILLETTERIES", {{"BILLETTERIE_etablissement", "Opéra"},
                                       {"BILLETTERIE_date_debut", QDate(2024, 3, 1)},
                                       {"BILLETTERIE_analytique2", "CULT"}});
    gShow = insert("SPECTACLES", {{"BILLETTERIE_id", gTheatre},
                                  {"BILLETTERIE_libelle", "Carmen"},
                                  {"BILLETTERIE_adulte_ticket1", "40"},
                                  {"BILLETTERIE_adulte_participation1", "15"},
                                  {"BILLETTERIE_enfant_ticket1", "20"},
                                  {"BILLETTERIE_enfant_participation1", "8"}});
    insert("SAISONS", {{"SAISON_table", "Billetterie"},
                       {"SAISON_date_debut", QDate(2024, 1, 1)},
                       {"SAISON_date_fin", QDate(2024, 12, 31)},
                       {"SAISON_annee", 2024},
                       {"SAISON_saison", "A"},
                       {"SAISON_participation_saison", "150"},
                       {"SAISON_participation_annee", "300"}});
    insert("REFERENCES_ir",
           {{"REFERENCE_date_debut", QDate(2024, 1, 1)}, {"REFERENCE_annee", 2024}});
    data::Transaction tr = gConn->transaction();
    for (int m = 0; m < kMembers; ++m)
        gConn->exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom, OD_prenoms) "
                                   "VALUES (?, ?, ?)"),
                    {QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0')),
                     QStringLiteral("NOM%1").arg(m), QStringLiteral("Prénom")});
    gConn->exec(
        QStringLiteral("INSERT INTO ENFANTS (ENFANT_matricule, ENFANT_annee, ENFANT_nom, "
                       "ENFANT_prenoms, ENFANT_non_actif) VALUES ('M00000', 2024, 'NOM0', "
                       "'Zoé', 0)"));
    // Ten activities over six years: one year of ticketing is about 3,300 registrations.
    const QStringList codes{"Billetterie", "Cinéma", "ACD", "LS", "SF",
                            "VF",          "CD",     "BA",  "SE", "Voyages"};
    for (int i = 0; i < kRegistrations; ++i) {
        const QDate d = QDate(2019, 1, 1).addDays((i / 10) % 2190);
        gConn->exec(
            QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule, "
                           "ACTIVITE_id, ADULTE_formule1, ACTIVITE_inscription, "
                           "ACTIVITE_date_debut, ACCORD_etat, ACTIVITE_annee, TOTAL_famille, "
                           "TOTAL_ce, TOTAL_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codes[i % 10], QStringLiteral("M%1").arg(i % kMembers, 5, 10, QLatin1Char('0')),
             gTheatre, gShow, d, d, i % 3 == 0 ? 0 : 1, d.year(),
             QVariant::fromValue(Money::fromUnits(25)), QVariant::fromValue(Money::fromUnits(15)),
             QVariant::fromValue(Money::fromUnits(40))});
    }
    tr.commit();
    gFillSeconds = t.elapsed() / 1000.0;
}

// The tariff engine and its caps on 10,000 registrations of a household of two, with the season
// and year ceilings (loaded once, as the sheet keeps them while the tariff is ready). The
// analytic budget cap reads the database at each pricing: BM_PriceWithAnalyticBudget100.
void BM_Price10000(benchmark::State& state) {
    activity::framework::SheetController sheet(*gCtx, *gRules);
    sheet.newRegistration();
    sheet.setProduct(gTheatre);
    sheet.setFormula(gShow);
    sheet.setMember(QStringLiteral("M00000"));
    sheet.setTicked(0, true);
    sheet.setTicked(1, true);
    activity::framework::Registration base = sheet.registration();
    const int count = int(state.range(0));
    if (!state.range(1))
        base.product.values.remove(QStringLiteral("BILLETTERIE_analytique2"));
    for (auto _ : state) {
        Money sum;
        for (int i = 0; i < count; ++i) {
            activity::framework::Registration r = base;
            r.participants[0].tickets = 1 + i % 4;
            activity::framework::CapInput in{*gCtx, gRules->sheet(), r,      nullptr,
                                             {},    false,           nullptr};
            const auto draft = gRules->price(in);
            sum += activity::framework::applyCaps(gRules->capSteps(), in, draft.share);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Price10000)->Args({10000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Price10000)->Args({100, 1})->Unit(benchmark::kMillisecond);

// The same through the sheet, reading the season and what the member used each time.
void BM_PriceOnSheetWithSeasonLookups1000(benchmark::State& state) {
    activity::framework::SheetController sheet(*gCtx, *gRules);
    sheet.newRegistration();
    sheet.setProduct(gTheatre);
    sheet.setFormula(gShow);
    sheet.setMember(QStringLiteral("M00001"));
    sheet.setTicked(0, true);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) sheet.refresh();
}
BENCHMARK(BM_PriceOnSheetWithSeasonLookups1000)->Unit(benchmark::kMillisecond);

// The list of 2024 (100,000 rows) with every column, as the list window loads it.
void BM_ListOneYear(benchmark::State& state) {
    activity::framework::RegistrationListFilters f;
    f.periodStart = QDate(2024, 1, 1);
    f.periodEnd = QDate(2024, 12, 31);
    const ui::GridLoadRequest request =
        activity::framework::buildRegistrationList(gConn->dialect(), gRules->sheet(), f);
    int rows = 0;
    for (auto _ : state) {
        const ui::GridLoadResult r = ui::loadGridFromQuery(*gConn, request, nullptr, nullptr);
        rows = r.records();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListOneYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const data::DataTarget target =
        data::DataTarget::from(qEnvironmentVariable("QM_BENCH_TARGET", temp.path()));
    data::CreateOptions options;
    options.adminPassword = QStringLiteral("bench");
    gConn = data::createDatabase(target, options);
    activities::ticketing::registerTicketing();
    gServices = std::make_unique<core::FakeServices>();
    gAccounting = std::make_unique<activity::FixtureAccountingServices>();
    gAccounting->setBudget(QStringLiteral("CULT"), {QStringLiteral("100000000"), QString()});
    gShared = std::make_unique<activity::DatabaseSharedRules>(*gConn);
    gCtx.reset(new activity::ActivityContext{*gConn, gServices->services(), *gAccounting, *gShared,
                                             activity::ActivitySettings::load(*gConn)});
    gCtx->settings.withoutAccounting = true;
    gRules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
    fill();
    std::printf(
        "Inscriptions de billetterie en 2024 : %lld\n",
        gConn
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE ACTIVITE_table = ? "
                                    "AND ACTIVITE_date_debut >= ? AND ACTIVITE_date_debut <= ?"),
                     {QStringLiteral("Billetterie"), QDate(2024, 1, 1), QDate(2024, 12, 31)})
            .toLongLong());
    std::printf("Moteur : %s\n", target.isPostgres() ? "PostgreSQL" : "SQLite");
    std::printf("Remplissage : %d adhérents, %d inscriptions en %.1f s\n", kMembers, kRegistrations,
                gFillSeconds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gCtx.reset();
    gConn.reset();
    return 0;
}
