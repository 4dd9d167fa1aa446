// Oracle's built-in functions through the driver: each row an Oracle expression and what Oracle
// answers. Rows marked "docs" take their value from Oracle's SQL Language Reference (the
// function's own page, or "Format Models" for TO_CHAR and TO_NUMBER).
#include "OracleFixture.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nexar;

namespace {

// Runs Oracle expressions through a test::OracleFixture and checks each value or ORA- code. gtest
// builds a fresh fixture object for each test, so a table or session row one test adds does not
// reach the others.
class OracleFunctions : public ::testing::Test {
protected:
    // Registers the standard routines and runs the NEXAR.SET_NLS_PARAMETERS block before any
    // query, so every test starts from the same session NLS settings.
    void SetUp() override {
        f.addStandardRoutines();
        f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
    }

    // A default Variant stands for SQL NULL; ints, doubles and strings convert to Variant, so rows
    // can write 14 or "abc" directly.
    struct Case {
        const char* expr;
        Variant expected;
    };
    // Each expression is wrapped as SELECT expr FROM DUAL and evaluated with f.scalar. Any
    // Exception becomes a failure of that row only, so the remaining rows still run.
    void expectValues(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            const QString sql =
                QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expr));
            try {
                const Variant v = f.scalar(sql);
                EXPECT_EQ(v, c.expected) << c.expr << " gave " << v.toString().toStdString();
            } catch (const Exception& e) {
                ADD_FAILURE() << c.expr << ": " << e.message().toStdString();
            }
        }
    }

    struct Failure {
        const char* expr;
        const char* code;
    };
    // Only EDatabaseError is caught, so any other exception escapes and ends the test. The check
    // is a prefix match: a bare code such as ORA-01722 accepts any wording, while a full text pins
    // the message up to its end.
    void expectErrors(std::initializer_list<Failure> cases) {
        for (const Failure& c : cases) {
            const QString sql =
                QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expr));
            try {
                f.scalar(sql);
                ADD_FAILURE() << c.expr << " gave no error";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.message().startsWith(QLatin1String(c.code)))
                    << c.expr << ": " << e.message().toStdString();
            }
        }
    }

    test::OracleFixture f;
};

// Builds the Variant that a DATE comes back as, from calendar parts, with the time defaulting to
// midnight.
Variant date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    return Variant::dateTime(datetime::fromParts(y, m, d, hh, mi, ss));
}

TEST_F(OracleFunctions, InstrSearchesBackwardsFromANegativeStart) {
    // In 'CORPORATE FLOOR', OR starts at 2, 5 and 14. Start -3 means position 13, counted from the
    // end, and the search moves left, so the second match it finds is at 2.
    expectValues({
        {"INSTR('CORPORATE FLOOR', 'OR', 3, 2)", 14}, // docs
        {"INSTR('CORPORATE FLOOR', 'OR', -3, 2)", 2}, // docs
        {"INSTR('ABCB', 'B', -2)", 2},                // starts on C, looks left
        {"INSTR('ABCABC', 'BC', -1)", 5},             // a match may run past the start
        {"INSTR('AAAA', 'AA', -1, 2)", 2},            // occurrences overlap
        {"INSTR('ABC', 'A', -4)", 0},                 // before the text's beginning
        {"INSTR('ABC', 'A', 0)", 0},
        {"INSTR('ABC', 'C', 4)", 0},
        {"INSTR('ABC', NULL)", Variant()},
    });
    // The occurrence must be positive; zero or a negative value fails with ORA-01428, quoting the
    // argument.
    expectErrors({{"INSTR('ABC', 'A', 1, 0)", "ORA-01428: argument '0' is out of range"},
                  {"INSTR('ABC', 'A', -1, -2)", "ORA-01428: argument '-2' is out of range"}});
}

