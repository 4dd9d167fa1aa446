#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
struct NexarDbConnection;

namespace nexar::sampledb {

struct HostLogin {
    QString user;
    int company = 1;
    int language = 1;
    QString databasePath;
};

// Does to the open connection what the ERP does before it calls the module: logs the user in,
// enables the application role, sets the date format and the current company, and leaves its
// connection parameters ("*BDE*" rows) in the session table. Answers the rows it wrote.
QStringList prepareHostSession(const NexarDbConnection& connection, const HostLogin& login);
// The same on the embedded database's handle.
QStringList prepareHostSession(sqlite3* handle, const HostLogin& login);

} // namespace nexar::sampledb
