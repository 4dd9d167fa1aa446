#include "platform/db/OdbcConnection.h"

#include "platform/core/Exception.h"
#include "platform/db/BindMarkers.h"
#include "platform/db/OdbcSqliteDialect.h"
#include "platform/db/OdbcStatement.h"

#include <sql.h>
#include <sqlext.h>

namespace nexar::db {

std::unique_ptr<OdbcConnection> OdbcConnection::adopt(void* hdbc) {
    if (!hdbc)
        throw EDatabaseError(QStringLiteral("No database handle to attach to"));
    return std::unique_ptr<OdbcConnection>(new OdbcConnection(nullptr, hdbc, false));
}

std::unique_ptr<OdbcConnection> OdbcConnection::connect(const QString& server, const QString& user,
                                                        const QString& password) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw EDatabaseError(QStringLiteral("Cannot allocate an ODBC environment"));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    try {
        checkOdbc(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env);
        SQLRETURN rc;
        if (server.contains(QLatin1Char('='))) {
            QString connection = server;
            if (!user.isEmpty())
                connection += QStringLiteral(";UID=") + user;
            if (!password.isEmpty())
                connection += QStringLiteral(";PWD=") + password;
            std::u16string text = connection.toStdU16String();
            rc = SQLDriverConnectW(dbc, nullptr, (SQLWCHAR*)text.data(),
                                   static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
        } else {
            std::u16string dsn = server.toStdU16String(), uid = user.toStdU16String(),
                           pwd = password.toStdU16String();
            rc = SQLConnectW(dbc, (SQLWCHAR*)dsn.data(), static_cast<SQLSMALLINT>(dsn.size()),
                             (SQLWCHAR*)uid.data(), static_cast<SQLSMALLINT>(uid.size()),
                             (SQLWCHAR*)pwd.data(), static_cast<SQLSMALLINT>(pwd.size()));
        }
        checkOdbc(rc, SQL_HANDLE_DBC, dbc, password);
    } catch (...) {
        if (dbc)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw;
    }
    return std::unique_ptr<OdbcConnection>(new OdbcConnection(env, dbc, true));
}

OdbcConnection::OdbcConnection(void* env, void* dbc, bool owns)
    : env_(env), dbc_(dbc), owns_(owns) {}

OdbcConnection::~OdbcConnection() {
    dialect_.reset();
    if (!owns_)
        return;
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

OdbcSqliteDialect* OdbcConnection::sqliteDialect() {
    if (!dialectChecked_) {
        if (OdbcSqliteDialect::isSqlite(dbc_))
            dialect_ = std::make_unique<OdbcSqliteDialect>(dbc_);
        dialectChecked_ = true;
    }
    return dialect_.get();
}

std::unique_ptr<Cursor> OdbcConnection::execute(const QString& sql, const ParamList& params) {
    if (OdbcSqliteDialect* dialect = sqliteDialect())
        return dialect->execute(sql, params);
    const MarkedStatement marked = toPositionalMarkers(sql);
    std::vector<Variant> values;
    values.reserve(static_cast<std::size_t>(marked.names.size()));
    for (const QString& name : marked.names) {
        const Param* p = params.find(name);
        if (!p)
            throw EDatabaseError(
                QStringLiteral("ORA-01008: not all variables bound (%1)").arg(name));
        values.push_back(p->value());
    }
    auto cursor = std::make_unique<OdbcCursor>(dbc_);
    cursor->run(marked.sql, std::move(values));
    return cursor;
}

void OdbcConnection::setSessionUser(const QString& user) {
    if (OdbcSqliteDialect* dialect = sqliteDialect())
        dialect->setSessionUser(user);
}

} // namespace nexar::db
