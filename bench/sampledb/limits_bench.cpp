// The cost of the column limits: the generator's bulk inserts into the ERP tables (every
// VARCHAR2 column checked on every row) with and without them, and a read of the generated rows
// on a connection that has them. Target: inserts within 1.3x, reads unchanged.
#include "bench/support/Progress.h"
#include "platform/core/Exception.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqliteConnection.h"
#include "sampledb/DataGenerator.h"
#include "sampledb/SqliteWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

static void initResources() {
    Q_INIT_RESOURCE(sampledb);
}

using namespace nexar;

namespace {

constexpr int kRuns = 3;

const char* const kSchema[] = {":/sampledb/ddl/01_tables.sql", ":/sampledb/ddl/02_views.sql",
                               ":/sampledb/ddl/03_nexar.sql", ":/sampledb/ddl/04_routines.sql",
                               ":/sampledb/data/reference.sql"};

// Milliseconds the generator takes to fill a fresh database; the file is left at path.
double generate(const QString& path, bool limits, sampledb::Counts& counts) {
    QFile::remove(path);
    sampledb::SqliteWriter writer(path);
    writer.exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"));
    for (const char* script : kSchema)
        writer.execResource(QString::fromLatin1(script));
    if (limits)
        writer.enforceColumnLimits();
    QElapsedTimer timer;
    timer.start();
    counts = sampledb::generateMovements(writer, sampledb::Scale::Bench, 1);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    writer.exec(QStringLiteral("COMMIT;"));
    return ms;
}

// Milliseconds to read every box row through the driver.
double readAll(db::SqliteConnection& c) {
    QElapsedTimer timer;
    timer.start();
    auto cursor =
        c.execute(QStringLiteral("SELECT SUM(PESO), COUNT(*) FROM NEXAR_VEN.ITEM_PEDIDO_LOTE WHERE "
                                 "NVL(PESO, 0) >= 0 AND LENGTH(NUMERO_CAIXA) > 0"),
                  db::ParamList());
    db::RowStore store(2);
    while (cursor->fetch(store)) {
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    initResources();
    bench::printLinesAtOnce();
    try {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("limits.db"));
        double plain = 1e300, limited = 1e300;
        sampledb::Counts counts{};
        for (int run = 1; run <= kRuns; ++run) {
            bench::stage("run %d of %d: generator without the limits", run, kRuns);
            const double p = generate(path, false, counts);
            std::printf("generator, no limits: %.0f ms (%lld orders, %lld boxes)\n", p,
                        static_cast<long long>(counts.orders),
                        static_cast<long long>(counts.boxes));
            plain = std::min(plain, p);
            bench::stage("run %d of %d: generator with the limits", run, kRuns);
            const double l = generate(path, true, counts);
            std::printf("generator, limits:    %.0f ms\n", l);
            limited = std::min(limited, l);
        }
        std::printf("inserts with limits / without: %.2f (target <= 1.30)\n", limited / plain);

        bench::stage("reads with and without the limits' triggers");
        auto connection = db::SqliteConnection::open(path);
        double before = 1e300, after = 1e300;
        for (int run = 0; run < kRuns; ++run)
            before = std::min(before, readAll(*connection));
        // a write puts the limits in place on this connection
        connection->execute(QStringLiteral("UPDATE NEXAR_FIS.EMPRESA SET CIDADE = CIDADE "
                                           "WHERE CODIGO_EMPRESA = -1"),
                            db::ParamList());
        for (int run = 0; run < kRuns; ++run)
            after = std::min(after, readAll(*connection));
        std::printf("read of every box: %.1f ms without, %.1f ms with (ratio %.2f)\n", before,
                    after, after / before);
    } catch (const Exception& e) {
        std::fprintf(stderr, "limits_bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
