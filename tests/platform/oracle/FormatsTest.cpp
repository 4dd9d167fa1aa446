#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/oracle/functions/DateFormat.h"
#include "platform/oracle/functions/NumberFormat.h"
#include "platform/oracle/functions/RegisterFunctions.h"

#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::oracle;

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

TEST(OracleFormats, UnknownNumberModelIsRefused) {
    try {
        formatNumber(5, QStringLiteral("99X"));
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01481")) << e.message().toStdString();
    }
}

TEST(OracleFormats, DateFormatModels) {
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
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format)),
                         c.days)
            << c.text;
}

TEST(OracleFormats, BadDatesFailWithOraclesCodes) {
    const struct {
        const char* text;
        const char* code;
    } cases[] = {{"32/01/2024", "ORA-01847"},
                 {"29/02/2023", "ORA-01839"}, // a day its month lacks
                 {"15/13/2024", "ORA-01843"},
                 {"ab/01/2024", "ORA-01858"},
                 {"15/03/2024x", "ORA-01830"}};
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
    for (const auto& c : cases)
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern),
                            c.escape ? QChar(QLatin1Char(c.escape)) : QChar()),
                  c.match)
            << c.text << " LIKE " << c.pattern;
}

TEST(OracleFormats, DateTextInUtf8IsTheSameText) {
    const double when = datetime::fromParts(2024, 5, 7, 15, 4, 9);
    for (const char* format : {"DD/MM/YYYY", "FMDD MONTH YYYY", "MONTH\"à \"Y", "HH12:MI:SS AM",
                               "DDMMYY\"ØØØØ\"", "MON-RR HH24"})
        EXPECT_EQ(formatDateUtf8(when, QString::fromUtf8(format)),
                  formatDate(when, QString::fromUtf8(format)).toUtf8())
            << format;
    EXPECT_EQ(formatDateUtf8(when, QStringLiteral("DD \"à\" MONTH")), QByteArray("07 à MAY      "));
}
