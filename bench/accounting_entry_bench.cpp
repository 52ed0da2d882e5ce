// Accounting entry benchmark on a generated ledger of 1,000,000 lines: the year's journal-month
// list, opening a journal-month of 5,000 lines for entry, saving it after one line changed, and
// the history of an account of 100,000 lines.
//
//   qm_accounting_entry_bench [--benchmark_*]
//   QM_BENCH_TARGET=<empty folder | postgresql://… of an empty database> runs there instead of a
//   temporary SQLite folder. QM_BENCH_LINES changes the volume.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "accounting/entry/journal_month.h"
#include "accounting/files/account_history.h"
#include "accounting/files/accounting_context.h"
#include "core/services/fake_services.h"
#include "data/schema/create_database.h"
#include "ledger_generator.h"

using namespace qm;

namespace {

std::unique_ptr<data::Connection> gConn;
std::unique_ptr<data::PreparedStatements> gSql;
std::unique_ptr<accounting::AccountingContext> gContext;
bench::LedgerShape gShape;

void BM_JournalMonthList(benchmark::State& state) {
    for (auto _ : state) {
        const auto rows = accounting::journalMonthList(*gContext);
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_JournalMonthList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenAndSaveJournalMonth(benchmark::State& state) {
    core::FakeServices services;
    int round = 0;
    for (auto _ : state) {
        accounting::JournalMonthEntry entry(*gContext, services.services());
        QElapsedTimer timer;
        timer.start();
        if (!entry.open(gShape.monthJournal, gShape.month, true))
            state.SkipWithError("journal-month not opened");
        const double openMs = timer.nsecsElapsed() / 1e6;
        state.counters["lines"] = double(entry.lines().size());
        // One label changed on a keyed line, then the save by difference.
        entry.setCell(0, accounting::JournalMonthEntry::Column::Label,
                      QStringLiteral("Modifiée %1").arg(++round));
        timer.restart();
        const accounting::JournalMonthEntry::SaveResult r = entry.save();
        const double saveMs = timer.nsecsElapsed() / 1e6;
        if (!r.saved)
            state.SkipWithError(qPrintable(QStringLiteral("save refused: ") + r.message));
        state.counters["open_ms"] = openMs;
        state.counters["save_ms"] = saveMs;
    }
}
BENCHMARK(BM_OpenAndSaveJournalMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AccountHistory(benchmark::State& state) {
    for (auto _ : state) {
        const auto rows = accounting::accountHistory(*gContext, gShape.hotAccount);
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_AccountHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir temp;
    const data::DataTarget target =
        data::DataTarget::from(qEnvironmentVariable("QM_BENCH_TARGET", temp.path()));
    if (qEnvironmentVariableIsSet("QM_BENCH_LINES"))
        gShape.lines = qEnvironmentVariableIntValue("QM_BENCH_LINES");
    data::CreateOptions options;
    options.adminPassword = QStringLiteral("bench");
    gConn = data::createDatabase(target, options);
    gSql = std::make_unique<data::PreparedStatements>(*gConn);
    std::printf("Moteur : %s\n", target.isPostgres() ? "PostgreSQL" : "SQLite");
    bench::generateLedger(*gConn, *gSql, gShape);
    gContext = std::make_unique<accounting::AccountingContext>(*gConn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gContext.reset();
    gSql.reset();
    gConn.reset();
    return 0;
}
