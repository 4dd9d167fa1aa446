// Database layer figures: lazy opening of a large statement, and a full scan through Query
// against a bare sqlite3_step loop over the same statement.
#include "bench/support/ProcessMemory.h"
#include "bench/support/Progress.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace nexar;

namespace {

long rssKiB() {
    return bench::processStatusKb("VmRSS:");
}

void createTable(const QString& path, const char* name, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QString sql =
        QStringLiteral(
            "CREATE TABLE %1 (n NUMBER, produto VARCHAR2(40), peso NUMBER, data_embalagem DATE);"
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %2)"
            " INSERT INTO %1 SELECT i, 'PRODUTO CONGELADO ' || (i % 500), (i % 997) / 10.0,"
            " 45000 + (i % 365) FROM s;")
            .arg(QLatin1String(name))
            .arg(rows);
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct OpenFigures {
    double ms;
    long rssGrowthKiB;
};

OpenFigures openAndReadTwo(const char* table) {
    const long before = rssKiB();
    QElapsedTimer timer;
    timer.start();
    db::Query q{QStringLiteral("Data_Base")};
    q.setSql({QStringLiteral("SELECT n, produto, peso, data_embalagem FROM %1")
                  .arg(QLatin1String(table))});
    q.open();
    q.next();
    volatile double sink = q.field(0).asFloat();
    (void)sink;
    const double ms = timer.nsecsElapsed() / 1e6;
    return {ms, rssKiB() - before};
}

double bareScanMs(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT n, produto, peso, data_embalagem FROM grande", -1, &stmt,
                       nullptr);
    double total = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        total += sqlite3_column_double(stmt, 0);
        bytes += sqlite3_column_bytes(stmt, 1) + (sqlite3_column_text(stmt, 1) ? 1 : 0);
        total += sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
    }
    sqlite3_finalize(stmt);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    std::printf("  (bare checksum %.0f, %zu text bytes)\n", total, bytes);
    return ms;
}

double queryScanMs(bool uniDirectional) {
    QElapsedTimer timer;
    timer.start();
    db::Query q{QStringLiteral("Data_Base")};
    q.setUniDirectional(uniDirectional);
    q.setSql({QStringLiteral("SELECT n, produto, peso, data_embalagem FROM grande")});
    q.open();
    double total = 0;
    for (; !q.eof(); q.next())
        total += q.field(0).asFloat() + q.field(2).asFloat() + q.field(3).asFloat();
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("  (query checksum %.0f, %d rows)\n", total, q.fetchedCount());
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    bench::printLinesAtOnce();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    bench::stage("creating %d rows", rows);
    createTable(path, "grande", rows);
    createTable(path, "pequena", 10);

    db::Database database{QStringLiteral("Data_Base")};
    database.setParams({QStringLiteral("SERVER NAME=") + path});
    database.open();

    bench::stage("opening statements and reading two rows");
    openAndReadTwo("pequena"); // warm-up: page cache and first connection costs
    const OpenFigures small = openAndReadTwo("pequena");
    const OpenFigures large = openAndReadTwo("grande");
    std::printf("open + read 2 rows, 10-row statement:      %8.3f ms, RSS +%ld KiB\n", small.ms,
                small.rssGrowthKiB);
    std::printf("open + read 2 rows, %d-row statement: %8.3f ms, RSS +%ld KiB\n", rows, large.ms,
                large.rssGrowthKiB);

    // Best of three, interleaved, so that load from other processes hits both sides alike.
    double bare = 1e300, forward = 1e300;
    for (int round = 1; round <= 3; ++round) {
        bench::stage("full scans, bare and forward-only, round %d of 3", round);
        bare = std::min(bare, bareScanMs(path));
        forward = std::min(forward, queryScanMs(true));
    }
    std::printf("full scan, bare sqlite3_step loop:         %8.1f ms\n", bare);
    std::printf("full scan through Query, forward-only:     %8.1f ms (%.2fx, target <= 1.30x)\n",
                forward, forward / bare);
    bench::stage("full scans through Query, caching rows");
    const double cached = queryScanMs(false);
    const double cachedAgain = queryScanMs(false);
    std::printf(
        "full scan through Query, caching rows:     %8.1f ms (%.2fx; first use of the memory)\n",
        cached, cached / bare);
    std::printf("full scan through Query, caching, again:   %8.1f ms (%.2fx; memory reused)\n",
                cachedAgain, cachedAgain / bare);
    return 0;
}
