/*
 * Drives TF_PesquisaGlobal5 over the fixture's customers through the Open overload that takes
 * statement, result field, default field, default operator, style and order column. A word search
 * builds a WHERE line from the chosen field, operator and case mode and places it in the query's
 * wrapped statement. One match closes the dialog with that row's value, several leave it open on
 * the first row, and cancel returns a null Variant. The tests also check the result's type by
 * column, sorting by title clicks, word and case mode kept between openings, EDatabaseError on
 * failure, and bounded fetching of large results.
 */
#include "LookupFixture.h"

#include "lookup/PesquisaGlobal5.h"
#include "lookup/SingleMatch.h"
#include "platform/core/Exception.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace nexar;
using lookup::pgSingle;
using lookup::pgWordSearch;
using lookup::TF_PesquisaGlobal5;

namespace {

// Open numbers columns from 1, so 1 to 4 are CODIGO, NOME, CIDADE and CADASTRO.
const QString kClientes = "SELECT CODIGO, NOME, CIDADE, CADASTRO FROM CLIENTE ORDER BY CODIGO";
// Positions in the operator list as Open takes them: 1 is Iniciado and 3 is Contendo. 4, meaning
// =, is passed inline where needed.
constexpr int kIniciado = 1;
constexpr int kContendo = 3;

class PesquisaGlobal5Test : public test::LookupFixture {
protected:
    // Types the word and presses Enter in the search box.
    void searchFor(const QString& word) {
        // Focus goes to the search box first because Return there runs the search. clear() drops
        // the word that the dialog keeps between openings.
        dialog.Word_Search->setFocus();
        dialog.Word_Search->clear();
        QTest::keyClicks(dialog.Word_Search, word);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }
    // The defaults give result field CODIGO, default field NOME, Contendo, word-search style and
    // no order column.
    Variant openClientes(int defaultField = 2, int defaultOperator = kContendo,
                         lookup::pgStyle style = pgWordSearch, const QString& order = {}) {
        return dialog.Open(kClientes, 1, defaultField, defaultOperator, style, order);
    }
    QStringList codes() const { return test::columnTexts(dialog.DBGrid1, 0); }
    // Returns the first statement line starting with WHERE, or an empty string before any search
    // has been placed.
    QString whereLine() const {
        for (const QString& line : dialog.Query.sql())
            if (line.startsWith("WHERE "))
                return line;
        return {};
    }

