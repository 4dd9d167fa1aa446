/*
 * Turns rows into text. cellText renders one field: null as empty, a blob as its size, a date in
 * the session's format. printRows either streams TSV row by row or collects every row into a
 * TextTable first. printAligned pads each column to its widest cell, then adds a rule and a row
 * count. Every line goes out through put, which passes it through terminal::forStream.
 */
#include "tools/nexar-sql/ResultPrinter.h"

#include "platform/core/TerminalText.h"
#include "platform/db/Query.h"
#include "platform/oracle/functions/DateFormat.h"

namespace nexar::sqlconsole {

namespace {

QString cellText(db::Field& field, const QString& dateFormat) {
    if (field.isNull())
        return {};
    if (field.type() == db::FieldType::Blob)
        return QStringLiteral("<blob %1 bytes>").arg(field.asBlob().size());
    const bool isDate =
        field.type() == db::FieldType::DateTime || field.type() == db::FieldType::Date;
    // Dates use the Oracle format only when one is given; otherwise the field's own display text
    // is used.
    QString text = isDate && !dateFormat.isEmpty()
                       ? oracle::formatDate(field.asDateTime(), dateFormat)
                       : field.displayText();
    // Tabs and line breaks become blanks, so one value never splits a TSV row or an aligned line.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Text from the database reaches a terminal with its control characters made visible.
void put(std::FILE* out, const QString& line) {
    std::fputs(terminal::forStream(out, line).toUtf8().constData(), out);
    std::fputc('\n', out);
}

QStringList currentRow(db::Query& query, const QString& dateFormat) {
    QStringList row;
    for (int c = 0; c < query.fieldCount(); ++c)
        row << cellText(query.field(c), dateFormat);
    return row;
}

TextTable escaped(TextTable table) {
    for (QString& name : table.header)
        name = terminal::escapeControls(name);
    for (QStringList& row : table.rows)
        for (QString& cell : row)
            cell = terminal::escapeControls(cell);
    return table;
}

void printAligned(const TextTable& raw, std::FILE* out) {
    // widths are taken from what the terminal shows
    const TextTable table = terminal::isTerminal(out) ? escaped(raw) : raw;
    // Each row is indexed for every header column, so a row must hold at least as many cells as
    // the header.
    const qsizetype n = table.header.size();
    std::vector<qsizetype> width(n);
    for (qsizetype c = 0; c < n; ++c) {
        width[c] = table.header[c].size();
        for (const QStringList& row : table.rows)
            width[c] = std::max(width[c], row[c].size());
    }
    auto format = [&](const QStringList& cells, bool isHeader) {
        QStringList padded;
        for (qsizetype c = 0; c < n; ++c)
            padded << (!isHeader && table.rightAligned[c] ? cells[c].rightJustified(width[c])
                                                          : cells[c].leftJustified(width[c]));
        return padded.join(QStringLiteral(" | "));
    };
    put(out, format(table.header, true));
    QStringList rule;
    for (qsizetype c = 0; c < n; ++c)
        rule << QString(width[c], QLatin1Char('-'));
    put(out, rule.join(QStringLiteral("-+-")));
    for (const QStringList& row : table.rows)
        put(out, format(row, false));
    // Gives "(1 row)" for one row, and "(0 rows)" or "(3 rows)" otherwise.
    put(out,
        QStringLiteral("(%1 row%2)").arg(table.rows.size()).arg(table.rows.size() == 1 ? "" : "s"));
}

} // namespace

void printTable(const TextTable& table, OutputStyle style, std::FILE* out) {
    if (style == OutputStyle::Table) {
        printAligned(table, out);
        return;
    }
    // Rows already in memory are written as TSV with a header line and no row count.
    put(out, table.header.join(QLatin1Char('\t')));
    for (const QStringList& row : table.rows)
        put(out, row.join(QLatin1Char('\t')));
}

void printRows(db::Query& query, OutputStyle style, std::FILE* out, const QString& dateFormat) {
    TextTable table;
    for (int c = 0; c < query.fieldCount(); ++c)
        table.header << query.field(c).name();
    if (style == OutputStyle::Tsv) {
        // Written as read: an export may be far larger than memory wants to hold.
        put(out, table.header.join(QLatin1Char('\t')));
        for (query.first(); !query.eof(); query.next())
            put(out, currentRow(query, dateFormat).join(QLatin1Char('\t')));
        return;
    }
    for (query.first(); !query.eof(); query.next())
        table.rows.push_back(currentRow(query, dateFormat));
    // Only Float columns right-align; this is filled after the rows are read, just before
    // printing.
    for (int c = 0; c < query.fieldCount(); ++c)
        table.rightAligned.push_back(query.field(c).type() == db::FieldType::Float);
    printAligned(table, out);
}

} // namespace nexar::sqlconsole
