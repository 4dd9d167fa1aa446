#include "platform/db/BindMarkers.h"

#include "platform/oracle/parser/Lexer.h"

namespace nexar::db {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}

// Index just past a region that starts at i and runs to the closing text, or the end.
qsizetype skipTo(const QString& sql, qsizetype from, const QString& closing) {
    const qsizetype end = sql.indexOf(closing, from);
    return end < 0 ? sql.size() : end + closing.size();
}

} // namespace

MarkedStatement toPositionalMarkers(const QString& sql) {
    MarkedStatement out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = i;
        if (oracle::isAlternativeQuote(sql, i)) {
            const QChar closing = oracle::closingQuoteDelimiter(sql[i + 2]);
            end = skipTo(sql, i + 3, QString(closing) + QLatin1Char('\''));
        } else if (c == QLatin1Char('\'')) {
            // '' inside a literal is an escaped quote: two adjacent literals read the same way
            end = skipTo(sql, i + 1, QStringLiteral("'"));
        } else if (c == QLatin1Char('"')) {
            end = skipTo(sql, i + 1, QStringLiteral("\""));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = skipTo(sql, i + 2, QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = skipTo(sql, i + 2, QStringLiteral("*/"));
        } else if (c == QLatin1Char(':') && isNameChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        if (end > i) {
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace nexar::db
