// A long grouped list printed to a PDF file: about 100,000 rows over some 2,000 pages. Reports
// the time, the page count and the peak memory of the process, which must stay far below what
// keeping the pages would take.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/money.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/printable_grid.h"

namespace {

using qm::core::Money;
using namespace qm::output;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::shared_ptr<const PrintableGrid> longList(int groups, int perGroup) {
    auto grid = std::make_shared<PrintableGrid>();
    grid->title = QStringLiteral("Billetterie du 01/01/24 au 31/12/24\nInscriptions (Toutes)");
    grid->columns = {{QStringLiteral("N°"), 700, Qt::AlignRight},
                     {QStringLiteral("Adhérent"), 2600},
                     {QStringLiteral("Spectacle"), 2400},
                     {QStringLiteral("Date"), 1100, Qt::AlignHCenter},
                     {QStringLiteral("Total"), 1200, Qt::AlignRight},
                     {QStringLiteral("Famille"), 1200, Qt::AlignRight},
                     {QStringLiteral("Enr"), 500, Qt::AlignLeft, true}};
    grid->alternateColor = QColor(240, 244, 250);
    int n = 0;
    for (int g = 0; g < groups; ++g) {
        PrintableRow group;
        group.kind = PrintableRow::Kind::Group;
        group.cells = {{}, {QStringLiteral("Groupe %1").arg(g + 1), {}}};
        grid->rows.push_back(std::move(group));
        for (int i = 0; i < perGroup; ++i, ++n) {
            const Money total = Money::fromCents(1000 + n % 9000);
            grid->rows.push_back(PrintableRow::data(
                {QString::number(n + 1), QStringLiteral("ADHÉRENT %1 Prénom").arg(n),
                 QStringLiteral("Spectacle %1").arg(g % 37),
                 QStringLiteral("%1/03/2024").arg(1 + n % 28, 2, 10, QLatin1Char('0')),
                 total.toString(Money::Format::Currency),
                 Money::fromCents(n % 500).toString(Money::Format::Currency), QString::number(n)}));
        }
        PrintableRow subtotal;
        subtotal.kind = PrintableRow::Kind::Total;
        subtotal.cells = {
            {}, {QStringLiteral("Sous-total"), {}}, {}, {}, {QStringLiteral("—"), {}}};
        grid->rows.push_back(std::move(subtotal));
    }
    return grid;
}

void BM_LongListToPdf(benchmark::State& state) {
    const int groups = int(state.range(0));
    const auto grid = longList(groups, 48);
    const double afterData = peakMegabytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    int pages = 0;
    for (auto _ : state) {
        DocumentLayout layout(printGrid(grid));
        pages = layout.pageCount();
        if (!writePdf(layout, path))
            state.SkipWithError("PDF not written");
    }
    state.counters["rows"] = double(grid->rows.size());
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_after_data_MB"] = afterData;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_LongListToPdf)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
