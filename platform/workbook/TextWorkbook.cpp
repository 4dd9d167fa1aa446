#include "platform/workbook/TextWorkbook.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/workbook/RowSource.h"
#include "platform/workbook/XlsxFile.h"

#include <algorithm>
#include <cmath>

namespace nexar::workbook {

namespace {

// A new worksheet's column width, in characters.
constexpr double kDefaultWidth = 8.43;

void widen(double& width, qsizetype length, int margin) {
    if (width < static_cast<double>(length))
        width = static_cast<double>(length + margin);
}

void writeValue(XlsxFile& file, int sheet, int row, int column, const QString& text,
                const Variant& value) {
    double number = 0;
    if (format::tryStrToFloat(text, number)) {
        file.writeNumber(sheet, row, column, number);
        return;
    }
    // A date needs its separator; most texts are no date, and a failed reading costs.
    if (!text.contains(format::settings().dateSeparator)) {
        file.writeText(sheet, row, column, text);
        return;
    }
    try {
        double days = format::strToDateTime(text);
        // the value as date and time: a display format without the time must not drop it
        if (value.type() == Variant::Type::DateTime)
            days = value.toDateTime();
        file.writeNumber(sheet, row, column, days,
                         days == std::floor(days) ? CellFormat::Date : CellFormat::DateTime);
    } catch (const EConvertError&) {
        file.writeText(sheet, row, column, text);
    }
}

} // namespace

qint64 writeWorkbookFromText(RowSource& rows, const QString& path, int columnCount) {
    XlsxFile file(path);
    const int sheet = file.addSheet();
    const std::vector<Column> columns = rows.columns();
    const int count = columnCount > 0 ? std::min(columnCount, static_cast<int>(columns.size()))
                                      : static_cast<int>(columns.size());
    std::vector<double> widths(static_cast<std::size_t>(count), kDefaultWidth);
    qint64 record = 0;
    for (bool more = rows.first(); more; more = rows.next()) {
        // The header goes with the first record; rows are written in order.
        if (++record == 1)
            for (int c = 0; c < count; ++c) {
                const QString& name = columns[static_cast<std::size_t>(c)].name;
                widen(widths[static_cast<std::size_t>(c)], name.size(), 3);
                file.writeText(sheet, 0, c, name);
            }
        for (int c = 0; c < count; ++c) {
            const Variant value = rows.value(c);
            const QString text = value.toString();
            if (!value.isNull())
                widen(widths[static_cast<std::size_t>(c)], text.size(), 10);
            writeValue(file, sheet, static_cast<int>(record), c, text, value);
        }
    }
    if (record > 0)
        for (int c = 0; c < count; ++c)
            file.setColumnWidth(sheet, c, widths[static_cast<std::size_t>(c)]);
    file.commit();
    return record;
}

qint64 writeWorkbookFromText(db::Query& query, const QString& path, int columnCount) {
    QueryRowSource rows(query);
    return writeWorkbookFromText(rows, path, columnCount);
}

} // namespace nexar::workbook
