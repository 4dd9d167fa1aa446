#pragma once

#include <QString>

struct sqlite3;

namespace nexar::test {

// Runs plain SQLite SQL on a database file through a handle of its own: fixtures build their
// tables this way, apart from the Oracle dialect the module speaks.
void rawExec(const QString& databasePath, const QString& sql);
// The same on a handle that is already open.
void rawExec(sqlite3* handle, const QString& sql);

} // namespace nexar::test
