#pragma once

#include <QStringList>

namespace nexar::forms {

// Marker lines that end a grid's statement; lookup and consultation windows rewrite what follows.
inline constexpr char16_t kWhereMarker[] = u"/* Clausula WHERE */";
inline constexpr char16_t kOrderByMarker[] = u"/* Clausula ORDER BY */";

// The field name as a quoted identifier, a double quote inside it doubled.
QString quotedFieldName(const QString& fieldName);

// The statement sorted ascending by one field: the last ORDER BY marker line and everything
// after it are replaced (without one, the WHERE marker is appended first), then the ORDER BY
// marker and "ORDER BY" with the quoted field name.
QStringList sortedByField(QStringList lines, const QString& fieldName);

} // namespace nexar::forms
