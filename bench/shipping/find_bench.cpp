// Finding one box label near the end of the analytic shipping report, as the runner's --find and
// the preview do: pages searched from the generator's stream, none kept. Compared in the same run
// with making the pages alone; memory at 10% of the pages and at the end. Then the preview's
// marks: painting pages on screen with a search marking every row against painting them bare.
#include "bench/support/LargestReport.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/Progress.h"
#include "datamodule/DataBaseAlias.h"
#include "platform/core/DateTime.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Generator.h"
#include "platform/report/PageSearch.h"
#include "platform/report/QueryDataset.h"
#include "platform/report/TextDump.h"
#include "platform/report/TextSearch.h"
#include "platform/report/Viewer.h"
#include "reports/shipping/ShippingLayouts.h"
#include "reports/shipping/ShippingRun.h"
#include "sampledb/HostSession.h"
#include "sampledb/SampleDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

using namespace nexar;

namespace {

struct Pass {
    double seconds = 0;
    int pages = 0;
    long rssTenthKb = 0, rssEndKb = 0;
};

// One forward run of the analytic report, each page handed to onPage and then dropped.
Pass runReport(db::Database& database, shipping::ShippingLayouts& layouts, int expectedPages,
               const std::function<void(const report::Page&)>& onPage) {
    shipping::FilterState s = bench::everything(shipping::ReportKind::Analitico);
    db::Query rows{database}, resumo{database};
    rows.setUniDirectional(true);
    QElapsedTimer t;
    t.start();
    shipping::openShippingRun(s, layouts, rows, resumo);
    report::QueryDataset main(rows), summary(resumo);
    report::DataSources sources{&main, {}};
    sources.named.insert(QStringLiteral("resumo"), &summary);
    report::Generator generator(layouts.forKind(s.kind), sources,
                                datetime::fromParts(2026, 12, 15, 10, 30));
    Pass pass;
    while (auto page = generator.nextPage()) {
        onPage(*page);
        ++pass.pages;
        if (expectedPages > 0 && pass.pages == expectedPages / 10)
            pass.rssTenthKb = bench::processStatusKb("VmRSS:");
        if (pass.pages % 1000 == 0)
            std::printf("   ... %d pages, %.1f s\n", pass.pages, t.elapsed() / 1000.0);
    }
    pass.seconds = t.elapsed() / 1000.0;
    pass.rssEndKb = bench::processStatusKb("VmRSS:");
    return pass;
}

} // namespace

