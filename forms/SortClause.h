#pragma once

#include <QStringList>

namespace nexar::forms {

// The statement sorted ascending by one field: the last ORDER BY marker line and everything
// after it are replaced (without one, the WHERE marker is appended first), then the ORDER BY
// marker and "ORDER BY" with the quoted field name.
QStringList sortedByField(QStringList lines, const QString& fieldName);

} // namespace nexar::forms
