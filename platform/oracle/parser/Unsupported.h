#pragma once

#include "platform/oracle/parser/Lexer.h"

#include <QString>

namespace nexar::oracle {

// Oracle syntax the embedded database does not answer, recognised so that it is refused by name
// rather than as a stray word. Each answers the feature's name, or an empty text.

// A statement by its first word: MERGE, TRUNCATE, GRANT, a block with DECLARE ...
QString unsupportedStatement(const Token& first);

// A clause after a FROM item, by its word and the token after it (so that the word may still be
// an alias): PIVOT (, AS OF, MODEL DIMENSION, NATURAL JOIN, USING ( ...
QString unsupportedTableClause(const Token& word, const Token& after);

// Whether SQLite's own CREATE, DROP or ALTER knows the object word that follows the verb; DDL
// passes through only then.
bool sqliteKnowsDdl(const QString& verb, const QString& object);

} // namespace nexar::oracle
