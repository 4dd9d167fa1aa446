#include "ReportFixture.h"

#include "platform/report/TextDump.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::report;
using namespace nexar::report::testing;

namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        usePortugueseSeparators();
        layout = parseLayout(shippingLayoutJson(), QStringLiteral("shipping.json"));
    }

    static QStringList pagesOf(const QString& text) {
        QStringList pages = text.split(QRegularExpression(QStringLiteral("=== Page \\d+ ===\n")),
                                       Qt::SkipEmptyParts);
        return pages;
    }

    std::unique_ptr<Report> layout;
};

std::vector<Row> oneOrder(int order, int boxes, double weight = 1.0) {
    std::vector<Row> rows;
    for (int i = 0; i < boxes; ++i)
        rows.push_back({order, QStringLiteral("P1"), QStringLiteral("01/12/2026"), weight});
    return rows;
}

TEST_F(EngineTest, ContinuedOrderRepeatsItsHeaderAtTheTopOfTheNextPage) {
    auto rows = shippingRows(oneOrder(77, 40));
    const QStringList pages = pagesOf(dump(*layout, *rows));
    ASSERT_GE(pages.size(), 3);
    for (const QString& page : pages.mid(0, 2)) {
        const QStringList lines = page.split(QLatin1Char('\n'));
        // Page header first, then the order header again.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Conferência"))) << page.toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Pedido:  77"))) << page.toStdString();
    }
    EXPECT_EQ(pages.join(QString()).count(QStringLiteral("Total do Pedido:")), 1);
}

TEST_F(EngineTest, NewProductOnSamePackingDatePrintsPackingSubtotalBetween) {
    auto rows = shippingRows(
        {{1, "P1", "01/12/2026", 2.0}, {1, "P1", "01/12/2026", 3.0}, {1, "P2", "01/12/2026", 7.0}});
    const QString text = dump(*layout, *rows);
    const int p1 = text.indexOf(QStringLiteral("P1  01/12/2026  3,000"));
    const int subtotal = text.indexOf(QStringLiteral("Total da Data Produção  5,000"));
    const int p2 = text.indexOf(QStringLiteral("P2  01/12/2026  7,000"));
    ASSERT_GE(p1, 0) << text.toStdString();
    EXPECT_GT(subtotal, p1) << text.toStdString();
    EXPECT_GT(p2, subtotal) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total da Data Produção  7,000")));
}

TEST_F(EngineTest, GroupsAndSumsFollowTheirResetGroup) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        QStringList expected; // in this order
    };
    const std::vector<Case> cases = {
        {"order of one box still gets its footer",
         {{5, "P1", "01/12/2026", 1.5}, {6, "P1", "01/12/2026", 2.0}},
         {"Pedido:  5", "Total da Data Produção  1,500", "Total do Pedido:  1,500", "Pedido:  6",
          "Total do Pedido:  2,000", "TOTAL  3,500"}},
        {"negative sums in Portuguese separators",
         {{9, "P1", "01/12/2026", -1000.25}, {9, "P1", "01/12/2026", -234.25}},
         {"-1.000,250", "Total do Pedido:  -1.234,500", "TOTAL  -1.234,500"}},
        {"an outer break closes the inner groups on the same key",
         {{1, "P1", "01/12/2026", 1.0}, {2, "P1", "01/12/2026", 2.0}},
         {"Total da Data Produção  1,000", "Total do Pedido:  1,000", "Pedido:  2",
          "Total da Data Produção  2,000"}},
    };
    for (const Case& c : cases) {
        auto rows = shippingRows(c.rows);
        const QString text = dump(*layout, *rows);
        int from = 0;
        for (const QString& expected : c.expected) {
            const int at = text.indexOf(expected, from);
            EXPECT_GE(at, 0) << c.name << ": missing " << expected.toStdString() << " after "
                             << from << "\n"
                             << text.toStdString();
            if (at >= 0)
                from = at + expected.size();
        }
    }
}

