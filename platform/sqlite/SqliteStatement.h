#pragma once

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>
#include <utility>

namespace nexar::sqlite {

// The one owner of a prepared SQLite statement: finalized when the handle goes, whichever way.
// Header-only: the database layer and the Oracle dialect beneath it both use it.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* stmt) noexcept : stmt_(stmt) {}
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(SqliteStatement&& other) noexcept : stmt_(other.release()) {}
    SqliteStatement& operator=(SqliteStatement&& other) noexcept {
        reset(other.release());
        return *this;
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepares the first statement of sql (bytes long, -1: up to its NUL) in place of the one
    // held; tail gets where the next statement begins. SQLite's result code; on failure, or for a
    // text with no statement, nothing is held.
    int prepare(sqlite3* db, const char* sql, int bytes = -1, const char** tail = nullptr) {
        reset();
        return sqlite3_prepare_v2(db, sql, bytes, &stmt_, tail);
    }

    // As prepare(), raising SQLite's message (after "context: " when given) when it fails.
    static SqliteStatement prepared(sqlite3* db, const QByteArray& sql,
                                    const QString& context = {}) {
        SqliteStatement stmt;
        if (stmt.prepare(db, sql.constData(), static_cast<int>(sql.size())) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            throw EDatabaseError(
                context.isEmpty() ? message : QStringLiteral("%1: %2").arg(context, message));
        }
        return stmt;
    }

    sqlite3_stmt* get() const noexcept { return stmt_; }
    explicit operator bool() const noexcept { return stmt_ != nullptr; }
    // Hands the statement over; the caller finalizes it.
    sqlite3_stmt* release() noexcept { return std::exchange(stmt_, nullptr); }
    void reset(sqlite3_stmt* stmt = nullptr) noexcept {
        sqlite3_finalize(std::exchange(stmt_, stmt));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace nexar::sqlite