    TF_PesquisaGlobal5 dialog;
};

// 'frigor' with Contendo and the default Upper mode matches only code 3. The dialog closes by
// itself with 3 as a Number, the query is closed afterwards and the handler received nothing.
TEST_F(PesquisaGlobal5Test, SearchFindingOneRowClosesWithItsValue) {
    whenShown(&dialog, [&] { searchFor("frigor"); });
    const Variant result = openClientes();
    EXPECT_EQ(result.type(), Variant::Type::Number);
    EXPECT_EQ(result.toInt(), 3);
    EXPECT_FALSE(dialog.Query.isActive());
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

// 'carnes' matches codes 2 and 5. The dialog stays open with row 0 current and focus on the grid,
// and Down then Return picks 5.
TEST_F(PesquisaGlobal5Test, TwoRowsLeaveTheDialogOpenOnTheFirst) {
    bool stayedOpen = false;
    whenShown(&dialog, [&] {
        searchFor("carnes");
        stayedOpen = dialog.isVisible();
        EXPECT_EQ(codes(), QStringList({"2", "5"}));
        EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), 0);
        EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(openClientes().toInt(), 5);
    EXPECT_TRUE(stayedOpen);
}

// With an empty word the Localiza button is disabled, but F3 on the grid still searches. LIKE '%%'
// matches only non-null values, so five of the six customers are listed.
TEST_F(PesquisaGlobal5Test, ContendoWithAnEmptyWordListsEveryRowWithAValue) {
    whenShown(&dialog, [&] {
        dialog.ComboBox1->setCurrentText("CIDADE");
        dialog.Word_Search->clear();
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(whereLine(), "WHERE Upper(\"CIDADE\") LIKE '%%' ");
        EXPECT_EQ(codes(), QStringList({"1", "2", "3", "4", "5"}));
        dialog.reject();
    });
    EXPECT_TRUE(openClientes().isNull());
}

// Upper and Lower trim the word and bring it to their case. Identical keeps the letters but still
// trims, so ' BO' becomes BO and matches only codes 1 and 6.
TEST_F(PesquisaGlobal5Test, CaseModesShapeColumnAndWord) {
    const struct {
        QRadioButton* TF_PesquisaGlobal5::*radio;
        const char* word;
        const char* where;
        QStringList codes;
    } cases[] = {
        {&TF_PesquisaGlobal5::RadioMaiuscula,
         "  abc  ",
         "WHERE Upper(\"NOME\") LIKE '%ABC%' ",
         {"3", "4", "5"}},
        {&TF_PesquisaGlobal5::RadioMinuscula,
         "ABC",
         "WHERE Lower(\"NOME\") LIKE '%abc%' ",
         {"3", "4", "5"}},
        {&TF_PesquisaGlobal5::RadioIdentico, " BO", "WHERE \"NOME\" LIKE '%BO%' ", {"1", "6"}},
    };
    // The same dialog is reused. Each opening is rejected, and the next case queues a fresh body
    // before calling Open.
    for (const auto& c : cases) {
        whenShown(&dialog, [&] {
            (dialog.*c.radio)->setChecked(true);
            searchFor(c.word);
            EXPECT_EQ(whereLine(), c.where);
            EXPECT_EQ(codes(), c.codes) << c.word;
            dialog.reject();
        });
        openClientes();
    }
}

// With = and Identical, only the exact upper-case name matches, giving code 4. The lower-case word
// finds nothing and leaves the dialog open, so the body rejects only while it is visible, and a
// null result is counted as 0.
TEST_F(PesquisaGlobal5Test, IdenticalModeComparesTheWordAsTyped) {
    const struct {
        const char* word;
        int code; // 0: nothing found
    } cases[] = {{"mercado abcd", 0}, {"MERCADO ABCD", 4}};
    for (const auto& c : cases) {
        whenShown(&dialog, [&] {
            dialog.RadioIdentico->setChecked(true);
            searchFor(c.word);
            if (dialog.isVisible()) {
                EXPECT_TRUE(codes().isEmpty());
                dialog.reject();
            }
        });
        const Variant code = openClientes(2, 4 /* = */);
        EXPECT_EQ(code.isNull() ? 0 : code.toInt(), c.code) << c.word;
    }
}

// Iniciado with D'ÁVILA finds code 2, because the quote in the word is doubled inside the literal.
TEST_F(PesquisaGlobal5Test, WordWithAQuoteIsSearchedLiterally) {
    // Idêntico: the embedded database's Upper leaves accented letters alone.
    whenShown(&dialog, [&] {
        dialog.RadioIdentico->setChecked(true);
        searchFor("D'ÁVILA");
    });
    EXPECT_EQ(openClientes(2, kIniciado).toInt(), 2);
}

// Each word holding quotes, SQL keywords or the WHERE marker is tried under both Contendo and =.
// It must find nothing and leave the dialog open. The next search on the same statement, by the
// full name, must still find code 3. Afterwards CLIENTE still has six rows and the handler
// received nothing.
TEST_F(PesquisaGlobal5Test, InjectionAttemptsFindNothingAndChangeNothing) {
    const char* attempts[] = {"' OR 1=1 --", "x' OR 'a'='a", "'); DELETE FROM CLIENTE; --",
                              "/* Clausula WHERE */' OR ''='"};
    for (const char* word : attempts) {
        for (int op : {kContendo, 4 /* = */}) {
            whenShown(&dialog, [&] {
                searchFor(word);
                EXPECT_TRUE(dialog.isVisible()) << word;
                EXPECT_TRUE(codes().isEmpty()) << word;
                // the next search still works on the same statement
                searchFor("FRIGORÍFICO ABC");
            });
            EXPECT_EQ(openClientes(2, op).toInt(), 3) << word;
        }
    }
    EXPECT_EQ(rawCount("CLIENTE"), 6);
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

// Sorting by NOME gives 1,6,2,3,4,5. A search for 'a' keeps that order and drops code 6. Sorting
// by CIDADE then keeps the filter. In this dialog a second click on the same title stays
// ascending.
TEST_F(PesquisaGlobal5Test, SortSurvivesASearchAndTheFilterSurvivesASort) {
    whenShown(&dialog, [&] {
        test::clickTitle(dialog.DBGrid1, 1); // NOME
        EXPECT_EQ(codes(), QStringList({"1", "6", "2", "3", "4", "5"}));
        searchFor("a");
        EXPECT_EQ(codes(), QStringList({"1", "2", "3", "4", "5"}));
        test::clickTitle(dialog.DBGrid1, 2); // CIDADE
        EXPECT_EQ(codes(), QStringList({"2", "4", "5", "3", "1"}));
        test::clickTitle(dialog.DBGrid1, 2); // again: still ascending
        EXPECT_EQ(codes(), QStringList({"2", "4", "5", "3", "1"}));
        dialog.reject();
    });
    openClientes();
}

// The order column is trimmed and written as the statement's last line, so the rows arrive sorted
// by NOME before any search.
TEST_F(PesquisaGlobal5Test, OrderFieldSortsFromTheStart) {
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.Query.sql().last(), "ORDER BY \"NOME\"");
        EXPECT_EQ(codes(), QStringList({"1", "6", "2", "3", "4", "5"}));
        dialog.reject();
    });
    openClientes(2, kContendo, pgWordSearch, "  NOME \t");
}

