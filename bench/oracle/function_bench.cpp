// Per-row cost of the Oracle SQL functions a report calls on every row (TO_CHAR of numbers and
// dates, TRUNC of dates, SUBSTR, INSTR) and of the newer ones, run by SQLite over a generated
// row source. Prints CPU nanoseconds per row of the whole statement, and that of a statement that
// calls no function of ours for scale.
#include "platform/oracle/catalog/Session.h"
#include "platform/oracle/functions/RegisterFunctions.h"

#include <QCoreApplication>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

using namespace nexar::oracle;

namespace {

constexpr int kRows = 200000;

// CPU time of this thread: other work on the shared machine does not count.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds to run the statement over kRows rows, or a negative value when it fails.
double timed(sqlite3* db, const char* expression) {
    const QByteArray sql =
        QByteArray("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                   "r WHERE i < ") +
        QByteArray::number(kRows) + ") SELECT count(" + expression + ") FROM r";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    const double start = cpuSeconds();
    const int rc = sqlite3_step(stmt);
    const double end = cpuSeconds();
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
        return -1;
    return end - start;
}

// The best of a few runs: the machine is shared.
double best(sqlite3* db, const char* expression) {
    double out = 1e9;
    for (int k = 0; k < 5; ++k) {
        const double t = timed(db, expression);
        if (t < 0)
            return t;
        out = std::min(out, t);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    SessionState session(db);
    session.install();
    registerOracleFunctions(db, &session);
    session.setValue(QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY"));

    const char* const expressions[] = {
        "ora_to_char(i * 1.25, 'FM999G990D00')",
        "ora_to_char(i, '999999')",
        "ora_to_char_date(45000 + i / 7.0, 'DD/MM/YYYY')",
        "ora_to_char_date(45000 + i / 7.0, 'DD/MM/YYYY HH24:MI')",
        "ora_to_char_date(45000 + i / 7.0, 'FMDD \"de\" Month YYYY')",
        "ora_trunc_date(45000 + i / 7.0)",
        "ora_trunc_date(45000 + i / 7.0, 'MM')",
        "ora_substr('PICANHA BOVINA', i % 8 + 1, 4)",
        "ora_instr('PICANHA BOVINA', 'A', -(i % 8 + 1))",
        "ora_num(i || '.5')",
        "ora_to_date((i % 28 + 1) || '/03/2024')",
        "ora_to_date((i % 28 + 1) || '-MAR-2024 10:30', 'DD-MON-YYYY HH24:MI')",
        "ora_add_months(45000 + i / 7.0, 1)",
        "ora_round_date(45000 + i / 7.0, 'MM')",
        "ora_regexp_like('PECA' || i, '^[[:alpha:]]+[0-9]+$')",
        "ora_regexp_replace('PECA-' || i, '[^0-9]', '')",
    };
    // constant arguments would be computed once per statement: each row varies them
    std::printf("%-58s %10s\n", "expression", "ns/row");
    std::printf("%-58s %10.0f\n", "(no function) 45000 + i / 7.0",
                best(db, "45000 + i / 7.0") / kRows * 1e9);
    for (const char* e : expressions) {
        const double t = best(db, e);
        if (t < 0)
            std::printf("%-58s %10s\n", e, "n/a");
        else
            std::printf("%-58s %10.0f\n", e, t / kRows * 1e9);
    }
    unregisterOracleFunctions(db);
    session.uninstall();
    sqlite3_close(db);
    return 0;
}
