/*
 * Drives TF_PesquisaGlobal5Report end to end over a PRODUTO table of four rows: two with ATIVO = 1
 * and two with ATIVO = 0. Each test fills parametrosPesquisa and queues the user's actions with
 * whenShown, then calls Open. Open runs the modal loop and returns a list of result-column values,
 * or no list on cancel or failure. The tests cover ticks seeded from the statement's SEL column
 * but kept by the dialog, and the active/inactive filter tied to a column named ATIVO. They also
 * cover the one-row shortcut, routing of failures, and parameters back at their defaults after
 * cancel, OK or a rejected statement.
 */
#include "LookupFixture.h"

#include "lookup/PesquisaGlobal5Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace nexar;
using lookup::TF_PesquisaGlobal5Report;

namespace {

class PesquisaGlobal5ReportTest : public test::LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        // PRODUTO_INATIVO is built with CREATE TABLE AS, so it carries the same ATIVO column. One
        // test relies on the dialog finding ATIVO there too.
        rawExec("CREATE TABLE PRODUTO (CODIGO NUMBER, DESCRICAO VARCHAR2(40), ATIVO NUMBER);"
                "INSERT INTO PRODUTO VALUES (10, 'PICANHA', 1);"
                "INSERT INTO PRODUTO VALUES (11, 'ALCATRA', 0);"
                "INSERT INTO PRODUTO VALUES (12, 'CUPIM', 1);"
                "INSERT INTO PRODUTO VALUES (13, 'FRALDINHA', 0);"
                "CREATE TABLE PRODUTO_INATIVO AS SELECT * FROM PRODUTO;");
    }
    // Multi-selection over PRODUTO with the given initial ticks, in code order.
    void multiSelection(const QString& ticks = "0, 0, 0, 0") {
        // ticks must hold exactly four values separated by a comma and a space. The fourth value
        // covers code 13 through the ELSE branch.
        const QStringList t = ticks.split(", ");
        auto& p = dialog.parametrosPesquisa;
        p.Sql = QString("SELECT CASE CODIGO WHEN 10 THEN %1 WHEN 11 THEN %2 WHEN 12 THEN %3"
                        " ELSE %4 END SEL, CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO")
                    .arg(t[0], t[1], t[2], t[3]);
        p.utilizaMultiplasSelecao = true;
        // SEL comes before CODIGO in the statement, yet ResultField 1 yields the codes in these
        // tests, so the tick column is not counted in the result numbering.
        p.ResultField = 1;
    }
    // Indices are grid columns. With multi-selection, column 0 holds the ticks and the codes sit
    // in column 1.
    QStringList column(int c) const { return test::columnTexts(dialog.cxGrid1DBTableView1, c); }
    QList<int> ticks() const {
        QList<int> t;
        const auto* model = dialog.cxGrid1DBTableView1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            t << (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0);
        return t;
    }

    TF_PesquisaGlobal5Report dialog;
};

// These are the values the tests expect after Open: empty Sql, result field 1, default field 2,
// default operator 3, no active column, pgWordSearch style and no multi-selection.
bool hasDefaults(const lookup::TParametrosPesquisa& p) {
    return p.Sql.isEmpty() && p.ResultField.toInt() == 1 && p.DefaultField.toInt() == 2 &&
           p.DefaultOperator.toInt() == 3 && p.nomeCampoAtivo.isEmpty() &&
           p.Style == lookup::pgWordSearch && !p.utilizaMultiplasSelecao;
}

// Escape on the grid cancels, so Open gives no list although two rows were ticked, and the query
// ends closed.
TEST_F(PesquisaGlobal5ReportTest, CancelGivesNoListAndResetsTheParameters) {
    multiSelection("1, 1, 0, 0");
    whenShown(&dialog, [&] {
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isHidden());
        EXPECT_EQ(column(1), QStringList({"10", "11", "12", "13"}));
        QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(hasDefaults(dialog.parametrosPesquisa));
    EXPECT_FALSE(dialog.Query.isActive());
}

// Every tick pattern yields a list, empty when nothing is ticked, in the statement's code order.
// The same dialog serves all three cases, so the reset between openings is exercised too.
TEST_F(PesquisaGlobal5ReportTest, OkListsTheTickedRowsInResultOrder) {
    const struct {
        const char* ticks;
        QStringList expected;
    } cases[] = {
        {"1, 0, 1, 0", {"10", "12"}}, {"0, 0, 0, 0", {}}, {"1, 1, 1, 1", {"10", "11", "12", "13"}}};
    for (const auto& c : cases) {
        multiSelection(c.ticks);
        whenShown(&dialog, [&] { dialog.B_OK->click(); });
        const auto list = dialog.Open();
        ASSERT_TRUE(list.has_value()) << c.ticks;
        EXPECT_EQ(*list, c.expected) << c.ticks;
        EXPECT_TRUE(hasDefaults(dialog.parametrosPesquisa));
    }
}

// The statement is replaced after multiSelection so that it returns only code 12, with SEL 0. No
// body is queued, so the single row must come back unticked and without any user action.
TEST_F(PesquisaGlobal5ReportTest, OneRowIsReturnedAtOnceEvenUnticked) {
    multiSelection();
    dialog.parametrosPesquisa.Sql =
        "SELECT 0 SEL, CODIGO, DESCRICAO FROM PRODUTO WHERE CODIGO = 12";
    // no user action: the search at show time finds the one row and closes the dialog
    const auto list = dialog.Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList({"12"}));
}