TEST_F(OracleFunctions, NumberFormatModels) {
    // Without FM, 0 in '99.99' is six places: a sign place, two blank digits, then .00. G and D
    // take the group and decimal characters from the NLS argument, while ',' and '.' stay literal,
    // as the '9,999.99' row shows.
    expectValues({
        {"TO_CHAR(1234567890, '9999999999S')", "1234567890+"},  // docs
        {"TO_CHAR(-1234567890, '9999999999S')", "1234567890-"}, // docs
        {"TO_CHAR(0, '99.99')", "   .00"},                      // docs
        {"TO_CHAR(-0.2, '99.99')", "  -.20"},                   // docs
        {"TO_CHAR(123.45, 'FM999.009')", "123.45"},             // docs
        {"TO_CHAR(1, 'S999')", "  +1"},
        {"TO_CHAR(-1, 'S999')", "  -1"},
        {"TO_CHAR(-5, '999MI')", "  5-"},
        {"TO_CHAR(5, '999MI')", "  5 "},
        {"TO_CHAR(-5, 'FM999MI')", "5-"},
        {"TO_CHAR(-1234, '$9,999')", "-$1,234"},
        {"TO_CHAR(1234.5, '9G999D99')", " 1,234.50"},
        {"TO_CHAR(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", " 1.234,50"},
        {"TO_CHAR(1234.5, '9,999.99', 'NLS_NUMERIC_CHARACTERS = '',.''')", " 1,234.50"},
        {"TO_NUMBER('1.234,56', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", 1234.56},
        {"TO_NUMBER('1,234.56', '9,999.99')", 1234.56},
        {"TO_NUMBER('12-', '99MI')", -12},
        {"TO_NUMBER('+12', 'S99')", 12},
        {"TO_NUMBER('$1,234', '$9,999')", 1234},
        {"TO_NUMBER(' 7', 'FM099')", 7},
        {"TO_NUMBER(NULL, '99')", Variant()},
    });
    // TO_NUMBER fails with ORA-01722 when the text has more integer digits or decimals than the
    // model, or a character it does not allow. A repeated character in NLS_NUMERIC_CHARACTERS and
    // a parameter that sets no number setting fail with ORA-12702.
    expectErrors({
        {"TO_NUMBER('123', '99')", "ORA-01722"},
        {"TO_NUMBER('1.5', '99')", "ORA-01722"},
        {"TO_NUMBER('1.234', '9.99')", "ORA-01722"},
        {"TO_NUMBER('12a', '999')", "ORA-01722"},
        {"TO_CHAR(1, '9X9')", "ORA-01481"},
        {"TO_CHAR(1, '9', 'NLS_NUMERIC_CHARACTERS = ''..''')", "ORA-12702"},
        {"TO_CHAR(1, '9', 'NLS_SORT = BINARY')", "ORA-12702"},
    });
}

TEST_F(OracleFunctions, SessionNumericCharactersFeedDAndG) {
    // Writes straight into the session table, so the session reads ',' as decimal and '.' as
    // group. An explicit NLS argument still overrides it, as the last row shows.
    f.raw("INSERT OR REPLACE INTO temp.\"NEXAR$SESSION\" VALUES ('NLS_NUMERIC_CHARACTERS', ',.')");
    expectValues({
        {"TO_CHAR(1234.5, 'FM9G999D00')", "1.234,50"},
        {"TO_CHAR(1234.5, 'FM9,999.00')", "1,234.50"}, // '.' and ',' are themselves
        {"TO_NUMBER('1.234,5', '9G999D9')", 1234.5},
        {"TO_CHAR(1234.5, 'FM9G999D00', 'NLS_NUMERIC_CHARACTERS = ''.,''')", "1,234.50"},
    });
}

TEST_F(OracleFunctions, DateFormatElements) {
    // Friday 15 March 2024, 13:05
    const char* day = "TO_DATE('15/03/2024 13:05', 'DD/MM/YYYY HH24:MI')";
    // 15 March 2024 is day 31 + 29 + 15 = 75 of a leap year and lies in the third seven-day block
    // of its month, (15 - 1) / 7 + 1 = 3. DAY pads FRIDAY to nine places, the length of WEDNESDAY.
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"Q", "1"},
        {"DDD", "075"},
        {"IW", "11"},
        {"WW", "11"},
        {"W", "3"},
        {"D", "6"}, // Sunday is day 1
        {"DY", "FRI"},
        {"DAY", "FRIDAY   "},
        {"FMDay, DD \"de\" Month", "Friday, 15 de March"},
        {"fmmonth", "march"},
        {"J", "2460385"},
        {"HH:MI P.M.", "01:05 P.M."},
    };
    // The format is pasted between single quotes, so no format here may contain one.
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("SELECT TO_CHAR(%1, '%2') FROM DUAL")
                                .arg(QLatin1String(day), QLatin1String(c.format));
        EXPECT_EQ(f.scalar(sql), Variant(c.text)) << c.format;
    }
    // These TO_DATE calls without a model read day/month/year. 1 January 2021 falls in the last
    // ISO week of 2020 but in WW week 01, since WW counts from 1 January. DDD and J read back to
    // 15 March.
    expectValues({
        {"TO_CHAR(TO_DATE('01/01/2021'), 'IW WW')", "53 01"}, // a Friday: ISO week of 2020
        {"TO_DATE('2024 075', 'YYYY DDD')", date(2024, 3, 15)},
        {"TO_DATE('2460385', 'J')", date(2024, 3, 15)},
    });
}

