#pragma once

#include <QString>

namespace nexar::oracle {

// Raises EDatabaseError worded as Oracle does: "ORA-00942: table or view does not exist".
[[noreturn]] void raiseOra(int code, const QString& text);

// Where a token sits in the statement, for syntax errors: "line 2, column 7".
QString positionText(const QString& source, int offset);

} // namespace nexar::oracle
