/*
 * Tests the text conversions under the current locale. numberFromText reads a value from text;
 * fixedText and numberText write a value with a given decimal count, the first without grouping
 * and the second with the locale's grouping. Each case installs its locale through LocaleAndBeeps
 * first.
 */
#include "forms/NumberText.h"

#include "LocaleFixture.h"

#include <gtest/gtest.h>

using namespace nexar::forms;

namespace {

struct ReadCase {
    const char* locale;
    const char* text;
    double value;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.locale << " \"" << c.text << '"';
}

class TextToValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextToValue, KeepsDigitsAndTheFirstSeparatorOnly) {
    const ReadCase& c = GetParam();
    nexar::test::LocaleAndBeeps locale(c.locale);
    // The second argument is an object name. The case whose text equals that name reads 0, even
    // though the text contains the digit 1.
    EXPECT_DOUBLE_EQ(numberFromText(QString::fromUtf8(c.text), QStringLiteral("nEdit1")), c.value);
}

// Traced from the cases: a minus sign counts only at the very front ('12-3' reads 123, 'R$ -7'
// reads 7), separators after the first are dropped ('1,2,3' reads 1.23), and the digits around an
// 'e' simply join ('1e5' reads 15).
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToValue,
    ::testing::Values(ReadCase{"pt_BR", "1.234,56", 1234.56},
                      ReadCase{"en_US", "1,234.56", 1234.56}, ReadCase{"pt_BR", "", 0},
                      ReadCase{"pt_BR", "-", 0}, ReadCase{"pt_BR", "abc", 0},
                      ReadCase{"pt_BR", "nEdit1", 0}, ReadCase{"pt_BR", "-12,5", -12.5},
                      ReadCase{"pt_BR", "12-3", 123}, ReadCase{"pt_BR", "1,2,3", 1.23},
                      ReadCase{"pt_BR", "12,", 12}, ReadCase{"pt_BR", ",5", 0.5},
                      ReadCase{"en_US", "1.2.3", 1.23}, ReadCase{"pt_BR", "R$ -7", 7},
                      ReadCase{"pt_BR", "-0,00", 0}, ReadCase{"pt_BR", "1e5", 15},
                      ReadCase{"pt_BR", "١٢", 0}));

struct FormatCase {
    const char* locale;
    double value;
    int decimals;
    const char* fixed;
    const char* number;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.locale << ' ' << c.value;
}

class ValueToText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ValueToText, FixedHasNoGroupingAndNumberHasTheLocales) {
    const FormatCase& c = GetParam();
    nexar::test::LocaleAndBeeps locale(c.locale);
    EXPECT_EQ(fixedText(c.value, c.decimals), QString::fromLatin1(c.fixed));
    EXPECT_EQ(numberText(c.value, c.decimals), QString::fromLatin1(c.number));
}

// At two decimals, -0.001 is written '0,00' with no minus sign, and 999.999 rounds up to 1000,
// which gains a thousands group.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueToText,
    ::testing::Values(FormatCase{"pt_BR", 1234567.5, 2, "1234567,50", "1.234.567,50"},
                      FormatCase{"en_US", 1234567.5, 2, "1234567.50", "1,234,567.50"},
                      FormatCase{"pt_BR", -1234.5, 1, "-1234,5", "-1.234,5"},
                      FormatCase{"pt_BR", 123, 0, "123", "123"},
                      FormatCase{"pt_BR", 0, 2, "0,00", "0,00"},
                      FormatCase{"pt_BR", -0.001, 2, "0,00", "0,00"},
                      FormatCase{"pt_BR", 999.999, 2, "1000,00", "1.000,00"}));

} // namespace
