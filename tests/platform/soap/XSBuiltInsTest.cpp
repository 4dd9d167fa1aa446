#include "platform/soap/XSBuiltIns.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace nexar;
using namespace nexar::soap;

TEST(TXSDateTime, ReadsAndWritesIsoTextWithItsOffset) {
    struct Case {
        const char* text;
        double days;
        std::optional<int> offset;
        const char* written;
    };
    const Case cases[] = {
        {"2024-03-01T08:30:00", datetime::fromParts(2024, 3, 1, 8, 30), std::nullopt,
         "2024-03-01T08:30:00.000"},
        {"2024-03-01T08:30:00.5Z", datetime::fromParts(2024, 3, 1, 8, 30) + 0.5 / 86400, 0,
         "2024-03-01T08:30:00.500Z"},
        {"2024-12-31T23:59:59-03:00", datetime::fromParts(2024, 12, 31, 23, 59, 59), -180,
         "2024-12-31T23:59:59.000-03:00"},
        {"2024-02-29", datetime::fromParts(2024, 2, 29), std::nullopt, "2024-02-29T00:00:00.000"},
    };
    for (const Case& c : cases) {
        TXSDateTime value;
        value.XSToNative(QString::fromLatin1(c.text));
        EXPECT_NEAR(value.AsDateTime(), c.days, 1e-9) << c.text;
        EXPECT_EQ(value.utcOffsetMinutes(), c.offset) << c.text;
        EXPECT_EQ(value.NativeToXS(), QString::fromLatin1(c.written)) << c.text;
    }
}

TEST(TXSDateTime, RefusesWhatIsNoDateTimeAndKeepsItsValue) {
    TXSDateTime value(datetime::fromParts(2020, 1, 2));
    for (const char* bad :
         {"", "2024-02-30", "2024-13-01T00:00:00", "01/03/2024", "2024-03-01T25:00:00"})
        EXPECT_THROW(value.XSToNative(QString::fromLatin1(bad)), Exception) << bad;
    EXPECT_EQ(value.AsDateTime(), datetime::fromParts(2020, 1, 2));
}

TEST(TXSDecimal, KeepsTheDigitsAndRefusesOtherText) {
    for (const char* good : {"0", "-12.50", "+3", ".5", "12345678901234567890.123456789"})
        EXPECT_EQ(TXSDecimal(QString::fromLatin1(good)).DecimalString(), QString::fromLatin1(good));
    for (const char* bad : {"", "1,5", "1e3", "abc", "1.2.3", "-"})
        EXPECT_THROW(TXSDecimal(QString::fromLatin1(bad)), Exception) << bad;
    EXPECT_DOUBLE_EQ(TXSDecimal(QStringLiteral("-12.50")).AsDouble(), -12.5);
}

TEST(XMLDocument, TakesWellFormedTextOnly) {
    IXMLDocumentPtr doc = NewXMLDocument();
    EXPECT_EQ(doc->documentElementName(), QString());
    doc->setXML(QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    EXPECT_EQ(doc->documentElementName(), QStringLiteral("schema"));
    EXPECT_THROW(doc->setXML(QStringLiteral("<a><b></a>")), Exception);
    EXPECT_EQ(doc->documentElementName(), QStringLiteral("schema"))
        << "a refused text loses nothing";
}

} // namespace