// Double-clicking row 2 (code 12) ticks it and accepts. The list then holds the earlier tick on 10
// plus 12.
TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksTheRowAndReturnsEveryTickedOne) {
    multiSelection("1, 0, 0, 0");
    whenShown(&dialog, [&] { test::doubleClickCell(dialog.cxGrid1DBTableView1, 2, 2); });
    const auto list = dialog.Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList({"10", "12"}));
}

// The ticks start at 1,0,1,0. Inverting gives 0,1,0,1 and keeps row 1 current. Select-all and
// unselect-all then set every row. A click near the left of row 3's tick cell ticks only code 13,
// and PRODUTO still has four rows afterwards.
TEST_F(PesquisaGlobal5ReportTest, TicksAreTheDialogsOwnAndTheButtonsChangeThemAll) {
    multiSelection("1, 0, 1, 0");
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.cxGrid1DBTableView1->model()->headerData(0, Qt::Horizontal).toString(),
                  "");
        const auto* model = dialog.cxGrid1DBTableView1->model();
        dialog.cxGrid1DBTableView1->setCurrentIndex(model->index(1, 1));
        dialog.b_InverterSelecao->click();
        EXPECT_EQ(ticks(), QList<int>({0, 1, 0, 1}));
        EXPECT_EQ(dialog.cxGrid1DBTableView1->currentIndex().row(), 1);
        dialog.b_SelecionarTodos->click();
        EXPECT_EQ(ticks(), QList<int>({1, 1, 1, 1}));
        dialog.b_DesmarcarTodos->click();
        EXPECT_EQ(ticks(), QList<int>({0, 0, 0, 0}));
        // a click on the box ticks it
        const QRect cell = dialog.cxGrid1DBTableView1->visualRect(model->index(3, 0));
        QTest::mouseClick(dialog.cxGrid1DBTableView1->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 10, cell.center().y()));
        EXPECT_EQ(ticks(), QList<int>({0, 0, 0, 1}));
        dialog.B_OK->click();
    });
    const auto list = dialog.Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList({"13"}));
    EXPECT_EQ(rawCount("PRODUTO"), 4);
}

