#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <ostream>

namespace nexar::test {

// One cell of a worksheet as the file holds it.
struct XlsxCell {
    QString type;  // "n" for numbers, "inlineStr" or "s" for texts
    QString value; // the number as written, or the text
    bool styled = false;
    bool operator==(const XlsxCell&) const = default;
};

inline void PrintTo(const XlsxCell& cell, std::ostream* os) {
    *os << cell.type.toStdString() << " \"" << cell.value.toStdString() << '"'
        << (cell.styled ? " styled" : "");
}

// A part of the workbook's zip (for example "xl/worksheets/sheet1.xml"); empty when missing.
QString xlsxPart(const QString& path, const QString& part);
// The cells of a worksheet by reference ("A1"), texts resolved.
QMap<QString, XlsxCell> xlsxCells(const QString& path, int sheet = 1);
// The number format of a cell ("dd/mm/yyyy hh:mm:ss"); empty for an unstyled one.
QString xlsxNumberFormat(const QString& path, const QString& ref, int sheet = 1);
// What an XML reader says of a part; empty when it is well-formed.
QString xlsxXmlError(const QString& path, const QString& part);
// The worksheet names in order.
QStringList xlsxSheetNames(const QString& path);
// The widths of the <cols> entries, by first column (1-based).
QMap<int, double> xlsxColumnWidths(const QString& path, int sheet = 1);

} // namespace nexar::test
