/*
 * Builds the lookup statement as a list of lines. The caller's SELECT is wrapped as an inline
 * view, followed by a WHERE marker line and an ORDER BY marker line. Helpers then replace whatever
 * follows each marker. A search condition puts the user's word inside a single-quoted literal with
 * its quotes doubled, and the column through sqlite::quoteIdentifier. putWhereLine and
 * putOrderLine expect the markers that the two wrap functions place.
 */
#include "lookup/LookupSql.h"

#include "platform/core/Format.h"

#include <algorithm>

namespace nexar::lookup {

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit at or below the space character counts as blank, so tabs and line breaks at
    // either end go too; interior ones stay. For example, " \tabc\n" gives "abc".
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString literalBody(const QString& text) {
    QString body = trimBlanks(text);
    // Doubling keeps the word inside the literal: O'Neil becomes O''Neil.
    body.replace(QLatin1Char('\''), QLatin1String("''"));
    return body;
}

QString Predicado(const QString& operador, const QString& valor) {
    const QString v = literalBody(valor);
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    // Any other operator text is written as it stands before a text literal. For example, "=" with
    // 10 gives "= '10' ".
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString searchLine(CaseMode mode, const QString& column, const QString& operador,
                   const QString& word) {
    const QString quoted = sqlite::quoteIdentifier(column);
    QString expression;
    QString value;
    switch (mode) {
    case CaseMode::Upper:
        expression = QStringLiteral("Upper(") + quoted + QLatin1Char(')');
        // The column goes through SQL Upper and the word through format::upperAscii, so both sides
        // are compared in the same case.
        value = format::upperAscii(word);
        break;
    case CaseMode::Lower:
        expression = QStringLiteral("Lower(") + quoted + QLatin1Char(')');
        value = format::lowerAscii(word);
        break;
    case CaseMode::Identical:
        expression = quoted;
        value = word;
        break;
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + Predicado(operador, value);
}

int findMarkerLine(const QStringList& lines, const QString& marker) {
    // A negative result from lastLineWith is clamped to 0, so a missing marker points at the first
    // line.
    return static_cast<int>(std::max<qsizetype>(0, lastLineWith(lines, marker)));
}

void putWhereLine(QStringList& lines, const QString& whereLine) {
    const int w = findMarkerLine(lines, whereMarker());
    const int o = findMarkerLine(lines, orderByMarker());
    // Removes the old WHERE marker and any WHERE line up to the ORDER BY marker before inserting
    // fresh ones. For example, with W at 3 and O at 4, the first call removes one line and leaves
    // W at 3, the condition at 4 and O at 5. A second call removes two lines.
    if (o > w)
        lines.remove(w, o - w);
    lines.insert(w, whereMarker());
    lines.insert(w + 1, whereLine);
}

void putOrderLine(QStringList& lines, const QString& columnName) {
    const int o = findMarkerLine(lines, orderByMarker());
    // Drops the marker and everything after it, including an earlier sort or any lines appended
    // after it.
    lines.remove(o, lines.size() - o);
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + sqlite::quoteIdentifier(columnName);
}

QStringList wrapStatement(const QString& sql, const QString& orderField) {
    // The caller's SQL stays a single element, so the marker positions do not depend on its
    // length.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker(),
                      orderByMarker()};
    const QString order = trimBlanks(orderField);
    // A blank order field leaves the ORDER BY slot empty.
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + sqlite::quoteIdentifier(order);
    return lines;
}

QStringList wrapReportStatement(const QString& sql) {
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), whereMarker(),
            orderByMarker()};
}

} // namespace nexar::lookup
