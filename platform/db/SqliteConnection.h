#pragma once

#include "platform/db/Connection.h"

struct sqlite3;

namespace nexar::db {

// The embedded driver: a SQLite database file, opened here or adopted from the host.
class SqliteConnection : public Connection {
public:
    // Adopts an open handle; the host keeps ownership.
    static std::unique_ptr<SqliteConnection> adopt(sqlite3* handle);
    // Opens (or creates) the database file; closed with this object.
    static std::unique_ptr<SqliteConnection> open(const QString& path);

    ~SqliteConnection() override;

    QString driverName() const override { return QStringLiteral("EMBEDDED"); }
    bool ownsHandle() const override { return owns_; }
    std::unique_ptr<Cursor> execute(const QString& sql, const ParamList& params) override;

    sqlite3* handle() const { return db_; }

    // Session state seen by the SQL (see platform/db/oracle/DatabaseObjects.h).
    // What USER answers.
    void setSessionUser(const QString& user);
    // Days added to the local clock for SYSDATE (a server clock ahead of the workstation).
    void setClockOffset(double days);
    // Re-reads "NEXAR$ROUTINES" after routines were added or changed.
    void reloadRoutines();

private:
    SqliteConnection(sqlite3* db, bool owns) : db_(db), owns_(owns) {}

    sqlite3* db_;
    bool owns_;
};

// Maps a declared column type (DATE, NUMBER, VARCHAR2, BLOB, ...) to a field type.
FieldType fieldTypeFromDeclared(const char* declaredType);

} // namespace nexar::db
