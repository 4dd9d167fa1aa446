// Report engine figures on a generated dataset of 100,000 boxes in three nested groups:
// time to the first page, whole report to PDF, memory while printing, and the engine's cost
// over painting the same pages straight into a PDF writer.
#include "bench/support/PaintAlone.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/Progress.h"
#include "platform/core/DateTime.h"
#include "platform/report/Devices.h"
#include "platform/report/Generator.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryDataset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace nexar;
using namespace nexar::report;

namespace {

std::unique_ptr<MemoryDataset> boxes(int count) {
    auto data = std::make_unique<MemoryDataset>(
        QStringList{"NUMERO_PEDIDO", "RAZAO_CLIENTE", "DESCRICAO_LINHA", "COD_PRODUTO",
                    "DESC_PRODUTO", "RASTREABILIDADE", "PESO", "PESO_BRUTO", "QTDE_LOTE",
                    "QUANTIDADE", "CAIXA", "PRODUCAO", "MOVIMENTACAO"});
    data->reserve(count);
    const double day = datetime::fromParts(2026, 11, 2);
    for (int i = 0; i < count; ++i) {
        const int order = 500000 + i / 500;
        const int line = (i / 100) % 5;
        const int product = 1000 + (i / 20) % 50;
        data->addRow({Variant(order),
                      Variant(QStringLiteral("CLIENTE %1 COMERCIO DE CARNES").arg(order % 97)),
                      Variant(QStringLiteral("LINHA %1").arg(line)), Variant(product),
                      Variant(QStringLiteral("CORTE BOVINO %1 RESFRIADO").arg(product)),
                      Variant(QStringLiteral("BR%1-%2").arg(i % 9000).arg(i % 31)),
                      Variant(18.0 + (i % 13) * 0.25), Variant(19.0 + (i % 13) * 0.25), Variant(1),
                      Variant(2 + i % 3), Variant(QStringLiteral("%1").arg(700000000 + i)),
                      Variant::dateTime(day + (i / 10) % 30),
                      Variant::dateTime(day + 30.5 + (i % 7))});
    }
    return data;
}

struct Run {
    double seconds = 0;
    int pages = 0;
    long rssAtTenthKb = 0, rssAtEndKb = 0;
};

Run engineToPdf(Report& layout, Dataset& data, const QString& path, double printDate) {
    Generator generator(layout, DataSources{&data, {}}, printDate);
    Run run;
    int expected = 0;
    QElapsedTimer timer;
    timer.start();
    int quartersShown = 0;
    printToPdf(generator, path, [&](const Generator& g) {
        if (expected == 0 && g.recordsRead() * 10 >= data.recordCount()) {
            run.rssAtTenthKb = bench::processStatusKb("VmRSS:");
            expected = 1;
        }
        // A line per quarter of the rows, so a long run shows it is moving.
        const int quarters =
            static_cast<int>(g.recordsRead() * 4 / std::max(1, data.recordCount()));
        if (quarters > quartersShown && quarters < 4) {
            quartersShown = quarters;
            std::printf("   %d%% of the rows, %d pages, %.1f s\n", quarters * 25, g.pagesDone(),
                        timer.elapsed() / 1000.0);
        }
        return true;
    });
    run.seconds = timer.elapsed() / 1000.0;
    run.pages = generator.pagesDone();
    run.rssAtEndKb = bench::processStatusKb("VmRSS:");
    return run;
}

} // namespace

int main(int argc, char** argv) {
    bench::printLinesAtOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const double printDate = datetime::fromParts(2026, 12, 15, 10, 30);

    bench::stage("making %d boxes in memory", rows);
    auto layout = loadLayout(QStringLiteral(":/bench/report_bench_layout.json"));
    auto data = boxes(rows);
    const long baseKb = bench::processStatusKb("VmRSS:");
    std::printf("dataset: %d boxes in memory, three nested groups (order, line, product) + date\n",
                rows);

    bench::stage("first page");
    {
        QElapsedTimer timer;
        timer.start();
        Generator generator(*layout, DataSources{data.get(), {}}, printDate);
        generator.nextPage();
        std::printf("time to first page: %.1f ms (target < 100 ms)\n", timer.nsecsElapsed() / 1e6);
    }

    bench::stage("whole report to PDF, first run");
    Run run = engineToPdf(*layout, *data, dir.filePath(QStringLiteral("engine.pdf")), printDate);
    std::printf("first run: %d pages in %.2f s\n", run.pages, run.seconds);
    std::printf("memory: RSS %ld kB before the run, %ld kB at 10%% of the rows, %ld kB at the end "
                "(growth from 10%% to end: %ld kB)\n",
                baseKb, run.rssAtTenthKb, run.rssAtEndKb, run.rssAtEndKb - run.rssAtTenthKb);
    std::printf("peak RSS of the PDF run: %ld kB\n", bench::processStatusKb("VmHWM:"));

    // Baseline: the same display lists, made beforehand, painted straight into a PDF writer.
    bench::stage("pages alone, no device");
    std::vector<Page> pages;
    {
        QElapsedTimer timer;
        timer.start();
        Generator generator(*layout, DataSources{data.get(), {}}, printDate);
        while (auto page = generator.nextPage())
            pages.push_back(std::move(*page));
        std::printf("pages alone, no device: %zu pages in %.2f s\n", pages.size(),
                    timer.elapsed() / 1000.0);
    }
    // Best of two runs each, taken in turns, so a busy machine weighs on both alike.
    bench::stage("painting the pages straight into QPdfWriter, first run");
    double paint = bench::paintAlone(pages, dir.filePath(QStringLiteral("paint.pdf")), true);
    std::printf("first paint: %.2f s\n", paint);
    bench::stage("whole report to PDF, second run");
    const Run again =
        engineToPdf(*layout, *data, dir.filePath(QStringLiteral("engine.pdf")), printDate);
    std::printf("second run: %.2f s\n", again.seconds);
    run.seconds = std::min(run.seconds, again.seconds);
    bench::stage("painting the pages straight into QPdfWriter, second run");
    const double paintAgain =
        bench::paintAlone(pages, dir.filePath(QStringLiteral("paint.pdf")), true);
    std::printf("second paint: %.2f s\n", paintAgain);
    paint = std::min(paint, paintAgain);
    std::printf("whole report to PDF: %d pages in %.2f s = %.0f pages/s (best of two)\n", run.pages,
                run.seconds, run.pages / run.seconds);
    std::printf("painting the same %zu pages straight into QPdfWriter: %.2f s (best of two)\n",
                pages.size(), paint);
    std::printf("engine + PDF / paint only: %.2fx (target <= 1.5x)\n", run.seconds / paint);
    return 0;
}
