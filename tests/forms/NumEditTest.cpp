/*
 * Tests the numeric edit's behaviour around focus: how the value shows with and without focus,
 * what focusing and clicking select, how the decimal count rewrites the text, and how a min/max
 * range holds the focus when the box is left. Each test builds LocaleAndBeeps and then a
 * NumEditWindow, so beeps are counted and the box sits between two plain boxes it can lose focus
 * to. Further tests cover OnOutOfRange, two failing boxes, hiding and disabling, switching
 * windows, an exception from a handler, and painting.
 */
#include "LocaleFixture.h"
#include "NumEditTestSupport.h"
#include "platform/core/Exception.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Guard.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using nexar::forms::TNumEdit;
using nexar::test::focusOn;

namespace {

struct ShowCase {
    const char* locale;
    bool showSeparator;
    const char* unfocused;
    const char* focused;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.locale << ' ' << c.showSeparator;
}

class NumEditShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(NumEditShows, SeparatorsOnlyWhileUnfocused) {
    const ShowCase& c = GetParam();
    nexar::test::LocaleAndBeeps locale(c.locale);
    nexar::test::NumEditWindow w;
    w.edit->SetShowSeparator(c.showSeparator);
    w.edit->SetValue(1234567.5);

    // Unfocused, DisplayText groups the digits only when ShowSeparator is set. Focus puts the
    // ungrouped form into text(). Leaving brings the grouped display back while text() keeps the
    // ungrouped form.
    EXPECT_EQ(w.edit->DisplayText(), QString::fromLatin1(c.unfocused));
    ASSERT_TRUE(focusOn(w.edit));
    EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.focused));
    EXPECT_EQ(w.edit->DisplayText(), QString::fromLatin1(c.focused));
    ASSERT_TRUE(focusOn(w.after));
    EXPECT_EQ(w.edit->DisplayText(), QString::fromLatin1(c.unfocused));
    EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.focused));
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditShows,
                         ::testing::Values(ShowCase{"pt_BR", true, "1.234.567,50", "1234567,50"},
                                           ShowCase{"en_US", true, "1,234,567.50", "1234567.50"},
                                           ShowCase{"pt_BR", false, "1234567,50", "1234567,50"}));

TEST(NumEdit, FocusNormalisesTheTextAndSelectsAll) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->setText(QStringLiteral("1.234,5"));
    int enters = 0;
    w.edit->OnEnter = [&](TNumEdit*) { ++enters; };

    // Focusing rewrites '1.234,5' in fixed form with the default two decimals, selects all of it
    // and calls OnEnter once.
    ASSERT_TRUE(focusOn(w.edit));

    EXPECT_EQ(w.edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(w.edit->selectedText(), w.edit->text());
    EXPECT_EQ(enters, 1);
}

TEST(NumEdit, TheClickThatFocusesSelectsAllAndALaterClickPlacesTheCaret) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->SetValue(42);
    ASSERT_TRUE(focusOn(w.before));

    // The click that moves focus from before selects all, as a keyboard focus does; a second click
    // on the already focused box only places the caret.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, w.edit->rect().center());
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("42,00"));

    QTest::mouseClick(w.edit, Qt::LeftButton, {}, w.edit->rect().center());
    EXPECT_FALSE(w.edit->hasSelectedText());
}

TEST(NumEdit, EmptyBoxReadsZeroAndShowsZero) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    EXPECT_EQ(w.edit->GetValue(), 0);
    EXPECT_EQ(w.edit->DisplayText(), QStringLiteral("0,00"));
}

TEST(NumEdit, DecimalsRewriteTheValue) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->setText(QStringLiteral("12,345"));
    // SetDecimals rewrites the current text: '12,345' becomes '12,3' at one decimal and '12' at
    // zero.
    w.edit->SetDecimals(1);
    EXPECT_EQ(w.edit->text(), QStringLiteral("12,3"));
    w.edit->SetDecimals(0);
    EXPECT_EQ(w.edit->text(), QStringLiteral("12"));
}

struct RangeCase {
    double minValue;
    double maxValue;
    double value;
    bool passes;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.minValue << ".." << c.maxValue << ' ' << c.value;
}

class NumEditRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NumEditRange, AFailingValueKeepsTheFocusAndBeeps) {
    const RangeCase& c = GetParam();
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->SetMinValue(c.minValue);
    w.edit->SetMaxValue(c.maxValue);
    int exits = 0;
    w.edit->OnExit = [&](TNumEdit*) { ++exits; };
    ASSERT_TRUE(focusOn(w.edit));
    w.edit->SetValue(c.value);

    // A Tab-reason focus move is the exit attempt. A failing value keeps the focus, beeps once,
    // skips OnExit and leaves the text selected.
    w.after->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(w.edit->hasFocus(), !c.passes);
    EXPECT_EQ(w.after->hasFocus(), c.passes);
    EXPECT_EQ(locale.beeps, c.passes ? 0 : 1);
    EXPECT_EQ(exits, c.passes ? 1 : 0);
    if (!c.passes) {
        EXPECT_EQ(w.edit->selectedText(), w.edit->text());
    }
}

