#pragma once

#include "include/nexar_module.h"
#include "platform/db/Database.h"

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

// The steps the ERP takes on every session it opens, after the login itself
// (datamodule::logInAsErp), with this database's role password, on the open database of that
// alias.
void logInAsErp(const QString& databaseAlias, int company);

// Does to the open connection what the ERP does before it calls the module: logs the user in,
// enables the application role, sets the date format and the current company, and leaves its
// connection parameters ("*BDE*" rows) in the session table. Answers the rows it wrote.
QStringList prepareHostSession(const NexarDbConnection& connection, const HostLogin& login);
// The same on the embedded database's handle.
QStringList prepareHostSession(sqlite3* handle, const HostLogin& login);

// How the database layer names the kind of a host's connection.
db::ConnectionKind connectionKindOf(const NexarDbConnection& host);

// Opens an existing embedded ERP database for a host: read and write, waiting for other processes'
// locks (db::kLockWaitMilliseconds). Raises nexar::Exception saying what is wrong: a missing
// file, a file that is no ERP database, a file the session cannot write (logging in records the
// session's parameters). The caller closes the handle.
sqlite3* openErpDatabase(const QString& path);

// An existing embedded ERP database opened and logged in as the ERP does, for the programs that
// stand in for the host (report runner, benchmarks). Raises nexar::Exception when the file is
// missing or cannot be opened; never creates one.
class HostConnection {
public:
    explicit HostConnection(const HostLogin& login);
    ~HostConnection();
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

    // What a host hands the module's DBSync.
    const NexarDbConnection* connection() const { return &connection_; }
    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
    NexarDbConnection connection_{};
};

} // namespace nexar::sampledb
