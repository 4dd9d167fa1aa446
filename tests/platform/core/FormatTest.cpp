#include "platform/core/Format.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

// Installs the separators of one locale for a test and restores the previous ones.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : saved_(format::settings()) {
        format::Settings s = format::Settings::fromLocale(QLocale(QString::fromLatin1(name)));
        s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        format::setSettings(s);
    }
    ~LocaleScope() { format::setSettings(saved_); }

private:
    format::Settings saved_;
};

struct FloatCase {
    const char* locale;
    const char* pattern;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatTest, FormatsByPicture) {
    const FloatCase& c = GetParam();
    LocaleScope scope(c.locale);
    EXPECT_EQ(format::formatFloat(QString::fromUtf8(c.pattern), c.value).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatFloatTest,
    ::testing::Values(FloatCase{"pt_BR", "#,0.000;-#,0.000", 1234.5, "1.234,500"},
                      FloatCase{"pt_BR", "#,0.000;-#,0.000", -1234.5, "-1.234,500"},
                      FloatCase{"pt_BR", "#,0.000;-#,0.000", 0, "0,000"},
                      FloatCase{"pt_BR", "#,0.000;-#,0.000", 1234567.0, "1.234.567,000"},
                      FloatCase{"en_US", "#,0.000;-#,0.000", 1234.5, "1,234.500"},
                      FloatCase{"pt_BR", "0.000", 18.2456, "18,246"},
                      FloatCase{"pt_BR", "0.000", -0.0001, "0,000"},
                      FloatCase{"pt_BR", "0", 2.5, "3"}, FloatCase{"pt_BR", "#.##", 0.5, ",5"},
                      FloatCase{"pt_BR", "Total:,0", 1234, "Total:1.234"},
                      FloatCase{"pt_BR", "#,0.00;(#,0.00);'zero'", 0, "zero"},
                      FloatCase{"pt_BR", "#,0.00;(#,0.00)", -5, "(5,00)"},
                      FloatCase{"pt_BR", "", 0.5, "0,5"}));

TEST(Format, FloatToStrIsShortestAndLocaleAware) {
    LocaleScope scope("pt_BR");
    EXPECT_EQ(format::floatToStr(12), "12");
    EXPECT_EQ(format::floatToStr(1234.56), "1234,56");
    EXPECT_EQ(format::floatToStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(format::floatToStr(1e20), "1E20");
    // Box numbers: whole numbers held exactly print in full.
    EXPECT_EQ(format::floatToStr(2312270000016012.0), "2312270000016012");
    EXPECT_EQ(format::floatToStr(-9007199254740991.0), "-9007199254740991");
}

TEST(Format, StrToFloatUsesTheDecimalSeparatorOnly) {
    LocaleScope scope("pt_BR");
    EXPECT_DOUBLE_EQ(format::strToFloat(" 7 "), 7);
    EXPECT_DOUBLE_EQ(format::strToFloat("-12,5"), -12.5);
    EXPECT_THROW(format::strToFloat("abc"), EConvertError);
    EXPECT_THROW(format::strToFloat("1.5"), EConvertError);
    EXPECT_THROW(format::strToFloat(""), EConvertError);
}

TEST(Format, DateTimePictures) {
    LocaleScope scope("pt_BR");
    const double t = datetime::fromParts(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(format::formatDateTime("DD/MM/YYYY HH:NN", t), "05/03/2024 14:07");
    EXPECT_EQ(format::formatDateTime("dd/mm/yy hh:mm:ss", t), "05/03/24 14:07:09");
    EXPECT_EQ(format::formatDateTime("d/m/yyyy", t), "5/3/2024");
    EXPECT_EQ(format::formatDateTime("'Dia' dd", t), "Dia 05");
    EXPECT_EQ(format::dateToStr(t), "05/03/2024");
    EXPECT_EQ(format::dateTimeToStr(t), "05/03/2024 14:07:09");
}

TEST(Format, StrToDateTimeReadsTheShortFormat) {
    LocaleScope scope("pt_BR");
    EXPECT_DOUBLE_EQ(format::strToDateTime("15/03/2024"), datetime::fromParts(2024, 3, 15));
    EXPECT_DOUBLE_EQ(format::strToDateTime("15/03/2024 10:30"),
                     datetime::fromParts(2024, 3, 15, 10, 30));
    EXPECT_THROW(format::strToDateTime("31/02/2024"), EConvertError);
    EXPECT_THROW(format::strToDateTime("2024-03-15"), EConvertError);
}

TEST(DateTime, CountsDaysFromTheEpoch) {
    EXPECT_DOUBLE_EQ(datetime::fromParts(1899, 12, 30), 0);
    EXPECT_DOUBLE_EQ(datetime::fromParts(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(datetime::fromParts(2000, 1, 1, 6), 36526.25);
    EXPECT_EQ(datetime::toDateTime(36526.25).date(), QDate(2000, 1, 1));
    EXPECT_EQ(datetime::toDateTime(36526.25).time(), QTime(6, 0));
    // one second before midnight must not round into the next day's date
    const double late = datetime::fromParts(2000, 1, 1, 23, 59, 59);
    EXPECT_EQ(datetime::toDateTime(late).date(), QDate(2000, 1, 1));
}

} // namespace
