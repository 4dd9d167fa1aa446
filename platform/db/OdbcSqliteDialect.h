#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

namespace nexar::db {

// Oracle statements on SQLite reached through ODBC (Debian's SQLite ODBC driver): each statement
// is translated as the embedded driver translates it, reading the catalogue through the same
// connection, and runs with its binds as '?' markers. The data source must load the dialect's
// SQLite extension (libnexar_oracle_sqlite.so, through the driver's LoadExt attribute), which
// brings the Oracle functions, the session state and the routines into the driver's connection.
class OdbcSqliteDialect {
public:
    explicit OdbcSqliteDialect(void* dbc);
    ~OdbcSqliteDialect();
    OdbcSqliteDialect(const OdbcSqliteDialect&) = delete;
    OdbcSqliteDialect& operator=(const OdbcSqliteDialect&) = delete;

    // Whether the DBMS behind the connection is SQLite (SQLGetInfo's DBMS name).
    static bool isSqlite(void* dbc);

    std::unique_ptr<Cursor> execute(const QString& oracleSql, const ParamList& params);
    // What USER answers in this session.
    void setSessionUser(const QString& user);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace nexar::db
