// The shipping report end to end on generated ERP databases of about 10,000 and 120,000 boxes,
// both kinds: statement open to first row, first preview page, whole report to PDF through the
// path as it was (QPdfWriter on the generator's thread) and through today's (cairo painted beside
// the generator), memory; and in the same run the query alone and painting the same pages
// straight into each device, with a plain fwrite of as many bytes as the floor.
#include "bench/support/LargestReport.h"
#include "bench/support/PaintAlone.h"
#include "bench/support/ProcessMemory.h"
#include "datamodule/DataBaseAlias.h"
#include "platform/core/DateTime.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Generator.h"
#include "platform/report/QueryDataset.h"
#include "reports/shipping/ReportStatement.h"
#include "reports/shipping/ShippingLayouts.h"
#include "reports/shipping/ShippingRun.h"
#include "sampledb/HostSession.h"
#include "sampledb/SampleDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace nexar;

namespace {

void say(const char* format, auto... args) {
    std::printf(format, args...);
    std::fflush(stdout);
}

double ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

struct QueryFigures {
    double firstRowMs = 0;
    double allRowsMs = 0;
    int rows = 0;
};

QueryFigures queryAlone(db::Database& database, const shipping::FilterState& state) {
    db::Query q{database};
    q.setUniDirectional(true);
    shipping::buildReportStatement(state, q);
    QElapsedTimer t;
    t.start();
    q.open();
    QueryFigures f;
    f.firstRowMs = ms(t);
    for (; !q.eof(); q.next()) {
        for (int c = 0; c < q.fieldCount(); ++c)
            (void)q.field(c).value();
        ++f.rows;
    }
    f.allRowsMs = ms(t);
    return f;
}

struct Sources {
    explicit Sources(db::Query& rows, db::Query& resumo) : rows_(rows), resumo_(resumo) {
        sources.main = &rows_;
        sources.named.insert(QStringLiteral("resumo"), &resumo_);
    }
    report::QueryDataset rows_;
    report::QueryDataset resumo_;
    report::DataSources sources;
};

void benchKind(db::Database& database, shipping::ReportKind kind, const QTemporaryDir& dir) {
    const char* name = kind == shipping::ReportKind::Analitico ? "analytic" : "synthetic";
    const double printDate = datetime::fromParts(2026, 12, 15, 10, 30);
    shipping::ShippingLayouts layouts(bench::benchReaders(database));

    say("  %s: query alone...\n", name);
    const QueryFigures query = queryAlone(database, bench::everything(kind));
    say("  %s: %d rows; statement open to first row %.1f ms, every row read %.1f ms\n", name,
        query.rows, query.firstRowMs, query.allRowsMs);

    {
        shipping::FilterState s = bench::everything(kind);
        db::Query rows{database}, resumo{database};
        QElapsedTimer t;
        t.start();
        shipping::openShippingRun(s, layouts, rows, resumo);
        const double opened = ms(t);
        Sources src(rows, resumo);
        report::Generator generator(layouts.forKind(kind), src.sources, printDate);
        generator.nextPage();
        say("  %s: first preview page %.1f ms after the first row (target < 100 ms); run opened "
            "in %.1f ms\n",
            name, ms(t) - opened, opened);
    }

    // The whole report to PDF through the path as it was (QPdfWriter on the generator's thread)
    // and through today's (cairo on a second thread), in turns.
    enum class Path { OneThreadQt, Beside };
    struct WholeRun {
        double wall = 0, cpu = 0;
        int pages = 0;
        qint64 bytes = 0;
        long rssTenthKb = 0, peakKb = 0;
    };
    auto wholeReport = [&](Path path) {
        const char* label = path == Path::OneThreadQt ? "QPdfWriter on the generator's thread"
                                                      : "cairo painted beside the generator";
        say("  %s: whole report to PDF, %s...\n", name, label);
        const QString file = dir.filePath(
            QStringLiteral("%1-%2.pdf")
                .arg(name)
                .arg(path == Path::OneThreadQt ? QStringLiteral("qt") : QStringLiteral("new")));
        WholeRun run;
        bench::resetPeakKb();
        shipping::FilterState s = bench::everything(kind);
        db::Query rows{database}, resumo{database};
        // As the report runner prints: rows read forward only.
        rows.setUniDirectional(true);
        bench::Stopwatch clock;
        shipping::openShippingRun(s, layouts, rows, resumo);
        Sources src(rows, resumo);
        report::Generator generator(layouts.forKind(kind), src.sources, printDate);
        int lastShown = 0;
        const report::ProgressCallback progress = [&](const report::Generator& g) {
            if (!run.rssTenthKb && g.recordsRead() * 10 >= query.rows)
                run.rssTenthKb = bench::processStatusKb("VmRSS:");
            if (g.pagesDone() - lastShown >= 1000) {
                lastShown = g.pagesDone();
                say("    ... %d pages, %d rows, %.1f s\n", g.pagesDone(), g.recordsRead(),
                    clock.wall());
            }
            return true;
        };
        if (path == Path::OneThreadQt)
            bench::printToPdfInOneThread(generator, file, progress);
        else
            report::printToPdf(generator, file, progress);
        run.wall = clock.wall();
        run.cpu = clock.cpu();
        run.pages = generator.pagesDone();
        run.bytes = QFileInfo(file).size();
        run.peakKb = bench::processStatusKb("VmHWM:");
        say("  %s: %s: %d pages in %.2f s (CPU %.2f s) = %.0f pages/s, %.1f KB a page; RSS %ld "
            "kB at 10%% of the rows, peak %ld kB\n",
            name, label, run.pages, run.wall, run.cpu, run.pages / run.wall,
            run.bytes / 1024.0 / std::max(1, run.pages), run.rssTenthKb, run.peakKb);
        return run;
    };
    const WholeRun old = wholeReport(Path::OneThreadQt);
    const WholeRun now = wholeReport(Path::Beside);
    const double floorS =
        bench::writeBytesAlone(now.bytes, dir.filePath(QStringLiteral("floor.bin")));
    say("  %s: whole report to PDF %.2fx faster than QPdfWriter on one thread (target >= 3x; CPU "
        "%.2fx); %.0f pages/s where fwrite writes as many bytes at %.0f pages/s; %.1f KB a page "
        "(was %.1f); peak RSS %ld kB (was %ld kB)\n",
        name, old.wall / now.wall, old.cpu / now.cpu, now.pages / now.wall, now.pages / floorS,
        now.bytes / 1024.0 / std::max(1, now.pages), old.bytes / 1024.0 / std::max(1, old.pages),
        now.peakKb, old.peakKb);
    say("  %s: paint alone...\n", name);
    std::vector<report::Page> made;
    {
        shipping::FilterState s = bench::everything(kind);
        db::Query rows{database}, resumo{database};
        rows.setUniDirectional(true);
        shipping::openShippingRun(s, layouts, rows, resumo);
        Sources src(rows, resumo);
        report::Generator generator(layouts.forKind(kind), src.sources, printDate);
        while (auto page = generator.nextPage())
            made.push_back(std::move(*page));
    }
    double paintCpu = 0, cairoCpu = 0;
    const double paintS =
        bench::paintAlone(made, dir.filePath(QStringLiteral("paint.pdf")), false, &paintCpu);
    const qint64 qtBytes = QFileInfo(dir.filePath(QStringLiteral("paint.pdf"))).size();
    say("  %s: painting the same %zu pages straight into QPdfWriter %.2f s (CPU %.2f s) = %.0f "
        "pages/s, %.1f KB a page\n",
        name, made.size(), paintS, paintCpu, made.size() / paintS, qtBytes / 1024.0 / made.size());
    const double cairoS =
        bench::paintAloneCairo(made, dir.filePath(QStringLiteral("cairo.pdf")), &cairoCpu);
    const qint64 cairoBytes = QFileInfo(dir.filePath(QStringLiteral("cairo.pdf"))).size();
    say("  %s: the same pages through the cairo device %.2f s (CPU %.2f s) = %.0f pages/s, %.1f "
        "KB a page: %.1fx QPdfWriter (CPU %.1fx)\n",
        name, cairoS, cairoCpu, made.size() / cairoS, cairoBytes / 1024.0 / made.size(),
        paintS / cairoS, paintCpu / cairoCpu);
    // The files of both paths, to compare their look: NEXAR_BENCH_KEEP names a folder.
    if (const QString keep = qEnvironmentVariable("NEXAR_BENCH_KEEP"); !keep.isEmpty()) {
        for (const char* path : {"qt", "new"}) {
            const QString kept = QStringLiteral("%1/%2-%3.pdf").arg(keep, name, path);
            QFile::remove(kept);
            QFile::copy(dir.filePath(QStringLiteral("%1-%2.pdf").arg(name, path)), kept);
        }
    }
    say("  %s: whole report beside the generator / painting alone = %.2fx (1.0x: painting hides "
        "the query and the generator)\n",
        name, now.wall / cairoS);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList scales = argc > 1
                                   ? app.arguments().mid(1)
                                   : QStringList{QStringLiteral("medium"), QStringLiteral("bench")};
    for (const QString& scaleName : scales) {
        const auto scale = sampledb::scaleFromName(scaleName);
        if (!scale) {
            std::fprintf(stderr, "unknown scale %s\n", qPrintable(scaleName));
            return 2;
        }
        const QString path = dir.filePath(scaleName + QStringLiteral(".db"));
        say("scale %s: generating the ERP database...\n", qPrintable(scaleName));
        QElapsedTimer t;
        t.start();
        const sampledb::Counts counts = sampledb::create(path, *scale);
        say("scale %s: %lld orders, %lld boxes, made in %.1f s\n", qPrintable(scaleName),
            static_cast<long long>(counts.orders), static_cast<long long>(counts.boxes),
            t.elapsed() / 1000.0);
        const sampledb::HostConnection host({QStringLiteral("GERENTE"), 1, 1, path});
        // Under the alias the session utilities reach, as the host's data module registers it.
        db::Database database{datamodule::dataBaseAlias()};
        database.attach(db::ConnectionKind::Embedded, host.handle());
        benchKind(database, shipping::ReportKind::Analitico, dir);
        benchKind(database, shipping::ReportKind::Sintetico, dir);
        say("scale %s: peak RSS so far %ld kB\n", qPrintable(scaleName),
            bench::processStatusKb("VmHWM:"));
    }
    return 0;
}
