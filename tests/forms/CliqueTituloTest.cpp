#include "forms/Consult_Form5.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "support/ActiveWindow.h"
#include "support/RawSql.h"
#include "support/TempDir.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nexar;

namespace {

// A consultation window whose grid shows a scratch table through "Data_Base".
class CliqueTitulo : public ::testing::Test {
protected:
    test::TempDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    db::Query query{QStringLiteral("Data_Base")};
    std::unique_ptr<forms::TF_Consult_Form5> window;
    QTableView* grid = nullptr;
    ui::QueryTableModel* model = nullptr;
    QStringList reported;

    void SetUp() override {
        const QString path = dir.file(QStringLiteral("t.db"));
        test::rawExec(path, QStringLiteral("CREATE TABLE PRODUTO (COD NUMBER, NOME VARCHAR2(40), "
                                           "\"PE\"\"SO\" NUMBER);"
                                           "INSERT INTO PRODUTO VALUES (1, 'Picanha', 3), "
                                           "(2, 'Alcatra', 1), (3, 'Maminha', 2)"));
        database.setParams({QStringLiteral("SERVER NAME=") + path});
        database.open();
        query.setSql(
            {QStringLiteral("SELECT COD, NOME, \"PE\"\"SO\""), QStringLiteral("FROM PRODUTO")});
        query.open();

        window = std::make_unique<forms::TF_Consult_Form5>();
        grid = new QTableView(window->ClientArea());
        grid->setObjectName(QStringLiteral("DBGrid1"));
        model = new ui::QueryTableModel(query, grid);
        grid->setModel(model);
        (new QVBoxLayout(window->ClientArea()))->addWidget(grid);
        window->resize(500, 300);
        window->SortOnTitleClick(grid);
        test::showActive(window.get());
        ui::setExceptionHandler(
            [this](QObject*, const std::exception& e) { reported << QString::fromUtf8(e.what()); });
    }
    void TearDown() override { ui::setExceptionHandler({}); }

    void clickTitle(int column) {
        QHeaderView* titles = grid->horizontalHeader();
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                        titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    }

    // As the grid scrolls to the end.
    QStringList column(int c) const {
        while (model->canFetchMore({}))
            model->fetchMore({});
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, c).data().toString();
        return values;
    }
};

TEST_F(CliqueTitulo, TwoClicksLeaveOneOrderByOfTheSecondColumn) {
    clickTitle(1);
    EXPECT_EQ(column(1), (QStringList{"Alcatra", "Maminha", "Picanha"}));

    clickTitle(0);

    EXPECT_EQ(query.sql().filter(QStringLiteral("ORDER BY \"")),
              QStringList{QStringLiteral("ORDER BY \"COD\"")});
    EXPECT_EQ(query.sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
    EXPECT_EQ(query.sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
    EXPECT_EQ(column(1), (QStringList{"Picanha", "Alcatra", "Maminha"}));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CliqueTitulo, AQuoteInTheFieldNameIsDoubled) {
    clickTitle(2);

    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"PE\"\"SO\""));
    EXPECT_EQ(column(1), (QStringList{"Alcatra", "Maminha", "Picanha"}));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CliqueTitulo, AFailureReachesTheHandlerWithTheCursorRestored) {
    query.recordCount(); // every row read: the statement no longer holds the file
    test::rawExec(dir.file(QStringLiteral("t.db")), QStringLiteral("DROP TABLE PRODUTO"));

    clickTitle(1);

    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
