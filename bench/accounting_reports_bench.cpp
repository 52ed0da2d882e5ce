// Accounting reports on a generated ledger of 1,000,000 lines: the general ledger to PDF and to
// a workbook (with the process's peak memory), the trial balance, and the time to the first
// preview page of the general ledger.
//
//   qm_accounting_reports_bench [--benchmark_*]
//   QM_BENCH_TARGET=<empty folder | postgresql://… of an empty database> runs there instead of a
//   temporary SQLite folder. QM_BENCH_LINES changes the volume.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "accounting/files/accounting_context.h"
#include "accounting/reports/general_ledger.h"
#include "accounting/reports/trial_balance.h"
#include "data/schema/create_database.h"
#include "ledger_generator.h"
#include "output/document_layout.h"
#include "output/document_render.h"

using namespace qm;

namespace {

std::unique_ptr<data::Connection> gConn;
std::unique_ptr<data::PreparedStatements> gSql;
std::unique_ptr<accounting::AccountingContext> gContext;
bench::LedgerShape gShape;
QString gDir;

// The peak resident memory of the process so far, in megabytes.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak count again from the memory now in use (the ledger's generation is not the
// report's).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

accounting::reports::GeneralLedgerRequest allAccounts() {
    accounting::reports::GeneralLedgerRequest r;
    r.kind = accounting::reports::AccountKind::None;  // every account, the hot one included
    return r;
}

void BM_GeneralLedgerPdf(benchmark::State& state) {
    for (auto _ : state) {
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        const output::ReportDocument report =
            accounting::reports::printGeneralLedger(*gConn, gContext->folder(), allAccounts(), {});
        const double layoutMs = timer.nsecsElapsed() / 1e6;
        output::DocumentLayout layout(
            std::static_pointer_cast<const output::Document>(report.document));
        const QString path = gDir + QStringLiteral("/grand-livre.pdf");
        if (!output::writePdf(layout, path))
            state.SkipWithError("PDF not written");
        state.counters["layout_ms"] = layoutMs;
        state.counters["pages"] = double(layout.pageCount());
        state.counters["pdf_MB"] = QFileInfo(path).size() / 1e6;
        state.counters["peak_MB"] = peakMegabytes();
    }
}
BENCHMARK(BM_GeneralLedgerPdf)->Unit(benchmark::kSecond)->Iterations(1);

void BM_GeneralLedgerXlsx(benchmark::State& state) {
    for (auto _ : state) {
        resetPeak();
        const QString path = gDir + QStringLiteral("/grand-livre.xlsx");
        const qint64 rows = accounting::reports::exportGeneralLedger(*gConn, gContext->folder(),
                                                                     allAccounts(), path);
        if (rows <= 0)
            state.SkipWithError("workbook not written");
        state.counters["rows"] = double(rows);
        state.counters["xlsx_MB"] = QFileInfo(path).size() / 1e6;
        state.counters["peak_MB"] = peakMegabytes();
    }
}
BENCHMARK(BM_GeneralLedgerXlsx)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TrialBalance(benchmark::State& state) {
    for (auto _ : state) {
        const auto lines = accounting::reports::buildTrialBalance(*gConn, gContext->folder(), {});
        benchmark::DoNotOptimize(lines);
        state.counters["accounts"] = double(lines.size());
    }
}
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the command to the first page painted: the hot supplier account alone (a ledger of
// 100,000 lines), as the user previews one account.
void BM_FirstPreviewPage(benchmark::State& state) {
    for (auto _ : state) {
        accounting::reports::GeneralLedgerRequest r = allAccounts();
        r.first = gShape.hotAccount;
        const output::ReportDocument report =
            accounting::reports::printGeneralLedger(*gConn, gContext->folder(), r, {});
        output::DocumentLayout layout(
            std::static_pointer_cast<const output::Document>(report.document));
        const QImage page = output::renderPage(layout, 0);
        benchmark::DoNotOptimize(page);
        state.counters["pages"] = double(layout.pageCount());
    }
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir temp, files;
    gDir = files.path();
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
    std::printf("Mémoire après génération : %.0f Mo\n", peakMegabytes());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gContext.reset();
    gSql.reset();
    gConn.reset();
    return 0;
}
