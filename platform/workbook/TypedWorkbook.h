#pragma once

#include <QString>

namespace nexar::db {
class Query;
}

namespace nexar::workbook {

class RowSource;

// The report framework's spreadsheet of a dataset: a worksheet "Relatório" followed by one empty
// worksheet. Row 1 holds the column names; then one row per record, each cell typed by its
// column: numbers (integers whole), dates and date-times as date values, anything else as the
// text the column displays. A null number or date is written as 0, a null text leaves the cell
// empty. The target is replaced only once the workbook is complete; failures raise
// nexar::Exception and leave an earlier file as it was. Answers the number of records written.
qint64 writeTypedWorkbook(RowSource& rows, const QString& path);
// The same for the rows of an open query, from its first record; leaves the query at its end.
qint64 writeTypedWorkbook(db::Query& query, const QString& path);

} // namespace nexar::workbook
