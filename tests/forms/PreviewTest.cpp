#include "forms/Preview.h"
#include "forms/NumEdit.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryDataset.h"
#include "platform/report/TextDump.h"
#include "platform/report/TextSearch.h"
#include "platform/ui/LanguageDispatcher.h"
#include "support/ActiveWindow.h"
#include "support/DropDown.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <iostream>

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

    // Opens a report long enough that its pages are still being made after the first shows.
    void openLong() {
        open(kLongRows);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 1; }, 5000));
        ASSERT_TRUE(preview->ppViewer1->busy());
    }
    // Pages the same report makes in all, counted without the window.
    int pagesInAll() {
        Generator counting(*layout, DataSources{data.get(), {}}, 0);
        int pages = 0;
        while (counting.nextPage())
            ++pages;
        return pages;
    }
    QString status() { return preview->L_Status->text(); }

    static constexpr int kLongRows = 400000;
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

// Ctrl+Z is the line edit's undo too: the window's shortcut must win while the page box has
// the focus, as it has at the start and after every zoom change.
TEST_F(PreviewTest, ZoomShortcutWorksFromThePageBox) {
    open(50);
    waitFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->NumEdit1->hasFocus(); }, 2000));
    test::keyToFocus(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(preview->cbZoom->hasFocus());
    ASSERT_TRUE(test::clickDropDownRow(preview->cbZoom, 5));
    EXPECT_EQ(preview->ppViewer1->zoomPercentage(), 50);
    ASSERT_TRUE(preview->NumEdit1->hasFocus());
    test::keyToFocus(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(preview->cbZoom->hasFocus());
    test::keyToFocus(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
}

// Asked for while later pages are still being made, the last page, a typed page and the print
// wait for them, with the pages counted on the status line, and then do what was asked.
TEST_F(PreviewTest, LastPageWaitsForTheWholeReport) {
    openLong();
    test::keyToFocus(Qt::Key_End, Qt::ControlModifier);
    EXPECT_NE(page(), preview->ppViewer1->pageCount()) << "not the last page made so far";
    EXPECT_TRUE(status().startsWith(QStringLiteral("Gerando... "))) << status().toStdString();
    // The window still answers while it waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->ppViewer1->pageCount() > 50; }, 20000));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" páginas"))) << status().toStdString();
    waitFinished();
    EXPECT_EQ(page(), pagesInAll());
    EXPECT_EQ(preview->NumEdit1->GetValue(), pagesInAll());
    EXPECT_FALSE(preview->ppViewer1->waiting());
}

TEST_F(PreviewTest, TypedPageNotMadeYetIsShownOnceMade) {
    openLong();
    const int wanted = 900;
    ASSERT_LT(preview->ppViewer1->pageCount(), wanted);
    ASSERT_TRUE(test::focusOn(preview->NumEdit1));
    preview->NumEdit1->selectAll();
    for (QChar digit : QString::number(wanted))
        test::keyToFocus(Qt::Key_0 + digit.digitValue());
    test::keyToFocus(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == wanted; }, 30000));
    EXPECT_TRUE(preview->ppViewer1->busy()) << "shown as soon as made, not at the end";
    EXPECT_EQ(preview->NumEdit1->GetValue(), wanted);
}

