#pragma once

#include <QString>
#include <QStringList>

#include "lookup/StatementMarkers.h"
#include "platform/sqlite/Identifiers.h"

// The statement-line vocabulary shared by the lookup dialogs: the caller's SELECT wrapped as an
// inline view, a WHERE slot and an ORDER BY slot located by marker lines, and the search
// condition built from the user's word. The word only ever reaches SQL inside a string literal.
namespace nexar::lookup {

using sqlite::quoteIdentifier;

// How the search column and the word are compared.
enum class CaseMode { Upper, Lower, Identical };

// Removes blanks and control characters from both ends.
QString trimBlanks(const QString& text);
// The body of a string literal: trimmed, every single quote doubled.
QString literalBody(const QString& text);

// The comparison that follows the column expression: "LIKE '%v%' " for "Contendo", "LIKE 'v%' "
// for "Iniciado", "LIKE '%v' " for "Finalizado", otherwise the operator and a text literal.
QString Predicado(const QString& operador, const QString& valor);

// "WHERE " + column expression by case mode + " " + Predicado.
QString searchLine(CaseMode mode, const QString& column, const QString& operador,
                   const QString& word);

// 0-based position of the last line holding the marker text; 0 when no line does.
int findMarkerLine(const QStringList& lines, const QString& marker);

// Puts a WHERE line right after the WHERE marker, replacing the previous one.
void putWhereLine(QStringList& lines, const QString& whereLine);
// Replaces everything from the ORDER BY marker on with the marker and an ascending sort.
void putOrderLine(QStringList& lines, const QString& columnName);

// "SELECT * FROM (", sql, ")", the two markers and, for a non-empty order field, its sort.
QStringList wrapStatement(const QString& sql, const QString& orderField = {});
// The multi-select dialog's form: "SELECT T.*  FROM (", sql, ") T ", the two markers.
QStringList wrapReportStatement(const QString& sql);

} // namespace nexar::lookup