TEST_F(OracleFunctions, DatePartsOutOfRangeFailWithTheirOwnCodes) {
    // Each bad part has its own code: day 0 or 32 gives ORA-01847, a day its month lacks
    // ORA-01839, month 0 or 13 ORA-01843, year 0 ORA-01841, and hour 24 ORA-01850. Minute 60 gives
    // ORA-01851, second 60 ORA-01852, 13 with HH ORA-01849, and day 366 of 2023 ORA-01848. IW
    // cannot be read and gives ORA-01820.
    expectErrors({
        {"TO_DATE('31/02/2024')", "ORA-01839"},
        {"TO_DATE('29/02/2023')", "ORA-01839"},
        {"TO_DATE('32/01/2024')", "ORA-01847"},
        {"TO_DATE('00/01/2024')", "ORA-01847"},
        {"TO_DATE('15/13/2024')", "ORA-01843"},
        {"TO_DATE('15/00/2024')", "ORA-01843"},
        {"TO_DATE('15/03/0000')", "ORA-01841"},
        {"TO_DATE('15/03/2024 24:00', 'DD/MM/YYYY HH24:MI')", "ORA-01850"},
        {"TO_DATE('15/03/2024 10:60', 'DD/MM/YYYY HH24:MI')", "ORA-01851"},
        {"TO_DATE('15/03/2024 10:00:60', 'DD/MM/YYYY HH24:MI:SS')", "ORA-01852"},
        {"TO_DATE('13:00', 'HH:MI')", "ORA-01849"},
        {"TO_DATE('2023 366', 'YYYY DDD')", "ORA-01848"},
        {"TO_DATE('2024 11', 'YYYY IW')", "ORA-01820"},
    });
}

TEST_F(OracleFunctions, TextFunctions) {
    // CHR and ASCII work on a character's UTF-8 bytes read as one number, high byte first: C3 A9
    // is 195*256 + 169 = 50089. ASCII of a number takes the first character of its text, '.' (46)
    // for .5. '' counts as NULL, and CONCAT skips one NULL but gives NULL when both arguments are.
    expectValues({
        {"TRANSLATE('SQL*Plus User''s Guide', ' */''', '___')", "SQL_Plus_Users_Guide"}, // docs
        {"TRANSLATE('abc', 'abc', 'x')", "x"}, // characters without a partner go
        {"TRANSLATE('aaa', 'a', 'b')", "bbb"},
        {"TRANSLATE('abc', 'abc', NULL)", Variant()},
        {"TRANSLATE('a', 'a', ' ')", " "},
        {"INITCAP('the soap')", "The Soap"}, // docs
        {"INITCAP('o''NEIL-da SILVA 2nd')", "O'Neil-Da Silva 2nd"},
        {"INITCAP('ação é')", "Ação É"},
        {"CHR(67) || CHR(65) || CHR(84)", "CAT"}, // docs
        {"CHR(50089)", "é"},                      // the UTF-8 bytes C3 A9
        {"CHR(NULL)", Variant()},
        {"ASCII('Aa')", 65},   // docs: the first character
        {"ASCII('é')", 50089}, // its UTF-8 bytes, as CHR takes them
        {"ASCII(CHR(50089))", 50089},
        {"ASCII(5)", 53},
        {"ASCII(0.5)", 46}, // the number as Oracle writes it: .5
        {"ASCII('')", Variant()},
        {"CONCAT('a', NULL)", "a"},
        {"CONCAT(NULL, '')", Variant()},
        {"CONCAT('n', 0.5)", "n.5"},
        {"POWER(3, 2)", 9}, // docs
        {"POWER(-2, 3)", -8},
        {"POWER(4, 0.5)", 2},
        {"POWER(2, -1)", 0.5},
        {"POWER(NULL, 2)", Variant()},
    });
    // A negative base with a fractional exponent fails with ORA-01428, and a result past the
    // number range, 10^200, fails with ORA-01426.
    expectErrors({{"POWER(-2, 0.5)", "ORA-01428: argument '-2' is out of range"},
                  {"POWER(10, 200)", "ORA-01426"}});
}

