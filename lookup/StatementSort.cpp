#include "lookup/StatementSort.h"

#include "lookup/LookupSql.h"

namespace nexar::lookup {

namespace {

const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

// The text from a 0-based position up to the final line break; empty when the span is empty.
QString span(const QString& text, qsizetype from, qsizetype to) {
    return to > from ? text.mid(from, to - from) : QString();
}

} // namespace

QString resortStatement(const QStringList& lines, const QString& columnName) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));
    const qsizetype end = text.size() - 1; // leaves out the final line break

    // Each part starts one character past its keyword, as the statement writes a blank there.
    QString head = text;
    QString filter;
    QString orderPart;
    if (where >= 0 && order < 0) {
        filter = span(text, where + 6, end);
        head = text.left(where);
    } else if (where < 0 && order >= 0) {
        orderPart = span(text, order + 9, end);
        head = text.left(order);
    } else if (where >= 0 && order >= 0) {
        filter = span(text, where + 6, order);
        orderPart = span(text, order + 9, end);
        head = text.left(where);
    }

    QString result = head;
    if (!filter.isEmpty())
        result += QStringLiteral(" where ") + trimBlanks(filter);
    const QString quoted = sqlite::quoteIdentifier(columnName);
    const QString direction = text.contains(QStringLiteral(" order by ") + quoted + kAscending)
                                  ? kDescending
                                  : kAscending;
    if (orderPart != quoted)
        result += QStringLiteral(" order by ") + quoted + direction;
    return result;
}

} // namespace nexar::lookup
