#include "tools/nexar-sql/ResultPrinter.h"

#include "platform/db/Query.h"

#include <QStringList>
#include <vector>

namespace nexar::sqlconsole {

namespace {

QString cellText(db::Field& field) {
    if (field.isNull())
        return {};
    if (field.type() == db::FieldType::Blob)
        return QStringLiteral("<blob %1 bytes>").arg(field.asBlob().size());
    QString text = field.displayText();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool rightAligned(db::FieldType type) {
    return type == db::FieldType::Float;
}

void put(std::FILE* out, const QString& line) {
    std::fputs(line.toUtf8().constData(), out);
    std::fputc('\n', out);
}

} // namespace

void printRows(db::Query& query, OutputStyle style, std::FILE* out) {
    const int n = query.fieldCount();
    QStringList header;
    for (int c = 0; c < n; ++c)
        header << query.field(c).name();
    if (style == OutputStyle::Tsv) {
        put(out, header.join(QLatin1Char('\t')));
        for (query.first(); !query.eof(); query.next()) {
            QStringList row;
            for (int c = 0; c < n; ++c)
                row << cellText(query.field(c));
            put(out, row.join(QLatin1Char('\t')));
        }
        return;
    }
    std::vector<QStringList> rows;
    for (query.first(); !query.eof(); query.next()) {
        QStringList row;
        for (int c = 0; c < n; ++c)
            row << cellText(query.field(c));
        rows.push_back(row);
    }
    std::vector<qsizetype> width(n);
    for (int c = 0; c < n; ++c) {
        width[c] = header[c].size();
        for (const QStringList& row : rows)
            width[c] = std::max(width[c], row[c].size());
    }
    auto format = [&](const QStringList& cells, bool isHeader) {
        QStringList padded;
        for (int c = 0; c < n; ++c)
            padded << (!isHeader && rightAligned(query.field(c).type())
                           ? cells[c].rightJustified(width[c])
                           : cells[c].leftJustified(width[c]));
        return padded.join(QStringLiteral(" | "));
    };
    put(out, format(header, true));
    QStringList rule;
    for (int c = 0; c < n; ++c)
        rule << QString(width[c], QLatin1Char('-'));
    put(out, rule.join(QStringLiteral("-+-")));
    for (const QStringList& row : rows)
        put(out, format(row, false));
    put(out, QStringLiteral("(%1 row%2)").arg(rows.size()).arg(rows.size() == 1 ? "" : "s"));
}

} // namespace nexar::sqlconsole