int main(int argc, char** argv) {
    bench::printLinesAtOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString scaleName = argc > 1 ? app.arguments().at(1) : QStringLiteral("bench");
    const auto scale = sampledb::scaleFromName(scaleName);
    if (!scale) {
        std::fprintf(stderr, "unknown scale %s\n", qPrintable(scaleName));
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("erp.db"));
    bench::stage("generating the %s-scale ERP database", qPrintable(scaleName));
    const sampledb::Counts counts = sampledb::create(path, *scale);
    std::printf("%lld boxes\n", static_cast<long long>(counts.boxes));
    const sampledb::HostConnection host({QStringLiteral("GERENTE"), 1, 1, path});
    // Under the alias the session utilities reach, as the host's data module registers it.
    db::Database database{datamodule::dataBaseAlias()};
    database.attach(db::ConnectionKind::Embedded, host.handle());
    shipping::ShippingLayouts layouts(bench::benchReaders(database));

    // A text near the end, picked while making the pages alone: a box label (a long run of
    // digits) on the last page but one, else the last text of that page.
    bench::stage("analytic report, pages alone (first run, picking the text to find)");
    int pageCount = 0;
    QString wanted;
    {
        std::vector<QString> lastTexts, beforeLast;
        pageCount = runReport(database, layouts, 0, [&](const report::Page& page) {
                        beforeLast = std::move(lastTexts);
                        lastTexts.clear();
                        for (const report::Item& item : page.items)
                            if (const auto* t = std::get_if<report::TextRun>(&item))
                                lastTexts.push_back(t->text);
                    }).pages;
        static const QRegularExpression digits(QStringLiteral("\\d{12,}"));
        for (const QString& text : beforeLast)
            if (const auto m = digits.match(text);
                m.hasMatch() && m.captured().size() > wanted.size())
                wanted = m.captured();
        if (wanted.isEmpty() && !beforeLast.empty())
            wanted = beforeLast.back();
    }
    std::printf("text to find: \"%s\"\n", qPrintable(wanted));

    Pass alone, finding;
    int found = 0, foundOnPage = 0;
    // Best of two each, taken in turns, so a busy machine weighs on both alike.
    for (int round = 1; round <= 2; ++round) {
        bench::stage("pages alone, round %d", round);
        const Pass a = runReport(database, layouts, pageCount, [](const report::Page&) {});
        pageCount = a.pages;
        std::printf("pages alone: %d pages in %.2f s; RSS %ld kB at 10%%, %ld kB at the end\n",
                    a.pages, a.seconds, a.rssTenthKb, a.rssEndKb);
        bench::stage("finding the text, round %d", round);
        const report::TextFinder finder(wanted);
        found = 0;
        const Pass f = runReport(database, layouts, pageCount, [&](const report::Page& page) {
            for (const report::TextMatch& m : finder.find(page)) {
                ++found;
                foundOnPage = m.page;
            }
        });
        std::printf("finding: %d match(es), on page %d of %d, in %.2f s; RSS %ld kB at 10%%, %ld "
                    "kB at the end\n",
                    found, foundOnPage, f.pages, f.seconds, f.rssTenthKb, f.rssEndKb);
        if (round == 1 || a.seconds < alone.seconds)
            alone = a;
        if (round == 1 || f.seconds < finding.seconds)
            finding = f;
    }
    std::printf("find / pages alone: %.2fx (target <= 1.2x); memory growth from 10%% to the end "
                "while finding: %ld kB\n",
                finding.seconds / alone.seconds, finding.rssEndKb - finding.rssTenthKb);

    // The marks on screen: the same pages painted by the preview's viewer with and without a
    // search that marks a text on every row.
    bench::stage("painting 200 pages in the viewer, bare and marked");
    {
        shipping::FilterState s = bench::everything(shipping::ReportKind::Analitico);
        db::Query rows{database}, resumo{database};
        shipping::openShippingRun(s, layouts, rows, resumo);
        report::QueryDataset main(rows), summary(resumo);
        report::DataSources sources{&main, {}};
        sources.named.insert(QStringLiteral("resumo"), &summary);
        report::Viewer viewer;
        viewer.resize(1200, 900);
        viewer.setReport(&layouts.forKind(s.kind), sources);
        auto* search = new report::PageSearch(&viewer);
        viewer.render();
        (void)QTest::qWaitFor([&] { return viewer.pageCount() >= 220; }, 600000);
        viewer.stop();
        QImage image(viewer.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        auto paintPages = [&] {
            QElapsedTimer t;
            t.start();
            for (int p = 1; p <= 200; ++p) {
                viewer.gotoPage(p);
                viewer.viewport()->render(&image);
            }
            return t.nsecsElapsed() / 1e6 / 200;
        };
        paintPages(); // every page made once, as paging does
        // One mark a page (the page number), and a text in nearly every row.
        for (const QString& text : {QStringLiteral("Página"), QStringLiteral("0")}) {
            double bare = 1e9, marked = 1e9;
            for (int round = 0; round < 2; ++round) {
                search->setText(QString());
                bare = std::min(bare, paintPages());
                search->setText(text);
                (void)QTest::qWaitFor([&] { return search->complete(); }, 600000);
                marked = std::min(marked, paintPages());
            }
            std::printf("paging in the viewer, \"%s\": %.2f ms a page bare, %.2f ms with %.1f "
                        "marks a page: %+.1f%%\n",
                        qPrintable(text), bare, marked,
                        search->count() / double(viewer.pageCount()), (marked / bare - 1) * 100);
        }
    }
    return 0;
}
