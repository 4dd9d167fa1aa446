// Report engine figures on a generated dataset of 100,000 boxes in three nested groups:
// time to the first page, whole report to PDF through the path as it was (QPdfWriter on the
// generator's thread) and through today's (cairo painted beside the generator), memory while
// printing, and the engine's cost over painting the same pages straight into each device.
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
    double seconds = 0, cpu = 0;
    int pages = 0;
    qint64 bytes = 0;
    long rssAtTenthKb = 0, rssAtEndKb = 0, peakKb = 0;
};

enum class Path { OneThreadQt, Beside };

Run engineToPdf(Report& layout, Dataset& data, const QString& path, double printDate,
                Path through) {
    bench::resetPeakKb();
    Generator generator(layout, DataSources{&data, {}}, printDate);
    Run run;
    int expected = 0;
    bench::Stopwatch clock;
    QElapsedTimer timer;
    timer.start();
    int quartersShown = 0;
    const ProgressCallback progress = [&](const Generator& g) {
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
    };
    if (through == Path::OneThreadQt)
        bench::printToPdfInOneThread(generator, path, progress);
    else
        printToPdf(generator, path, progress);
    run.seconds = clock.wall();
    run.cpu = clock.cpu();
    run.pages = generator.pagesDone();
    run.bytes = QFile(path).size();
    run.rssAtEndKb = bench::processStatusKb("VmRSS:");
    run.peakKb = bench::processStatusKb("VmHWM:");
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

    // Each path twice, in turns, best of two: a busy machine weighs on both alike.
    const QString oldPdf = dir.filePath(QStringLiteral("qt.pdf"));
    const QString newPdf = dir.filePath(QStringLiteral("new.pdf"));
    Run old, now;
    for (int round = 1; round <= 2; ++round) {
        bench::stage("whole report to PDF, QPdfWriter on the generator's thread, run %d", round);
        const Run o = engineToPdf(*layout, *data, oldPdf, printDate, Path::OneThreadQt);
        std::printf("QPdfWriter on one thread: %d pages in %.2f s (CPU %.2f s), peak RSS %ld kB\n",
                    o.pages, o.seconds, o.cpu, o.peakKb);
        bench::stage("whole report to PDF, cairo painted beside the generator, run %d", round);
        const Run n = engineToPdf(*layout, *data, newPdf, printDate, Path::Beside);
        std::printf(
            "cairo beside the generator: %d pages in %.2f s (CPU %.2f s), peak RSS %ld kB\n",
            n.pages, n.seconds, n.cpu, n.peakKb);
        // The fastest run's figures, with the lowest peak: a later run's peak starts from what
        // the run before left resident.
        const long oldPeak = round == 1 ? o.peakKb : std::min(old.peakKb, o.peakKb);
        const long newPeak = round == 1 ? n.peakKb : std::min(now.peakKb, n.peakKb);
        if (round == 1 || o.seconds < old.seconds)
            old = o;
        if (round == 1 || n.seconds < now.seconds)
            now = n;
        old.peakKb = oldPeak;
        now.peakKb = newPeak;
    }
    std::printf("memory of the new path: RSS %ld kB before the run, %ld kB at 10%% of the rows, "
                "%ld kB at the end (growth from 10%% to end: %ld kB), peak %ld kB (old path: peak "
                "%ld kB)\n",
                baseKb, now.rssAtTenthKb, now.rssAtEndKb, now.rssAtEndKb - now.rssAtTenthKb,
                now.peakKb, old.peakKb);

    // Baseline: the same display lists, made beforehand, painted straight into each device.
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
    bench::stage("painting the pages straight into QPdfWriter");
    double qtCpu = 0, cairoCpu = 0;
    const double paint =
        bench::paintAlone(pages, dir.filePath(QStringLiteral("paint.pdf")), true, &qtCpu);
    std::printf("QPdfWriter alone: %.2f s (CPU %.2f s)\n", paint, qtCpu);
    bench::stage("painting the pages straight into the cairo device");
    const double cairo =
        bench::paintAloneCairo(pages, dir.filePath(QStringLiteral("cairo.pdf")), &cairoCpu);
    std::printf("cairo alone: %.2f s (CPU %.2f s)\n", cairo, cairoCpu);
    const double floor = bench::writeBytesAlone(now.bytes, dir.filePath(QStringLiteral("floor")));

    std::printf("whole report to PDF, QPdfWriter on one thread: %d pages in %.2f s = %.0f pages/s, "
                "%.1f KB a page (best of two)\n",
                old.pages, old.seconds, old.pages / old.seconds, old.bytes / 1024.0 / old.pages);
    std::printf("whole report to PDF, cairo beside the generator: %d pages in %.2f s = %.0f "
                "pages/s, %.1f KB a page (best of two); fwrite of as many bytes: %.0f pages/s\n",
                now.pages, now.seconds, now.pages / now.seconds, now.bytes / 1024.0 / now.pages,
                now.pages / floor);
    std::printf("new path / old path: %.2fx faster (target >= 3x; CPU %.2fx)\n",
                old.seconds / now.seconds, old.cpu / now.cpu);
    std::printf("engine + PDF / paint only: %.2fx on the old path (QPdfWriter), %.2fx on the new "
                "(cairo; 1.0x when painting hides the engine)\n",
                old.seconds / paint, now.seconds / cairo);
    return 0;
}