TEST_F(PreviewTest, PrintWaitsForTheWholeReportThenOffersEveryPage) {
    openLong();
    int dialogs = 0;
    int maxPage = -1;
    bool finishedAtDialog = false;
    auto* poll = new QTimer(preview.get());
    QObject::connect(poll, &QTimer::timeout, preview.get(), [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++dialogs;
        maxPage = dialog->maxPage();
        finishedAtDialog = preview->ppViewer1->finished();
        dialog->reject();
    });
    poll->start(20);
    test::keyToFocus(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Gerando... "))) << status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs > 0; }, 60000));
    poll->stop();
    EXPECT_TRUE(finishedAtDialog);
    EXPECT_EQ(maxPage, pagesInAll());
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PreviewTest, EscDuringTheWaitClosesAndStops) {
    openLong();
    test::keyToFocus(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(preview->ppViewer1->waiting());
    test::keyToFocus(Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(preview->ppViewer1->busy());
    EXPECT_FALSE(preview->ppViewer1->waiting());
    const int made = preview->ppViewer1->pageCount();
    QTest::qWait(50);
    EXPECT_EQ(preview->ppViewer1->pageCount(), made);
}

// The page box does not scroll sideways: it takes only the digits that fit in its width.
TEST_F(PreviewTest, PageBoxTakesOnlyWhatFitsItsWidth) {
    open(50);
    waitFinished();
    ASSERT_TRUE(test::focusOn(preview->NumEdit1));
    preview->NumEdit1->selectAll();
    for (QChar digit : QStringLiteral("1234567890123"))
        test::keyToFocus(Qt::Key_0 + digit.digitValue());
    const QString typed = preview->NumEdit1->text();
    std::cout << "page box took \"" << typed.toStdString() << "\"\n";
    EXPECT_LT(typed.size(), 13);
    EXPECT_TRUE(QStringLiteral("1234567890123").startsWith(typed));
    EXPECT_LE(preview->NumEdit1->fontMetrics().horizontalAdvance(typed),
              preview->NumEdit1->contentsRect().width());
}

} // namespace

namespace {

class PreviewFindTest : public PreviewTest {
protected:
    QString counter() { return preview->L_FindCount->text(); }
    report::PageSearch* search() { return preview->Search; }
    void typeToFocus(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The page the n-th match is on, by the text of the pages made without the window.
    std::vector<int> pagesOf(const QString& text) {
        Generator counting(*layout, DataSources{data.get(), {}}, 0);
        const TextFinder finder(text);
        std::vector<int> pages;
        while (auto p = counting.nextPage())
            for (const TextMatch& m : finder.find(*p))
                pages.push_back(m.page);
        return pages;
    }
};

// Ctrl+F, typing, Enter, F3 and their Shift forms, Esc: all from the keyboard into whatever has
// the focus, as a clerk works.
TEST_F(PreviewFindTest, FindBarFromTheKeyboard) {
    open(400);
    waitFinished();
    ASSERT_TRUE(test::focusOn(preview->NumEdit1));
    test::keyToFocus(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(preview->FindBar->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), preview->E_Find);
    typeToFocus(QStringLiteral("ROW 12"));
    EXPECT_EQ(preview->E_Find->text(), QStringLiteral("ROW 12")) << "ordinary typing";
    const std::vector<int> pages = pagesOf(QStringLiteral("row 12"));
    ASSERT_EQ(pages.size(), 11u); // row 12 and rows 120 to 129
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->complete(); }, 5000));
    EXPECT_EQ(counter(), QStringLiteral("1 de 11"));
    EXPECT_EQ(search()->current()->line, QStringLiteral("row 12"));

    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int number; // the match then current
    };
    const Step steps[] = {
        {Qt::Key_Return, Qt::NoModifier, 2},     {Qt::Key_F3, Qt::NoModifier, 3},
        {Qt::Key_F3, Qt::ShiftModifier, 2},      {Qt::Key_Return, Qt::ShiftModifier, 1},
        {Qt::Key_Return, Qt::ShiftModifier, 11}, // before the first: the last
        {Qt::Key_Enter, Qt::NoModifier, 1},      // after the last: the first again
    };
    for (const Step& s : steps) {
        test::keyToFocus(s.key, s.modifiers);
        EXPECT_EQ(search()->currentNumber(), s.number) << s.key;
        EXPECT_EQ(counter(), QStringLiteral("%1 de 11").arg(s.number));
        EXPECT_EQ(page(), pages[s.number - 1]) << s.number;
        EXPECT_EQ(preview->NumEdit1->GetValue(), pages[s.number - 1]);
    }
    // Editing keys stay the text box's: Home moves its cursor, not the page.
    test::keyToFocus(Qt::Key_Home);
    EXPECT_EQ(preview->E_Find->cursorPosition(), 0);
    EXPECT_EQ(page(), pages[0]);

    // Esc closes the bar and its marks, a second Esc the window.
    test::keyToFocus(Qt::Key_Escape);
    EXPECT_FALSE(preview->FindBar->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(search()->active());
    test::keyToFocus(Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(PreviewFindTest, SearchStartsFromThePageOnScreenAndMarksItsMatches) {
    open(400);
    waitFinished();
    preview->ppViewer1->gotoPage(5);
    preview->Localizar1->trigger();
    typeToFocus(QStringLiteral("LISTÁGEM"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->complete(); }, 5000));
    const int last = preview->ppViewer1->pageCount();
    // The title on every page, accents and case aside; the first shown is this page's.
    EXPECT_EQ(search()->count(), last);
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(counter(), QStringLiteral("5 de %1").arg(last));

    // Every row of the page is marked, the current one more strongly, and the marks stay on
    // their text when the zoom changes.
    preview->Localizar1->trigger();
    typeToFocus(QStringLiteral("row"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->complete(); }, 5000));
    EXPECT_EQ(page(), 5);
    const TextMatch* current = search()->current();
    ASSERT_NE(current, nullptr);
    const std::vector<int> rowPages = pagesOf(QStringLiteral("row"));
    const auto rowsOnPage =
        static_cast<std::size_t>(std::count(rowPages.begin(), rowPages.end(), 5));
    const Viewer::Highlights marks = search()->highlights(5);
    ASSERT_EQ(marks.current.size(), 1u);
    EXPECT_EQ(marks.current.front(), current->boxes.front());
    EXPECT_EQ(marks.found.size(), rowsOnPage - 1);
    EXPECT_TRUE(search()->highlights(6).current.empty());
    EXPECT_EQ(current->page, 5);
}

// The generator still runs: the counter grows with a "+", Enter waits for the match on the last
// page with the pages counted on the status line, and the window answers meanwhile.
TEST_F(PreviewFindTest, NextPastThePagesMadeWaitsForTheMatch) {
    openLong();
    test::keyToFocus(Qt::Key_F, Qt::ControlModifier);
    typeToFocus(QStringLiteral("row 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->count() > 20; }, 10000));
    EXPECT_TRUE(counter().endsWith(QStringLiteral("+"))) << counter().toStdString();
    EXPECT_TRUE(preview->ppViewer1->busy());

    preview->E_Find->selectAll();
    typeToFocus(QStringLiteral("row %1").arg(kLongRows));
    EXPECT_EQ(counter(), QStringLiteral("0 de 0+"));
    test::keyToFocus(Qt::Key_Return);
    EXPECT_TRUE(search()->waiting());
    EXPECT_TRUE(preview->ppViewer1->waiting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->ppViewer1->pageCount() > 50; }, 20000));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Gerando... "))) << status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->current() != nullptr; }, 20000))
        << search()->count() << " found, waiting " << search()->waiting() << ", complete "
        << search()->complete() << ", page " << page() << " of " << preview->ppViewer1->pageCount()
        << ", busy " << preview->ppViewer1->busy();
    const int last = preview->ppViewer1->pageCount();
    EXPECT_EQ(page(), last);
    EXPECT_EQ(search()->current()->line, QStringLiteral("row %1").arg(kLongRows));
    waitFinished();
    EXPECT_EQ(page(), pagesInAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->complete(); }, 60000));
    EXPECT_EQ(counter(), QStringLiteral("1 de 1"));
    EXPECT_FALSE(preview->ppViewer1->waiting());
}

// Before the first match while pages are still being made, the last match is only known at the
// end: previous waits for it; Esc ends the wait with the bar.
TEST_F(PreviewFindTest, PreviousFromTheFirstWaitsForTheLastAndEscEndsTheWait) {
    openLong();
    test::keyToFocus(Qt::Key_F, Qt::ControlModifier);
    typeToFocus(QStringLiteral("row 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search()->currentNumber() == 1; }, 10000));
    test::keyToFocus(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(search()->waiting());
    EXPECT_EQ(search()->currentNumber(), 1);
    test::keyToFocus(Qt::Key_Escape);
    EXPECT_FALSE(preview->FindBar->isVisible());
    EXPECT_FALSE(search()->waiting());
    EXPECT_FALSE(preview->ppViewer1->waiting());
    EXPECT_TRUE(preview->isVisible());
}

} // namespace
