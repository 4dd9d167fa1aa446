#pragma once

#include <QString>
#include <cstdio>

namespace nexar::db {
class Query;
}

namespace nexar::sqlconsole {

enum class OutputStyle { Table, Tsv };

// Prints every row of an open query: an aligned table with a header and a row count, or
// tab-separated values with a header line (tabs and line breaks in values become blanks).
void printRows(db::Query& query, OutputStyle style, std::FILE* out);

} // namespace nexar::sqlconsole
