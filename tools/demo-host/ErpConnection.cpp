#include "tools/demo-host/ErpConnection.h"

#include "platform/core/Exception.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "sampledb/HostSession.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace nexar::demohost {

ErpConnection ErpConnection::embedded(const QString& path) {
    ErpConnection c;
    sqlite3* handle = sampledb::openErpDatabase(path);
    c.native_ = {sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, handle};
    return c;
}

ErpConnection ErpConnection::odbc(const QString& source) {
    ErpConnection c;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    c.env_ = env;
    c.native_ = {sizeof(NexarDbConnection), NEXAR_DB_ODBC, dbc};
    const QByteArray text = source.toUtf8();
    const SQLRETURN rc =
        source.contains(QLatin1Char('='))
            ? SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.constData(), SQL_NTS, nullptr, 0,
                               nullptr, SQL_DRIVER_NOPROMPT)
            : SQLConnect(dbc, (SQLCHAR*)text.constData(), SQL_NTS, nullptr, 0, nullptr, 0);
    if (!SQL_SUCCEEDED(rc)) {
        c.native_.native_handle = nullptr; // never connected: nothing to disconnect
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        throw Exception(QStringLiteral("Cannot connect to the ODBC data source %1")
                            .arg(withoutPassword(source)));
    }
    return c;
}

ErpConnection::ErpConnection(ErpConnection&& other) noexcept
    : native_(other.native_), env_(other.env_) {
    other.native_.native_handle = nullptr;
    other.env_ = nullptr;
}

ErpConnection::~ErpConnection() {
    if (native_.driver_kind == NEXAR_DB_EMBEDDED && native_.native_handle)
        sqlite3_close(static_cast<sqlite3*>(native_.native_handle));
    if (native_.driver_kind == NEXAR_DB_ODBC && native_.native_handle) {
        SQLDisconnect(native_.native_handle);
        SQLFreeHandle(SQL_HANDLE_DBC, native_.native_handle);
    }
    if (env_)
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

int ErpConnection::companies() const {
    db::Database host(QStringLiteral("HostCheck"));
    host.attach(sampledb::connectionKindOf(native_), native_.native_handle);
    db::Query q(QStringLiteral("HostCheck"));
    q.setSql({QStringLiteral("select count(*) from nexar_fis.empresa")});
    q.open();
    return static_cast<int>(q.field(0).asInteger());
}

QString withoutPassword(const QString& source) {
    if (!source.contains(QLatin1Char('=')))
        return source;
    return db::ConnectionString(source).without(
        {QStringLiteral("PWD"), QStringLiteral("PASSWORD")});
}

} // namespace nexar::demohost
