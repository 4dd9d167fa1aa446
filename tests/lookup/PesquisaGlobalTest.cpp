/*
 * Drives the TF_PesquisaGlobal dialog, which is set up by putting lines straight into its Query
 * and setting a WordSearch flag, then calling Open with no arguments. One test also covers
 * TF_PesquisaGlobal2. Title clicks re-sort through a trailing ORDER BY with ASC or DESC marker
 * comments. The word is bound to the :WordSearch parameter according to the checked radio button.
 * OK keeps the chosen row, so GetResults can read its fields after the query closes. A failed
 * re-sort puts the statement back and shows one critical message box instead of reaching the
 * handler.
 */
#include "LookupFixture.h"

#include "lookup/PesquisaGlobal.h"
#include "lookup/PesquisaGlobal2.h"
#include "platform/core/Exception.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace nexar;
using lookup::TF_PesquisaGlobal;
using lookup::TF_PesquisaGlobal2;

namespace {

class PesquisaGlobalTest : public test::LookupFixture {
protected:
    QStringList codes() const { return test::columnTexts(dialog.DBGrid1, 0); }
    // Must be called before Open. The flag decides whether the search row is shown.
    void useStatement(const QStringList& lines, bool wordSearch) {
        dialog.Query.setSql(lines);
        dialog.WordSearch = wordSearch;
    }

