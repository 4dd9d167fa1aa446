#include "ReportFixture.h"

#include "platform/core/Exception.h"
#include "platform/report/CairoPdf.h"
#include "platform/report/Devices.h"
#include "platform/report/TextMetrics.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

using namespace nexar;
using namespace nexar::report;
using namespace nexar::report::testing;

namespace {

// 120 rows over several pages, as every device test prints them.
using DeviceTest = PagedRunFixture;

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

// Every word pdftotext reads on the first page, with its box in millimetres.
std::vector<std::pair<QString, QRectF>> allWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    std::vector<std::pair<QString, QRectF>> words;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double kMmPerPoint = 25.4 / 72;
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        words.emplace_back(
            m.captured(5),
            QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPoint,
                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kMmPerPoint));
    }
    return words;
}

// Where pdftotext finds a word on the first page, in millimetres.
std::vector<QRectF> wordBoxes(const QString& pdf, const QString& word) {
    std::vector<QRectF> boxes;
    for (const auto& [text, box] : allWords(pdf))
        if (text == word)
            boxes.push_back(box);
    return boxes;
}

// A number too wide for its box never loses digits: it takes a smaller size of its font, or,
// when even the smallest readable one is too wide, fills its box with "#". Texts stay cut.
TEST(NumberOverflow, NumbersShrinkOrShowHashesAndNeverLoseDigits) {
    usePortugueseSeparators();
    const QString number = QStringLiteral("132.611.700,000");
    const FontStyle font; // Arial 8, the layout's own
    const double full = textWidthMm(font, number);
    const double narrow = full * 0.85; // fits at a smaller size
    const double tiny = full * 0.4;    // would need less than the smallest readable size
    const QByteArray json =
        QStringLiteral(
            R"({"name": "numbers", "page": {"width": 210, "height": 100, "margin": 10},
      "detail": {"name": "detail", "height": 6, "elements": [
        {"kind": "field", "name": "fits", "column": "V", "format": "#,0.000", "left": 0, "top": 0, "width": %1, "align": "right"},
        {"kind": "field", "name": "shrinks", "column": "V", "format": "#,0.000", "left": 60, "top": 0, "width": %2, "align": "right"},
        {"kind": "field", "name": "hashes", "column": "V", "format": "#,0.000", "left": 120, "top": 0, "width": %3, "align": "right"},
        {"kind": "field", "name": "text", "column": "T", "left": 160, "top": 0, "width": 8}]},
      "summary": {"name": "summary", "height": 6, "elements": [
        {"kind": "sum", "name": "total", "column": "V", "format": "#,0.000", "left": 60, "top": 0, "width": %2, "align": "right"}]}})")
            .arg(full + 1)
            .arg(narrow)
            .arg(tiny)
            .toUtf8();
    auto layout = parseLayout(json, QStringLiteral("numbers.json"));
    MemoryDataset rows(QStringList{"V", "T"});
    rows.addRow({Variant(132611700.0), Variant("Açougue Bom Preço Ltda")});
    DataSources sources{&rows, {}};

    Generator generator(*layout, sources, printDate());
    const Page page = *generator.nextPage();
    int shrunk = 0, hashed = 0;
    for (const Item& item : page.items) {
        const auto* t = std::get_if<TextRun>(&item);
        if (!t)
            continue;
        SCOPED_TRACE(t->text.toStdString());
        if (t->text.startsWith(QStringLiteral("Açougue"))) {
            EXPECT_EQ(t->font, font) << "a text keeps its size and is cut at its box";
            continue;
        }
        const bool hashes = t->text == QString(t->text.size(), QLatin1Char('#'));
        EXPECT_TRUE(t->text == number || hashes) << "a number printed whole or not at all";
        EXPECT_LE(textWidthMm(t->font, t->text), t->rect.width() + 0.01);
        EXPECT_GE(t->font.pointSize, 5.0);
        if (t->font.pointSize < font.pointSize)
            ++shrunk;
        if (hashes) {
            ++hashed;
            EXPECT_GT(textWidthMm(font, t->text + QLatin1Char('#')), t->rect.width())
                << "the box is filled";
        }
    }
    EXPECT_EQ(shrunk, 2) << "the narrow field and the total";
    EXPECT_EQ(hashed, 1);

    Generator again(*layout, sources, printDate());
    const QString text = dump(*layout, rows);
    EXPECT_EQ(text.count(number), 3) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" 32.611.700,000"))) << text.toStdString();

    // As printed: the whole number lies inside its box on paper too.
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    nexar::test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("numbers.pdf"));
    ASSERT_TRUE(printToPdf(again, pdf));
    // on the page: the fitting field, the narrow one and the total, each inside its box
    const std::vector<QRectF> boxes = wordBoxes(pdf, number);
    ASSERT_EQ(boxes.size(), 3u);
    const double lefts[] = {10, 70, 70};
    const double widths[] = {full + 1, narrow, narrow};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(boxes[i].left(), lefts[i] - 0.3);
        EXPECT_LE(boxes[i].right(), lefts[i] + widths[i] + 0.3);
    }
}

// The cairo device writes the same words at the same places as the QPdfWriter one (within
// 0.2 mm), with its fonts embedded as subsets that text search can read.
TEST_F(DeviceTest, CairoPdfMatchesTheQtDeviceWordForWord) {
    if (QProcess::execute(QStringLiteral("pdffonts"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString qt = dir.file(QStringLiteral("qt.pdf"));
    Generator viaQt(*layout, sources, printDate());
    ASSERT_TRUE(printToPdf(viaQt, qt));
    const QString cairo = dir.file(QStringLiteral("cairo.pdf"));
    {
        QFile file(cairo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CairoPdfDocument document(file, QStringLiteral("Conferência"));
        Generator viaCairo(*layout, sources, printDate());
        while (auto page = viaCairo.nextPage())
            document.addPage(*page);
        document.finish();
    }
    const auto expected = allWords(qt);
    const auto got = allWords(cairo);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [word, box] : expected) {
        double nearest = 1e9;
        for (const auto& [other, at] : got)
            if (other == word)
                nearest = std::min(nearest, std::max({std::abs(at.left() - box.left()),
                                                      std::abs(at.right() - box.right()),
                                                      std::abs(at.top() - box.top()),
                                                      std::abs(at.bottom() - box.bottom())}));
        EXPECT_LE(nearest, 0.2) << word.toStdString();
    }
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {cairo});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n');
    int listed = 0;
    for (const QString& line : lines.mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        ++listed;
        // name+subset tag, then "emb sub uni" all yes
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
            << line.toStdString();
    }
    EXPECT_GT(listed, 0);
}

} // namespace
