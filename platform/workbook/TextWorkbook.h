#pragma once

#include <QString>

namespace nexar::db {
class Query;
}

namespace nexar::workbook {

class RowSource;

// The spreadsheet of a dataset as a spreadsheet application fills it from texts: one worksheet,
// the column names written with the first record (no record, no cell), each value's text read
// under the user's number and date settings and written as a number when it reads as one, else
// as a date when it reads as one, else as text; a column grows to its longest name (+3) or value
// (+10). `columnCount` 0 exports every column, N only the first N. Replaces the target only once
// complete; failures raise nexar::Exception. Answers the number of records written.
qint64 writeWorkbookFromText(RowSource& rows, const QString& path, int columnCount);
qint64 writeWorkbookFromText(db::Query& query, const QString& path, int columnCount);

} // namespace nexar::workbook
