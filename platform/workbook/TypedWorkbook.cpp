#include "platform/workbook/TypedWorkbook.h"

#include "platform/workbook/RowSource.h"
#include "platform/workbook/XlsxFile.h"

#include <cmath>

namespace nexar::workbook {

namespace {

void writeCell(XlsxFile& file, int sheet, int row, int column, ColumnKind kind,
               const RowSource& rows) {
    const Variant value = rows.value(column);
    switch (kind) {
    case ColumnKind::Float:
        file.writeNumber(sheet, row, column, value.isNull() ? 0.0 : value.toDouble());
        break;
    case ColumnKind::Integer:
        file.writeNumber(sheet, row, column,
                         value.isNull() ? 0.0 : static_cast<double>(value.toInt()));
        break;
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        // day zero of the spreadsheet calendar for a null date
        const double days = value.isNull() ? 0.0 : value.toDateTime();
        // a date column may still carry times (an Oracle DATE does): never hide them
        const bool withTime = kind == ColumnKind::DateTime || days != std::floor(days);
        file.writeNumber(sheet, row, column, days,
                         withTime ? CellFormat::DateTime : CellFormat::Date);
        break;
    }
    case ColumnKind::Text:
        file.writeText(sheet, row, column, value.isNull() ? QString() : rows.displayText(column));
        break;
    }
}

} // namespace

qint64 writeTypedWorkbook(RowSource& rows, const QString& path) {
    XlsxFile file(path);
    const int sheet = file.addSheet(QStringLiteral("Relatório"));
    file.addSheet();
    const std::vector<Column> columns = rows.columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        file.writeText(sheet, 0, static_cast<int>(c), columns[c].name);
    qint64 written = 0;
    for (bool more = rows.first(); more; more = rows.next()) {
        const int row = static_cast<int>(++written);
        for (std::size_t c = 0; c < columns.size(); ++c)
            writeCell(file, sheet, row, static_cast<int>(c), columns[c].kind, rows);
    }
    file.commit();
    return written;
}

qint64 writeTypedWorkbook(db::Query& query, const QString& path) {
    QueryRowSource rows(query);
    return writeTypedWorkbook(rows, path);
}

} // namespace nexar::workbook
