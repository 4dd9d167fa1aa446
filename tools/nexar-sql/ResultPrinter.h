#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace nexar::db {
class Query;
}

namespace nexar::sqlconsole {

enum class OutputStyle { Table, Tsv };

// Rows already read, as text.
struct TextTable {
    QStringList header;
    std::vector<QStringList> rows;
    std::vector<bool> rightAligned; // per column; numbers line up on the right
};

// Prints every row of an open query: an aligned table with a header and a row count, or
// tab-separated values with a header line (tabs and line breaks in values become blanks).
// Dates print in dateFormat, an Oracle date format (the session's), or as the module shows them
// when it is empty.
void printRows(db::Query& query, OutputStyle style, std::FILE* out, const QString& dateFormat = {});

// The same for rows at hand.
void printTable(const TextTable& table, OutputStyle style, std::FILE* out);

} // namespace nexar::sqlconsole
