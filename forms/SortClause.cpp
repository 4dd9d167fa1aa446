#include "forms/SortClause.h"

#include "platform/db/StatementLines.h"

namespace nexar::forms {

QStringList sortedByField(QStringList lines, const QString& fieldName) {
    const qsizetype last = db::lastLineWith(lines, db::kOrderByMarker);
    if (last >= 0)
        lines.erase(lines.begin() + last, lines.end());
    else
        lines << db::kWhereMarker;
    lines << db::kOrderByMarker << QStringLiteral("ORDER BY ") + db::quoteIdentifier(fieldName);
    return lines;
}

} // namespace nexar::forms
