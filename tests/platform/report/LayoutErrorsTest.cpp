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
        {"negative band height",
         edited("\"name\": \"detail\", \"height\": 4", "\"name\": \"detail\", \"height\": -50"),
         "band detail: \"height\" must be from 0 to 10000, got -50"},
        {"page header taller than the page",
         edited("\"name\": \"header\", \"height\": 10", "\"name\": \"header\", \"height\": 95"),
         "band header: the page header and footer (101 mm) leave no room"},
        {"band taller than the room between header and footer",
         edited("\"name\": \"detail\", \"height\": 4", "\"name\": \"detail\", \"height\": 80"),
         "band detail: \"height\" 80 mm does not fit on a page (74 mm"},
        {"height as text",
         edited("\"name\": \"detail\", \"height\": 4", "\"name\": \"detail\", \"height\": \"abc\""),
         "band detail: \"height\" must be a number, got \"abc\""},
        {"page as a name",
         edited("\"page\": {\"width\": 210, \"height\": 100, \"margin\": 5}", "\"page\": \"A4\""),
         "report: \"page\" must be an object, got \"A4\""},
        {"left as text",
         edited("\"name\": \"product\", \"column\": \"PRODUTO\", \"left\": 0",
                "\"name\": \"product\", \"column\": \"PRODUTO\", \"left\": \"x\""),
         "element product: \"left\" must be a number, got \"x\""},
        {"elements as an object",
         edited("\"elements\": [\n         {\"kind\": \"field\", \"name\": \"lotNo\", \"column\": "
                "\"LOTE\", "
                "\"left\": 0, \"top\": 0.2, \"width\": 10}]",
                "\"elements\": {}"),
         "band lotsDetail: \"elements\" must be a list, got {}"},
        {"font size 0", edited("\"size\": 7}", "\"size\": 0}"),
         "report, font: \"size\" must be from 1 to 200, got 0"},
        {"font size -7", edited("\"size\": 12, \"bold\": true", "\"size\": -7, \"bold\": true"),
         "element title, font: \"size\" must be from 1 to 200, got -7"},
        {"font size 1e308",
         edited("\"size\": 12, \"bold\": true", "\"size\": 1e308, \"bold\": true"),
         "element title, font: \"size\" must be from 1 to 200, got 1e+308"},
        {"flag as text", edited("\"visible\": false", "\"visible\": \"no\""),
         "element noteRegion: \"visible\" must be true or false, got \"no\""},
        {"colour that is none",
         edited("\"name\": \"brand\",", "\"name\": \"brand\", \"color\": \"purplish\","),
         "element brand: \"color\" is not a colour"},
    };
    for (const Case& c : cases) {
        const QString message = errorOf([&] { parseLayout(c.json, QStringLiteral("bad.json")); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Layout bad.json:"))) << c.name;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << message.toStdString();
    }
}

// A chain of sub-reports, each inside the one before.
QByteArray nestedSubReports(int depth) {
    QByteArray report = QStringLiteral(R"({"name": "r%1", "detail": {"name": "d%1", "height": 4,
        "elements": [{"kind": "label", "name": "l%1", "text": "x", "width": 10}]}})")
                            .arg(depth)
                            .toUtf8();
    for (int i = depth - 1; i >= 0; --i)
        report = QStringLiteral(R"({"name": "r%1", "detail": {"name": "d%1", "height": 4,
            "elements": [{"kind": "subreport", "name": "s%1", "dataset": "rows", "width": 100,
            "height": 4, "report": %2}]}})")
                     .arg(i)
                     .arg(QString::fromUtf8(report))
                     .toUtf8();
    return report;
}

TEST(LayoutErrors, NestingIsIndexedOnceAndBoundedByAStatedDepth) {
    // Loading is linear in the chain's length: a deep chain within the limit loads at once and
    // every name in it is found from the top.
    auto deepest = parseLayout(nestedSubReports(kMaxLayoutNesting), QStringLiteral("deep.json"));
    EXPECT_NE(deepest->findElement(QStringLiteral("l%1").arg(kMaxLayoutNesting)), nullptr);
    EXPECT_NE(deepest->findBand(QStringLiteral("d%1").arg(kMaxLayoutNesting)), nullptr);
    for (const int depth : {kMaxLayoutNesting + 1, 40, 200}) {
        const QString message =
            errorOf([&] { parseLayout(nestedSubReports(depth), QStringLiteral("deep.json")); });
        EXPECT_TRUE(message.contains(
            QStringLiteral("nested more than %1 levels deep").arg(kMaxLayoutNesting)))
            << depth << ": " << message.toStdString();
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