TEST_F(EngineTest, SumsRunAcrossPagesUntilTheirGroupBreaks) {
    std::vector<Row> rows = oneOrder(1, 50, 1.25);
    for (int i = 0; i < 30; ++i)
        rows.push_back({2, "P9", "02/12/2026", 2.0});
    auto data = shippingRows(rows);
    const QString text = dump(*layout, *data);
    EXPECT_TRUE(text.contains(QStringLiteral("Total do Pedido:  62,500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total do Pedido:  60,000")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL  122,500")));
    EXPECT_EQ(text.count(QStringLiteral("TOTAL  ")), 1);
}

TEST_F(EngineTest, NothingRunsIntoThePageFooter) {
    std::vector<Row> rows;
    const QString longNote = QStringLiteral("observação longa ").repeated(40);
    for (int order = 1; order <= 12; ++order)
        for (int i = 0; i < 7; ++i)
            rows.push_back({order, QStringLiteral("P%1").arg(i % 3), "01/12/2026", 1.0,
                            order % 3 == 0 ? longNote : QString()});
    auto data = shippingRows(rows);
    auto lots = lotRows(40);
    const auto pages = allPages(*layout, *data, lots.get());
    ASSERT_GT(pages.size(), 3u);
    const double footerTop = 100 - 5 - 6;
    for (const Page& page : pages) {
        EXPECT_EQ(page.width, 210);
        EXPECT_EQ(page.height, 100);
        for (const Item& item : page.items) {
            const double top = itemTop(item);
            if (top < footerTop - 0.001) {
                EXPECT_LE(itemBottom(item), footerTop + 0.001) << "page " << page.number;
            }
        }
        EXPECT_TRUE(pageText(page).contains(QStringLiteral("Página %1").arg(page.number)));
        EXPECT_TRUE(pageText(page).contains(QStringLiteral("15/12/2026 10:30")));
    }
}

TEST_F(EngineTest, StretchingMemoPushesTheElementsBelowAndGrowsItsBand) {
    const QString note = QStringLiteral("palavra ").repeated(60).trimmed();
    auto data =
        shippingRows({{1, "P1", "01/12/2026", 1.0, note}, {1, "P1", "01/12/2026", 1.0, note}});
    const auto pages = allPages(*layout, *data);
    const Page& page = pages.front();
    double memoBottom = 0, columnsTop = -1, firstDetailTop = -1;
    QString memoText;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item)) {
            if (t->text.startsWith(QStringLiteral("palavra"))) {
                memoBottom = std::max(memoBottom, t->rect.bottom());
                memoText += t->text + QLatin1Char(' ');
                // No word is cut.
                for (const QString& w : t->text.split(QLatin1Char(' ')))
                    EXPECT_EQ(w, QStringLiteral("palavra"));
                EXPECT_LE(t->rect.width(), 60.001);
            } else if (t->text == QStringLiteral("Colunas")) {
                columnsTop = t->rect.top();
            } else if (t->text == QStringLiteral("P1") && firstDetailTop < 0) {
                firstDetailTop = t->rect.top();
            }
        }
    EXPECT_EQ(memoText.trimmed(), note);
    EXPECT_GT(memoBottom, 5 + 10 + 8) << "memo must outgrow the 8 mm header";
    EXPECT_GE(columnsTop, memoBottom - 0.01);
    EXPECT_GT(firstDetailTop, columnsTop);
}

TEST_F(EngineTest, TallMemoMovesTheHeaderToTheNextPage) {
    const QString note = QStringLiteral("texto ").repeated(120).trimmed();
    std::vector<Row> rows = oneOrder(1, 14);
    rows.push_back({2, "P1", "01/12/2026", 1.0, note});
    auto data = shippingRows(rows);
    const QStringList pages = pagesOf(dump(*layout, *data));
    ASSERT_GE(pages.size(), 2);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Pedido:  2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Pedido:  2")));
}

