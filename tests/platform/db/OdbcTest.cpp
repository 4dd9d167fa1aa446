#include "DbFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "support/OdbcDataSource.h"

#include <QFile>
#include <sql.h>
#include <sqlext.h>

using namespace nexar;
using nexar::test::DbFixture;

namespace {

// Runs against Debian's SQLite ODBC driver through a data source registered for the test; the
// driver's DBMS is SQLite, so statements are Oracle's, translated.
class OdbcTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (!test::OdbcDataSource::driverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        source_ = std::make_unique<test::OdbcDataSource>(dir_.path(), path_);
        database_->setDriverName("ODBC");
    }
    std::unique_ptr<test::OdbcDataSource> source_;
};

TEST_F(OdbcTest, ConnectsByDataSourceAndBindsEveryOccurrence) {
    database_->setParams(
        {"SERVER NAME=" + source_->dataSource(), "USER NAME=expedicao", "PASSWORD=s3gr3d0"});
    db::Query q{QStringLiteral("Data_Base")};
    q.setSql({"SELECT numero, produto FROM caixa", " WHERE numero = :n OR numero = :N + 1",
              " ORDER BY numero"});
    q.paramByName("n").setFloat(101);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.fieldByName("produto").asString(), "PICANHA");
    q.next();
    EXPECT_EQ(q.fieldByName("NUMERO").asInteger(), 102);

    q.setSql({"SELECT produto FROM caixa WHERE produto = :p"});
    q.paramByName("p").setText("D'AVILA");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(OdbcTest, ConnectionErrorsNeverShowThePasswordNorLoseTheirWords) {
    const struct {
        const char* server;
        const char* password;
        const char* expected; // in the message, as the driver manager words it
    } cases[] = {
        {"DRIVER=NoSuchDriver;Database=x", "Segredo123", ""},
        // a password that is also a word of the message: the message stays readable
        {"NoSuchDataSource", "Data", "Data source name not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        database_->setParams({QStringLiteral("SERVER NAME=") + c.server, "USER NAME=u",
                              QStringLiteral("PASSWORD=") + c.password});
        try {
            database_->open();
            FAIL() << "expected a connection failure";
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_TRUE(e.message().contains(c.expected)) << e.what();
            EXPECT_FALSE(e.message().contains("****")) << e.what();
            if (!*c.expected) {
                EXPECT_FALSE(e.message().contains(c.password)) << e.what();
            }
        }
        database_->close();
    }
}

TEST_F(OdbcTest, AdoptedHandleStaysConnectedAfterDetach) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)source_->dataSource().toUtf8().constData(),
                                         SQL_NTS, nullptr, 0, nullptr, 0)));

    database_->attach(db::ConnectionKind::Odbc, dbc);
    {
        db::Query q{QStringLiteral("Data_Base")};
        q.setSql({"SELECT count(*) AS n FROM caixa"});
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 3);
    }
    database_->detach();

    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)));
    EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT 1", SQL_NTS)));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

} // namespace