TEST_F(OracleFunctions, MathTextAndDayFunctions) {
    // REMAINDER subtracts the divisor times the quotient rounded to the nearest whole number, ties
    // to even. 11/4 = 2.75 rounds to 3, giving 11 - 12 = -1, and -11/4 gives -11 + 12 = 1. In the
    // C++ source each SQL backslash is doubled, so UNISTR sees \00e5, a four-hex-digit escape.
    // LNNVL gives 1 when its condition is false or unknown.
    expectValues({
        {"SQRT(26)", 5.09901951359278}, // docs
        {"SQRT(16)", 4},
        {"LN(95)", 4.55387689160054}, // docs
        {"LOG(10, 100)", 2},          // docs
        {"EXP(4)", 54.5981500331442}, // docs
        {"REMAINDER(11, 4)", -1},     // 11/4 is 2.75: 3 is nearest
        {"REMAINDER(10, 4)", 2},      // 2.5: the even 2
        {"REMAINDER(14, 4)", -2},     // 3.5: the even 4
        {"REMAINDER(-11, 4)", 1},
        {"SOUNDEX('Smythe')", "S530"}, // docs: as Smith
        {"SOUNDEX('Smith')", "S530"},
        {"SOUNDEX('Ashcraft')", "A261"}, // H joins the run of S and C
        {"SOUNDEX('Tymczak')", "T522"},
        {"SOUNDEX('Pfister')", "P236"}, // P and F share a code with the first letter
        {"SOUNDEX('12')", Variant()},
        {"UNISTR('abc\\00e5\\00f1\\00f6')", "abcåñö"}, // docs
        {"UNISTR('a\\\\b')", "a\\b"},
        {"TO_CHAR(NEXT_DAY(TO_DATE('15/10/2009', 'DD/MM/YYYY'), 'TUESDAY'), 'DD/MM/YYYY')",
         "20/10/2009"}, // docs
        {"TO_CHAR(NEXT_DAY(TO_DATE('13/10/2009 10:30', 'DD/MM/YYYY HH24:MI'), 'tue'), "
         "'DD/MM/YYYY HH24:MI')",
         "20/10/2009 10:30"}, // a Tuesday: the next one, the time kept
        {"LNNVL(1 = 2)", 1},
        {"LNNVL(1 = 1)", 0},
        {"LNNVL(NULL = 1)", 1},
    });
    // SQRT of a negative, LN of zero and LOG to base 1 give ORA-01428. Division by zero in
    // REMAINDER gives ORA-01476, an unknown day name ORA-01846, and a short UNISTR escape
    // ORA-30186.
    expectErrors({{"SQRT(-1)", "ORA-01428: argument '-1' is out of range"},
                  {"LN(0)", "ORA-01428"},
                  {"LOG(1, 5)", "ORA-01428"},
                  {"REMAINDER(1, 0)", "ORA-01476"},
                  {"NEXT_DAY(SYSDATE, 'FUNDAY')", "ORA-01846"},
                  {"UNISTR('\\12')", "ORA-30186"}});
}

