#include "platform/ui/EnterNavigation.h"

#include "platform/core/Exception.h"
#include "platform/ui/Guard.h"
#include "support/ActiveWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using nexar::ui::EnterNavigation;

namespace {

// A window with the kinds of controls Enter treats differently, in tab order.
struct Window {
    QDialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QLineEdit* second = new QLineEdit(&dialog);
    QTableView* grid = new QTableView(&dialog);
    QStandardItemModel model{2, 3};
    QPlainTextEdit* memo = new QPlainTextEdit(&dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QToolButton* exitButton = new QToolButton(&dialog);
    EnterNavigation* navigation = new EnterNavigation(&dialog);
    int okClicks = 0;

    Window() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(ok), static_cast<QWidget*>(exitButton)})
            layout->addWidget(w);
        exitButton->setFocusPolicy(Qt::NoFocus);
        grid->setModel(&model);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(exitButton, &QToolButton::clicked, &dialog, &QDialog::close);
        nexar::test::showActive(&dialog);
    }
};

TEST(EnterNavigation, EnterInAnEditMovesToTheNextControlAndIsSwallowed) {
    Window w;
    ASSERT_TRUE(nexar::test::focusOn(w.first));
    bool returnPressed = false;
    QObject::connect(w.first, &QLineEdit::returnPressed, [&] { returnPressed = true; });

    QTest::keyClick(w.first, Qt::Key_Return);

    EXPECT_TRUE(w.second->hasFocus());
    EXPECT_FALSE(returnPressed);
    EXPECT_EQ(w.okClicks, 0) << "the dialog's default button must not take the Enter";
    EXPECT_TRUE(w.dialog.isVisible());
}

TEST(EnterNavigation, EnterOnTheLastControlWrapsToTheFirst) {
    Window w;
    w.grid->hide();
    w.memo->hide();
    w.ok->hide();
    ASSERT_TRUE(nexar::test::focusOn(w.second));

    QTest::keyClick(w.second, Qt::Key_Enter, Qt::KeypadModifier);

    EXPECT_TRUE(w.first->hasFocus());
}

struct GridCase {
    int startColumn;
    int hiddenColumn;
    int expectedColumn;
};

class EnterInGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(EnterInGrid, MovesTheColumnRightWrappingAndKeepsTheFocus) {
    const GridCase c = GetParam();
    Window w;
    if (c.hiddenColumn >= 0)
        w.grid->setColumnHidden(c.hiddenColumn, true);
    w.grid->setCurrentIndex(w.model.index(1, c.startColumn));
    ASSERT_TRUE(nexar::test::focusOn(w.grid));

    QTest::keyClick(w.grid, Qt::Key_Return);

    EXPECT_TRUE(w.grid->hasFocus());
    EXPECT_EQ(w.grid->currentIndex().column(), c.expectedColumn);
    EXPECT_EQ(w.grid->currentIndex().row(), 1);
    EXPECT_EQ(w.okClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Columns, EnterInGrid,
                         ::testing::Values(GridCase{0, -1, 1}, GridCase{2, -1, 0},
                                           GridCase{0, 1, 2}, GridCase{1, 2, 0}));

TEST(EnterNavigation, TheMemoReceivesTheEnter) {
    Window w;
    ASSERT_TRUE(nexar::test::focusOn(w.memo));
    QTest::keyClicks(w.memo, QStringLiteral("a"));

    QTest::keyClick(w.memo, Qt::Key_Return);
    QTest::keyClicks(w.memo, QStringLiteral("b"));

    EXPECT_TRUE(w.memo->hasFocus());
    EXPECT_EQ(w.memo->toPlainText(), QStringLiteral("a\nb"));
}

TEST(EnterNavigation, AFocusedButtonIsPressedByEnter) {
    Window w;
    ASSERT_TRUE(nexar::test::focusOn(w.ok));

    QTest::keyClick(w.ok, Qt::Key_Return);

    EXPECT_EQ(w.okClicks, 1);
}

TEST(EnterNavigation, EscClicksTheExitButtonFromAnyControl) {
    Window w;
    w.navigation->setEscapeButton(w.exitButton);
    ASSERT_TRUE(nexar::test::focusOn(w.memo));

    QTest::keyClick(w.memo, Qt::Key_Escape);

    EXPECT_FALSE(w.dialog.isVisible());
}

TEST(EnterNavigation, AnExitCommandMayDeleteTheWindow) {
    auto* dialog = new QDialog;
    auto* edit = new QLineEdit(dialog);
    auto* navigation = new EnterNavigation(dialog);
    navigation->setEscapeAction([dialog] { delete dialog; });
    QPointer<QDialog> alive(dialog);
    nexar::test::showActive(dialog);
    ASSERT_TRUE(nexar::test::focusOn(edit));

    QTest::keyClick(edit, Qt::Key_Escape);

    EXPECT_TRUE(alive.isNull());
}

TEST(EnterNavigation, AFailingExitCommandReachesTheApplicationHandler) {
    Window w;
    QString reported;
    nexar::ui::setExceptionHandler(
        [&](QObject*, const std::exception& e) { reported = QString::fromUtf8(e.what()); });
    w.navigation->setEscapeAction([] { throw nexar::Exception(QStringLiteral("no exit")); });
    ASSERT_TRUE(nexar::test::focusOn(w.first));

    QTest::keyClick(w.first, Qt::Key_Escape);

    nexar::ui::setExceptionHandler({});
    EXPECT_EQ(reported, QStringLiteral("no exit"));
    EXPECT_TRUE(w.dialog.isVisible()) << "the Esc stops at the exit command";
}

TEST(EnterNavigation, AKeyPreviewSeesKeysFirstAndMaySwallowOrChangeThem) {
    Window w;
    QList<QChar> seen;
    w.navigation->setKeyPreview([&](QChar& key) {
        seen << key;
        if (key == QLatin1Char('x'))
            key = QChar();
        else if (key == QLatin1Char('a'))
            key = QLatin1Char('b');
        else
            w.navigation->handleEnter(key);
    });
    ASSERT_TRUE(nexar::test::focusOn(w.first));

    QTest::keyClicks(w.first, QStringLiteral("xa"));
    QTest::keyClick(w.first, Qt::Key_Return);

    EXPECT_EQ(w.first->text(), QStringLiteral("b"));
    EXPECT_EQ(seen, (QList<QChar>{QLatin1Char('x'), QLatin1Char('a'), QChar(13)}));
    EXPECT_TRUE(w.second->hasFocus());
}

} // namespace
