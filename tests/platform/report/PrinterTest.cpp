#include "ReportFixture.h"

#include "platform/core/Exception.h"
#include "platform/report/PrinterOutput.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::report;
using namespace nexar::report::testing;

namespace {

using PrinterTest = PagedRunFixture;

TEST_F(PrinterTest, PrinterHonoursThePageRange) {
    const QString path = dir.path() + QStringLiteral("/range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    Generator generator(*layout, sources, printDate());
    ASSERT_TRUE(printToPrinter(generator, printer));
    EXPECT_EQ(generator.pagesDone(), 3) << "generation stops after the last wanted page";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPageCount(file.readAll()), 2);
}

TEST_F(PrinterTest, FullDiskUnderThePrinterKeepsTheEarlierFileAndReportsTheFailure) {
    const QString path = dir.path() + QStringLiteral("/disk/report.pdf");
    const auto disk = fullDiskWithAnEarlierReport(path);
    if (!disk)
        GTEST_SKIP() << "cannot mount a small tmpfs here (mounting needs root)";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Generator generator(*layout, sources, printDate());
    bool done = true;
    EXPECT_THROW(done = printToPrinter(generator, printer, 1, 0), nexar::Exception);
    EXPECT_TRUE(done) << "no silent 'false' either: the failure is raised";

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kEarlierReport);
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/disk")).entryList(QDir::Files),
              QStringList{QStringLiteral("report.pdf")})
        << "nothing left beside it";
}

TEST_F(PrinterTest, CurrentPageOnlyToAPrintersFile) {
    const QString path = dir.path() + QStringLiteral("/current.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Generator generator(*layout, sources, printDate());
    ASSERT_TRUE(printToPrinter(generator, printer, 2, 2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPageCount(file.readAll()), 1);
}

} // namespace
