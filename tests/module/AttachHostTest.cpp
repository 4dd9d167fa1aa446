// What a host may hand over through the public header's struct.
#include "module/AttachHost.h"
#include "include/nexar_module.h"
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nexar::test {
namespace {

TEST(AttachHost, RefusesWhatIsNoConnection) {
    int dummy = 0;
    const struct {
        const char* name;
        NexarDbConnection host;
        bool passNull;
    } cases[] = {
        {"no struct", {}, true},
        {"no handle", {sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, nullptr}, false},
        {"too short to hold a handle", {4, NEXAR_DB_EMBEDDED, &dummy}, false},
        {"unknown kind", {sizeof(NexarDbConnection), 99, &dummy}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database database;
        EXPECT_THROW(module::attachHost(database, c.passNull ? nullptr : &c.host), EDatabaseError);
        EXPECT_FALSE(database.isConnected());
    }
}

TEST(AttachHost, AdoptsAnEmbeddedHandleWithoutClosingIt) {
    TempDir dir;
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("host.db")).toUtf8().constData(), &handle),
              SQLITE_OK);
    {
        db::Database database;
        const NexarDbConnection host{sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, handle};
        module::attachHost(database, &host);
        EXPECT_TRUE(database.isAttached());
    }
    EXPECT_EQ(sqlite3_exec(handle, "CREATE TABLE t(a)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

} // namespace
} // namespace nexar::test