TEST_F(EngineTest, RegionIsHiddenShownMovedAndStretches) {
    auto data = shippingRows({{1, "P1", "01/12/2026", 1.0}});
    EXPECT_FALSE(dump(*layout, *data).contains(QStringLiteral("Observação:")));

    Element& region = layout->element(QStringLiteral("noteRegion"));
    region.setVisible(true);
    layout->element(QStringLiteral("noteMemo"))
        .setText(QStringLiteral("(Pedido: 1) primeira ").repeated(12));
    const auto pages = allPages(*layout, *data);
    double captionTop = -1, lotTop = -1, memoBottom = 0;
    for (const Item& item : pages.back().items)
        if (const auto* t = std::get_if<TextRun>(&item)) {
            if (t->text == QStringLiteral("Observação:"))
                captionTop = t->rect.top();
            if (t->text == QStringLiteral("Lote"))
                lotTop = t->rect.top();
            if (t->text.startsWith(QStringLiteral("(Pedido")))
                memoBottom = std::max(memoBottom, t->rect.bottom());
        }
    ASSERT_GE(captionTop, 0);
    EXPECT_GE(lotTop, memoBottom - 0.01) << "the sub-report moves down as the region grows";

    region.setPosition(0, 7);
    const auto moved = allPages(*layout, *data);
    for (const Item& item : moved.back().items)
        if (const auto* t = std::get_if<TextRun>(&item);
            t && t->text == QStringLiteral("Observação:")) {
            EXPECT_NEAR(t->rect.top(), captionTop + 2, 0.001);
        }
}

TEST_F(EngineTest, SubReportPrintsInFullInTheSummary) {
    auto data = shippingRows({{1, "P1", "01/12/2026", 1.0}});
    auto lots = lotRows(30);
    const QString text = dump(*layout, *data, lots.get());
    const int total = text.indexOf(QStringLiteral("TOTAL"));
    int from = text.indexOf(QStringLiteral("Lote"), total);
    ASSERT_GT(from, total);
    for (int i = 1; i <= 30; ++i) {
        const int at = text.indexOf(QRegularExpression(QStringLiteral("\\bL%1\\b").arg(i)), from);
        ASSERT_GT(at, 0) << i;
        from = at;
    }
    EXPECT_GT(text.indexOf(QStringLiteral("Fim dos lotes")), from);
}

// A sub-report of many pages goes on page after page under the page header, every line once, and
// a page remade from its checkpoint in the middle of it is the same page.
TEST_F(EngineTest, LongSubReportGoesOnPageAfterPage) {
    auto data = shippingRows({{1, "P1", "01/12/2026", 1.0}});
    auto lots = lotRows(400);
    const QStringList pages = pagesOf(dump(*layout, *data, lots.get()));
    ASSERT_GT(pages.size(), 3);
    QString all = pages.join(QLatin1Char('\n'));
    int from = 0;
    for (int i = 1; i <= 400; ++i) {
        const QRegularExpression lot(QStringLiteral("\\bL%1\\b").arg(i));
        const int at = static_cast<int>(all.indexOf(lot, from));
        ASSERT_GT(at, 0) << i;
        EXPECT_LT(all.indexOf(lot, at + 1), 0) << "L" << i << " printed twice";
        from = at;
    }
    for (const QString& page : pages.mid(1))
        EXPECT_TRUE(page.startsWith(QStringLiteral("Conferência"))) << page.toStdString();

    auto rows = shippingRows({{1, "P1", "01/12/2026", 1.0}});
    auto lotsAgain = lotRows(400);
    Generator generator(
        *layout, DataSources{rows.get(), {{QStringLiteral("lots"), lotsAgain.get()}}}, printDate());
    std::vector<std::shared_ptr<const Generator::State>> marks;
    std::vector<QString> texts;
    for (;;) {
        marks.push_back(generator.checkpoint());
        auto page = generator.nextPage();
        if (!page)
            break;
        texts.push_back(pageText(*page));
    }
    const std::size_t middle = texts.size() / 2;
    generator.restore(marks[middle]);
    EXPECT_EQ(pageText(*generator.nextPage()), texts[middle]);
}

TEST_F(EngineTest, EmptyDatasetPrintsHeaderSummaryAndFooter) {
    auto data = shippingRows({});
    const QStringList pages = pagesOf(dump(*layout, *data));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("Conferência")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("TOTAL  0,000")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Pedido:")));
}

