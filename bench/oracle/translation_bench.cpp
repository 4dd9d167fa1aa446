// Prints what translating the module's statements costs on the embedded driver: a first
// translation (catalogue cold and warm) and a translation found in the cache.
#include "bench/support/BenchDatabase.h"
#include "bench/support/Progress.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"
#include "platform/oracle/catalog/Catalog.h"
#include "platform/oracle/translator/TranslationCache.h"
#include "platform/oracle/translator/Translator.h"
#include "sampledb/SampleDb.h"
#include "testing/StatementCatalog.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace nexar;
using namespace nexar::oracle;

namespace {

// CPU time of this thread, so that other processes sharing the machine do not count.
double cpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

// Mean CPU microseconds per call over enough calls to use about 200 ms.
double microseconds(const std::function<void()>& work) {
    work();
    const double start = cpuNanoseconds();
    int calls = 0;
    while (cpuNanoseconds() - start < 200e6) {
        work();
        ++calls;
    }
    return (cpuNanoseconds() - start) / 1000.0 / calls;
}

BindTypes typesOf(const db::ParamList& params) {
    BindTypes types;
    for (const db::Param& p : params.all())
        types.insert(p.name().toUpper(), p.type() == db::ParamType::Text    ? OType::Text
                                         : p.type() == db::ParamType::Float ? OType::Number
                                                                            : OType::Date);
    return types;
}

void run(db::Query& q, const shipping::CatalogStatement& s) {
    q.setSql(s.sql);
    for (const db::Param& p : s.params.all())
        q.params().byName(p.name()) = p;
    q.open();
    q.last();
}

} // namespace

int main(int argc, char** argv) {
    bench::printLinesAtOnce();
    QCoreApplication app(argc, argv);
    bench::stage("creating the tiny ERP stand-in");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("erp.db"));
    sampledb::create(path, sampledb::Scale::Tiny);
    db::Database database{QStringLiteral("Data_Base")};
    db::SqliteConnection& connection = bench::logIn(database, path, QStringLiteral("GERENTE"));

    bench::stage("timing the report's statements for about a second each; a line as each ends");
    std::printf("%-45s %12s %12s %12s %12s\n", "statement", "cold us", "warm us", "cached us",
                "execute us");
    double worstWarm = 0;
    double worstCached = 0;
    for (const shipping::CatalogStatement& s : shipping::shippingStatementCatalog()) {
        if (!s.name.startsWith("analytic") && !s.name.startsWith("synthetic") &&
            !s.name.startsWith("slaughter") && !s.name.startsWith("searches/01") &&
            !s.name.startsWith("Q_Empresa"))
            continue;
        const QString sql = s.sql.join(QLatin1Char('\n'));
        const BindTypes types = typesOf(s.params);
        const double cold = microseconds([&] {
            SqliteCatalog catalog(connection.handle());
            translate(sql, catalog, types);
        });
        SqliteCatalog warmCatalog(connection.handle());
        const double warm = microseconds([&] { translate(sql, warmCatalog, types); });
        TranslationCache cache;
        const QString key = sql + QChar(0x1f) + QStringLiteral("EMPRESA=2;");
        cache.insert(key, std::make_shared<Translation>(translate(sql, warmCatalog, types)));
        const double cached = microseconds([&] {
            const QString probe = sql + QChar(0x1f) + QStringLiteral("EMPRESA=2;");
            cache.find(probe);
        });
        db::Query q{QStringLiteral("Data_Base")};
        const double execute = microseconds([&] { run(q, s); });
        worstWarm = std::max(worstWarm, warm);
        worstCached = std::max(worstCached, cached);
        std::printf("%-45s %12.1f %12.1f %12.2f %12.1f\n", s.name.toUtf8().constData(), cold, warm,
                    cached, execute);
    }
    std::printf("\nCPU time per call. worst first translation (warm catalogue): %.1f us; worst "
                "cache lookup: %.2f us\n",
                worstWarm, worstCached);
    std::printf("execute = translation from the cache + SQLite prepare + run on the tiny "
                "stand-in\n");
    return 0;
}
