#include "platform/ui/QueryTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ActiveWindow.h"
#include "support/RawSql.h"
#include "support/TempDir.h"

#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace nexar;

namespace {

TEST(QueryTableModel, TheGridFetchesRowsAsItScrolls) {
    test::TempDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    const QString path = dir.file(QStringLiteral("t.db"));
    test::rawExec(path, QStringLiteral("CREATE TABLE N (I NUMBER);"
                                       "WITH RECURSIVE S(I) AS (SELECT 1 UNION ALL SELECT I + 1 "
                                       "FROM S WHERE I < 5000) INSERT INTO N SELECT I FROM S"));
    database.setParams({QStringLiteral("SERVER NAME=") + path});
    database.open();
    db::Query query{QStringLiteral("Data_Base")};
    query.setSql({QStringLiteral("SELECT I AS NUMERO, 'linha ' || I AS TEXTO FROM N")});
    query.open();
    ui::QueryTableModel model(query);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(300, 200);
    test::showActive(&grid);
    QTest::qWait(50);

    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("TEXTO"));
    const int firstScreen = model.rowCount();
    EXPECT_GT(firstScreen, 0);
    EXPECT_LT(query.fetchedCount(), 5000) << "rows are fetched as the grid needs them";

    grid.scrollToBottom();
    QTest::qWait(50);
    EXPECT_GT(model.rowCount(), firstScreen);
    EXPECT_EQ(model.index(firstScreen - 1, 1).data().toString(),
              QStringLiteral("linha %1").arg(firstScreen));
}

} // namespace
