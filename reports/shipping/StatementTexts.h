#pragma once

#include <QString>
#include <QStringList>

namespace nexar::shipping {

// The SQL texts the shipping report sends, kept as files under sql/ and compiled into the module.
// Each is read once and kept: a file holds one statement, one text line per line, and its last
// line break is not part of it. Paths are relative to sql/ ("templates/Q_ExpedicaoAnalitico.sql").
// Raise nexar::Exception for a path the module does not hold.
QStringList statementLines(const QString& path);
QString statementText(const QString& path);
// The line named name in a "name<TAB>line" file; '#' lines are comments.
QString namedLine(const QString& path, const QString& name);
// Whether the module holds a text at that path.
bool hasStatement(const QString& path);
// The file names of a folder ("searches"), sorted.
QStringList statementFiles(const QString& folder);

} // namespace nexar::shipping
