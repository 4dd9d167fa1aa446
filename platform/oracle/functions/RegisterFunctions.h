#pragma once

#include <QString>

struct sqlite3;

namespace nexar::oracle {

class SessionState;

// Registers the SQL functions the translated statements call (ora_concat, ora_to_char,
// ora_to_date, ora_substr, ora_like, ...) and the helpers offered to routine bodies
// (nexar_raise, nexar_date_text). Functions report failures as Oracle-worded SQL errors.
void registerOracleFunctions(sqlite3* db, SessionState* session);
// Removes them again, before the session they point to goes (an adopted handle lives on).
void unregisterOracleFunctions(sqlite3* db);

// Oracle's LIKE: '%' and '_' wildcards, an optional escape character, case-sensitive.
bool likeMatch(const QString& text, const QString& pattern, QChar escape = QChar());

} // namespace nexar::oracle
