// Finding printed text in pages: what matches, where it is marked.
#include "platform/report/TextSearch.h"
#include "ReportFixture.h"
#include "platform/report/TextMetrics.h"

#include <gtest/gtest.h>

namespace nexar::report::testing {
namespace {

class TextSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        usePortugueseSeparators();
        layout = parseLayout(shippingLayoutJson(), QStringLiteral("shipping.json"));
        rows =
            shippingRows({{500001, QStringLiteral("AÇOUGUE"), QStringLiteral("14/02/2024"),
                           1208.144, QStringLiteral("Carga 50% _x*y\\z")},
                          {500001, QStringLiteral("Expedição"), QStringLiteral("15/02/2024"), 10},
                          {500002, QStringLiteral("Miúdos"), QStringLiteral("15/02/2024"), 3}});
        pages = allPages(*layout, *rows);
        ASSERT_FALSE(pages.empty());
    }
    std::vector<TextMatch> findAll(const QString& text) {
        const TextFinder finder(text);
        std::vector<TextMatch> all;
        for (const Page& page : pages)
            for (TextMatch& m : finder.find(page))
                all.push_back(std::move(m));
        return all;
    }
    const TextRun* runWithText(const QString& text) {
        for (const Page& page : pages)
            for (const Item& item : page.items)
                if (const auto* t = std::get_if<TextRun>(&item); t && t->text == text)
                    return t;
        return nullptr;
    }

    std::unique_ptr<Report> layout;
    std::unique_ptr<MemoryDataset> rows;
    std::vector<Page> pages;
};

TEST_F(TextSearchTest, FindsWhatIsPrintedAsPrinted) {
    struct Case {
        const char* text;
        int matches;
        const char* lineHas; // in the first match's line
    };
    const Case cases[] = {
        {"acougue", 1, "AÇOUGUE"},
        {"EXPEDICAO", 1, "Expedição"},
        {"miudos", 1, "Miúdos"},
        // the detail and its packing-date total, both as printed
        {"1.208,144", 2, "1.208,144"},
        {"1208,144", 0, nullptr},
        {"14/02/2024", 1, "14/02/2024"},
        // the caption and the number beside it read as one line; the order total's caption
        // stands far from its number
        {"pedido: 500001", 1, "500001"},
        {"pedido:", 4, "Pedido:"},
        {"pedido: 1.218", 0, nullptr},
        // every character literal
        {"50% _x*y\\z", 1, "50%"},
        {"5_%", 0, nullptr},
        {"a.c", 0, nullptr},
        {"*", 1, "x*y"},
        {"", 0, nullptr},
        {"   ", 0, nullptr},
    };
    for (const Case& c : cases) {
        const auto found = findAll(QString::fromUtf8(c.text));
        EXPECT_EQ(static_cast<int>(found.size()), c.matches) << c.text;
        if (c.lineHas && !found.empty()) {
            EXPECT_TRUE(found.front().line.contains(QString::fromUtf8(c.lineHas)))
                << c.text << ": " << found.front().line.toStdString();
        }
    }
    // Longer than any line: nothing, at once.
    EXPECT_TRUE(findAll(QString(5000, QLatin1Char('a'))).empty());
    EXPECT_TRUE(TextFinder(QStringLiteral(" \t ")).isEmpty());
}

TEST_F(TextSearchTest, MarksTheMatchedCharactersWhereTheyArePrinted) {
    const TextRun* number = runWithText(QStringLiteral("1.208,144"));
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->align, Align::Right);
    // The end of a right-aligned number: at the right edge of its box, a third of its ink wide.
    const auto tail = findAll(QStringLiteral("144"));
    ASSERT_FALSE(tail.empty());
    ASSERT_EQ(tail.front().boxes.size(), 1u);
    const QRectF box = tail.front().boxes.front();
    EXPECT_NEAR(box.right(), number->rect.right(), 0.01);
    const double ink = textWidthMm(number->font, number->text);
    EXPECT_GT(box.width(), ink * 0.25);
    EXPECT_LT(box.width(), ink * 0.45);
    EXPECT_DOUBLE_EQ(box.top(), number->rect.top());

    // Across two runs side by side: one box in each (both orders; the first is 500001).
    const auto across = findAll(QStringLiteral("do: 5000"));
    ASSERT_EQ(across.size(), 2u);
    ASSERT_EQ(across.front().boxes.size(), 2u);
    const TextRun* caption = runWithText(QStringLiteral("Pedido:"));
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(across.front().boxes[0].right(), caption->rect.right(), 0.01);
    const TextRun* order = runWithText(QStringLiteral("500001"));
    ASSERT_NE(order, nullptr);
    EXPECT_NEAR(across.front().boxes[1].left(), order->rect.left(), 0.01);
    EXPECT_NEAR(across.front().boxes[1].width(), textWidthMm(order->font, QStringLiteral("5000")),
                0.01);
}

TEST(FoldForSearch, DropsAccentsAndCaseAndKeepsWhereEachCharacterCameFrom) {
    const FoldedText f = foldForSearch(QStringLiteral("Ação\u00a0É"));
    EXPECT_EQ(f.text, QStringLiteral("acao e"));
    EXPECT_EQ(f.from, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Decomposed input folds the same, the marks pointing back at their letters.
    EXPECT_EQ(foldForSearch(QStringLiteral("A \t B")).text, QStringLiteral("a b"));
    const FoldedText d = foldForSearch(QStringLiteral("Ac\u0327a\u0303o"));
    EXPECT_EQ(d.text, QStringLiteral("acao"));
    EXPECT_EQ(d.from, (std::vector<int>{0, 1, 3, 5}));
}

} // namespace
} // namespace nexar::report::testing
