#include "ReportFixture.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::report;
using namespace nexar::report::testing;

namespace {

QString errorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

QByteArray edited(const char* from, const char* to) {
    QByteArray json = shippingLayoutJson();
    EXPECT_TRUE(json.contains(from));
    return json.replace(from, to);
}

TEST(LayoutErrors, LoadRefusesBrokenLayoutsNamingTheFault) {
    struct Case {
        const char* name;
        QByteArray json;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{ nope", "not a JSON object"},
        {"unknown reset group", edited("\"reset\": \"gPacking\"", "\"reset\": \"gNowhere\""),
         "unknown group gNowhere"},
        {"unknown kind", edited("\"kind\": \"line\"", "\"kind\": \"curve\""),
         "unknown element kind \"curve\""},
        {"duplicate element name", edited("\"name\": \"brand\"", "\"name\": \"pageNo\""),
         "element name pageNo used twice"},
        {"group without column", edited("\"column\": \"PRODUTO\"}", "\"column\": \"\"}"),
         "missing \"column\""},
    };
    for (const Case& c : cases) {
        const QString message = errorOf([&] { parseLayout(c.json, QStringLiteral("bad.json")); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Layout bad.json:"))) << c.name;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << message.toStdString();
    }
}

TEST(LayoutErrors, MissingLayoutFileIsReported) {
    const QString message = errorOf([] { loadLayout(QStringLiteral(":/layouts/none.json")); });
    EXPECT_TRUE(message.contains(QStringLiteral(":/layouts/none.json"))) << message.toStdString();
}

TEST(LayoutErrors, UnknownColumnsFailWhenTheRunStarts) {
    struct Case {
        const char* name;
        std::function<void(Report&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"field",
         [](Report& r) { r.element(QStringLiteral("weight")).setColumn(QStringLiteral("PESO_X")); },
         "element weight names unknown column PESO_X"},
        {"group",
         [](Report& r) { r.group(QStringLiteral("gProduct")).column = QStringLiteral("COD"); },
         "group gProduct names unknown column COD"},
        {"sub-report field",
         [](Report& r) { r.element(QStringLiteral("lotNo")).setColumn(QStringLiteral("LOT")); },
         "element lotNo names unknown column LOT"},
    };
    for (const Case& c : cases) {
        auto layout = parseLayout(shippingLayoutJson(), QStringLiteral("shipping.json"));
        c.change(*layout);
        auto rows = shippingRows({{1, "P1", "01/12/2026", 1.0}});
        const QString message = errorOf([&] { dump(*layout, *rows); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << message.toStdString();
    }
}

TEST(LayoutErrors, ChangingAMissingElementRaises) {
    auto layout = parseLayout(shippingLayoutJson(), QStringLiteral("shipping.json"));
    EXPECT_THROW(layout->element(QStringLiteral("ppLabel999")), Exception);
    EXPECT_THROW(layout->band(QStringLiteral("ppHeaderBand9")), Exception);
    EXPECT_THROW(layout->setBeforeBandPrint(QStringLiteral("nope"), {}), Exception);
    EXPECT_NO_THROW(layout->element(QStringLiteral("lotCaption")));
}

} // namespace
