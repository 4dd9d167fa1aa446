#pragma once

#include <QString>

namespace nexar::sqlite {

// The name in double quotes, inner double quotes doubled: SQLite and Oracle quote names alike.
// Header-only: the database layer and the Oracle dialect beneath it both use it.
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

} // namespace nexar::sqlite
