#include "forms/SortClause.h"

#include "lookup/StatementMarkers.h"
#include "platform/sqlite/Identifiers.h"

namespace nexar::forms {

QStringList sortedByField(QStringList lines, const QString& fieldName) {
    const qsizetype last = lookup::lastLineWith(lines, lookup::orderByMarker());
    if (last >= 0)
        lines.erase(lines.begin() + last, lines.end());
    else
        lines << lookup::whereMarker();
    lines << lookup::orderByMarker()
          << QStringLiteral("ORDER BY ") + sqlite::quoteIdentifier(fieldName);
    return lines;
}

} // namespace nexar::forms
