#pragma once

#include <QString>

namespace nexar::test {

// Debian's SQLite ODBC driver registered for this process only: a private odbcinst.ini
// (ODBCSYSINI) and odbc.ini (ODBCINI) in the given folder, nothing under /etc. The data source
// "NexarSqlite" reaches the database file and loads the Oracle dialect extension.
class OdbcDataSource {
public:
    OdbcDataSource(const QString& folder, const QString& databaseFile);
    ~OdbcDataSource();

    static constexpr const char* kDataSource = "NexarSqlite";
    // DRIVER=...;Database=...;LoadExt=...: the same without a data source.
    QString connectionString() const;
    // Whether the driver library is installed (package libsqliteodbc).
    static bool driverInstalled();

private:
    QString database_;
};

} // namespace nexar::test
