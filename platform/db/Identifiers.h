#pragma once

#include <QString>

namespace nexar::db {

// The name in double quotes, inner double quotes doubled: SQLite and Oracle quote names alike.
// Header-only so that the dialect under platform/db/oracle, linked beneath this layer, shares it.
inline QString quoteIdentifier(const QString& name) {
    QString q;
    q.reserve(name.size() + 2);
    q += QLatin1Char('"');
    if (name.contains(QLatin1Char('"')))
        q += QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        q += name;
    q += QLatin1Char('"');
    return q;
}

} // namespace nexar::db
