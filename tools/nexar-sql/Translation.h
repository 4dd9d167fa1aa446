#pragma once

#include <QString>

struct sqlite3;

namespace nexar::sqlconsole {

// The SQLite text the embedded driver runs for an Oracle statement, with the bind that feeds each
// ?N; for an anonymous block, its steps in order. A role's password is never shown.
QString describeTranslation(sqlite3* db, const QString& oracleSql);

} // namespace nexar::sqlconsole