TEST_F(EngineTest, EventsSeeTheRunAndChangeElements) {
    auto data = shippingRows({{10, "P1", "01/12/2026", 1.0}, {11, "P1", "01/12/2026", 1.0}});
    int reportEvents = 0;
    QStringList headerRecords;
    layout->beforePrint = [&](Report& r) {
        ++reportEvents;
        r.element(QStringLiteral("company")).setText(QStringLiteral("Frigorífico Modelo"));
    };
    layout->setBeforeBandPrint(QStringLiteral("orderHeader"), [&](const Record& record) {
        headerRecords << record.value(QStringLiteral("PEDIDO")).toString();
        layout->element(QStringLiteral("orderCaption"))
            .setText(record.value(QStringLiteral("PEDIDO")).toInt() == 11
                         ? QStringLiteral("Ped.:")
                         : QStringLiteral("Pedido:"));
    });
    layout->setBeforeBandPrint(QStringLiteral("detail"), [&](const Record& record) {
        layout->element(QStringLiteral("weight"))
            .setColumn(record.value(QStringLiteral("PEDIDO")).toInt() == 11
                           ? QStringLiteral("PRODUTO")
                           : QStringLiteral("PESO"));
    });
    const QString text = dump(*layout, *data);
    EXPECT_EQ(reportEvents, 1);
    EXPECT_EQ(headerRecords, (QStringList{"10", "11"}));
    EXPECT_TRUE(text.contains(QStringLiteral("Frigorífico Modelo")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ped.:  11")));
    EXPECT_TRUE(text.contains(QStringLiteral("P1  01/12/2026  P1")));
    layout->band(QStringLiteral("detail")).setHeight(20);
    EXPECT_GT(allPages(*layout, *data).size(), 0u);
}

TEST_F(EngineTest, CheckpointResumesTheSamePages) {
    auto data = shippingRows(oneOrder(3, 60));
    DataSources sources{data.get(), {}};
    auto lots = lotRows(2);
    sources.named.insert(QStringLiteral("lots"), lots.get());
    Generator generator(*layout, sources, printDate());
    generator.nextPage();
    auto mark = generator.checkpoint();
    const QString second = pageText(*generator.nextPage());
    const QString third = pageText(*generator.nextPage());
    generator.restore(mark);
    EXPECT_EQ(pageText(*generator.nextPage()), second);
    EXPECT_EQ(pageText(*generator.nextPage()), third);
}

} // namespace

namespace {

TEST(ElementLayout, LabelsSizeToTheirTextAndImagesFillTheirFrame) {
    auto layout =
        parseLayout(R"({"name": "sizes", "page": {"width": 210, "height": 297, "margin": 10},
      "detail": {"name": "detail", "height": 20, "elements": [
        {"kind": "label", "name": "right", "text": "Região:", "left": 100, "top": 0, "width": 50, "align": "right"},
        {"kind": "label", "name": "centre", "text": "a", "left": 100, "top": 5, "width": 50, "align": "center"},
        {"kind": "label", "name": "fixed", "text": "VEN087", "left": 100, "top": 10, "width": 50, "align": "right", "fixedWidth": true},
        {"kind": "image", "name": "logo", "left": 0, "top": 0, "width": 36.51, "height": 13.23}]}})",
                    QStringLiteral("sizes.json"));
    QImage logo(40, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    layout->element(QStringLiteral("logo")).setImage(logo);
    MemoryDataset one(QStringList{"X"});
    one.addRow({Variant(1)});
    Generator generator(*layout, DataSources{&one, {}}, 0);
    const Page page = *generator.nextPage();
    QHash<QString, QRectF> rects;
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item))
            rects.insert(t->text, t->rect);
        if (const auto* i = std::get_if<ImageItem>(&item))
            rects.insert(QStringLiteral("[image]"), i->rect);
    }
    const double x = 10 + 100; // margin + left
    EXPECT_NEAR(rects["Região:"].right(), x + 50, 0.001) << "right edge stays";
    EXPECT_LT(rects["Região:"].width(), 50);
    EXPECT_NEAR(rects["a"].center().x(), x + 25, 0.001) << "centre stays";
    EXPECT_NEAR(rects["VEN087"].left(), x, 0.001);
    EXPECT_NEAR(rects["VEN087"].width(), 50, 0.001);
    EXPECT_EQ(rects["[image]"], QRectF(10, 10, 36.51, 13.23)) << "stretched to the frame";
}

} // namespace
