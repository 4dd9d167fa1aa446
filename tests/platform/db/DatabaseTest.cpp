#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/Query.h"

#include <sqlite3.h>

using namespace nexar;
using nexar::test::DbFixture;

namespace {

class DatabaseTest : public DbFixture {};

int countRows(sqlite3* handle) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, "SELECT count(*) FROM caixa", -1, &stmt, nullptr);
    int count = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

TEST_F(DatabaseTest, AliasResolvesWithoutRegardToCase) {
    EXPECT_EQ(db::Database::find("data_base"), database_.get());
    EXPECT_EQ(db::Database::find("DATA_BASE"), database_.get());
    EXPECT_EQ(db::Database::find("outra"), nullptr);
    db::Query q("Unknown_Base");
    q.setSql({"SELECT numero FROM caixa"});
    EXPECT_THROW(q.open(), EDatabaseError);
}

TEST_F(DatabaseTest, AttachedHostHandleStaysOpenAndUsableAfterDetach) {
    sqlite3* host = nullptr;
    ASSERT_EQ(sqlite3_open(path_.toUtf8().constData(), &host), SQLITE_OK);

    int afterConnectRuns = 0;
    database_->setAfterConnect([&](db::Database&) { ++afterConnectRuns; });
    database_->attach(db::ConnectionKind::Embedded, host);
    EXPECT_TRUE(database_->isAttached());
    {
        db::Query q{QStringLiteral("Data_Base")};
        q.setSql({"SELECT numero FROM caixa ORDER BY numero"});
        q.open();
        EXPECT_EQ(q.fieldByName("numero").asInteger(), 101);
        database_->detach();
        EXPECT_FALSE(q.isActive()) << "detaching closes the datasets first";
    }
    EXPECT_EQ(afterConnectRuns, 0) << "attaching is not connecting";
    EXPECT_EQ(countRows(host), 3);

    database_->attach(db::ConnectionKind::Embedded, host);
    database_.reset();
    EXPECT_EQ(countRows(host), 3);
    EXPECT_EQ(sqlite3_close(host), SQLITE_OK);
}

TEST_F(DatabaseTest, ParametersChangeOnlyWhileDisconnected) {
    sqlite3* host = nullptr;
    sqlite3_open(path_.toUtf8().constData(), &host);
    database_->attach(db::ConnectionKind::Embedded, host);
    EXPECT_THROW(database_->setParams({"LANGUAGE=2"}), EDatabaseError);
    database_->detach();
    database_->setParams({"LANGUAGE=2", "USER NAME=SCOTT"});
    EXPECT_EQ(database_->paramValue("language"), "2");
    EXPECT_EQ(database_->paramValue("USER NAME"), "SCOTT");
    EXPECT_TRUE(database_->paramValue("PASSWORD").isEmpty());
    sqlite3_close(host);
}

TEST_F(DatabaseTest, SelfMadeConnectionRunsTheAfterConnectHandler) {
    QStringList seen;
    database_->setAfterConnect([&](db::Database& db) {
        db::Query q{QStringLiteral("Data_Base")};
        q.setSql({"SELECT count(*) n FROM caixa"});
        q.open();
        seen << q.field(0).asString() << db.paramValue("SERVER NAME");
    });
    db::Query q{QStringLiteral("Data_Base")};
    q.setSql({"SELECT numero FROM caixa"});
    q.open();
    EXPECT_EQ(seen, QStringList({"3", path_}));
}

TEST_F(DatabaseTest, RejectsAMissingHandle) {
    EXPECT_THROW(database_->attach(db::ConnectionKind::Embedded, nullptr), EDatabaseError);
    EXPECT_THROW(database_->attach(db::ConnectionKind::Odbc, nullptr), EDatabaseError);
    EXPECT_FALSE(database_->isConnected());
}

TEST_F(DatabaseTest, CloseDatasetsClosesEveryOpenQuery) {
    db::Query a{QStringLiteral("Data_Base")}, b{QStringLiteral("Data_Base")};
    a.setSql({"SELECT numero FROM caixa"});
    b.setSql({"SELECT produto FROM caixa"});
    a.open();
    b.open();
    database_->closeDatasets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(database_->isConnected());
}

// A query made on a database reaches that one, not the first carrying its alias, and fails
// cleanly once it is gone.
TEST_F(DatabaseTest, QueryOnAGivenDatabaseIgnoresTheAliasAndOutlivesIt) {
    auto second = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    second->setParams({"SERVER NAME=" + path_});
    ASSERT_EQ(db::Database::find(QStringLiteral("Data_Base")), database_.get());
    db::Query q{*second};
    q.setSql({"SELECT count(*) FROM caixa"});
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    EXPECT_TRUE(second->isConnected());
    EXPECT_FALSE(database_->isConnected());
    second.reset();
    EXPECT_FALSE(q.isActive()) << "a database going closes its datasets";
    EXPECT_THROW(q.open(), EDatabaseError);
    // Named by alias again, it reaches whichever database carries it.
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.open();
    EXPECT_TRUE(database_->isConnected());
}

} // namespace