TEST_F(OracleFunctions, DateArithmetic) {
    // ADD_MONTHS moves to the last day of a shorter month, keeps a last day last, uses only the
    // whole part of 1.9, and converts the text '15/03/2024' as a date. MONTHS_BETWEEN adds the day
    // difference over 31 to the whole months: 2 February minus 1 January is 1 + 1/31 = 1.03225806,
    // and one day twelve hours is 1.5 / 31.
    expectValues({
        {"ADD_MONTHS(TO_DATE('31/01/2024'), 1)", date(2024, 2, 29)},
        {"ADD_MONTHS(TO_DATE('29/02/2024'), 1)", date(2024, 3, 31)}, // a last day stays last
        {"ADD_MONTHS(TO_DATE('15/01/2024 10:30', 'DD/MM/YYYY HH24:MI'), -13)",
         date(2022, 12, 15, 10, 30)},
        {"ADD_MONTHS(TO_DATE('30/04/2024'), 1.9)", date(2024, 5, 31)},
        {"ADD_MONTHS('15/03/2024', 1)", date(2024, 4, 15)},
        {"LAST_DAY(TO_DATE('10/02/2023 08:00', 'DD/MM/YYYY HH24:MI'))", date(2023, 2, 28, 8)},
        {"ROUND(MONTHS_BETWEEN(TO_DATE('02-02-1995', 'MM-DD-YYYY'), "
         "TO_DATE('01-01-1995', 'MM-DD-YYYY')), 8)",
         1.03225806},                                                        // docs
        {"MONTHS_BETWEEN(TO_DATE('29/02/2024'), TO_DATE('31/01/2024'))", 1}, // both last days
        {"MONTHS_BETWEEN(TO_DATE('15/01/2024 12:00', 'DD/MM/YYYY HH24:MI'), "
         "TO_DATE('15/03/2024'))",
         -2}, // the same day: whole months, the time aside
        {"MONTHS_BETWEEN(TO_DATE('16/03/2024 12:00', 'DD/MM/YYYY HH24:MI'), "
         "TO_DATE('15/03/2024'))",
         1.5 / 31},
        {"MONTHS_BETWEEN(NULL, TO_DATE('15/03/2024'))", Variant()},
    });
    // A month after 15 December 9999 lies past the last year and fails with ORA-01841.
    expectErrors({{"ADD_MONTHS(TO_DATE('15/12/9999'), 1)", "ORA-01841"}});
}

TEST_F(OracleFunctions, RoundAndTruncOfDatesByUnit) {
    // 1 January 1992 is a Wednesday, so WW weeks start on Wednesdays and TRUNC gives 21 October. W
    // weeks start on the 1st, a Thursday, giving 22 October. ROUND J goes up because 14:40 is past
    // noon, ROUND HH because 40 minutes is past the half hour, and ROUND MI because of the 50
    // seconds.
    const char* d = "TO_DATE('27/10/1992 14:40:50', 'DD/MM/YYYY HH24:MI:SS')"; // a Tuesday
    const struct {
        const char* fn;
        const char* unit;
        Variant expected;
    } cases[] = {
        {"TRUNC", "YEAR", date(1992, 1, 1)}, // docs
        {"ROUND", "YEAR", date(1993, 1, 1)}, // docs: 27-OCT rounds to the next year
        {"ROUND", "SYYYY", date(1993, 1, 1)},
        {"TRUNC", "CC", date(1901, 1, 1)},
        {"TRUNC", "Q", date(1992, 10, 1)},
        {"ROUND", "Q", date(1992, 10, 1)}, // up only from 16 November
        {"TRUNC", "MONTH", date(1992, 10, 1)},
        {"ROUND", "MM", date(1992, 11, 1)}, // from the 16th
        {"ROUND", "RM", date(1992, 11, 1)},
        {"TRUNC", "WW", date(1992, 10, 21)}, // weeks from 1 January, a Wednesday
        {"TRUNC", "IW", date(1992, 10, 26)}, // Monday
        {"ROUND", "IW", date(1992, 10, 26)},
        {"TRUNC", "W", date(1992, 10, 22)},   // weeks from the 1st
        {"TRUNC", "DAY", date(1992, 10, 25)}, // Sunday
        {"ROUND", "D", date(1992, 10, 25)},
        {"TRUNC", "DDD", date(1992, 10, 27)},
        {"ROUND", "J", date(1992, 10, 28)}, // past noon
        {"TRUNC", "HH24", date(1992, 10, 27, 14)},
        {"ROUND", "HH", date(1992, 10, 27, 15)},
        {"TRUNC", "MI", date(1992, 10, 27, 14, 40)},
        {"ROUND", "MI", date(1992, 10, 27, 14, 41)},
        {"ROUND", "mm", date(1992, 11, 1)},
        {"TRUNC", "", Variant()}, // '' is NULL
    };
    // Function, date and unit are pasted into one SELECT, so an empty unit becomes '', which is
    // NULL, and the result is NULL.
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("SELECT %1(%2, '%3') FROM DUAL")
                                .arg(QLatin1String(c.fn), QLatin1String(d), QLatin1String(c.unit));
        EXPECT_EQ(f.scalar(sql), c.expected) << c.fn << " " << c.unit;
    }
    // Without a unit, ROUND rounds up from noon. MM rounds up from the 16th and YYYY from 1 July.
    // Q rounds up from the 16th of a quarter's second month, so 16 August goes to October.
    expectValues({
        {"ROUND(TO_DATE('15/03/2024 12:00', 'DD/MM/YYYY HH24:MI'))", date(2024, 3, 16)},
        {"ROUND(TO_DATE('15/03/2024 11:59', 'DD/MM/YYYY HH24:MI'))", date(2024, 3, 15)},
        {"ROUND(TO_DATE('15/02/2024'), 'MM')", date(2024, 2, 1)},
        {"ROUND(TO_DATE('16/02/2024'), 'MM')", date(2024, 3, 1)},
        {"ROUND(TO_DATE('30/06/2024 23:59', 'DD/MM/YYYY HH24:MI'), 'YYYY')", date(2024, 1, 1)},
        {"ROUND(TO_DATE('01/07/2024'), 'YYYY')", date(2025, 1, 1)},
        {"ROUND(TO_DATE('16/08/2024'), 'Q')", date(2024, 10, 1)},
    });
    // An unknown unit, or two units run together, fails with ORA-01899.
    expectErrors({{"TRUNC(SYSDATE, 'XX')", "ORA-01899"}, {"ROUND(SYSDATE, 'DDMM')", "ORA-01899"}});
}

