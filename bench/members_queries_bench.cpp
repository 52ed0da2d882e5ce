// The member query, its member-card merge, the statistics by commission and one member's history
// on 20,000 members (spouses and children of the year) and 200,000 ticketing registrations.
//   QM_BENCH_TARGET=<empty folder | postgresql://… of an empty database> runs there instead of a
//   temporary SQLite folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "core/money.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "data/statement.h"
#include "members/history/history_grid.h"
#include "members/member_settings.h"
#include "members/queries/member_query.h"
#include "members/queries/query_merge.h"
#include "members/statistics/statistics_query.h"
#include "rules/activity_registry/activity_registry.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/panel.h"

using namespace qm;

namespace {

constexpr int kMembers = 20000;
constexpr int kRegistrations = 200000;
constexpr int kYear = 2024;

std::unique_ptr<data::Connection> gConn;
std::unique_ptr<core::FakeServices> gServices;
members::MemberSettings gSettings;
double gFillSeconds = 0;

QString number(int m) {
    return QStringLiteral("%1").arg(m, 6, 10, QLatin1Char('0'));
}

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
                               "OD_service, OD_date_entree, OD_date_naissance, "
                               "OD_residence_adresse, OD_contact_email, OD_situation_famille) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    data::Statement spouse(*gConn, QStringLiteral("INSERT INTO CONJOINTS (CONJOINT_matricule, "
                                                  "CONJOINT_annee, CONJOINT_nom, CONJOINT_prenoms, "
                                                  "CONJOINT_genre) VALUES (?, ?, ?, ?, ?)"));
    data::Statement child(
        *gConn, QStringLiteral("INSERT INTO ENFANTS (ENFANT_matricule, ENFANT_annee, ENFANT_nom, "
                               "ENFANT_prenoms, ENFANT_date_naissance, ENFANT_genre) "
                               "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int m = 0; m < kMembers; ++m) {
        const QString name = QStringLiteral("NOM%1").arg(rng->bounded(5000));
        member.exec({number(m), name, QStringLiteral("Prénom%1").arg(m % 300), 1 + m % 2,
                     QStringLiteral("Service%1").arg(m % 40),
                     QDate(2010, 1, 1).addDays(rng->bounded(4000)),
                     QDate(1960, 1, 1).addDays(rng->bounded(15000)),
                     QStringLiteral("%1 rue des Lilas\nBât. A").arg(m % 90),
                     QStringLiteral("m%1@bench.invalid").arg(m), QStringLiteral("M")});
        if (rng->bounded(10) < 6)
            spouse.exec({number(m), kYear, name, QStringLiteral("Conjoint%1").arg(m % 200), 2});
        const int children = rng->bounded(4);
        for (int c = 0; c < children; ++c)
            child.exec({number(m), kYear, name, QStringLiteral("Enfant%1").arg(c),
                        QDate(2005, 1, 1).addDays(rng->bounded(6000)), c % 2 ? 1 : 3});
    }

    // Ticketing: 200 shows, registrations over two years.
    QList<qint64> shows, plays;
    for (int s = 0; s < 200; ++s) {
        gConn->exec(
            QStringLiteral("INSERT INTO BILLETTERIES (BILLETTERIE_etablissement) VALUES (?)"),
            {QStringLiteral("Saison %1").arg(s)});
        shows << gConn->scalar(QStringLiteral("SELECT MAX(Enr) FROM BILLETTERIES")).toLongLong();
        gConn->exec(QStringLiteral("INSERT INTO SPECTACLES (BILLETTERIE_libelle, "
                                   "BILLETTERIE_genre) VALUES (?, ?)"),
                    {QStringLiteral("Spectacle %1").arg(s), QStringLiteral("Théâtre")});
        plays << gConn->scalar(QStringLiteral("SELECT MAX(Enr) FROM SPECTACLES")).toLongLong();
    }
    data::Statement registration(
        *gConn, QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_id, "
                               "ACTIVITE_matricule, ADULTE_formule1, ACTIVITE_inscription, "
                               "ACTIVITE_date_debut, NOMBRE_adultes, TOTAL_ce, TOTAL_famille, "
                               "TOTAL_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int r = 0; r < kRegistrations; ++r) {
        const int s = rng->bounded(200);
        const QDate day = QDate(2023, 1, 1).addDays(rng->bounded(730));
        registration.exec({QStringLiteral("Billetterie"), shows[s], number(rng->bounded(kMembers)),
                           plays[s], day, day.addDays(30), 1 + rng->bounded(3),
                           QVariant::fromValue(core::Money::fromUnits(10)),
                           QVariant::fromValue(core::Money::fromUnits(5)),
                           QVariant::fromValue(core::Money::fromUnits(15))});
    }

    // Four commissions of twelve lines over the activities the statistics list: ticketing, which
    // holds the registrations, on the first line, the other activities on the others.
    QStringList modules;
    for (const rules::ActivityDescriptor& a : rules::activities())
        if (a.statistics.listed && a.statistics.names.first() != QLatin1String("Billetterie") &&
            !modules.contains(a.statistics.names.first()))
            modules << a.statistics.names.first();
    data::Statement line(*gConn,
                         QStringLiteral("INSERT INTO COMMISSIONS (COMMISSION_id, COMMISSION_rang, "
                                        "COMMISSION_libelle, COMMISSION_activite) "
                                        "VALUES (?, ?, ?, ?)"));
    for (int c = 1, k = 0; c <= 4; ++c) {
        line.exec({c, 0, QStringLiteral("Commission %1").arg(c), QString()});
        for (int l = 0; l < 12; ++l, ++k)
            line.exec({c, l + 1, QStringLiteral("Ligne %1").arg(l + 1),
                       k == 0 ? QStringLiteral("Billetterie") : modules[(k - 1) % modules.size()]});
    }
    tx.commit();
    gFillSeconds = timer.elapsed() / 1000.0;
    if (gConn->target().isPostgres())
        gConn->exec(QStringLiteral("ANALYZE OD, CONJOINTS, ENFANTS, ACTIVITES, COMMISSIONS"));
}

