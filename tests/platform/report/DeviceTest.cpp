/*
 * Tests the report's PDF output. The PagedRunFixture layout is run through a Generator and printed
 * with printToPdf by the cairo or the Qt device, and the file is checked for page count, paper
 * size, fonts, word positions and rendered ink. Other tests cover a cancelled run, a full disk and
 * a dataset that fails mid-run; each must leave any earlier file byte-for-byte and nothing beside
 * it. Further tests check that numbers shrink or turn to hashes in narrow boxes. Checks that need
 * pdftotext, poppler-utils or a mountable tmpfs are skipped where those are missing.
 */
#include "ReportFixture.h"

#include "platform/core/Exception.h"
#include "platform/report/CairoPdf.h"
#include "platform/report/Devices.h"
#include "platform/report/TextMetrics.h"
#include "support/PdfText.h"
#include "support/SmallDisk.h"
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

// At 72 points per inch, 210 mm is 595.3 pt and 100 mm is 283.5 pt. Every MediaBox must match
// those sizes, and there must be exactly one box per page.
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
    // 210 x 100 mm in points, on every page.
    static const QRegularExpression mediaBox(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    int boxes = 0;
    // boxes is counted in the loop's increment, so it ends as the number of MediaBox matches.
    for (auto it = mediaBox.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); ++boxes) {
        const auto m = it.next();
        EXPECT_NEAR(m.captured(1).toDouble(), 595.3, 0.5);
        EXPECT_NEAR(m.captured(2).toDouble(), 283.5, 0.6);
    }
    EXPECT_EQ(boxes, pages);
    EXPECT_TRUE(pdf.contains("Bold")) << "bold face embedded";
}

// The callback's result says whether to go on. It turns false once two pages are done, so
// printToPdf returns false and must leave no partial file at the path.
TEST_F(DeviceTest, CancelledPdfLeavesNoFile) {
    const QString path = dir.path() + QStringLiteral("/cancelled.pdf");
    Generator generator(*layout, sources, printDate());
    const bool done =
        printToPdf(generator, path, [](const Generator& g) { return g.pagesDone() < 2; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(QFile::exists(path));
}

// fullDiskWithAnEarlierReport puts a report at the path on a small, full filesystem, and returns
// empty when it cannot mount one. The test then skips.
TEST_F(DeviceTest, AFullDiskKeepsTheEarlierFileAndReportsTheFailure) {
    const QString path = dir.path() + QStringLiteral("/disk/report.pdf");
    const auto disk = fullDiskWithAnEarlierReport(path);
    if (!disk)
        GTEST_SKIP() << "cannot mount a small tmpfs here (mounting needs root)";
    // Both PDF devices, each painting on its own thread; printers: PrinterTest.
    for (const PdfDevice device : {PdfDevice::Cairo, PdfDevice::Qt}) {
        SCOPED_TRACE(device == PdfDevice::Cairo ? "cairo" : "Qt's writer");
        Generator generator(*layout, sources, printDate());
        // done starts true, so a printToPdf that returned false instead of throwing would show up
        // as false here.
        bool done = true;
        EXPECT_THROW(done = printToPdf(generator, path, {}, device), nexar::Exception);
        EXPECT_TRUE(done) << "no silent 'false' either: the failure is raised";

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kEarlierReport);
        // Hidden files are listed too, so a leftover temporary file beside the report fails the
        // check.
        EXPECT_EQ(QDir(dir.path() + QStringLiteral("/disk")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("report.pdf")})
            << "nothing left beside it";
    }
}

// Where pdftotext finds a word on the first page, in millimetres.
std::vector<QRectF> wordBoxes(const QString& pdf, const QString& word) {
    // Keeps the box of every word on page 1 whose text equals word exactly. A number split into
    // several words would match none.
    std::vector<QRectF> boxes;
    for (const nexar::test::PdfWord& w : nexar::test::pdfWords(pdf, 1, 1))
        if (w.text == word)
            boxes.push_back(w.box);
    return boxes;
}

// A number too wide for its box never loses digits: it takes a smaller size of its font, or,
// when even the smallest readable one is too wide, fills its box with "#". Texts stay cut.
TEST(NumberOverflow, NumbersShrinkOrShowHashesAndNeverLoseDigits) {
    // Portuguese separators give "." for thousands and "," for decimals, which is how the #,0.000
    // format prints the value as number.
    usePortugueseSeparators();
    const QString number = QStringLiteral("132.611.700,000");
    const FontStyle font; // Arial 8, the layout's own
    const double full = textWidthMm(font, number);
    const double narrow = full * 0.85; // fits at a smaller size
    const double tiny = full * 0.4;    // would need less than the smallest readable size
    // Three right-aligned fields show the same value at different widths: 1 mm wider than needed,
    // 85% of the full width (shrinks), and 40% (too small even for the minimum size). There is
    // also an 8 mm text field and a summary total as narrow as the second field.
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
    // One row fits on the first page, so it holds both the detail band and the summary.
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
        // A run counts as hashes when it is nothing but "#" characters of its own length.
        const bool hashes = t->text == QString(t->text.size(), QLatin1Char('#'));
        EXPECT_TRUE(t->text == number || hashes) << "a number printed whole or not at all";
        EXPECT_LE(textWidthMm(t->font, t->text), t->rect.width() + 0.01);
        EXPECT_GE(t->font.pointSize, 5.0);
        if (t->font.pointSize < font.pointSize)
            ++shrunk;
        if (hashes) {
            ++hashed;
            // The box is filled: one more "#" at the base font would be wider than it, so no room
            // is left unused.
            EXPECT_GT(textWidthMm(font, t->text + QLatin1Char('#')), t->rect.width())
                << "the box is filled";
        }
    }
    // Only two runs drop below the base size, so the hashed field keeps the base size while the
    // narrow field and the total shrink.
    EXPECT_EQ(shrunk, 2) << "the narrow field and the total";
    EXPECT_EQ(hashed, 1);

    Generator again(*layout, sources, printDate());
    const QString text = dump(*layout, rows);
    // The dump must show the whole number three times (the fitting field, the narrow one and the
    // total), and never with its leading digit cut off.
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
    // The layout's 10 mm margin moves fields placed at 0 and 60 to 10 and 70 on the page. The
    // total shares the narrow field's left edge and width.
    const double lefts[] = {10, 70, 70};
    const double widths[] = {full + 1, narrow, narrow};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(boxes[i].left(), lefts[i] - 0.3);
        // Allows 0.3 mm of tolerance for where pdftotext places glyph edges.
        EXPECT_LE(boxes[i].right(), lefts[i] + widths[i] + 0.3);
    }
}

