#include "forms/SortClause.h"

namespace nexar::forms {

QString quotedFieldName(const QString& fieldName) {
    QString quoted = fieldName;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList sortedByField(QStringList lines, const QString& fieldName) {
    const QString orderByMarker = QString::fromUtf16(kOrderByMarker);
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(orderByMarker))
            last = i;
    }
    if (last >= 0)
        lines.erase(lines.begin() + last, lines.end());
    else
        lines << QString::fromUtf16(kWhereMarker);
    lines << orderByMarker << QStringLiteral("ORDER BY ") + quotedFieldName(fieldName);
    return lines;
}

} // namespace nexar::forms
