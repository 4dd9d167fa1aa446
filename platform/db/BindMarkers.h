#pragma once

#include <QString>
#include <QStringList>

namespace nexar::db {

// A statement with its named binds turned into ODBC '?' markers.
struct MarkedStatement {
    QString sql;
    QStringList names; // one per marker, in order; a repeated name appears once per occurrence
};

// Replaces every :NAME and :1 outside string literals (q'[...]' ones too), quoted identifiers and
// comments with '?'.
// ":=" (PL/SQL assignment) is left alone.
MarkedStatement toPositionalMarkers(const QString& sql);

} // namespace nexar::db