// The cairo device, painting beside the generator, writes the same words at the same places as
// the QPdfWriter one (within 0.2 mm) on every page, with its fonts embedded as subsets that text
// search can read, and the layout's name as the document's title.
TEST_F(DeviceTest, CairoPdfMatchesTheQtDeviceWordForWord) {
    if (!nexar::test::popplerInstalled())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString qt = dir.file(QStringLiteral("qt.pdf"));
    Generator viaQt(*layout, sources, printDate());
    ASSERT_TRUE(printToPdf(viaQt, qt, {}, PdfDevice::Qt));
    const QString cairo = dir.file(QStringLiteral("cairo.pdf"));
    Generator viaCairo(*layout, sources, printDate());
    ASSERT_TRUE(printToPdf(viaCairo, cairo, {}, PdfDevice::Cairo));

    // The Qt device's words are the reference. There must be over 100 of them, and the last must
    // lie on the final page the fixture expects.
    const auto expected = nexar::test::pdfWords(qt);
    ASSERT_GT(expected.size(), 100u);
    ASSERT_EQ(expected.back().page, expectedPages());
    // An empty list means every word matches in text and page, and lies within 0.2 mm of its
    // reference position.
    EXPECT_EQ(nexar::test::wordDifferences(expected, nexar::test::pdfWords(cairo), 0.2),
              QStringList());
    int listed = 0;
    // listed receives how many fonts were examined. At least two must be embedded, one regular and
    // one bold.
    EXPECT_EQ(nexar::test::fontsNotEmbeddedAsSubsets(cairo, &listed), QStringList());
    EXPECT_GE(listed, 2) << "regular and bold";
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {cairo});
    // pdfinfo is given up to 30 s; a timeout fails the test.
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Title:\\s+shipping\n"))));
}

