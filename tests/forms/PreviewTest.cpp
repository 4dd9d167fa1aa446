#include "forms/Preview.h"
#include "forms/NumEdit.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryDataset.h"
#include "platform/report/TextDump.h"
#include "platform/ui/LanguageDispatcher.h"
#include "support/ActiveWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::forms;
using namespace nexar::report;

namespace {

const char* kLayout = R"({
  "name": "preview", "page": {"width": 210, "height": 297, "margin": 10},
  "pageHeader": {"name": "header", "height": 10, "elements": [
     {"kind": "label", "name": "title", "text": "Listagem", "left": 0, "top": 1, "width": 50}]},
  "detail": {"name": "detail", "height": 5, "elements": [
     {"kind": "field", "name": "code", "column": "CODE", "left": 0, "top": 0.5, "width": 30}]},
  "pageFooter": {"name": "footer", "height": 8, "elements": [
     {"kind": "system", "name": "pageNo", "value": "pageNumber", "left": 150, "top": 1, "width": 30}]}
})";

class PreviewTest : public ::testing::Test {
protected:
    void open(int rows) {
        layout = parseLayout(kLayout, QStringLiteral("preview.json"));
        data = std::make_unique<MemoryDataset>(QStringList{"CODE"});
        for (int i = 1; i <= rows; ++i)
            data->addRow({Variant(QStringLiteral("row %1").arg(i))});
        preview = std::make_unique<TF_Preview>();
        preview->resize(979, 692);
        preview->Attach(*layout, DataSources{data.get(), {}});
        test::showActive(preview.get());
    }
    void waitFinished() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->ppViewer1->finished(); }, 20000));
    }
    QScrollBar* v() { return preview->ppViewer1->verticalScrollBar(); }
    int page() { return preview->ppViewer1->absolutePageNo(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(preview->NumEdit1, Qt::Key(k), m);
    }

    std::unique_ptr<Report> layout;
    std::unique_ptr<MemoryDataset> data;
    std::unique_ptr<TF_Preview> preview;
};

TEST_F(PreviewTest, FirstPageShowsWhileTheRestIsStillBeingMade) {
    open(60000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 1; }, 5000));
    EXPECT_TRUE(preview->Executed);
    EXPECT_TRUE(preview->ppViewer1->busy()) << "pages are made from the event loop";
    EXPECT_EQ(preview->NumEdit1->GetValue(), 1);
    EXPECT_EQ(preview->cbZoom->currentIndex(), 0);
    EXPECT_EQ(preview->ppViewer1->zoomMode(), Viewer::ZoomMode::PageWidth);
    // the status line follows the run's progress while pages are still being made
    QString status;
    (void)QTest::qWaitFor(
        [&] {
            status = preview->L_Status->text();
            return status.contains(QStringLiteral("registros")) || !preview->ppViewer1->busy();
        },
        5000);
    EXPECT_TRUE(status.contains(QStringLiteral("registros"))) << status.toStdString();
    // Closing stops the run at once.
    preview->close();
    EXPECT_FALSE(preview->ppViewer1->busy());
    const int made = preview->ppViewer1->pageCount();
    QTest::qWait(50);
    EXPECT_EQ(preview->ppViewer1->pageCount(), made);
}

