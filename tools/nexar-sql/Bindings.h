#pragma once

#include "platform/db/Param.h"

#include <QString>

namespace nexar::sqlconsole {

// How a command-line binding is typed: -p guesses (number, else text), -t is text, -d a date
// "dd/mm/yyyy" with an optional time, -n null.
enum class BindKind { Guess, Text, Date, Null };

// Parses "NAME=value" (or "NAME" for null) and sets the parameter; raises EConvertError with a
// message naming the option for malformed input.
void applyBinding(db::ParamList& params, BindKind kind, const QString& binding);

// Whether a statement is a query (SELECT or WITH, after leading comments and parentheses);
// anything else runs as a command.
bool returnsRows(const QString& statement);

} // namespace nexar::sqlconsole
