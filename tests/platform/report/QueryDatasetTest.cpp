#include "platform/report/QueryDataset.h"
#include "../db/DbFixture.h"
#include "platform/db/Query.h"
#include "platform/report/Generator.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/TextDump.h"

using namespace nexar;
using namespace nexar::report;

namespace {

const char* kLayout = R"({
  "name": "numbers", "page": {"width": 210, "height": 120, "margin": 10},
  "detail": {"name": "detail", "height": 4, "elements": [
     {"kind": "field", "name": "n", "column": "N", "left": 0, "top": 0, "width": 20},
     {"kind": "field", "name": "text", "column": "TEXTO", "left": 30, "top": 0, "width": 40}]},
  "summary": {"name": "summary", "height": 5, "elements": [
     {"kind": "label", "name": "caption", "text": "Soma", "left": 0, "top": 0, "width": 20},
     {"kind": "sum", "name": "total", "column": "N", "left": 30, "top": 0, "width": 40}]}
})";

class QueryDatasetTest : public nexar::test::DbFixture {};

TEST_F(QueryDatasetTest, ReportReadsTheQueryLazilyAndResumesFromSavedPages) {
    fillNumbers(3000);
    db::Query query{QStringLiteral("Data_Base")};
    query.setSql({"SELECT n, texto FROM numeros ORDER BY n"});
    query.open();
    auto layout = parseLayout(kLayout, QStringLiteral("numbers.json"));
    QueryDataset data(query);
    Generator generator(*layout, DataSources{&data, {}}, 0);
    const QString first = pageText(*generator.nextPage());
    EXPECT_TRUE(first.startsWith(QStringLiteral("1  linha 1"))) << first.toStdString();
    EXPECT_LT(query.fetchedCount(), 100) << "one page reads about one page of rows";

    auto mark = generator.checkpoint();
    const QString second = pageText(*generator.nextPage());
    generator.restore(mark);
    EXPECT_EQ(pageText(*generator.nextPage()), second);

    QString last;
    while (auto page = generator.nextPage())
        last += pageText(*page) + QLatin1Char('\n');
    last = last.trimmed();
    EXPECT_TRUE(last.contains(QStringLiteral("3000  linha 3000")));
    EXPECT_TRUE(last.endsWith(QStringLiteral("Soma  4501500"))) << last.toStdString();
}

} // namespace