TEST_F(PreviewTest, PageBoxAndKeysPage) {
    open(400);
    waitFinished();
    const int last = preview->ppViewer1->pageCount();
    ASSERT_GE(last, 5);
    ASSERT_TRUE(test::focusOn(preview->NumEdit1));

    preview->NumEdit1->selectAll();
    QTest::keyClicks(preview->NumEdit1, QStringLiteral("3"));
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 3);

    preview->ppViewer1->gotoPage(2);
    ASSERT_GT(v()->maximum(), 0) << "page width zoom makes the page taller than the window";
    key(Qt::Key_End);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(v()->value(), v()->maximum());
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(v()->value(), 0);
    EXPECT_EQ(preview->NumEdit1->GetValue(), 3);
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(v()->value(), v()->maximum());
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(v()->value(), v()->maximum() - 10 * v()->singleStep());
    key(Qt::Key_Down);
    EXPECT_EQ(v()->value(), v()->maximum() - 9 * v()->singleStep());
    key(Qt::Key_Home);
    EXPECT_EQ(v()->value(), 0);
    EXPECT_EQ(page(), 2);

    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), last);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    preview->SpeedButton6->click();
    EXPECT_EQ(page(), last);
    preview->SpeedButton4->click();
    EXPECT_EQ(page(), last - 1);
    // Far past the end lands on the last page.
    preview->NumEdit1->selectAll();
    QTest::keyClicks(preview->NumEdit1, QStringLiteral("999"));
    key(Qt::Key_Return);
    EXPECT_EQ(page(), last);
}

TEST_F(PreviewTest, KeepsFewPagesAndMakesOthersAgain) {
    open(3000);
    waitFinished();
    const int last = preview->ppViewer1->pageCount();
    ASSERT_GT(last, 30);
    Generator fresh(*layout, DataSources{data.get(), {}}, 0);
    std::vector<QString> expected;
    while (auto p = fresh.nextPage())
        expected.push_back(pageText(*p));
    for (int number : {1, 2, last, 17}) {
        const Page* shown = preview->ppViewer1->page(number);
        ASSERT_NE(shown, nullptr);
        // Pages that left the cache are made again from the state saved before them.
        EXPECT_EQ(pageText(*shown), expected[number - 1]) << number;
    }
}

TEST_F(PreviewTest, ZoomListHasNineItemsAndNormalSizeIsHundredPercent) {
    open(50);
    waitFinished();
    ASSERT_EQ(preview->cbZoom->count(), 9);
    auto choose = [&](const QString& item) {
        preview->cbZoom->setCurrentText(item);
        preview->ZoomChange();
        return preview->ppViewer1->scale();
    };
    const double pageWidth = choose(QStringLiteral("Largura da Página"));
    const double whole = choose(QStringLiteral("Página Inteira"));
    EXPECT_LT(whole, pageWidth);
    EXPECT_DOUBLE_EQ(choose(QStringLiteral("Tamanho Normal")), choose(QStringLiteral("100%")));
    EXPECT_DOUBLE_EQ(choose(QStringLiteral("50%")) * 3, choose(QStringLiteral("150%")));
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
}

// The edit field of the list (its width less frame and arrow) holds the widest item uncut, and
// the list lies whole inside its panel, in every language.
TEST_F(PreviewTest, ZoomListShowsItsLongestItemWhole) {
    for (const ui::Language language :
         {ui::Language::Portuguese, ui::Language::Spanish, ui::Language::English}) {
        ui::LanguageDispatcher::main().setLanguage(language);
        open(5);
        waitFinished();
        QComboBox* list = preview->cbZoom;
        const QFontMetrics metrics(list->font());
        int widest = 0;
        QString longest;
        for (int i = 0; i < list->count(); ++i)
            if (metrics.horizontalAdvance(list->itemText(i)) > widest) {
                widest = metrics.horizontalAdvance(list->itemText(i));
                longest = list->itemText(i);
            }
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        const int number = static_cast<int>(language);
        EXPECT_GE(field.width(), widest) << number << ": " << longest.toStdString();
        EXPECT_TRUE(preview->Panel3->contentsRect().contains(list->geometry())) << number;
        EXPECT_TRUE(preview->Panel4->rect().contains(preview->Panel3->geometry())) << number;
    }
    ui::LanguageDispatcher::main().setLanguage(ui::Language::Portuguese);
}

TEST_F(PreviewTest, MenuShortcutsWorkAnywhereAndEscCloses) {
    open(50);
    waitFinished();
    QTest::keyClick(preview.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(preview->cbZoom->hasFocus());
    QTest::keyClick(preview->cbZoom, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    QTest::keyClick(preview->NumEdit1, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

} // namespace
