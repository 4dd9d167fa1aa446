#pragma once

#include <QString>

namespace nexar::test {

// Runs plain SQLite SQL on a database file through a handle of its own: fixtures build their
// tables this way, apart from the Oracle dialect the module speaks.
void rawExec(const QString& databasePath, const QString& sql);

} // namespace nexar::test