TEST_F(OracleFunctions, ExtractTakesTimePartsOfTimestampsOnly) {
    // Calls ora_extract through sqlite3 instead of f.scalar and returns text: the first column,
    // "NULL" for SQL NULL, or the connection's error message. Values and error codes can then be
    // compared as prefixes.
    auto extract = [this](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3* db = f.connection().handle();
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        QString out;
        if (sqlite3_step(stmt) != SQLITE_ROW)
            out = QString::fromUtf8(sqlite3_errmsg(db));
        else if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            out = QStringLiteral("NULL");
        else
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    };
    // The date enters the SQL as its day number with ten decimals, so the time of day survives.
    // Without 'TIMESTAMP' as the third argument, HOUR fails with ORA-30076, while YEAR, MONTH and
    // DAY work on a plain date.
    const QString when = QString::number(datetime::fromParts(2024, 3, 15, 13, 5, 9), 'f', 10);
    const struct {
        QString sql;
        const char* expected;
    } cases[] = {
        {QStringLiteral("SELECT ora_extract('YEAR', %1)").arg(when), "2024"},
        {QStringLiteral("SELECT ora_extract('month', %1)").arg(when), "3"},
        {QStringLiteral("SELECT ora_extract('DAY', %1)").arg(when), "15"},
        {QStringLiteral("SELECT ora_extract('HOUR', %1, 'TIMESTAMP')").arg(when), "13"},
        {QStringLiteral("SELECT ora_extract('MINUTE', %1, 'TIMESTAMP')").arg(when), "5"},
        {QStringLiteral("SELECT ora_extract('SECOND', %1, 'TIMESTAMP')").arg(when), "9"},
        // docs: HOUR, MINUTE and SECOND need a TIMESTAMP source
        {QStringLiteral("SELECT ora_extract('HOUR', %1)").arg(when), "ORA-30076"},
        {QStringLiteral("SELECT ora_extract('YEAR', NULL)"), "NULL"},
    };
    // gtest evaluates the streamed message only on failure, so extract runs a second time only to
    // show a failing row's text.
    for (const auto& c : cases)
        EXPECT_TRUE(extract(c.sql.toUtf8().constData()).startsWith(QLatin1String(c.expected)))
            << c.sql.toStdString() << " gave " << extract(c.sql.toUtf8().constData()).toStdString();
}

