/*
 * Checks how the numeric edit filters typed keys. Each KeyCase sets a locale and a decimal count,
 * places the text and the caret, and types its key string through typeKeys. It then checks the
 * resulting text and caret, that nothing stays selected, and the number of beeps. Two further
 * tests cover cases outside the filter: pasting, which puts the text in as it is, and an
 * OnKeyPress handler that sees each key first and may rewrite or swallow it.
 */
#include "LocaleFixture.h"
#include "NumEditTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

constexpr int kAll = -1; // select the whole text

struct KeyCase {
    const char* name;
    const char* locale;
    int decimals;
    const char* text;
    int caret; // kAll: everything selected
    const char* keys;
    const char* expectedText;
    int expectedCaret;
    int expectedBeeps;
};

// gtest finds this overload by argument lookup and uses it to name each parameterised case by its
// name field instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeys, FilterTheTypedKey) {
    const KeyCase& c = GetParam();
    // Declared before the window, so the window is destroyed while the test locale and the beep
    // counter are still installed.
    nexar::test::LocaleAndBeeps locale(c.locale);
    nexar::test::NumEditWindow w;
    w.edit->SetDecimals(c.decimals);
    ASSERT_TRUE(nexar::test::focusOn(w.edit));
    w.edit->setText(QString::fromUtf8(c.text));
    if (c.caret == kAll)
        w.edit->selectAll();
    else
        w.edit->setCursorPosition(c.caret);

    nexar::test::typeKeys(w.edit, QString::fromUtf8(c.keys));

    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.expectedText));
    EXPECT_EQ(w.edit->cursorPosition(), c.expectedCaret);
    // Even the cases that start with kAll must end with the selection collapsed.
    EXPECT_FALSE(w.edit->hasSelectedText());
    EXPECT_EQ(locale.beeps, c.expectedBeeps);
}

// Worked cases: in SeparatorCutsToTheDecimals, a ',' typed after the '1' of '12345' keeps only two
// digits behind it, giving '1,23' with the caret at 2. A third decimal typed at the end is refused
// with one beep, while a caret in front of the last decimal overwrites that digit.
// MinusKeepsTheCaretAmongDigits shows the sign shifting the caret from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditKeys,
    ::testing::Values(
        KeyCase{"NoDecimalsRefusesComma", "pt_BR", 0, "123", 3, ",", "123", 3, 1},
        KeyCase{"NoDecimalsRefusesFullStop", "en_US", 0, "123", 3, ".", "123", 3, 1},
        KeyCase{"FullDecimalsAtTheEndBeep", "pt_BR", 2, "12,34", 5, "5", "12,34", 5, 1},
        KeyCase{"FullDecimalsReplaceTheLastDigit", "pt_BR", 2, "12,34", 4, "5", "12,35", 5, 0},
        KeyCase{"BackspaceAmongFullDecimals", "pt_BR", 2, "12,34", 4, "\b", "12,4", 3, 0},
        KeyCase{"EnglishFullDecimals", "en_US", 2, "12.34", 4, "5", "12.35", 5, 0},
        KeyCase{"MinusMakesNegative", "pt_BR", 2, "5", 1, "-", "-5", 2, 0},
        KeyCase{"MinusTwiceRestores", "pt_BR", 2, "5", 1, "--", "5", 1, 0},
        KeyCase{"MinusOnZeroDoesNothing", "pt_BR", 2, "0,00", 4, "-", "0,00", 4, 0},
        KeyCase{"MinusKeepsTheCaretAmongDigits", "pt_BR", 2, "123", 1, "-", "-123", 2, 0},
        KeyCase{"MinusAtTheStartOfANegative", "pt_BR", 2, "-5", 0, "-", "5", 0, 0},
        KeyCase{"NothingInFrontOfTheSign", "pt_BR", 2, "-5", 0, "1", "-5", 0, 1},
        KeyCase{"MinusReplacesAFullSelection", "pt_BR", 2, "12", kAll, "-7", "-7", 2, 0},
        KeyCase{"MinusIntoAnEmptyBox", "pt_BR", 2, "", 0, "-", "-", 1, 0},
        KeyCase{"SecondCommaJumpsBehindTheFirst", "pt_BR", 2, "12,34", 1, ",", "12,34", 3, 0},
        KeyCase{"FullStopIsTheSeparatorInPortuguese", "pt_BR", 2, "12,34", 0, ".", "12,34", 3, 0},
        KeyCase{"CommaIsTheSeparatorInEnglish", "en_US", 2, "12.34", 1, ",", "12.34", 3, 0},
        KeyCase{"SeparatorCutsToTheDecimals", "pt_BR", 2, "12345", 1, ",", "1,23", 2, 0},
        KeyCase{"SeparatorAtTheEnd", "pt_BR", 2, "12", 2, ",5", "12,5", 4, 0},
        KeyCase{"SeparatorReplacesAFullSelection", "pt_BR", 2, "12,34", kAll, ",", ",", 1, 0},
        KeyCase{"LettersAreRefused", "pt_BR", 2, "12", 2, "a ", "12", 2, 2},
        KeyCase{"EnterIsRefusedInABareWindow", "pt_BR", 2, "12", 2, "\r", "12", 2, 1},
        KeyCase{"DigitsAreTyped", "pt_BR", 2, "", 0, "1234", "1234", 4, 0},
        KeyCase{"CopyDoesNotCutADecimal", "pt_BR", 2, "12,34", 4, "\x03", "12,34", 4, 0}));

// Ctrl+V inserts the clipboard's currency sign, grouping and unit unchanged and with no beep, yet
// GetValue still reads 1234.56, because the parsing skips what is not part of the number.
TEST(NumEditKeys, PastedTextIsNotFilteredButReadsThroughTheParsing) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    ASSERT_TRUE(nexar::test::focusOn(w.edit));
    QGuiApplication::clipboard()->setText(QStringLiteral("R$ 1.234,56 kg"));
    w.edit->selectAll();

    nexar::test::typeKeys(w.edit, QStringLiteral("\x16"));

    EXPECT_EQ(w.edit->text(), QStringLiteral("R$ 1.234,56 kg"));
    EXPECT_DOUBLE_EQ(w.edit->GetValue(), 1234.56);
    EXPECT_EQ(locale.beeps, 0);
}

TEST(NumEditKeys, TheUsersHandlerRunsFirstAndMayTakeTheKey) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    nexar::test::NumEditWindow w;
    int enters = 0;
    // The key arrives by reference. Setting it to a null QChar swallows Enter, so no beep is
    // counted, unlike the single beep in EnterIsRefusedInABareWindow. Changing 'x' to '7' makes
    // the filter accept a digit.
    w.edit->OnKeyPress = [&](nexar::forms::TNumEdit*, QChar& key) {
        if (key == QChar(13)) {
            ++enters;
            key = QChar();
        } else if (key == QLatin1Char('x')) {
            key = QLatin1Char('7');
        }
    };
    ASSERT_TRUE(nexar::test::focusOn(w.edit));
    w.edit->clear();

    nexar::test::typeKeys(w.edit, QStringLiteral("x\r"));

    EXPECT_EQ(w.edit->text(), QStringLiteral("7"));
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(locale.beeps, 0);
}

} // namespace