// Traced: 0..0 lets -99 pass, 1..0 refuses both 0 and 1, and the bounds are inclusive (10 passes
// at 1..10, 10.01 fails). At -5..0, a value of 0.5 fails.
INSTANTIATE_TEST_SUITE_P(Bounds, NumEditRange,
                         ::testing::Values(RangeCase{0, 0, -99, true}, RangeCase{1, 0, 0, false},
                                           RangeCase{1, 0, 1, false}, RangeCase{1, 10, 10, true},
                                           RangeCase{1, 10, 10.01, false},
                                           RangeCase{0, 10, -1, false}, RangeCase{-5, 0, -5, true},
                                           RangeCase{-5, 0, 0.5, false}));

TEST(NumEdit, OutOfRangeHandlerReplacesTheBeepAndEnterCannotLeave) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    new nexar::ui::EnterNavigation(&w.dialog);
    w.edit->SetMinValue(1);
    QList<TNumEdit*> senders;
    w.edit->OnOutOfRange = [&](TNumEdit* sender) { senders << sender; };
    ASSERT_TRUE(focusOn(w.edit));

    // With minimum 1 and an empty box reading 0, both the Enter key and the mouse focus move fail
    // the range. Each one calls OnOutOfRange with the box instead of beeping, so senders holds the
    // box twice.
    QTest::keyClick(w.edit, Qt::Key_Return);
    w.after->setFocus(Qt::MouseFocusReason);

    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(senders, (QList<TNumEdit*>{w.edit, w.edit}));
    EXPECT_EQ(locale.beeps, 0);
}

TEST(NumEdit, TwoFailingBoxesDoNotFightOverTheFocus) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    auto* second = new TNumEdit(&w.dialog);
    w.dialog.layout()->addWidget(second);
    second->show();
    for (TNumEdit* edit : {w.edit, second}) {
        edit->SetMinValue(1);
        edit->SetMaxValue(10);
    }
    ASSERT_TRUE(focusOn(w.edit));

    // The second box also fails its range, but it is never left, so only one beep is heard. Once
    // the first box holds 5, focus moves to the second without another beep, even though the
    // second box still reads 0.
    second->setFocus(Qt::TabFocusReason);

    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(locale.beeps, 1);
    w.edit->SetValue(5);
    ASSERT_TRUE(focusOn(second));
    EXPECT_EQ(locale.beeps, 1);
}

TEST(NumEdit, AHiddenOrDisabledBoxLetsTheFocusGo) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->SetMinValue(1);
    ASSERT_TRUE(focusOn(w.edit));
    // Disabling or hiding drops the focus without the range check, so no beep is heard although 0
    // is below the minimum.
    w.edit->setEnabled(false);
    EXPECT_FALSE(w.edit->hasFocus());

    w.edit->setEnabled(true);
    ASSERT_TRUE(focusOn(w.edit));
    w.edit->hide();
    EXPECT_FALSE(w.edit->hasFocus());
    EXPECT_EQ(locale.beeps, 0);
}

TEST(NumEdit, SwitchingWindowsIsNoExit) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->SetMinValue(1);
    int enters = 0;
    w.edit->OnEnter = [&](TNumEdit*) { ++enters; };
    ASSERT_TRUE(focusOn(w.edit));
    // Activating another window and coming back is not an exit: there is no beep, and OnEnter
    // keeps its single call from the first focus.
    QDialog other;
    nexar::test::showActive(&other);
    nexar::test::showActive(&w.dialog);

    EXPECT_EQ(locale.beeps, 0);
    EXPECT_EQ(enters, 1);
}

TEST(NumEdit, AFailingHandlerReachesTheApplicationHandler) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    QStringList reported;
    // Installed only for this test and reset before the checks. The exception thrown by OnExit
    // reaches this handler, and the focus move still completes.
    nexar::ui::setExceptionHandler(
        [&](QObject*, const std::exception& e) { reported << QString::fromUtf8(e.what()); });
    w.edit->OnExit = [](TNumEdit*) { throw nexar::Exception(QStringLiteral("exit failed")); };
    ASSERT_TRUE(focusOn(w.edit));

    w.after->setFocus(Qt::TabFocusReason);

    nexar::ui::setExceptionHandler({});
    EXPECT_EQ(reported, QStringList{QStringLiteral("exit failed")});
    EXPECT_TRUE(w.after->hasFocus());
}

TEST(NumEdit, PaintsTheFormattedValueWhileUnfocused) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    w.edit->resize(200, 30);
    w.edit->SetValue(1234567.5);
    // grab() renders the unfocused box, so comparing the images shows that grouping and the
    // disabled state change what is painted.
    const QImage unfocused = w.edit->grab().toImage();
    w.edit->SetShowSeparator(false);
    const QImage plain = w.edit->grab().toImage();
    EXPECT_NE(unfocused, plain) << "the separators must show in the painting";
    w.edit->setEnabled(false);
    EXPECT_NE(w.edit->grab().toImage(), plain) << "a disabled box paints in grey";
}

} // namespace
