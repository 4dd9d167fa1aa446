#pragma once

#include <QString>
#include <cstdio>

namespace nexar::terminal {

// Whether the stream is a terminal.
bool isTerminal(std::FILE* stream);

// Control characters made visible in caret notation, as cat -v shows them ("^[" for ESC, "^?"
// for DEL, "M-^[" for U+009B), so text from a database cannot retitle, clear or move a terminal.
// Line breaks and tabs stay.
QString escapeControls(const QString& text);

// The text as it may be written to the stream: escaped for a terminal; a pipe or a file gets it
// as it is.
QString forStream(std::FILE* stream, const QString& text);

} // namespace nexar::terminal
