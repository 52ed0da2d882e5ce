// Posting benchmark: 50,000 saved registrations with two payment lines each posted to the
// accounting (invoice and two payments: six lines each) on top of 1,000,000 existing entry lines,
// one transaction per registration as the sheet's save does.
//
//   qm_posting_bench [--benchmark_*]
//   QM_BENCH_TARGET=<empty folder | postgresql://… of an empty database> runs there instead of a
//   temporary SQLite folder. QM_BENCH_REGISTRATIONS and QM_BENCH_LINES change the volumes.
//   A SQLite folder on a memory file system (/dev/shm) leaves out the disk's syncs at each commit,
//   which shows what the durability of the two-file commit costs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "accounting/ledger.h"
#include "accounting/sheet_posting.h"
#include "core/money.h"
#include "data/batch_writer.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "data/statement.h"

using namespace qm;
using core::Money;

namespace {

std::unique_ptr<data::Connection> gConn;
std::unique_ptr<data::PreparedStatements> gSql;
data::DataTarget gTarget;
QList<qint64> gRegistrations;
int gLines = 1000000;
int gCount = 50000;

const data::TableDef& table(const QString& name, data::Db db = data::Db::Gestion) {
    return *data::Catalogue::instance().table(name, db);
}

// The year, the modes, the settings, the existing lines, the registrations to post.
void fill() {
    QElapsedTimer timer;
    timer.start();
    data::Connection& c = *gConn;
    {
        data::Transaction t = c.transaction();
        c.exec(QStringLiteral("INSERT INTO compta.DOSSIERS (DOSSIER_exercice, DOSSIER_date_debut, "
                              "DOSSIER_date_fin, DOSSIER_chevauchement, DOSSIER_transfert, "
                              "DOSSIER_cloture) VALUES (?, ?, ?, 2, 1, 0)"),
               {QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31)});
        c.exec(
            QStringLiteral("INSERT INTO MODES_reglement (MODE_id, MODE_compte1, MODE_journal1, "
                           "MODE_compte2, MODE_journal2) VALUES ('CHQ', '511200', 'BQ', "
                           "'512000', 'BQ2'), ('VIR', '512100', 'BQ3', '512100', 'BQ3')"));
        c.exec(
            QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = '2024', "
                           "COMPTA_journal_produit_code = 'VT', COMPTA_journal_produit_libelle = "
                           "'Ventes', QMR_sans_compta = 0, COMPTA_type_ecriture = 0, "
                           "COMPTA_detail = 0, COMPTA_encaissement_decaissement = 0"));
        t.commit();
    }
    // Existing lines: balanced pairs over ten years of five journals, as an organisation keeps
    // them.
    const char* journals[] = {"VT", "BQ", "BQ2", "BQ3", "OD"};
    const int perTransaction = 50000;
    for (int from = 0; from < gLines; from += perTransaction) {
        data::Transaction t = c.transaction();
        data::BatchInsert lines(
            *gSql, table(QStringLiteral("ECRITURES"), data::Db::Compta),
            {QStringLiteral("ECRITURE_exercice"), QStringLiteral("ECRITURE_type"),
             QStringLiteral("ECRITURE_journal"), QStringLiteral("ECRITURE_ligne"),
             QStringLiteral("ECRITURE_date"), QStringLiteral("ECRITURE_compte"),
             QStringLiteral("ECRITURE_montant"), QStringLiteral("ECRITURE_libelle"),
             QStringLiteral("ECRITURE_cle")});
        for (int i = from; i < std::min(gLines, from + perTransaction); i += 2) {
            const QDate d = QDate(2015, 1, 1).addDays((i / 2) % 3653);
            const QString year = QString::number(d.year());
            const QString j = QString::fromLatin1(journals[(i / 2) % 5]);
            const Money m = Money::fromCents(1000 + i % 9000);
            lines.add({year, "V", j, i + 1, d, "411ORG", QVariant::fromValue(m), "Reprise", i + 1});
            lines.add(
                {year, "V", j, i + 2, d, "706100", QVariant::fromValue(-m), "Reprise", i + 1});
            if (lines.size() >= 5000)
                lines.write();
        }
        lines.write();
        t.commit();
    }
    // The registrations, each with two payment lines.
    {
        data::Transaction t = c.transaction();
        data::Statement reg(c, QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, "
                                              "ACTIVITE_matricule, ACCORD_etat, ACCORD_date, "
                                              "TOTAL_famille, TOTAL_ce) VALUES ('Billetterie', "
                                              "'M1', 1, ?, ?, 0) RETURNING Enr"));
        data::BatchInsert rows(
            *gSql, table(QStringLiteral("ACTIVITES_reglements")),
            {QStringLiteral("REGLEMENT_id"), QStringLiteral("REGLEMENT_type"),
             QStringLiteral("REGLEMENT_date"), QStringLiteral("REGLEMENT_montant"),
             QStringLiteral("REGLEMENT_mode")});
        for (int i = 0; i < gCount; ++i) {
            const QDate d = QDate(2024, 1, 1).addDays(i % 300);
            const qint64 enr = reg.insert({d, QVariant::fromValue(Money::fromUnits(100))});
            gRegistrations << enr;
            rows.add({enr, "R1", d, QVariant::fromValue(Money::fromUnits(40)), "CHQ"});
            rows.add({enr, "R2", d.addDays(30), QVariant::fromValue(Money::fromUnits(60)), "VIR"});
            if (rows.size() >= 5000)
                rows.write();
        }
        rows.write();
        t.commit();
    }
    if (gTarget.isPostgres())
        c.exec(QStringLiteral("ANALYZE"));
    std::printf(
        "Remplissage : %d lignes d'écritures, %d inscriptions à deux règlements en %.1f s\n",
        gLines, gCount, timer.elapsed() / 1000.0);
}

