/*
 * Checks that a SIGINT raised while an InterruptScope is alive stops a long SQLite query with an
 * ORA-01013 error, and that the same connection then runs another statement. A helper thread
 * raises the signal after a delay while the main thread is blocked in execute or fetch. The scope
 * covers only that work and is destroyed before the thread is joined and before the follow-up
 * query.
 */
#include "tools/nexar-sql/InterruptScope.h"

#include "platform/core/Exception.h"
#include "platform/db/SqliteConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <thread>

using namespace nexar;

namespace {

// A billion rows: minutes of work unless something stops it.
const QString kEndless = QStringLiteral("SELECT COUNT(*) FROM T A, T B, T C");

TEST(InterruptScope, CtrlCStopsTheRunningStatementAndTheSessionGoesOn) {
    const auto connection = db::SqliteConnection::open(QStringLiteral(":memory:"));
    // T holds the values 1 to 1000 from a recursive CTE, so the triple cross join in kEndless has
    // 1000 × 1000 × 1000 = a billion rows to count.
    ASSERT_EQ(sqlite3_exec(connection->handle(),
                           "CREATE TABLE T AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < 1000) SELECT i AS X FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The delay gives the statement time to start before the signal arrives.
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::raise(SIGINT);
    });
    QString message;
    {
        const sqlconsole::InterruptScope scope(*connection);
        try {
            auto cursor = connection->execute(kEndless, {});
            db::RowStore rows(static_cast<int>(cursor->columns().size()));
            cursor->fetch(rows);
        } catch (const EDatabaseError& e) {
            // The message is kept rather than asserted here, so that the scope closes and the
            // thread is joined before anything can end the test.
            message = e.message();
        }
    }
    presser.join();
    EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-01013"))) << message.toStdString();

    // This statement runs outside any scope and must yield a row, showing that the interruption
    // left the connection usable.
    auto cursor = connection->execute(QStringLiteral("SELECT 1 FROM DUAL"), {});
    db::RowStore rows(1);
    EXPECT_TRUE(cursor->fetch(rows));
}

} // namespace