    TF_PesquisaGlobal dialog;
};

// The word reaches the statement only through the :WordSearch parameter, compared with
// UPPER(NOME).
const QStringList kByWord{"SELECT CODIGO, NOME FROM CLIENTE",
                          "WHERE UPPER(NOME) LIKE :WordSearch ORDER BY CODIGO"};

// Three clicks on NOME give ascending, descending and ascending order, and the statement then ends
// in the ASC sort with its marker comment.
TEST_F(PesquisaGlobalTest, ClickingOneTitleSortsAscendingDescendingAscending) {
    useStatement({"SELECT CODIGO, NOME FROM CLIENTE"}, false);
    whenShown(&dialog, [&] {
        const QStringList ascending{"1", "6", "2", "3", "4", "5"};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        for (const QStringList& expected : {ascending, descending, ascending}) {
            test::clickTitle(dialog.DBGrid1, 1);
            EXPECT_EQ(codes(), expected);
        }
        EXPECT_TRUE(dialog.Query.sqlText().endsWith("\"NOME\" ASC /* ORDER ASC */"));
        dialog.reject();
    });
    dialog.Open();
    EXPECT_TRUE(messages_.boxes().isEmpty());
}

// A trailing order by on the clicked column, without a marker, is removed on the first click
// instead of flipped, so no order by is left.
TEST_F(PesquisaGlobalTest, StatementEndingInThatSortLosesItOnTheFirstClick) {
    useStatement({"SELECT CODIGO, NOME FROM CLIENTE", "order by \"NOME\""}, false);
    whenShown(&dialog, [&] {
        EXPECT_EQ(codes(), QStringList({"1", "6", "2", "3", "4", "5"}));
        test::clickTitle(dialog.DBGrid1, 1);
        EXPECT_FALSE(dialog.Query.sqlText().contains("order by"));
        dialog.reject();
    });
    dialog.Open();
}

// With the alias WHEREAS the re-sorted statement fails to run. The dialog restores the original
// line and reopens the query with all six rows. It then shows 'Erro no filtro!' with only an OK
// button.
TEST_F(PesquisaGlobalTest, FailedSortSaysSoAndRestoresTheStatement) {
    useStatement({"SELECT CODIGO AS WHEREAS, NOME FROM CLIENTE"}, false);
    whenShown(&dialog, [&] {
        test::clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(dialog.Query.sql(), QStringList({"SELECT CODIGO AS WHEREAS, NOME FROM CLIENTE"}));
        EXPECT_TRUE(dialog.Query.isActive());
        EXPECT_EQ(codes().size(), 6);
        dialog.reject();
    });
    dialog.Open();
    ASSERT_EQ(messages_.boxes().size(), 1);
    EXPECT_EQ(messages_.boxes()[0].text, "Erro no filtro!");
    EXPECT_EQ(messages_.boxes()[0].title, "Pesquisa ") << "the dialog's title, never none";
    EXPECT_EQ(messages_.boxes()[0].icon, ui::MessageIcon::Critical);
    EXPECT_EQ(messages_.boxes()[0].buttons, ui::MessageButtons(ui::Ok));
    EXPECT_TRUE(handled_.isEmpty());
}

// RadioButton1 searches for the word anywhere, RadioButton2 as a prefix ('d'' finds only code 2)
// and RadioButton3 as a suffix ('abc' finds codes 3 and 5). ' carnes ' still finds 2 and 5, so the
// word is trimmed and matched against the upper-cased names. The quoted word finds nothing and
// CLIENTE keeps six rows.
TEST_F(PesquisaGlobalTest, SearchBindsTheWordByMatchMode) {
    const struct {
        QRadioButton* TF_PesquisaGlobal::*mode;
        const char* word;
        QStringList codes;
    } cases[] = {{&TF_PesquisaGlobal::RadioButton1, " carnes ", {"2", "5"}},
                 {&TF_PesquisaGlobal::RadioButton2, "d'", {"2"}},
                 {&TF_PesquisaGlobal::RadioButton3, "abc", {"3", "5"}},
                 {&TF_PesquisaGlobal::RadioButton1, "' OR 1=1 --", {}}};
    for (const auto& c : cases) {
        useStatement(kByWord, true);
        whenShown(&dialog, [&] {
            (dialog.*c.mode)->setChecked(true);
            QTest::keyClicks(dialog.Word_Search, c.word);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            EXPECT_EQ(codes(), c.codes) << c.word;
            EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
            dialog.reject();
        });
        dialog.Open();
    }
    EXPECT_EQ(rawCount("CLIENTE"), 6);
}

// Showing empties a word set before Open and binds '%', so all six rows are listed with focus in
// the search box, even with RadioButton2 checked.
TEST_F(PesquisaGlobalTest, ShowEmptiesTheWordAndListsEverything) {
    useStatement(kByWord, true);
    dialog.RadioButton2->setChecked(true);
    dialog.Word_Search->setText("boi");
    whenShown(&dialog, [&] {
        EXPECT_TRUE(dialog.Word_Search->text().isEmpty());
        EXPECT_EQ(dialog.Query.paramByName("WordSearch").value().toString(), "%");
        EXPECT_EQ(codes().size(), 6);
        EXPECT_EQ(QApplication::focusWidget(), dialog.Word_Search);
        EXPECT_TRUE(dialog.Pesquisar1->isEnabled());
        dialog.reject();
    });
    dialog.Open();
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchTheSearchRowIsHidden) {
    useStatement({"SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO"}, false);
    whenShown(&dialog, [&] {
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
        dialog.reject();
    });
    dialog.Open();
}

// OK keeps the chosen row, code 2, so GetResults reads both of its fields after the query closes.
// A later cancel returns null but leaves that row in place. Asking for a third field throws.
TEST_F(PesquisaGlobalTest, OkKeepsTheRowAndCancelKeepsThePreviousOne) {
    useStatement({"SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO"}, false);
    dialog.ResultField = 2;
    whenShown(&dialog, [&] {
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open().toString(), "D'ÁVILA CARNES");
    EXPECT_FALSE(dialog.Query.isActive());
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    EXPECT_EQ(dialog.GetResults(2).toString(), "D'ÁVILA CARNES");

    whenShown(&dialog, [&] { QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    EXPECT_THROW(dialog.GetResults(3), Exception);
}

// TF_PesquisaGlobal2 shares TF_PesquisaGlobal5's search but never accepts by itself.
TEST_F(PesquisaGlobalTest, PesquisaGlobal2ListsContendoFirstAndWaitsForOk) {
    // Operator 1 is Contendo here because this dialog lists it first. 'frigor' leaves only code 3
    // listed, and Return on the grid then accepts it.
    TF_PesquisaGlobal2 dialog2;
    whenShown(&dialog2, [&] {
        EXPECT_EQ(dialog2.ComboBox2->itemText(0), "Contendo");
        EXPECT_EQ(dialog2.ComboBox1->currentText(), "NOME");
        EXPECT_EQ(QApplication::focusWidget(), dialog2.Word_Search);
        QTest::keyClicks(dialog2.Word_Search, "frigor");
        QTest::keyClick(dialog2.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dialog2.isVisible());
        EXPECT_EQ(test::columnTexts(dialog2.DBGrid1, 0), QStringList({"3"}));
        QTest::keyClick(dialog2.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(
        dialog2.Open("SELECT CODIGO, NOME FROM CLIENTE", 1, 2, 1, lookup::pgWordSearch).toInt(), 3);
}

} // namespace
