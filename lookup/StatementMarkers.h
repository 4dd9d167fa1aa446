#pragma once

#include <QString>
#include <QStringList>

// The marker lines of statements that windows rewrite in place: the lookup dialogs and the
// consultation forms put their WHERE and ORDER BY clauses after them.
namespace nexar::lookup {

inline QString whereMarker() {
    return QStringLiteral("/* Clausula WHERE */");
}
inline QString orderByMarker() {
    return QStringLiteral("/* Clausula ORDER BY */");
}

// 0-based position of the last line holding the marker text; -1 when no line does.
inline qsizetype lastLineWith(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}

} // namespace nexar::lookup
