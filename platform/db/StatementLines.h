#pragma once

#include "platform/db/Identifiers.h"

#include <QString>
#include <QStringList>

// The vocabulary of statements held as lines that windows rewrite in place: the marker lines
// that locate the WHERE and ORDER BY slots, and names quoted for SQL.
namespace nexar::db {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// 0-based position of the last line holding the marker text; -1 when no line does.
qsizetype lastLineWith(const QStringList& lines, const QString& marker);

} // namespace nexar::db