// The device draws many items in one operation where it can; what a person sees stays as the
// display list orders it, and text is still cut at the sides of its box. Each case is a page:
// the areas that must show ink and those that must stay clear, in mm.
TEST(CairoPdf, KeepsThePaintingOrderAndCutsTextAtItsBox) {
    if (!nexar::test::popplerInstalled())
        GTEST_SKIP() << "poppler-utils is not installed";
    const FontStyle font;
    // Builds a text run in the shared font. clip asks the device to cut the text at the left and
    // right of its box.
    auto text = [&](QRectF rect, QString words, QColor color = Qt::black, bool clip = false) {
        TextRun t;
        t.rect = rect;
        t.text = std::move(words);
        t.font = font;
        t.color = color;
        t.clipSides = clip;
        return Item(t);
    };
    auto box = [](QRectF rect, QColor fill) { return Item(BoxItem{rect, fill}); };
    auto rule = [](QPointF from, QPointF to, double weightPt, QColor color) {
        return Item(LineItem{from, to, weightPt, color});
    };
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    // An empty inked or clear rectangle skips that check for the case.
    struct Case {
        const char* what;
        std::vector<Item> items;
        QRectF inked, clear;
        // the text is white on black: where it is, the page is lighter
        bool whiteOnBlack = false;
    };
    // The wide text overflows its 15 mm box, so the first case's clear area starting at 35.4 mm
    // lies past the box edge. The second case expects ink from 36 mm. A 40 pt rule is about 14.1
    // mm wide, so one centred at 23 mm covers roughly 15.9 to 30.1 mm, including the whole text
    // band.
    const std::vector<Case> cases = {
        {"text cut at the sides of its box",
         {text({20, 20, 15, 4}, wide, Qt::black, true)},
         {20.5, 20, 14, 3},
         {35.4, 15, 40, 14}},
        {"text not cut when not asked to", {text({20, 20, 15, 4}, wide)}, {36, 20, 10, 3}, {}},
        {"text over a shaded box shows",
         {box({20, 20, 40, 8}, QColor(230, 230, 230)), text({22, 21, 30, 4}, wide)},
         {22.5, 21.5, 20, 2},
         {}},
        {"a white box after text covers it",
         {text({22, 21, 30, 4}, wide), box({20, 19, 60, 8}, Qt::white)},
         {},
         {19, 18, 62, 10}},
        {"a white rule after text covers it",
         {text({22, 21, 30, 4}, wide), rule({20, 23}, {90, 23}, 40, Qt::white)},
         {},
         {19, 18, 62, 10}},
        {"text after a black rule is drawn over it",
         {rule({20, 23}, {90, 23}, 40, Qt::black), text({22, 21, 30, 4}, wide, Qt::white)},
         {20, 20, 70, 6},
         {},
         true},
    };
    nexar::test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("order.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The title is empty, and each case becomes one 100 by 50 mm page in list order.
        CairoPdfDocument document(file, QString());
        for (const Case& c : cases) {
            Page page;
            page.width = 100;
            page.height = 50;
            page.items = c.items;
            document.addPage(page);
        }
        // finish() completes the document while the file is still open; the file closes when the
        // block ends.
        document.finish();
    }
    // Pages are rendered at 10 dots per mm, and pixels() scales millimetre areas to whole-pixel
    // rectangles.
    constexpr double kDots = 10; // per mm
    auto pixels = [&](const QRectF& mm) {
        return QRectF(mm.topLeft() * kDots, mm.size() * kDots).toAlignedRect();
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QImage image = nexar::test::renderPage(
            pdf, static_cast<int>(i) + 1, dir.file(QStringLiteral("page%1").arg(i)), kDots);
        ASSERT_FALSE(image.isNull());
        if (!c.inked.isEmpty()) {
            const double share = nexar::test::inkShare(image, pixels(c.inked));
            // For white text on a black rule, less than 95% ink means the text shows through.
            // Otherwise, more than 5% ink means something was drawn.
            EXPECT_TRUE(c.whiteOnBlack ? share < 0.95 : share > 0.05) << share;
        }
        if (!c.clear.isEmpty()) {
            // A clear area must hold no ink at all.
            EXPECT_EQ(nexar::test::inkShare(image, pixels(c.clear)), 0.0);
        }
    }
}

