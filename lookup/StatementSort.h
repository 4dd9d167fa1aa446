#pragma once

#include <QString>
#include <QStringList>

namespace nexar::lookup {

// The title-click sort of TF_PesquisaGlobal, which rewrites the caller's own statement text:
// the text is cut at its first "where" and first "order by" (case-insensitive), the filter is
// kept, and a sort on the clicked column is appended, descending when the text already sorts
// ascending by it and ascending otherwise. A text whose whole order part is that quoted column
// loses its sort. Answers the new statement as one line.
QString resortStatement(const QStringList& lines, const QString& columnName);

} // namespace nexar::lookup
