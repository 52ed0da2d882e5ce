// The members list of 20,000 members with its default columns plus "Conjoint" and "Enfant":
// the query (one row per child of the reference year) and the list model that shows it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "core/services/fake_services.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "data/statement.h"
#include "members/member_columns.h"
#include "members/member_list_query.h"
#include "members/member_settings.h"
#include "ui/model/list/grouped_list.h"

using namespace qm;

namespace {

constexpr int kMembers = 20000;
constexpr int kYear = 2024;

std::unique_ptr<data::Connection> gConn;
std::unique_ptr<core::FakeServices> gServices;
members::MemberSettings gSettings;
QList<members::MemberColumn> gColumns;
members::MemberListRequest gRequest;
double gFillSeconds = 0;

void fill() {
    QElapsedTimer timer;
    timer.start();
    auto* rng = QRandomGenerator::global();
    data::Transaction tx = gConn->transaction();
    gConn->exec(QStringLiteral("INSERT INTO REFERENCES_ir (REFERENCE_annee, REFERENCE_date_debut, "
                               "REFERENCE_date_fin) VALUES (?, ?, ?)"),
                {kYear, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    data::Statement member(
        *gConn, QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom, OD_prenoms, OD_genre, "
                               "OD_date_entree, OD_date_naissance, OD_residence_commune) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    data::Statement spouse(*gConn, QStringLiteral("INSERT INTO CONJOINTS (CONJOINT_matricule, "
                                                  "CONJOINT_annee, CONJOINT_nom, CONJOINT_prenoms) "
                                                  "VALUES (?, ?, ?, ?)"));
    data::Statement child(
        *gConn, QStringLiteral("INSERT INTO ENFANTS (ENFANT_matricule, ENFANT_annee, ENFANT_nom, "
                               "ENFANT_prenoms, ENFANT_date_naissance, ENFANT_genre) "
                               "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int m = 0; m < kMembers; ++m) {
        const QString number = QStringLiteral("%1").arg(m, 6, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("NOM%1").arg(rng->bounded(5000));
        member.exec({number, name, QStringLiteral("Prénom%1").arg(m % 300), 1 + m % 2,
                     QDate(2010, 1, 1).addDays(rng->bounded(4000)),
                     QDate(1960, 1, 1).addDays(rng->bounded(15000)),
                     QStringLiteral("Commune%1").arg(rng->bounded(200))});
        if (rng->bounded(10) < 6)
            spouse.exec({number, kYear, name, QStringLiteral("Conjoint%1").arg(m % 200)});
        const int children = rng->bounded(4);
        for (int c = 0; c < children; ++c)
            child.exec({number, kYear, name, QStringLiteral("Enfant%1").arg(c),
                        QDate(2005, 1, 1).addDays(rng->bounded(6000)), c % 2 ? 1 : 3});
    }
    tx.commit();
    gFillSeconds = timer.elapsed() / 1000.0;
    if (gConn->target().isPostgres())
        gConn->exec(QStringLiteral("ANALYZE OD, CONJOINTS, ENFANTS"));
}

void BM_MembersListQuery(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        members::MemberListResult r = members::queryMemberList(
            *gConn, gServices->clock, gSettings, gColumns, gRequest, nullptr, &gServices->message);
        rows = r.load.data.rowCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = rows;
}

// The query and the list model sorted and counted as the window shows it.
void BM_MembersListShown(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        members::MemberListResult r = members::queryMemberList(
            *gConn, gServices->clock, gSettings, gColumns, gRequest, nullptr, &gServices->message);
        ui::GroupedList list;
        list.setData(std::move(r.load.data));
        list.regroup();
        rows = list.displayRowCount();
        benchmark::DoNotOptimize(list);
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_MembersListQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MembersListShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const data::DataTarget target =
        data::DataTarget::from(qEnvironmentVariable("QM_BENCH_TARGET", temp.path()));
    data::CreateOptions options;
    options.adminPassword = QStringLiteral("bench");
    gConn = data::createDatabase(target, options);
    gServices = std::make_unique<core::FakeServices>(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    fill();
    gSettings = members::loadMemberSettings(*gConn);
    gColumns = members::memberColumns(gSettings);
    gRequest.periodStart = QDate(2024, 6, 15);
    for (int n = 0; n < gColumns.size(); ++n)
        if (members::isAlwaysComputed(n) || n == members::MemberColumnIndex::Spouse ||
            n == members::MemberColumnIndex::Child)
            gRequest.shown << n;
    gRequest.searchColumn = QStringLiteral("Nom");
    gRequest.statuses = {QStringLiteral("actifs")};
    std::printf("Moteur : %s\n", target.isPostgres() ? "PostgreSQL" : "SQLite");
    std::printf("Remplissage : %d adhérents avec conjoints et enfants en %.1f s\n", kMembers,
                gFillSeconds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gConn.reset();
    return 0;
}
