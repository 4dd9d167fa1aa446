// 100,000 rows of the analytic report statement (its plants read over until there are enough)
// written to a workbook, typed cells and cells typed by their text, against reading the same rows
// alone; peak memory after each step.
#include "bench/support/BenchDatabase.h"
#include "bench/support/Progress.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"
#include "platform/workbook/RowSource.h"
#include "platform/workbook/TextWorkbook.h"
#include "platform/workbook/TypedWorkbook.h"
#include "reports/shipping/ReportStatement.h"
#include "sampledb/SampleDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace nexar;

namespace {

constexpr int kRows = 100000;

void openStatement(db::Query& q, double company) {
    // The analytic kind in region mode with every invoicing date: as many boxes as there are.
    shipping::FilterState state;
    state.empresa = company;
    state.faturamento = {true, datetime::fromParts(2000, 1, 1), datetime::fromParts(2100, 1, 1)};
    shipping::buildReportStatement(state, q);
    q.setUniDirectional(true);
    q.open();
}

// The first kRows rows of the statement, plant after plant and over again: the bench database
// holds fewer boxes than that.
class AnalyticRows : public workbook::QueryRowSource {
public:
    explicit AnalyticRows(db::Query& query) : QueryRowSource(query), query_(query) {}
    bool first() override {
        company_ = 1;
        read_ = 1;
        openStatement(query_, company_);
        return QueryRowSource::first() || nextPlant();
    }
    bool next() override {
        if (++read_ > kRows)
            return false;
        return QueryRowSource::next() || nextPlant();
    }

private:
    // Plant after plant, starting over at plant 1 until enough rows have come.
    bool nextPlant() {
        for (int tries = 0; tries < 3; ++tries) {
            company_ = static_cast<int>(company_) % 3 + 1;
            openStatement(query_, company_);
            if (!query_.eof())
                return true;
        }
        return false;
    }

    db::Query& query_;
    double company_ = 1;
    int read_ = 0;
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void report(const char* what, qint64 rows, double ms, qint64 bytes = -1) {
    std::printf("%-44s %7lld rows %9.0f ms %9.0f rows/s  peak %6.1f MB", what,
                static_cast<long long>(rows), ms, rows / (ms / 1000.0), peakMegabytes());
    if (bytes >= 0)
        std::printf("  file %.1f MB", bytes / 1048576.0);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    bench::printLinesAtOnce();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("bench.db");
    try {
        bench::ensureBenchDatabase(path);
        db::Database database;
        bench::logIn(database, path, QStringLiteral("GERENTE"));
        std::printf("before any run: peak %.1f MB\n", peakMegabytes());

        {
            bench::stage("reading the analytic statement's rows");
            db::Query q{database};
            QElapsedTimer timer;
            timer.start();
            AnalyticRows rows(q);
            openStatement(q, 1);
            const int columns = q.fieldCount();
            qint64 n = 0;
            for (bool more = rows.first(); more; more = rows.next()) {
                ++n;
                for (int c = 0; c < columns; ++c)
                    (void)rows.displayText(c);
            }
            report("read alone (open, every field's text)", n, timer.nsecsElapsed() / 1e6);
        }
        const struct {
            const char* what;
            qint64 (*write)(workbook::RowSource&, const QString&);
        } writers[] = {
            {"typed workbook (exportar_excel2)", &workbook::writeTypedWorkbook},
            {"workbook typed by text (exportar_excel)",
             [](workbook::RowSource& r, const QString& p) {
                 return workbook::writeWorkbookFromText(r, p, 0);
             }},
        };
        for (const auto& w : writers) {
            bench::stage("%s", w.what);
            db::Query q{database};
            const QString target = dir.filePath(QStringLiteral("rows.xlsx"));
            QElapsedTimer timer;
            timer.start();
            openStatement(q, 1); // the writers take the columns from an open query
            AnalyticRows rows(q);
            const qint64 n = w.write(rows, target);
            report(w.what, n, timer.nsecsElapsed() / 1e6, QFileInfo(target).size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "workbook_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
