/*
 * Checks the Oracle-style formatting and parsing helpers directly, without a database. numberText
 * and formatNumber render doubles through number format models, and formatDate and formatDateUtf8
 * render day counts built by datetime::fromParts. parseDate and parseNumber read text back, and
 * likeMatch implements LIKE. Most tests drive a table of cases through one helper and stream each
 * case's inputs into the assertion message, so a failing row names itself. Error cases catch
 * EDatabaseError and compare only the start of the message with an ORA- code, leaving the wording
 * after the code free.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/oracle/functions/DateFormat.h"
#include "platform/oracle/functions/NumberFormat.h"
#include "platform/oracle/functions/RegisterFunctions.h"

#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::oracle;

// numberText gives the shortest text, with no zero before the point. The last row expects
// 1234567890123456 rounded to fifteen significant digits, 123456789012346, and scaled back, hence
// the trailing 0 in 1234567890123460, while 1e15 still prints in full.
TEST(OracleFormats, NumberTextIsOracles) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, ".5"},
                 {-0.5, "-.5"},
                 {2, "2"},
                 {3.5, "3.5"},
                 {100, "100"},
                 {0, "0"},
                 {0.00001, ".00001"},
                 {123456789012.0, "123456789012"},
                 {-12.25, "-12.25"},
                 {-42, "-42"},
                 {999999999999999.0, "999999999999999"},
                 {1e15, "1000000000000000"},
                 {1234567890123456.0, "1234567890123460"}};
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(OracleFormats, NumberFormatModels) {
    // Without FM a model keeps one leading place for the sign, so 5 in "09" is " 05" and -5 is
    // "-05"; FM drops that place and any padding. A value too wide fills the width plus the sign
    // place with '#': 1234567 in "999999" gives seven. 99.96 in "99.9" rounds to 100.0, which
    // needs three integer digits, so it gives five. A leading 0 forces the zero before the point,
    // while all-9 integer digits omit it, so -0.5 in "9.9" is " -.5".
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {5, "09", " 05"},
        {-5, "09", "-05"},
        {5, "FM09", "05"},
        {123, "999999", "    123"},
        {1234567, "999999", "#######"},
        {0, "999", "   0"},
        {12, "0000", " 0012"},
        {1.5, "0.00", " 1.50"},
        {1234.5, "9,999.99", " 1,234.50"},
        {0.5, "0.9", " 0.5"},
        {-0.5, "9.9", " -.5"},
        {12.5, "FM999.99", "12.5"},
        {-3, "999", "  -3"},
        {99.96, "99.9", "#####"},
        {7, "fm0000", "0007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.value << " " << c.format;
}

// FAIL() returns from the test at once, so reaching it means formatNumber accepted the unknown
// element X instead of throwing.
TEST(OracleFormats, UnknownNumberModelIsRefused) {
    try {
        formatNumber(5, QStringLiteral("99X"));
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01481")) << e.message().toStdString();
    }
}

TEST(OracleFormats, DateFormatModels) {
    // Every row formats 5 March 2024 13:05:09. Double-quoted text in a model is copied as it
    // stands, and HH uses the 12-hour clock, so 13 becomes 01 with PM. Lower-case element names
    // behave like upper case.
    const double when = datetime::fromParts(2024, 3, 5, 13, 5, 9);
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"DD/MM/YYYY", "05/03/2024"},
        {"DDMMYY", "050324"},
        {"HH24:MI:SS", "13:05:09"},
        {"YYYY-MM-DD\"T\"HH24", "2024-03-05T13"},
        {"DD-MON-RR", "05-MAR-24"},
        {"FMDD/MM", "5/3"},
        {"HH:MI AM", "01:05 PM"},
        {"dd/mm/yyyy hh24:mi", "05/03/2024 13:05"},
        {"YY", "24"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(when, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.format;
}

TEST(OracleFormats, ParsesDates) {
    // parseDate must return the same day count fromParts builds. The model may run longer than the
    // text, with the missing time reading as midnight. Single digits fill a two-digit DD or MM,
    // blanks around the text are ignored, and RR puts 24 in 2024 but 99 in 1999.
    const struct {
        const char* text;
        const char* format;
        double days;
    } cases[] = {
        {"15/03/2024", "DD/MM/YYYY", datetime::fromParts(2024, 3, 15)},
        {"15/03/2024 10:20", "DD/MM/YYYY HH24:MI", datetime::fromParts(2024, 3, 15, 10, 20)},
        {"15/03/2024", "DD/MM/YYYY HH24:MI", datetime::fromParts(2024, 3, 15)},
        {"1/3/2024", "DD/MM/YYYY", datetime::fromParts(2024, 3, 1)},
        {"15-mar-24", "DD-MON-RR", datetime::fromParts(2024, 3, 15)},
        {"15-MAR-99", "DD-MON-RR", datetime::fromParts(1999, 3, 15)},
        {" 29/02/2024 ", "DD/MM/YYYY", datetime::fromParts(2024, 2, 29)},
        {"150324", "DDMMYY", datetime::fromParts(2024, 3, 15)},
    };
    // EXPECT_DOUBLE_EQ allows a few units of rounding in the last place, since day counts are
    // doubles.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format)),
                         c.days)
            << c.text;
}

TEST(OracleFormats, BadDatesFailWithOraclesCodes) {
    // Every row uses DD/MM/YYYY and breaks one rule: a day past 31, 29 February of a non-leap
    // year, month 13, letters where digits are due, and text left over after the model ends.
    const struct {
        const char* text;
        const char* code;
    } cases[] = {{"32/01/2024", "ORA-01847"},
                 {"29/02/2023", "ORA-01839"}, // a day its month lacks
                 {"15/13/2024", "ORA-01843"},
                 {"ab/01/2024", "ORA-01858"},
                 {"15/03/2024x", "ORA-01830"}};
    // ADD_FAILURE records the row and continues, so every row is tried even after one wrongly
    // parses.
    for (const auto& c : cases) {
        try {
            parseDate(QString::fromLatin1(c.text), QStringLiteral("DD/MM/YYYY"));
            ADD_FAILURE() << c.text << " parsed";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.code)))
                << c.text << ": " << e.message().toStdString();
        }
    }
}

TEST(OracleFormats, LikeIsCaseSensitiveWithEscapes) {
    // An escape of 0 means no escape character and is passed as a null QChar. The row "%AB_"
    // against ABCABD needs the matcher to move past the first AB, which C and more text follow,
    // and match the second AB with D.
    const struct {
        const char* text;
        const char* pattern;
        char escape;
        bool match;
    } cases[] = {
        {"PICANHA", "PIC%", 0, true},  {"picanha", "PIC%", 0, false},
        {"PICANHA", "%NH_", 0, true},  {"PICANHA", "%NH", 0, false},
        {"AÇÃO", "%ÇÃ%", 0, true},     {"50%", "50\\%", '\\', true},
        {"500", "50\\%", '\\', false}, {"", "%", 0, true},
        {"A_B", "A\\_B", '\\', true},  {"AXB", "A\\_B", '\\', false},
        {"ABCABD", "%AB_", 0, true},
    };
    // QString::fromUtf8 keeps each accented letter a single character, so "%ÇÃ%" compares
    // characters, not bytes.
    for (const auto& c : cases)
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern),
                            c.escape ? QChar(QLatin1Char(c.escape)) : QChar()),
                  c.match)
            << c.text << " LIKE " << c.pattern;
}

TEST(OracleFormats, DateTextInUtf8IsTheSameText) {
    const double when = datetime::fromParts(2024, 5, 7, 15, 4, 9);
    // formatDateUtf8 must yield exactly the bytes of formatDate followed by toUtf8, across quoted
    // non-ASCII text, padded month names, 12-hour time and AM/PM.
    for (const char* format : {"DD/MM/YYYY", "FMDD MONTH YYYY", "MONTH\"à \"Y", "HH12:MI:SS AM",
                               "DDMMYY\"ØØØØ\"", "MON-RR HH24"})
        EXPECT_EQ(formatDateUtf8(when, QString::fromUtf8(format)),
                  formatDate(when, QString::fromUtf8(format)).toUtf8())
            << format;
    // MONTH pads MAY to nine characters, the length of SEPTEMBER, so six blanks follow it; the
    // quoted à stays as its two UTF-8 bytes.
    EXPECT_EQ(formatDateUtf8(when, QStringLiteral("DD \"à\" MONTH")), QByteArray("07 à MAY      "));
}

// The number format elements beyond digits, point and group. "docs" rows come from the SQL
// Language Reference, Format Models (Number Format Elements and its table of results); "known"
// rows from Oracle results where the page says nothing of the case.
TEST(OracleFormats, NumberFormatElements) {
    // V scales by ten per digit after it: 12.345 in "99V99" is 1234.5, rounded to 1235 behind the
    // sign place. RN renders 1994 as the seven letters MCMXCIV, right-aligned in fifteen places. X
    // rounds before converting, so 2.5 gives 3.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {0, "B9999", "     "},                    // docs
        {1, "B9999", "    1"},                    // docs
        {0, "B90.99", "      "},                  // docs
        {0.5, "B90.99", "   .50"},                // docs: no zero for a zero integer part
        {123.456, "9.9EEEE", "  1.2E+02"},        // docs
        {1e123, "9.9EEEE", "  1.0E+123"},         // docs
        {123.456, "FM9.9EEEE", "1.2E+02"},        // docs
        {-0.00123, "9.99EEEE", " -1.23E-03"},     // known
        {123.45, "FML999.99", "$123.45"},         // docs
        {123.45, "L999.99", "          $123.45"}, // the local symbol has ten places ahead
        {123.45, "999.99L", " 123.45$"},
        {1234.5, "C9999.99", " USD1234.50"},        // the ISO symbol of AMERICA
        {-7, "U99", "          -$7"},               // the dual symbol, AMERICA's is $
        {1234567890, "9999999999S", "1234567890+"}, // docs
        {-5, "999PR", "  <5>"},                     // docs: <> around a negative
        {5, "999PR", "   5 "},                      // docs: blanks around a positive
        {-5, "FM999PR", "<5>"},
        {12.345, "99V99", " 1235"}, // docs: times ten to the digits after V, rounded
        {-1.5, "9V9", "-15"},
        {255, "XX", " FF"}, // docs: one leading blank without 0 or FM
        {255, "xx", " ff"},
        {10, "0XXX", "000A"}, // docs: 0 gives leading zeros
        {10, "FMXXXX", "A"},
        {256, "XX", "###"},              // does not fit
        {-1, "XX", "###"},               // known: X takes no negative value
        {2.5, "XX", "  3"},              // rounded
        {1994, "RN", "        MCMXCIV"}, // docs: fifteen places
        {1994, "rn", "        mcmxciv"},
        {3999, "FMRN", "MMMCMXCIX"},
        {4000, "RN", "###############"}, // docs: 1 to 3999 only
        {0, "RN", "###############"},
        {0.5, "TM", ".5"}, // docs: the fewest characters
        {-1234.5, "TM9", "-1234.5"},
        {1234, "TME", "1.234E+03"},
        {1, "tme", "1E+00"},
        {1e70, "TM", "1E+70"}, // docs: past 64 characters, scientific
        {12345, "99", "###"},  // overflow: the model's width
        {12345, "L99", "#############"},
    };
    // Several rows share a model, so both the value and the model are streamed into the message.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.value << " " << c.format;
}

TEST(OracleFormats, CurrencySymbolsComeFromTheParameters) {
    // parseNlsParameters lays the NLS text over a base NumberNls. The first character of
    // NLS_NUMERIC_CHARACTERS becomes D's decimal character and the second G's group character. L
    // prints NLS_CURRENCY, and C prints the ISO code of the NLS_ISO_CURRENCY territory, BRL for
    // BRAZIL.
    NumberNls nls = parseNlsParameters(
        QStringLiteral(
            "NLS_NUMERIC_CHARACTERS = ',.' NLS_CURRENCY = 'R$' NLS_ISO_CURRENCY = BRAZIL"),
        NumberNls{});
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("FML9G999D00"), nls),
              QStringLiteral("R$1.234,50"));
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("FMC9G999D00"), nls),
              QStringLiteral("BRL1.234,50"));
    // Reading with the same nls, the formatted text parses back to 1234.5.
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("R$1.234,50"), QStringLiteral("L9G999D00"), nls),
                     1234.5);
    // Without an nls argument, parseNumber uses the defaults. PR angle brackets read as negative,
    // X reads hexadecimal in either case, V divides by ten per digit after it (1250 to 12.5), and
    // EEEE reads 1.2E+02 as 120.
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("<12>"), QStringLiteral("99PR")), -12);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("ff"), QStringLiteral("XX")), 255);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("1250"), QStringLiteral("99V99")), 12.5);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("1.2E+02"), QStringLiteral("9.9EEEE")), 120);
    // Each string must be refused with ORA-12702: an unknown territory, an eleven-character
    // currency symbol, a parameter that sets no number setting, and a name without a value.
    for (const char* bad : {"NLS_ISO_CURRENCY = ATLANTIS", "NLS_CURRENCY = 'ELEVENCHARS'",
                            "NLS_SORT = BINARY", "NLS_CURRENCY"}) {
        try {
            parseNlsParameters(QString::fromLatin1(bad), NumberNls{});
            ADD_FAILURE() << bad << " accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("ORA-12702")) << e.message().toStdString();
        }
    }
}

// Models Oracle refuses with ORA-01481 (docs: each element's restrictions).
TEST(OracleFormats, NumberModelsOracleRefuses) {
    // Each model breaks a rule on combining elements, such as two decimal points, a second sign
    // element, X mixed with 9, two currency elements, a group after the point, or no digit at all
    // (EEEE, B). All must fail with ORA-01481, whatever the value.
    for (const char* format :
         {"9X", "X9", "XX.X", "S99S", "99MI9", "$L99", "LC99", "9.9.9", "99V9.9", "RN9", "FMTM",
          "TM99", "TMX", ",999", "99.9,9", "99PRS", "9G9EEEE", "EEEE", "B"}) {
        try {
            formatNumber(5, QString::fromLatin1(format));
            ADD_FAILURE() << format << " accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("ORA-01481"))
                << format << ": " << e.message().toStdString();
        }
    }
}

// Date elements beyond the everyday ones. "docs": SQL Language Reference, Datetime Format
// Elements and Datetime Format Element Suffixes; "known": Oracle results.
TEST(OracleFormats, DateFormatElementsAndSuffixes) {
    const double tuesday = datetime::fromParts(2024, 3, 5, 13, 5, 9);
    // The tuesday rows use 5 March 2024 13:05:09, so SSSSS is 13*3600 + 5*60 + 9 = 47109. TH and
    // SP take their letter case from the element as written: FMDDth gives 5th, Ddspth gives Fifth.
    // SCC and SYYYY keep a blank sign place for AD dates, hence "21  21" and " 2024".
    const struct {
        double when;
        const char* format;
        const char* text;
    } cases[] = {
        {tuesday, "DDTH", "05TH"}, // docs
        {tuesday, "FMDDth", "5th"},
        {datetime::fromParts(2024, 3, 1), "DDTH MMth", "01ST 03rd"},
        {datetime::fromParts(2024, 3, 12), "DDTH", "12TH"},
        {datetime::fromParts(2024, 3, 22), "DDTH", "22ND"},
        {tuesday, "DDSP", "FIVE"},    // docs
        {tuesday, "Ddspth", "Fifth"}, // docs
        {tuesday, "ddTHSP", "fifth"},
        {datetime::fromParts(2024, 3, 22), "DDSPTH", "TWENTY-SECOND"},
        {tuesday, "YYYYSP", "TWO THOUSAND TWENTY-FOUR"},
        {tuesday, "YEAR", "TWENTY TWENTY-FOUR"}, // known
        {tuesday, "Year", "Twenty Twenty-Four"},
        {tuesday, "year", "twenty twenty-four"},
        {datetime::fromParts(2005, 1, 1), "YEAR", "TWO THOUSAND FIVE"}, // known
        {datetime::fromParts(1900, 1, 1), "YEAR", "NINETEEN HUNDRED"},
        {datetime::fromParts(1999, 1, 1), "Year", "Nineteen Ninety-Nine"},
        {tuesday, "SSSSS", "47109"}, // docs: seconds past midnight
        {datetime::fromParts(2024, 3, 5), "SSSSS", "00000"},
        {tuesday, "CC SCC", "21  21"}, // docs: 2001 starts the 21st century
        {datetime::fromParts(2000, 12, 31), "CC", "20"},
        {datetime::fromParts(2021, 1, 1), "IYYY-IW IYY IY I", "2020-53 020 20 0"}, // ISO 8601
        {datetime::fromParts(2024, 12, 30), "IYYY-IW YYYY", "2025-01 2024"},
        {datetime::fromParts(2027, 1, 3), "IYYY-IW", "2026-53"},
        {tuesday, "Q SP", "1 SP"}, // SP after a blank is no suffix: ORA-01821
        {tuesday, "AD A.D. ad", "AD A.D. ad"},
        {tuesday, "SYYYY", " 2024"},
        {tuesday, "J", "2460375"}, // known
        {tuesday, "JSP", "TWO MILLION FOUR HUNDRED SIXTY THOUSAND THREE HUNDRED SEVENTY-FIVE"},
    };
    // The catch accepts an error only for "Q SP", so that row passes either by giving "1 SP" or by
    // throwing. Any other row that throws fails.
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(formatDate(c.when, QString::fromLatin1(c.format)),
                      QString::fromLatin1(c.text))
                << c.format;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(QLatin1String(c.format), QLatin1String("Q SP")) << e.message().toStdString();
        }
    }
}

// Julian days (J) over Oracle's whole range: J 1 is 1 January 4712 BC, the Julian calendar runs
// to 4 October 1582 and the Gregorian from the next day, 15 October (known Oracle results).
TEST(OracleFormats, JulianDaysCoverOraclesRange) {
    // Each Julian day is parsed with J, formatted with SYYYY and BC, formatted back with FMJ, and
    // then parsed again from its text. SYYYY puts '-' before BC years and a blank before AD ones,
    // so J 1 is 01-JAN--4712 BC. 2299160 and 2299161 are consecutive days on the two sides of the
    // calendar switch.
    const struct {
        const char* julian;
        const char* text;
    } cases[] = {
        {"1", "01-JAN--4712 BC"},       {"1721057", "30-DEC--0001 BC"},
        {"1721058", "31-DEC--0001 BC"}, {"1721424", "01-JAN- 0001 AD"},
        {"2299160", "04-OCT- 1582 AD"}, {"2299161", "15-OCT- 1582 AD"},
        {"2415019", "30-DEC- 1899 AD"}, {"2451545", "01-JAN- 2000 AD"},
        {"5373484", "31-DEC- 9999 AD"},
    };
    for (const auto& c : cases) {
        const double days = parseDate(QString::fromLatin1(c.julian), QStringLiteral("J"));
        EXPECT_EQ(formatDate(days, QStringLiteral("DD-MON-SYYYY BC")), QString::fromLatin1(c.text))
            << c.julian;
        EXPECT_EQ(formatDate(days, QStringLiteral("FMJ")), QString::fromLatin1(c.julian));
        // the text reads back as the same day
        EXPECT_DOUBLE_EQ(parseDate(QString::fromLatin1(c.text), QStringLiteral("DD-MON-SYYYY BC")),
                         days)
            << c.text;
    }
    // every day of the range reads back through its calendar date
    for (qint64 j = 1; j <= 5373484; j += 977) {
        if (j >= 1721059 && j < 1721424) // Oracle's year 0: no text names it
            continue;
        // Each day is parsed from its Julian number, written as SYYYY-MM-DD, and that text must
        // parse back to the same count.
        const double days = parseDate(QString::number(j), QStringLiteral("J"));
        const QString text = formatDate(days, QStringLiteral("SYYYY-MM-DD"));
        ASSERT_DOUBLE_EQ(parseDate(text, QStringLiteral("SYYYY-MM-DD")), days)
            << j << " " << text.toStdString();
    }
    // 0 and 5373485 lie one past each end of the range and must fail with ORA-01854.
    for (const char* bad : {"0", "5373485"}) {
        try {
            parseDate(QString::fromLatin1(bad), QStringLiteral("J"));
            ADD_FAILURE() << bad;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith("ORA-01854")) << e.message().toStdString();
        }
    }
}

// TO_DATE is lenient unless FX (docs: Datetime Format Model Modifiers, FX; known Oracle results).
TEST(OracleFormats, ExactMatchingOnlyWithFx) {
    // Each row reads with parseDate and shows the day as SYYYY-MM-DD HH24:MI:SS, trimmed to drop
    // the blank sign place of AD years. A result starting with ORA- means the read must fail with
    // that code.
    const struct {
        const char* text;
        const char* format;
        const char* result; // YYYY-MM-DD HH24:MI:SS or the ORA code
    } cases[] = {
        {"5/3/2024", "DD/MM/YYYY", "2024-03-05 00:00:00"},
        {"05-03-2024", "DD/MM/YYYY", "2024-03-05 00:00:00"}, // any punctuation for the format's
        {"05.03.2024", "DD-MM-YYYY", "2024-03-05 00:00:00"},
        {"05032024", "DD/MM/YYYY", "2024-03-05 00:00:00"},
        {"5/3/2024", "FXDD/MM/YYYY", "ORA-01862"},   // every digit
        {"05-03-2024", "FXDD/MM/YYYY", "ORA-01861"}, // the very punctuation
        {"05/03/2024", "FXDD/MM/YYYY", "2024-03-05 00:00:00"},
        {"5/03/2024", "FXFMDD/MM/YYYY", "2024-03-05 00:00:00"}, // FM lifts the digit rule
        {"2024-03-05T10:20", "YYYY-MM-DD\"T\"HH24:MI", "2024-03-05 10:20:00"},
        {"2024-03-05X10:20", "YYYY-MM-DD\"T\"HH24:MI", "ORA-01861"},
        {"5TH MAR 2024", "DDTH MON YYYY", "2024-03-05 00:00:00"},
        {"05/03/2024 37230", "DD/MM/YYYY SSSSS", "2024-03-05 10:20:30"},
        {"05/03/2024 86400", "DD/MM/YYYY SSSSS", "ORA-01853"},
        {"10/10/1582", "DD/MM/YYYY", "ORA-01839"},           // the days the calendar switch skipped
        {"29/02/1500", "DD/MM/YYYY", "1500-02-29 00:00:00"}, // a Julian leap year
        {"01/01/4712 BC", "DD/MM/YYYY BC", "-4712-01-01 00:00:00"},
        {"01/01/4713 BC", "DD/MM/YYYY BC", "ORA-01841"},
        {"2024 FIVE", "YYYY DDSP", "ORA-01820"},
        {"2024 2024", "YYYY IYYY", "ORA-01820"},
    };
    // 37230 is 10*3600 + 20*60 + 30, giving 10:20:30, while 86400 is a whole day and out of range.
    // DDSP and IYYY cannot be read at all and fail with ORA-01820.
    for (const auto& c : cases) {
        try {
            const double days =
                parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format));
            // A row expecting an error that nevertheless parses is reported here, and its text is
            // not compared.
            if (QByteArray(c.result).startsWith("ORA-"))
                ADD_FAILURE() << c.text << " read with " << c.format;
            else
                EXPECT_EQ(formatDate(days, QStringLiteral("SYYYY-MM-DD HH24:MI:SS")).trimmed(),
                          QString::fromLatin1(c.result))
                    << c.text << " " << c.format;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.result)))
                << c.text << " " << c.format << ": " << e.message().toStdString();
        }
    }
}

// Month and day names of each NLS_DATE_LANGUAGE (Oracle's locale data: the names TO_CHAR gives
// in each language); MONTH and DAY pad to the language's longest name.
TEST(OracleFormats, DateLanguagesNameMonthsAndDays) {
    const double tuesday = datetime::fromParts(2024, 3, 5);
    const double saturday = datetime::fromParts(2024, 8, 17);
    // dateLanguage finds a language by name, ignoring case and repeated blanks as the second
    // Brazilian row shows, and returns null for unknown names. Each row checks formatDate and also
    // formatDateUtf8 against the literal's UTF-8 bytes. SPANISH pads MARZO to ten places, the
    // length of SEPTIEMBRE, and MARTES to nine, the length of MIÉRCOLES.
    const struct {
        const char* language;
        double when;
        const char* format;
        const char* text;
    } cases[] = {
        {"AMERICAN", tuesday, "DAY|MONTH|DY|MON", "TUESDAY  |MARCH    |TUE|MAR"},
        {"ENGLISH", saturday, "FMDay Month", "Saturday August"},
        {"BRAZILIAN PORTUGUESE", tuesday, "DAY|MONTH|DY|MON", "TERÇA-FEIRA  |MARÇO    |TER|MAR"},
        {"brazilian  portuguese", saturday, "FMDay, DD \"de\" Month \"de\" YYYY",
         "Sábado, 17 de Agosto de 2024"},
        {"PORTUGUESE", saturday, "fmday dy month mon", "sábado sáb agosto ago"},
        {"PORTUGUESE", datetime::fromParts(2024, 2, 5), "FMDay Mon", "Segunda-Feira Fev"},
        {"SPANISH", tuesday, "DAY|MONTH|DY|MON", "MARTES   |MARZO     |MAR|MAR"},
        {"SPANISH", datetime::fromParts(2024, 1, 3), "FMDay Dy Mon", "Miércoles Mié Ene"},
        {"SPANISH", tuesday, "DDSPTH", "FIFTH"}, // spelled in English in every language
    };
    for (const auto& c : cases) {
        const DateLanguage* language = dateLanguage(QString::fromUtf8(c.language));
        ASSERT_TRUE(language) << c.language;
        EXPECT_EQ(formatDate(c.when, QString::fromUtf8(c.format), *language),
                  QString::fromUtf8(c.text))
            << c.language << " " << c.format;
        EXPECT_EQ(formatDateUtf8(c.when, QString::fromUtf8(c.format), *language),
                  QByteArray(c.text));
    }
    EXPECT_FALSE(dateLanguage(QStringLiteral("KLINGON")));
    const struct {
        const char* language;
        const char* text;
        const char* format;
        double days;
    } reads[] = {
        {"PORTUGUESE", "15-AGO-2024", "DD-MON-YYYY", datetime::fromParts(2024, 8, 15)},
        {"BRAZILIAN PORTUGUESE", "1 de março de 2024", "DD \"de\" MONTH \"de\" YYYY",
         datetime::fromParts(2024, 3, 1)},
        {"BRAZILIAN PORTUGUESE", "SÁB 17/08/2024", "DY DD/MM/YYYY", saturday},
        {"SPANISH", "3-ENE-2024", "DD-MON-YYYY", datetime::fromParts(2024, 1, 3)},
        {"SPANISH", "3 septiembre 2024", "DD MONTH YYYY", datetime::fromParts(2024, 9, 3)},
    };
    // Parsing accepts month and day names of the given language in any letter case, full names for
    // MONTH and abbreviations for MON and DY.
    for (const auto& r : reads)
        EXPECT_DOUBLE_EQ(parseDate(QString::fromUtf8(r.text), QString::fromUtf8(r.format),
                                   *dateLanguage(QString::fromUtf8(r.language))),
                         r.days)
            << r.text;
    // Without a language, parseDate uses the default names, where AGO is no month, so it fails
    // with the same ORA-01843 as month 13.
    try {
        parseDate(QStringLiteral("15-AGO-2024"), QStringLiteral("DD-MON-YYYY"));
        ADD_FAILURE() << "AGO is no American month";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01843")) << e.message().toStdString();
    }
}
