#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <initializer_list>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace nexar::oracle {
class SessionState;
}

namespace nexar::sampledb {

// A prepared INSERT run once per row: bulk loading goes straight to SQLite, bypassing the
// Oracle translation that the module's own statements take.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2, ... in order and runs the statement.
    void run(std::initializer_list<Variant> values);

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The file being generated, with the generator's DAYS('yyyy-mm-dd hh:mm:ss') SQL function.
// Errors raise EDatabaseError.
class SqliteWriter {
public:
    explicit SqliteWriter(const QString& path);
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs a script of several statements.
    void exec(const QString& script);
    // Runs a script kept in the Qt resources.
    void execResource(const QString& resourcePath);
    sqlite3* handle() const { return db_; }
    // From here on the tables keep their declared limits, as the embedded driver keeps them
    // (VARCHAR2(n), NUMBER(p,s), NOT NULL on update, foreign keys): call after the DDL.
    void enforceColumnLimits();

private:
    sqlite3* db_ = nullptr;
    std::unique_ptr<oracle::SessionState> session_;
};

// Parses 'yyyy-mm-dd', 'yyyy-mm-dd hh:mm' or 'yyyy-mm-dd hh:mm:ss' into days since 1899-12-30;
// false for any other text.
bool parseIsoDays(const QString& text, double& days);

} // namespace nexar::sampledb