void BM_PostRegistrations(benchmark::State& state) {
    for (auto _ : state) {
        accounting::AccountingSettings settings = accounting::AccountingSettings::load(*gConn);
        accounting::Ledger ledger{*gConn, *gSql, settings,
                                  accounting::LoadAccountingFolder(*gConn, settings.folder)
                                      .value_or(accounting::AccountingFolder{}),
                                  QDateTime::currentDateTime()};
        accounting::SheetPosting request;
        request.label = QStringLiteral("Adhérent Billetterie");
        request.piece = QStringLiteral("FA");
        request.accounts.product = QStringLiteral("706100");
        request.accounts.productLabel = QStringLiteral("Billetterie");
        request.accounts.body = QStringLiteral("ORG");
        request.accounts.bodyLabel = QStringLiteral("Organisme");
        gSql->resetRuns();
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer block;
        block.start();
        const int blockSize = std::max(1, gCount / 10);
        double firstBlock = 0, lastBlock = 0;  // ms per registration: the cost stays flat
        for (int i = 0; i < gRegistrations.size(); ++i) {
            data::Transaction t = gConn->transaction();
            if (!accounting::PostActivitySheet(ledger, gRegistrations[i], request).posted)
                state.SkipWithError("posting refused");
            t.commit();
            if ((i + 1) % blockSize == 0) {
                lastBlock = double(block.nsecsElapsed()) / 1e6 / blockSize;
                if (firstBlock == 0)
                    firstBlock = lastBlock;
                std::printf("  %6d inscriptions : %.3f ms par inscription sur ce bloc\n", i + 1,
                            lastBlock);
                block.restart();
            }
        }
        const double seconds = timer.elapsed() / 1000.0;
        // Statements of the engine, plus the transaction's begin and commit.
        const double trips = double(gSql->runs()) / gCount + 2;
        state.counters["registrations"] = gCount;
        state.counters["seconds"] = seconds;
        state.counters["ms_per_registration"] = seconds * 1000 / gCount;
        state.counters["round_trips_per_registration"] = trips;
        state.counters["ms_first_block"] = firstBlock;
        state.counters["ms_last_block"] = lastBlock;
        const qint64 written =
            gConn->scalar(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES")).toLongLong();
        state.counters["lines_after"] = double(written);
    }
}
BENCHMARK(BM_PostRegistrations)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the blocks' times as they come
    QTemporaryDir temp;
    gTarget = data::DataTarget::from(qEnvironmentVariable("QM_BENCH_TARGET", temp.path()));
    if (qEnvironmentVariableIsSet("QM_BENCH_REGISTRATIONS"))
        gCount = qEnvironmentVariableIntValue("QM_BENCH_REGISTRATIONS");
    if (qEnvironmentVariableIsSet("QM_BENCH_LINES"))
        gLines = qEnvironmentVariableIntValue("QM_BENCH_LINES");
    data::CreateOptions options;
    options.adminPassword = QStringLiteral("bench");
    gConn = data::createDatabase(gTarget, options);
    gSql = std::make_unique<data::PreparedStatements>(*gConn);
    std::printf("Moteur : %s\n", gTarget.isPostgres() ? "PostgreSQL" : "SQLite");
    fill();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSql.reset();
    gConn.reset();
    return 0;
}
