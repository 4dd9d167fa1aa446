/*
 * Builds Oracle-style error messages and turns an offset in the statement text into a 1-based line
 * and column.
 */
#include "platform/oracle/Errors.h"

#include "platform/core/Exception.h"

namespace nexar::oracle {

void raiseOra(int code, const QString& text) {
    // The code is zero-padded to five digits: 942 gives "ORA-00942".
    throw EDatabaseError(QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text));
}

QString positionText(const QString& source, int offset) {
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset && i < source.size(); ++i) {
        if (source[i] == QLatin1Char('\n')) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace nexar::oracle