TEST_F(OracleFunctions, RegularExpressions) {
    // The doubled backslashes of the C++ source reach SQL as single ones. '(a)\12' reads as
    // backreference 1, then the digit 2. Among the flags, the later of i and c wins, n lets '.'
    // match a newline, m lets ^ match after a line break, and x ignores blanks in the pattern.
    // REGEXP_SUBSTR gives NULL for an empty match, while REGEXP_REPLACE still inserts at each
    // empty match.
    expectValues({
        {"REGEXP_SUBSTR('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,')",
         ", Redwood Shores,"},                                                         // docs
        {"REGEXP_INSTR('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6)", 37}, // docs
        {"REGEXP_REPLACE('500   Oracle     Parkway', '( ){2,}', ' ')",
         "500 Oracle Parkway"}, // docs
        {"REGEXP_REPLACE('515.123.4567', "
         "'([[:digit:]]{3})\\.([[:digit:]]{3})\\.([[:digit:]]{4})', '(\\1) \\2-\\3')",
         "(515) 123-4567"},                                                      // docs
        {"REGEXP_INSTR('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4)", 7},  // docs
        {"REGEXP_SUBSTR('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4)", "78"}, // docs
        {"REGEXP_COUNT('123123123123123', '(12)3', 1, 'i')", 5},                 // docs
        {"REGEXP_INSTR('abc abc', 'b', 1, 2, 1)", 7},
        {"REGEXP_SUBSTR('ação é bom', '[[:alpha:]]+', 1, 2)", "é"},
        {"REGEXP_SUBSTR('ab12', '\\d+')", "12"},
        {"REGEXP_SUBSTR('<a><b>', '<.+?>')", "<a>"},
        {"REGEXP_SUBSTR('abcabc x', '(abc)\\1')", "abcabc"},
        {"REGEXP_SUBSTR('aa2', '(a)\\12')", "aa2"},     // \1 then 2
        {"REGEXP_REPLACE('a\\b', '[\\]', '/')", "a/b"}, // a backslash in brackets is itself
        {"REGEXP_SUBSTR('x*y', '*y')", "*y"},           // a leading star is itself
        {"REGEXP_SUBSTR('a]b', '[]a]+')", "a]"},
        {"REGEXP_SUBSTR('café CAFE', '[[=e=]]', 1, 1)", "é"},
        {"REGEXP_SUBSTR('ABC', 'b', 1, 1, 'i')", "B"},
        {"REGEXP_SUBSTR('ABC', 'b', 1, 1, 'ic')", Variant()}, // the last of i and c counts
        {"REGEXP_SUBSTR('a' || CHR(10) || 'b', 'a.b')", Variant()},
        {"REGEXP_SUBSTR('a' || CHR(10) || 'b', 'a.b', 1, 1, 'n')", "a\nb"},
        {"REGEXP_SUBSTR('x' || CHR(10) || 'y', '^y', 1, 1, 'm')", "y"},
        {"REGEXP_SUBSTR('a b', 'a b', 1, 1, 'x')", Variant()},
        {"REGEXP_SUBSTR('ab', 'a b', 1, 1, 'x')", "ab"},
        {"REGEXP_SUBSTR('abc', 'b', 3)", Variant()},
        {"REGEXP_SUBSTR('abc', '(x)?b', 1, 1, NULL, 1)", Variant()},
        {"REGEXP_SUBSTR('abc', NULL)", Variant()},
        {"REGEXP_SUBSTR('abc', 'x*')", Variant()}, // an empty match is NULL
        {"REGEXP_REPLACE('abc', 'x*', '-')", "-a-b-c-"},
        {"REGEXP_REPLACE('aaa', 'a', 'b', 2)", "abb"},
        {"REGEXP_REPLACE('aaa', 'a', 'b', 1, 2)", "aba"},
        {"REGEXP_REPLACE('abc', 'b')", "ac"},
        {"REGEXP_REPLACE('abc', NULL, 'x')", "abc"}, // no pattern: the text unchanged
        {"REGEXP_REPLACE('abc', '.', '\\\\')", "\\\\\\"},
        {"REGEXP_REPLACE('abc', 'abc')", Variant()},
        {"REGEXP_INSTR('abc', 'x')", 0},
        {"CASE WHEN REGEXP_LIKE('Abc', '^a', 'i') THEN 1 ELSE 0 END", 1},
        {"CASE WHEN REGEXP_LIKE('Abc', '^a') THEN 1 ELSE 0 END", 0},
        {"CASE WHEN REGEXP_LIKE('ab12', '^[[:alpha:]]+[[:digit:]]{2}$') THEN 1 ELSE 0 END", 1},
    });
    // Unbalanced parentheses give ORA-12725, an unclosed bracket ORA-12726, an unknown class
    // ORA-12729, and a backreference to a missing group ORA-12727. A reversed range gives
    // ORA-12728, an interval with min above max ORA-12732, and an unknown flag ORA-01760. A zero
    // position or occurrence, or a negative return option or occurrence, gives ORA-01428.
    expectErrors({
        {"REGEXP_SUBSTR('a', '(a')", "ORA-12725"},
        {"REGEXP_SUBSTR('a', 'a)')", "ORA-12725"},
        {"REGEXP_SUBSTR('a', '[a')", "ORA-12726"},
        {"REGEXP_SUBSTR('a', '[[:letter:]]')", "ORA-12729"},
        {"REGEXP_SUBSTR('a', '(a)\\2')", "ORA-12727"},
        {"REGEXP_SUBSTR('a', '[z-a]')", "ORA-12728"},
        {"REGEXP_SUBSTR('a', 'a{3,2}')", "ORA-12732"},
        {"REGEXP_SUBSTR('a', 'a', 1, 1, 'z')", "ORA-01760"},
        {"REGEXP_SUBSTR('a', 'a', 0)", "ORA-01428"},
        {"REGEXP_SUBSTR('a', 'a', 1, 0)", "ORA-01428"},
        {"REGEXP_INSTR('a', 'a', 1, 1, -1)", "ORA-01428"},
        {"REGEXP_REPLACE('a', 'a', 'b', 1, -1)", "ORA-01428"},
    });
}

