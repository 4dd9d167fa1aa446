#include "support/OdbcDataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    writeFile(QDir(folder).filePath("odbcinst.ini"),
              QStringLiteral("[%1]\nDescription=SQLite3 ODBC driver\nDriver=%2\n")
                  .arg(QLatin1String(kDriver), QStringLiteral(NEXAR_SQLITE_ODBC_DRIVER)));
    writeFile(QDir(folder).filePath("odbc.ini"),
              QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\nLoadExt=%4\nNoCreat=1\n")
                  .arg(QLatin1String(kDataSource), QLatin1String(kDriver), databaseFile,
                       QStringLiteral(NEXAR_ORACLE_SQLITE_EXTENSION)));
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
