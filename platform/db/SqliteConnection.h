#pragma once

#include "platform/db/Connection.h"

struct sqlite3;

namespace nexar::output {
class ProtectedFile;
}

namespace nexar::oracle {
struct Translation;
}

namespace nexar::db {

// How long every connection the project opens on an embedded database waits for another
// process's lock before the statement fails (ORA-00054).
inline constexpr int kLockWaitMilliseconds = 10000;

// The embedded driver: a SQLite database file, opened here or adopted from the host. Statements
// are Oracle SQL; each goes through the Oracle dialect translator (platform/oracle), whose
// translations are cached per statement text and bind types. The database objects it relies on
// (routines, session state, roles) are described in platform/oracle/catalog/DatabaseObjects.h.
// CREATE, DROP and ALTER statements are SQLite's own and pass through unchanged.
class SqliteConnection : public Connection {
public:
    // Adopts an open handle; the host keeps ownership.
    static std::unique_ptr<SqliteConnection> adopt(sqlite3* handle);
    // Opens an existing database file (or ":memory:"); closed with this object. A missing file
    // raises "database file not found": only the generator creates databases.
    static std::unique_ptr<SqliteConnection> open(const QString& path);

    ~SqliteConnection() override;

    QString driverName() const override { return QStringLiteral("EMBEDDED"); }
    bool ownsHandle() const override { return owns_; }
    std::unique_ptr<Cursor> execute(const QString& sql, const ParamList& params) override;
    bool canInterrupt() const override { return true; }
    void interrupt() override;

    sqlite3* handle() const { return db_; }

    // Session state seen by the SQL (see platform/oracle/catalog/DatabaseObjects.h).
    // What USER answers.
    void setSessionUser(const QString& user);
    // The session's NLS_DATE_FORMAT, as ALTER SESSION or the ERP's log-in left it.
    QString sessionDateFormat() const;
    // Days added to the local clock for SYSDATE (a server clock ahead of the workstation).
    void setClockOffset(double days);
    // Re-reads "NEXAR$ROUTINES" after routines were added or changed.
    void reloadRoutines();
    // Forgets cached translations and table types (done by itself when the schema changes).
    void clearTranslationCache();
    // Translations held in the cache, for measurements.
    std::size_t cachedTranslations() const;

private:
    struct Oracle;

    SqliteConnection(sqlite3* db, bool owns);
    std::shared_ptr<const oracle::Translation> translation(const QString& sql,
                                                           const ParamList& params);
    void refreshIfSchemaChanged();
    std::unique_ptr<Cursor> runBlock(const oracle::Translation& tr, const ParamList& params);
    void enableRole(const oracle::Translation& tr);

    sqlite3* db_;
    bool owns_;
    std::unique_ptr<Oracle> oracle_;
    // No report or export may land on the database while it is open.
    std::unique_ptr<output::ProtectedFile> protected_;
};

// Maps a declared column type (DATE, NUMBER, VARCHAR2, BLOB, ...) to a field type.
FieldType fieldTypeFromDeclared(const char* declaredType);

} // namespace nexar::db
