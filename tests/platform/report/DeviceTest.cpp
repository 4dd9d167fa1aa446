#include "ReportFixture.h"

#include "platform/core/Exception.h"
#include "platform/report/Devices.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::report;
using namespace nexar::report::testing;

namespace {

std::vector<Row> manyRows(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({1 + i / 25, QStringLiteral("P%1").arg(i / 5), "01/12/2026", 1.0});
    return rows;
}

int pdfPageCount(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                            pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
                            pdf.count("/Type /Page>"));
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        usePortugueseSeparators();
        layout = parseLayout(shippingLayoutJson(), QStringLiteral("shipping.json"));
        rows = shippingRows(manyRows(120));
        lots = lotRows(3);
        sources = DataSources{rows.get(), {{QStringLiteral("lots"), lots.get()}}};
    }
    int expectedPages() {
        Generator g(*layout, sources, printDate());
        int n = 0;
        while (g.nextPage())
            ++n;
        return n;
    }

    nexar::test::TempDir dir;
    std::unique_ptr<Report> layout;
    std::unique_ptr<MemoryDataset> rows, lots;
    DataSources sources;
};

TEST_F(DeviceTest, PdfHasEveryPageAtTheLayoutPaperSizeAndBoldFonts) {
    const int pages = expectedPages();
    ASSERT_GT(pages, 3);
    const QString path = dir.path() + QStringLiteral("/report.pdf");
    Generator generator(*layout, sources, printDate());
    ASSERT_TRUE(printToPdf(generator, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(pdfPageCount(pdf), pages);
    // 210 x 100 mm in points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 283.000000]"));
    EXPECT_TRUE(pdf.contains("Bold")) << "bold face embedded";
}

TEST_F(DeviceTest, CancelledPdfLeavesNoFile) {
    const QString path = dir.path() + QStringLiteral("/cancelled.pdf");
    Generator generator(*layout, sources, printDate());
    const bool done =
        printToPdf(generator, path, [](const Generator& g) { return g.pagesDone() < 2; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DeviceTest, PrinterHonoursThePageRange) {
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

// A small tmpfs mounted for one test, so that a run fills the disk; unmounted when done.
class SmallDisk {
public:
    SmallDisk(const QString& mountPoint, qint64 bytes) : path_(mountPoint) {
        QDir().mkpath(path_);
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(bytes),
                                      "nexar-full-disk", path_}) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {path_});
    }
    bool mounted() const { return mounted_; }

private:
    QString path_;
    bool mounted_ = false;
};

TEST_F(DeviceTest, FullDiskUnderThePrinterKeepsTheEarlierFileAndReportsTheFailure) {
    const QString probe = dir.path() + QStringLiteral("/probe.pdf");
    {
        Generator generator(*layout, sources, printDate());
        ASSERT_TRUE(printToPdf(generator, probe));
    }
    const qint64 fullSize = QFileInfo(probe).size();
    // room for the earlier file but not for the new one
    const qint64 room = std::max<qint64>(16384, fullSize / 2 / 4096 * 4096);
    ASSERT_LT(room, fullSize);
    SmallDisk disk(dir.path() + QStringLiteral("/disk"), room);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (mounting needs root)";

    const QString path = dir.path() + QStringLiteral("/disk/report.pdf");
    const QByteArray earlier = "%PDF-1.4 the report printed yesterday\n%%EOF\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlier), earlier.size());
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Generator generator(*layout, sources, printDate());
    bool done = true;
    EXPECT_THROW(done = printToDevice(generator, printer, 1, 0), nexar::Exception);
    EXPECT_TRUE(done) << "no silent 'false' either: the failure is raised";

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/disk")).entryList(QDir::Files),
              QStringList{QStringLiteral("report.pdf")})
        << "nothing left beside it";
}

} // namespace
