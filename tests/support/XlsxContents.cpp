#include "XlsxContents.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace nexar::test {

QString xlsxPart(const QString& path, const QString& part) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

namespace {

QStringList sharedStrings(const QString& path) {
    QStringList strings;
    QXmlStreamReader xml(xlsxPart(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
            strings << xml.readElementText();
    return strings;
}

} // namespace

QMap<QString, XlsxCell> xlsxCells(const QString& path, int sheet) {
    const QStringList shared = sharedStrings(path);
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader xml(xlsxPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    QString ref;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            XlsxCell& cell = cells[ref];
            cell.type = xml.attributes().value(QLatin1String("t")).toString();
            if (cell.type.isEmpty())
                cell.type = QStringLiteral("n");
            cell.styled = xml.attributes().hasAttribute(QLatin1String("s"));
        } else if (xml.name() == u"v" || xml.name() == u"t") {
            XlsxCell& cell = cells[ref];
            cell.value = xml.readElementText();
            if (cell.type == u"s")
                cell.value = shared.value(cell.value.toInt());
        }
    }
    return cells;
}

QString xlsxNumberFormat(const QString& path, const QString& ref, int sheet) {
    QString style;
    QXmlStreamReader cells(xlsxPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    while (!cells.atEnd())
        if (cells.readNext() == QXmlStreamReader::StartElement && cells.name() == u"c" &&
            cells.attributes().value(QLatin1String("r")) == ref)
            style = cells.attributes().value(QLatin1String("s")).toString();
    if (style.isEmpty())
        return {};
    QMap<QString, QString> formats; // numFmtId -> formatCode
    QStringList xfs;                // numFmtId of each cell format, in order
    bool inCellXfs = false;
    QXmlStreamReader styles(xlsxPart(path, QStringLiteral("xl/styles.xml")));
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::EndElement && styles.name() == u"cellXfs")
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto a = styles.attributes();
        if (styles.name() == u"numFmt")
            formats[a.value(QLatin1String("numFmtId")).toString()] =
                a.value(QLatin1String("formatCode")).toString();
        else if (styles.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && styles.name() == u"xf")
            xfs << a.value(QLatin1String("numFmtId")).toString();
    }
    return formats.value(xfs.value(style.toInt()));
}

QString xlsxXmlError(const QString& path, const QString& part) {
    QXmlStreamReader xml(xlsxPart(path, part));
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? xml.errorString() : QString();
}

QStringList xlsxSheetNames(const QString& path) {
    QStringList names;
    QXmlStreamReader xml(xlsxPart(path, QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            names << xml.attributes().value(QLatin1String("name")).toString();
    return names;
}

QMap<int, double> xlsxColumnWidths(const QString& path, int sheet) {
    QMap<int, double> widths;
    QXmlStreamReader xml(xlsxPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"col")
            widths[xml.attributes().value(QLatin1String("min")).toInt()] =
                xml.attributes().value(QLatin1String("width")).toDouble();
    return widths;
}

} // namespace nexar::test