long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The peak so far is forgotten: the next reading tells the peak of what runs in between.
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A year's statistics over the four commissions, loaded into the grouped list.
void BM_StatisticsYear(benchmark::State& state) {
    members::statistics::StatisticsRequest request;
    request.fromText = QStringLiteral("01/01/2024");
    request.toText = QStringLiteral("31/12/2024");
    request.commissions = {1, 2, 3, 4};
    int rows = 0;
    for (auto _ : state) {
        members::statistics::StatisticsResult r =
            members::statistics::queryStatistics(*gConn, request, &gServices->message);
        ui::GroupedList list;
        list.setData(std::move(r.data));
        list.addLevel(list.data().column(0).key);
        rows = list.displayRowCount();
        benchmark::DoNotOptimize(list);
    }
    state.counters["rows"] = rows;
}

// Members, spouses and children of the active members.
void BM_MemberQuery(benchmark::State& state) {
    std::unique_ptr<ui::Panel> panels[3];
    members::queries::ConditionsInput input;
    for (int p = 0; p < 3; ++p) {
        panels[p] = std::make_unique<ui::Panel>();
        members::queries::buildCriteriaPanel(*panels[p], members::queries::CriteriaPanel(p));
        input.panels[p] = panels[p].get();
    }
    const members::queries::ResultColumns columns =
        members::queries::buildResultColumns(gSettings, {}, false);
    members::queries::MemberQueryRequest request;
    request.extractionDateText = QStringLiteral("15/06/2024");
    request.spouses = request.children = true;
    int rows = 0;
    for (auto _ : state) {
        members::queries::MemberQueryResult r = members::queries::runMemberQuery(
            *gConn, gServices->clock, columns, input, request, nullptr, &gServices->message);
        rows = r.data.rowCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = rows;
}

// The member card of 5,000 members written to its data file.
void BM_MemberCardMerge(benchmark::State& state) {
    const members::queries::MergeContext context = members::queries::loadMergeContext(*gConn);
    members::queries::MemberQueryRun run;
    run.referenceYear = QString::number(kYear);
    run.conditions = {QStringLiteral("OD.OD_matricule < ?"), {number(5000)}};
    int lines = 0;
    resetPeak();
    for (auto _ : state) {
        const members::queries::MergeDataFile f = members::queries::writeMemberCardData(
            *gConn, context, run, QStringLiteral("Fiche.docx"), QStringLiteral("Objet"),
            members::queries::MergeSort::Service, nullptr);
        QFile file(f.path);
        lines = file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) - 1 : 0;
        file.remove();
    }
    state.counters["members"] = lines;
    state.counters["peak_MB"] = peakKilobytes() / 1024.0;
}

// One member's history over the two years.
void BM_MemberHistory(benchmark::State& state) {
    members::history::HistoryRequest request;
    request.member = {number(1234), QStringLiteral("Prénom"), QStringLiteral("NOM")};
    request.fromText = QStringLiteral("01/01/2023");
    request.toText = QStringLiteral("31/12/2024");
    int rows = 0;
    for (auto _ : state) {
        members::history::HistoryResult r = members::history::queryHistory(
            *gConn, gServices->clock, request, nullptr, &gServices->message);
        rows = r.data.rowCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_StatisticsYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberCardMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberHistory)->Unit(benchmark::kMillisecond);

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
    std::printf("Moteur : %s\n", target.isPostgres() ? "PostgreSQL" : "SQLite");
    std::printf("Remplissage : %d adhérents, %d inscriptions en %.1f s\n", kMembers, kRegistrations,
                gFillSeconds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Mémoire maximale du processus : %.0f Mo\n", peakKilobytes() / 1024.0);
    gConn.reset();
    return 0;
}