// With an ATIVO column and no multi-selection, the filter panel shows with only Ativos ticked.
// Grid column 2 (ATIVO) is hidden, and the field list holds just two entries. In each case the
// wanted boxes are ticked before the others are unticked, so both are never unticked at once.
// Ativos alone lists 10 and 12, Inativos alone 11 and 13, and both boxes list all four.
TEST_F(PesquisaGlobal5ReportTest, ActiveFilterByCheckBoxes) {
    const struct {
        bool ativos;
        bool inativos;
        QStringList codes;
    } cases[] = {{true, false, {"10", "12"}},
                 {false, true, {"11", "13"}},
                 {true, true, {"10", "11", "12", "13"}}};
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, ATIVO FROM PRODUTO ORDER BY CODIGO";
    whenShown(&dialog, [&] {
        EXPECT_FALSE(dialog.pnlAtivo->isHidden());
        EXPECT_TRUE(dialog.chkAtivos->isChecked());
        EXPECT_FALSE(dialog.chkInativos->isChecked());
        EXPECT_TRUE(dialog.cxGrid1DBTableView1->isColumnHidden(2));
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        for (const auto& c : cases) {
            // ticking before unticking, so that one box stays ticked
            for (QCheckBox* box : {dialog.chkAtivos, dialog.chkInativos})
                if (!box->isChecked() && (box == dialog.chkAtivos ? c.ativos : c.inativos))
                    box->click();
            for (QCheckBox* box : {dialog.chkAtivos, dialog.chkInativos})
                if (box->isChecked() && !(box == dialog.chkAtivos ? c.ativos : c.inativos))
                    box->click();
            EXPECT_EQ(column(0), c.codes);
        }
        // both ticked: the inactive rows are drawn in red
        const auto* model = dialog.cxGrid1DBTableView1->model();
        // Colours come from column 1's foreground brush, read as hex names: black for active rows
        // and red for the inactive rows 11 and 13.
        QStringList colours;
        for (int row = 0; row < model->rowCount(); ++row)
            colours << model->index(row, 1).data(Qt::ForegroundRole).value<QBrush>().color().name();
        EXPECT_EQ(colours, QStringList({"#000000", "#ff0000", "#000000", "#ff0000"}));
        EXPECT_TRUE(messages_.boxes().isEmpty());
        // Unticking the second box would leave none ticked. This gives exactly one information
        // box, titled with the dialog's title.
        dialog.chkAtivos->click();
        dialog.chkInativos->click();
        ASSERT_EQ(messages_.boxes().size(), 1);
        EXPECT_EQ(messages_.boxes()[0].text,
                  "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(messages_.boxes()[0].title, "Pesquisa ") << "the dialog's title, never none";
        EXPECT_EQ(messages_.boxes()[0].icon, ui::MessageIcon::Information);
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Open().has_value());
}

// The statement selects * from PRODUTO_INATIVO and no active column is set. Even so,
// nomeCampoAtivo becomes ATIVO at show time and only active rows 10 and 12 appear. Down and Return
// then pick the second row, and ResultField 2 returns its DESCRICAO, CUPIM.
TEST_F(PesquisaGlobal5ReportTest, AtivoInsideInativoTurnsTheFilterOn) {
    dialog.parametrosPesquisa.Sql = "SELECT * FROM PRODUTO_INATIVO";
    dialog.parametrosPesquisa.ResultField = 2;
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        EXPECT_FALSE(dialog.pnlAtivo->isHidden());
        EXPECT_EQ(column(0), QStringList({"10", "12"}));
        QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Down);
        QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Return);
    });
    const auto list = dialog.Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList({"CUPIM"}));
}

// Default field 2 and operator 3 select DESCRICAO and Contendo. 'a' matches PICANHA, ALCATRA and
// FRALDINHA, but the active condition, which is the statement's last line, keeps only 10. That
// single match becomes the result.
TEST_F(PesquisaGlobal5ReportTest, SearchKeepsTheActiveConditionAndAcceptsOneMatch) {
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, ATIVO FROM PRODUTO";
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        QTest::keyClicks(dialog.Word_Search, "a");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dialog.Query.sql().last(), " AND ATIVO = 1 ");
        EXPECT_EQ(column(0), QStringList({"10"}))
            << "PICANHA only: ALCATRA and FRALDINHA are inactive";
    });
    const auto list = dialog.Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList({"10"}));
}

// A nonexistent active column makes the show-time search fail. The exception reaches the
// application handler once, the dialog stays visible with its query closed, and no override cursor
// is left set.
TEST_F(PesquisaGlobal5ReportTest, FailedSearchReachesTheHandlerAndTheDialogStaysOpen) {
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, ATIVO FROM PRODUTO";
    dialog.parametrosPesquisa.nomeCampoAtivo = "NAO_EXISTE";
    whenShown(&dialog, [&] {
        EXPECT_EQ(handled_.size(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Query.isActive());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Open().has_value());
}

// The word is set before Open, so the show-time search already uses it. Its quote is compared
// literally and nothing matches. OK then returns an empty list, and PRODUTO keeps its four rows.
TEST_F(PesquisaGlobal5ReportTest, InjectionAttemptFindsNothing) {
    dialog.parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, ATIVO FROM PRODUTO";
    dialog.Word_Search->setText("' OR 1=1 --");
    whenShown(&dialog, [&] {
        EXPECT_TRUE(column(0).isEmpty());
        dialog.B_OK->click();
    });
    const auto list = dialog.Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->isEmpty());
    EXPECT_EQ(rawCount("PRODUTO"), 4);
}

// A statement naming a missing table makes Open return no list before anything is shown. The
// parameters are reset, and nothing reaches the handler or a message box.
TEST_F(PesquisaGlobal5ReportTest, RejectedStatementIsNotReportedAndResetsTheParameters) {
    dialog.parametrosPesquisa.Sql = "SELECT * FROM NAO_EXISTE";
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_FALSE(dialog.Open().has_value());
    EXPECT_TRUE(hasDefaults(dialog.parametrosPesquisa));
    EXPECT_TRUE(handled_.isEmpty());
    EXPECT_TRUE(messages_.boxes().isEmpty());
}

} // namespace
