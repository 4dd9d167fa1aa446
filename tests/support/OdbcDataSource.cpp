#include "support/OdbcDataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace nexar::test {

namespace {

constexpr const char* kDriver = "NexarSQLite3";

void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

} // namespace

OdbcDataSource::OdbcDataSource(const QString& folder, const QString& databaseFile)
    : database_(databaseFile) {
    static int made = 0;
    name_ = QStringLiteral("NexarSqlite%1").arg(++made);
    writeFile(QDir(folder).filePath("odbcinst.ini"),
              QStringLiteral("[%1]\nDescription=SQLite3 ODBC driver\nDriver=%2\nDontDLClose=1\n")
                  .arg(QLatin1String(kDriver), QStringLiteral(NEXAR_SQLITE_ODBC_DRIVER)));
    writeFile(QDir(folder).filePath("odbc.ini"),
              QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\nLoadExt=%4\nNoCreat=1\n")
                  .arg(name_, QLatin1String(kDriver), databaseFile,
                       QStringLiteral(NEXAR_ORACLE_SQLITE_EXTENSION)));
    // The driver loads unixODBC's installer library for every connection and unloads it again,
    // leaking a little each time; kept loaded, a sanitizer's report names it and the suppression
    // in tests/sanitizers/lsan.supp applies.
    static void* const keptLoaded = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    Q_UNUSED(keptLoaded);
    qputenv("ODBCSYSINI", folder.toUtf8());
    qputenv("ODBCINI", QDir(folder).filePath("odbc.ini").toUtf8());
}

OdbcDataSource::~OdbcDataSource() {
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
}

QString OdbcDataSource::connectionString() const {
    return QStringLiteral("DRIVER=%1;Database=%2;LoadExt=%3;NoCreat=1")
        .arg(QLatin1String(kDriver), database_, QStringLiteral(NEXAR_ORACLE_SQLITE_EXTENSION));
}

bool OdbcDataSource::driverInstalled() {
    return QFileInfo::exists(QStringLiteral(NEXAR_SQLITE_ODBC_DRIVER));
}

} // namespace nexar::test