// pgSingle hides the search panel and the Localiza button and disables the Localizar1 action. F3
// then leaves the statement unchanged. The keypad Enter accepts like Return and picks code 2.
TEST_F(PesquisaGlobal5Test, SingleStyleHidesTheSearchRow) {
    whenShown(&dialog, [&] {
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_TRUE(dialog.B_Localiza->isHidden());
        EXPECT_FALSE(dialog.Localizar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
        const QStringList before = dialog.Query.sql();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.Query.sql(), before);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(openClientes(2, kContendo, pgSingle).toInt(), 2);
}

// Escape cancels, yet the word and the Lower mode are kept. On the next opening the word is
// selected in the focused search box, and Localiza searches 'boi', which under Lower matches only
// code 6.
TEST_F(PesquisaGlobal5Test, WordAndCaseModeStayForTheNextOpening) {
    whenShown(&dialog, [&] {
        QTest::keyClicks(dialog.Word_Search, "boi");
        dialog.RadioMinuscula->setChecked(true);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(openClientes().isNull());
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.Word_Search->text(), "boi");
        EXPECT_EQ(dialog.Word_Search->selectedText(), "boi");
        EXPECT_EQ(QApplication::focusWidget(), dialog.Word_Search);
        EXPECT_TRUE(dialog.RadioMinuscula->isChecked());
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        dialog.B_Localiza->click();
    });
    EXPECT_EQ(openClientes().toInt(), 6);
}

// ROWID is grid column 0. It stays hidden even after a search and is left out of the field list,
// which holds only CODIGO and NOME. Default field 3 and result field 2 still count ROWID, so they
// mean NOME and CODIGO.
TEST_F(PesquisaGlobal5Test, RowIdIsHiddenAndNotSearchedButCountsForDefaultField) {
    whenShown(&dialog, [&] {
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        EXPECT_EQ(dialog.ComboBox1->itemText(0), "CODIGO");
        EXPECT_EQ(dialog.ComboBox1->currentText(), "NOME");
        searchFor("carnes");
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_EQ(test::columnTexts(dialog.DBGrid1, 1), QStringList({"2", "5"}));
        // accept() returns the current row, which is the first of codes 2 and 5.
        dialog.accept();
    });
    const Variant code =
        dialog.Open("SELECT ROWID, CODIGO, NOME FROM CLIENTE", 2, 3, kContendo, pgWordSearch, "");
    EXPECT_EQ(code.toInt(), 2);
}

// Default field 9 and operator 12 lie beyond both lists, so each combo box shows no selection and
// nothing fails.
TEST_F(PesquisaGlobal5Test, DefaultsOutsideTheListsLeaveNothingSelected) {
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(dialog.ComboBox2->currentIndex(), -1);
        dialog.reject();
    });
    openClientes(9, 12);
}

// The Variant's type follows its column: CODIGO is a Number, NOME is Text and CADASTRO a DateTime
// shown as day/month/year with the time. Double-clicking row 1 of the pgSingle grid accepts code 2
// each time.
TEST_F(PesquisaGlobal5Test, ResultIsTypedAsItsColumn) {
    const struct {
        int resultField;
        Variant::Type type;
        const char* text;
    } cases[] = {{1, Variant::Type::Number, "2"},
                 {2, Variant::Type::Text, "D'ÁVILA CARNES"},
                 {4, Variant::Type::DateTime, "16/03/2023 12:00:00"}};
    for (const auto& c : cases) {
        whenShown(&dialog, [&] { test::doubleClickCell(dialog.DBGrid1, 1, 1); });
        const Variant v = dialog.Open(kClientes, c.resultField, 2, kContendo, pgSingle, "");
        EXPECT_EQ(v.type(), c.type) << c.resultField;
        EXPECT_EQ(v.toString(), c.text) << c.resultField;
    }
}