TEST_F(OracleFunctions, RegularExpressionsFilterRows) {
    f.raw("CREATE TABLE P (NOME VARCHAR2(20)); INSERT INTO P VALUES ('PICANHA'), ('ALCATRA'), "
          "('Fraldinha'), (NULL)");
    // With 'i', PICANHA, ALCATRA and Fraldinha all end in a letter a. The NULL row yields NULL, so
    // neither this query nor the NOT query below counts it, leaving only Fraldinha for the second.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM P WHERE REGEXP_LIKE(NOME, 'a$', 'i')"), Variant(3));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM P WHERE NOT REGEXP_LIKE(NOME, '^[A-Z]+$')"),
              Variant(1));
    // one pattern per row: each is compiled for its own row
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM P WHERE REGEXP_LIKE(NOME, SUBSTR(NOME, 1, 2))"),
              Variant(3));
}

} // namespace

// The NLS argument of TO_CHAR and TO_DATE: NLS_DATE_LANGUAGE with or without quotes, any blanks
// (SQL Language Reference, TO_CHAR (datetime) and TO_DATE: 'NLS_DATE_LANGUAGE = language').
TEST_F(OracleFunctions, DateLanguageArgument) {
    // Inside a SQL literal each quote of the NLS text is doubled, so ''Portuguese'' reaches the
    // parser as 'Portuguese'. A NULL third argument gives NULL, and one string may set
    // NLS_CURRENCY and NLS_NUMERIC_CHARACTERS together, with 'EUR ' keeping its blank.
    expectValues({
        {"TO_DATE('15-AGO-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=PORTUGUESE')",
         date(2024, 8, 15)},
        {"TO_DATE('15 agosto 2024', 'DD MONTH YYYY', '  nls_date_language = ''Portuguese'' ')",
         date(2024, 8, 15)},
        {"TO_CHAR(DATE '2024-03-05', 'FMDay DD \"de\" Month', 'NLS_DATE_LANGUAGE = ''BRAZILIAN "
         "PORTUGUESE''')",
         "Terça-Feira 5 de Março"},
        {"TO_CHAR(DATE '2024-01-03', 'DY MON', 'NLS_DATE_LANGUAGE = SPANISH')", "MIÉ ENE"},
        {"TO_CHAR(DATE '2024-01-03', 'DY MON', 'NLS_DATE_LANGUAGE = AMERICAN')", "WED JAN"},
        {"TO_CHAR(DATE '2024-01-03', 'DD', NULL)", Variant()},
        {"TO_CHAR(1234.5, 'FML9G999D00', 'NLS_CURRENCY = ''EUR '' NLS_NUMERIC_CHARACTERS = "
         "'',.''')",
         "EUR 1.234,50"},
        {"TO_NUMBER('<1.234,50>', '9G999D99PR', 'NLS_NUMERIC_CHARACTERS = '',.''')", -1234.5},
    });
    // An unknown language, a parameter that sets no date setting, and a name without a value give
    // ORA-12702. Without the argument, AGO is no month and gives ORA-01843.
    expectErrors({
        {"TO_DATE('15-AGO-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = KLINGON')", "ORA-12702"},
        {"TO_CHAR(DATE '2024-01-03', 'DD', 'NLS_SORT = BINARY')", "ORA-12702"},
        {"TO_CHAR(DATE '2024-01-03', 'DD', 'NLS_DATE_LANGUAGE')", "ORA-12702"},
        {"TO_DATE('15-AGO-2024', 'DD-MON-YYYY')", "ORA-01843"},
        {"TO_CHAR(5, '9X')", "ORA-01481"},
    });
}
