#pragma once

#include <QString>

namespace nexar::test {

// Debian's SQLite ODBC driver registered for this process only: a private odbcinst.ini
// (ODBCSYSINI) and odbc.ini (ODBCINI) in the given folder, nothing under /etc. The data source
// reaches the database file and loads the Oracle dialect extension.
class OdbcDataSource {
public:
    OdbcDataSource(const QString& folder, const QString& databaseFile);
    ~OdbcDataSource();

    // The data source's name, new for every instance: unixODBC caches what it read of the ini
    // files by section name, whatever the file.
    const QString& dataSource() const { return name_; }
    // DRIVER=...;Database=...;LoadExt=...: the same without a data source.
    QString connectionString() const;
    // Whether the driver library is installed (package libsqliteodbc).
    static bool driverInstalled();

private:
    QString database_;
    QString name_;
};

} // namespace nexar::test