// Accepting while no row is listed returns a null Variant.
TEST_F(PesquisaGlobal5Test, AcceptingAnEmptyResultReturnsNull) {
    whenShown(&dialog, [&] {
        searchFor("nada disso");
        dialog.B_OK->click();
    });
    EXPECT_TRUE(openClientes().isNull());
}

// Result field 9 is past the four columns, so Open throws EDatabaseError after OK, and the query
// is still closed.
TEST_F(PesquisaGlobal5Test, ResultFieldOutsideTheResultFailsAndClosesTheQuery) {
    whenShown(&dialog, [&] { dialog.B_OK->click(); });
    EXPECT_THROW(dialog.Open(kClientes, 9, 2, kContendo, pgSingle, ""), EDatabaseError);
    EXPECT_FALSE(dialog.Query.isActive());
}

// A rejected statement throws from Open before the dialog is shown, so no body is queued.
TEST_F(PesquisaGlobal5Test, RejectedStatementFailsBeforeShowing) {
    EXPECT_THROW(dialog.Open("SELECT * FROM NAO_EXISTE", 1, 1, 1, pgWordSearch, ""),
                 EDatabaseError);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Query.isActive());
}

// rowsUpToTwo tells none, one and many apart. Over 10000 rows it stops at 2 and fetches at most
// two rows. It leaves the cursor on record 1, or at 0 when the result is empty.
TEST_F(PesquisaGlobal5Test, SingleMatchCheckReadsAtMostTwoRows) {
    fillNumbers(10000);
    const struct {
        const char* where;
        int rows;
    } cases[] = {{"", 2}, {"WHERE N = 7", 1}, {"WHERE N < 0", 0}};
    for (const auto& c : cases) {
        // The query reaches the fixture's database through its connection name.
        db::Query q{QStringLiteral("Data_Base")};
        q.setSql({"SELECT N FROM NUMEROS", c.where});
        q.open();
        EXPECT_EQ(lookup::rowsUpToTwo(q), c.rows) << c.where;
        EXPECT_LE(q.fetchedCount(), 2) << c.where;
        EXPECT_EQ(q.recNo(), c.rows ? 1 : 0) << c.where;
    }
}

// Opening 50000 rows first fetches fewer than 500, and the grid's model holds exactly the fetched
// rows. Five Page Downs fetch more, but still fewer than 2000.
TEST_F(PesquisaGlobal5Test, LargeResultFetchesWhatTheGridShows) {
    fillNumbers(50000);
    whenShown(&dialog, [&] {
        EXPECT_LT(dialog.Query.fetchedCount(), 500);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), dialog.Query.fetchedCount());
        const int before = dialog.Query.fetchedCount();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(dialog.DBGrid1, Qt::Key_PageDown);
        QApplication::processEvents();
        EXPECT_GT(dialog.Query.fetchedCount(), before);
        EXPECT_LT(dialog.Query.fetchedCount(), 2000);
        dialog.reject();
    });
    dialog.Open("SELECT N, TEXTO FROM NUMEROS", 1, 2, kContendo, pgSingle, "");
}

} // namespace

namespace {

// A long column name and long names are readable at the dialog's size: every shown column is
// as wide as its title and the texts in it.
TEST_F(PesquisaGlobal5Test, ColumnsAreAsWideAsTheirTitlesAndTexts) {
    whenShown(&dialog, [&] {
        // The wait lets pending events run, so the column widths are final before they are
        // measured.
        QTest::qWait(50);
        const QTableView* grid = dialog.DBGrid1;
        const QAbstractItemModel* model = grid->model();
        const QFontMetrics cells(grid->font());
        const QFontMetrics titles(grid->horizontalHeader()->font());
        // Both the title, in the header font, and every listed cell text, in the grid font, must
        // fit within the column's width.
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            SCOPED_TRACE(title.toStdString());
            EXPECT_GE(grid->columnWidth(column), titles.horizontalAdvance(title));
            for (int row = 0; row < model->rowCount(); ++row)
                EXPECT_GE(grid->columnWidth(column),
                          cells.horizontalAdvance(model->index(row, column).data().toString()));
        }
        dialog.reject();
    });
    dialog.Open("SELECT CODIGO AS CODIGO_EMPRESA_DO_CLIENTE, NOME FROM CLIENTE", 1, 2, kContendo,
                pgWordSearch, {});
}

} // namespace