// Right-aligned and centred text lands where the engine's own measurement puts it: the device's
// glyph advances and the engine's metrics agree for every face and size.
TEST(CairoPdf, AlignsTextWhereTheEngineMeasuresIt) {
    if (!nexar::test::popplerInstalled())
        GTEST_SKIP() << "poppler-utils is not installed";
    const std::vector<FontStyle> fonts = {{QStringLiteral("Arial"), 8, false, false},
                                          {QStringLiteral("Arial"), 10, true, false},
                                          {QStringLiteral("MS Sans Serif"), 7, false, true},
                                          {QStringLiteral("Arial"), 14, true, true}};
    const QStringList texts = {QStringLiteral("132.611.700,000"), QStringLiteral("Açougue"),
                               QStringLiteral("WMW/iil")};
    Page page;
    double y = 10;
    // Covers 4 fonts, 3 texts and 2 alignments, giving 24 runs 10 mm apart. y ends at 250, so the
    // page is 260 mm tall.
    for (const FontStyle& font : fonts)
        for (const QString& text : texts)
            for (const Align align : {Align::Right, Align::Center}) {
                TextRun t;
                t.rect = QRectF(20, y, 150, 8);
                t.text = text;
                t.font = font;
                t.align = align;
                page.items.push_back(t);
                y += 10;
            }
    page.height = y + 10;
    nexar::test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("aligned.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CairoPdfDocument document(file, QString());
        document.addPage(page);
        document.finish();
    }
    const auto words = nexar::test::pdfWords(pdf);
    // No text contains a space, so each run must come back as exactly one word.
    ASSERT_EQ(words.size(), page.items.size());
    for (const Item& item : page.items) {
        const TextRun& t = std::get<TextRun>(item);
        SCOPED_TRACE(t.text.toStdString() + " " + t.font.family.toStdString() + " " +
                     std::to_string(t.font.pointSize));
        const double width = textWidthMm(t.font, t.text);
        const double left =
            t.align == Align::Right ? t.rect.right() - width : t.rect.center().x() - width / 2;
        double nearest = 1e9;
        for (const auto& w : words)
            if (w.text == t.text && std::abs(w.box.top() - t.rect.top()) < 5)
                nearest = std::min(nearest, std::abs(w.box.left() - left));
        EXPECT_LT(nearest, 0.01);
    }
}

// A dataset that fails part of the way through, as a lost connection does.
class FailingRows : public Dataset {
public:
    // Forwards every call to rows, which must outlive this wrapper. next() throws instead of
    // moving once the next position would reach failAt.
    FailingRows(Dataset& rows, int failAt) : rows_(rows), failAt_(failAt) {}
    QStringList columnNames() const override { return rows_.columnNames(); }
    int columnIndex(const QString& name) const override { return rows_.columnIndex(name); }
    void first() override { rows_.first(); }
    void next() override {
        if (rows_.position() + 1 >= failAt_)
            throw Exception(QStringLiteral("The connection to the database was lost"));
        rows_.next();
    }
    bool eof() const override { return rows_.eof(); }
    Variant value(int column) const override { return rows_.value(column); }
    int position() const override { return rows_.position(); }
    void seek(int position) override { rows_.seek(position); }

private:
    Dataset& rows_;
    int failAt_;
};

// The generator fails while the painter is at work on earlier pages: the run raises the
// generator's error on the caller's thread and the earlier file stays, with nothing beside it.
TEST_F(DeviceTest, AGeneratorFailureWhilePaintingKeepsTheEarlierFile) {
    // A fresh folder per device, holding an earlier report, lets each device be checked on its
    // own.
    for (const PdfDevice device : {PdfDevice::Cairo, PdfDevice::Qt}) {
        SCOPED_TRACE(device == PdfDevice::Cairo ? "cairo" : "qt");
        nexar::test::TempDir folder;
        const QString path = folder.file(QStringLiteral("report.pdf"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(kEarlierReport), kEarlierReport.size());
        }
        // Failing at position 100 of the fixture's 120 rows leaves several pages generated, and
        // possibly painted, before the error.
        FailingRows failing(*rows, 100);
        DataSources failingSources{&failing, sources.named};
        Generator generator(*layout, failingSources, printDate());
        int pagesSeen = 0;
        try {
            printToPdf(
                generator, path,
                [&](const Generator& g) {
                    pagesSeen = g.pagesDone();
                    return true;
                },
                device);
            ADD_FAILURE() << "the run reported success";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("connection")))
                << e.message().toStdString();
        }
        // The failure must come after painting started, showing that the error crossed from the
        // painting side to the caller.
        EXPECT_GT(pagesSeen, 2) << "pages were painted before the failure";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kEarlierReport);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("report.pdf")});
    }
}
} // namespace
