/*
 * Checks the string builders behind the lookup dialogs without any database. Predicado turns an
 * operator name and a word into a comparison with a quoted literal. searchLine prefixes that
 * comparison with WHERE and the quoted column, wrapped in Upper or Lower by case mode.
 * wrapStatement nests the caller's statement in an outer SELECT followed by marker lines, which
 * putWhereLine and putOrderLine fill in. resortStatement is checked on its own as a toggle that
 * appends or flips a trailing ORDER BY.
 */
#include "lookup/LookupSql.h"
#include "lookup/StatementSort.h"

#include <gtest/gtest.h>

using namespace nexar::lookup;

namespace {

// Each row gives the operator, the raw word and the exact text expected, trailing space included.
// The word is trimmed, so ' abc\t' becomes abc. Single quotes are doubled, so D'ÁVILA gives
// D''ÁVILA and a leading quote stays inside the literal. % and _ typed in the word pass through
// unchanged.
TEST(LookupSqlTest, PredicadoByOperator) {
    const struct {
        const char* op;
        const char* word;
        const char* expected;
    } cases[] = {
        {"Contendo", " abc\t", "LIKE '%abc%' "},
        {"Iniciado", "abc", "LIKE 'abc%' "},
        {"Finalizado", "abc", "LIKE '%abc' "},
        {"Contendo", "", "LIKE '%%' "},
        {"=", "10", "= '10' "},
        {"<>", "", "<> '' "},
        {">=", "01/02/2024", ">= '01/02/2024' "},
        {"Contendo", "D'ÁVILA", "LIKE '%D''ÁVILA%' "},
        {"=", "' OR 1=1 --", "= ''' OR 1=1 --' "},
        {"Iniciado", "50%_x", "LIKE '50%_x%' "},
    };
    // The operator and the word go into the failure message, so a failing row can be told apart
    // from the other nine.
    for (const auto& c : cases)
        EXPECT_EQ(Predicado(c.op, c.word), c.expected) << c.op << " " << c.word;
}

// Only the word's unaccented letters change case. With Upper, '  ção  ' is trimmed and only o
// becomes O, giving çãO. With Lower, AÇÃO gives aÇÃo. The column name is double-quoted as given,
// spaces and accents included, and Identical leaves both the column and the word as typed.
TEST(LookupSqlTest, SearchLineChangesOnlyUnaccentedLettersOfTheWord) {
    EXPECT_EQ(searchLine(CaseMode::Upper, "NOME", "Contendo", "  ção  "),
              "WHERE Upper(\"NOME\") LIKE '%çãO%' ");
    EXPECT_EQ(searchLine(CaseMode::Lower, "Razão Social", "Iniciado", "AÇÃO"),
              "WHERE Lower(\"Razão Social\") LIKE 'aÇÃo%' ");
    EXPECT_EQ(searchLine(CaseMode::Identical, "NOME", "=", "Ação"), "WHERE \"NOME\" = 'Ação' ");
}

// A double quote inside a column name is doubled, so a name carrying a quote and SQL text stays a
// single quoted identifier in the WHERE line.
TEST(LookupSqlTest, QuotedNamesCannotLeaveTheirQuotes) {
    EXPECT_EQ(quoteIdentifier("A\"B"), "\"A\"\"B\"");
    EXPECT_EQ(searchLine(CaseMode::Identical, "X\" OR 1=1 --", "=", "y"),
              "WHERE \"X\"\" OR 1=1 --\" = 'y' ");
}

// wrapStatement yields five lines: the outer SELECT opener, the caller's statement untouched with
// its own ORDER BY, the closer, and the WHERE and ORDER BY markers. An optional order column is
// trimmed and added as a quoted ORDER BY line at the end. wrapReportStatement differs only in
// aliasing the inner statement as T and selecting T.*.
TEST(LookupSqlTest, WrapsTheCallersStatementBetweenMarkers) {
    EXPECT_EQ(wrapStatement("SELECT A FROM T ORDER BY A"),
              QStringList({"SELECT * FROM (", "SELECT A FROM T ORDER BY A", ")",
                           "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(wrapStatement("SELECT A FROM T", " \tNOME\n").last(), "ORDER BY \"NOME\"");
    EXPECT_EQ(wrapReportStatement("SELECT 1 SEL FROM T"),
              QStringList({"SELECT T.*  FROM (", "SELECT 1 SEL FROM T", ") T ",
                           "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

// Each put call replaces only the line that follows its own marker. The second WHERE replaces the
// first instead of stacking, and the later order line replaces the earlier one. putOrderLine takes
// a bare column and quotes it itself.
TEST(LookupSqlTest, WhereAndOrderSlotsReplaceEachOtherOnly) {
    QStringList lines = wrapStatement("SELECT A, B FROM T WHERE A > 0");
    putOrderLine(lines, "B");
    putWhereLine(lines, "WHERE \"A\" = '1' ");
    putWhereLine(lines, "WHERE \"A\" = '2' ");
    putOrderLine(lines, "A");
    EXPECT_EQ(lines, QStringList({"SELECT * FROM (", "SELECT A, B FROM T WHERE A > 0", ")",
                                  "/* Clausula WHERE */", "WHERE \"A\" = '2' ",
                                  "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}

// When several lines contain the marker, the last of them is chosen (index 2 here, though index 1
// holds it too after other text). With no such line the result is 0.
TEST(LookupSqlTest, MarkerIsTheLastLineHoldingItOrTheFirstLine) {
    EXPECT_EQ(findMarkerLine({"a", "x /* Clausula WHERE */", "/* Clausula WHERE */ y", "b"},
                             whereMarker()),
              2);
    EXPECT_EQ(findMarkerLine({"a", "b"}, orderByMarker()), 0);
}

// A search word equal to the WHERE marker must not be taken for the marker later. After a second
// search and a sort, the lines past the caller's part hold only the two markers, one WHERE line
// and the sort.
TEST(LookupSqlTest, WordHoldingAMarkerStillGivesValidStatements) {
    QStringList lines = wrapStatement("SELECT A FROM T");
    putWhereLine(lines, searchLine(CaseMode::Identical, "A", "=", "/* Clausula WHERE */"));
    putWhereLine(lines, searchLine(CaseMode::Identical, "A", "=", "x"));
    putOrderLine(lines, "A");
    // every line but the caller's is a marker, the one WHERE line, or the sort
    QStringList other;
    // mid(3) skips the opener, the caller's statement and the closer.
    for (const QString& line : lines.mid(3))
        if (line != whereMarker() && line != orderByMarker())
            other << line;
    EXPECT_EQ(other, QStringList({"WHERE \"A\" = 'x' ", "ORDER BY \"A\""}));
}

// Each call takes the previous output back as its only line, so the direction flips: ASC, DESC,
// ASC. The output is compared after simplified(), so only the words count and not the spacing or
// line breaks produced. The lines are joined into one statement, and the WHERE keyword comes out
// in lower case.
TEST(StatementSortTest, TogglesAscendingAndDescending) {
    QStringList lines{"SELECT NOME FROM T", "WHERE NOME LIKE :WordSearch"};
    QStringList seen;
    for (int click = 0; click < 3; ++click) {
        lines = QStringList{resortStatement(lines, "NOME")};
        seen << lines.first().simplified();
    }
    EXPECT_EQ(
        seen,
        QStringList({
            "SELECT NOME FROM T where NOME LIKE :WordSearch order by \"NOME\" ASC /* ORDER ASC */",
            "SELECT NOME FROM T where NOME LIKE :WordSearch order by \"NOME\" DESC /* ORDER DESC "
            "*/",
            "SELECT NOME FROM T where NOME LIKE :WordSearch order by \"NOME\" ASC /* ORDER ASC */",
        }));
}

// The cases cover five inputs. A statement with no sort gets ASC. A sort on another column is cut
// off and replaced. A bare order by on the same column with no marker is dropped entirely. A
// marked ASC on the same column becomes DESC. A column name holding a quote is doubled inside the
// ORDER BY.
TEST(StatementSortTest, CutsAtTheFirstKeywords) {
    const struct {
        QStringList lines;
        const char* column;
        const char* expected;
    } cases[] = {
        {{"select a from t"}, "A", "select a from t order by \"A\" ASC /* ORDER ASC */"},
        {{"select a from t order by b desc"},
         "A",
         "select a from t order by \"A\" ASC /* ORDER ASC */"},
        {{"select a from t", "order by \"NAME\""}, "NAME", "select a from t"},
        {{"select a from t where a > 1 order by \"B\" ASC /* ORDER ASC */"},
         "B",
         "select a from t where a > 1 order by \"B\" DESC /* ORDER DESC */"},
        {{"select a \"X\"\"Y\" from t"},
         "X\"Y",
         "select a \"X\"\"Y\" from t order by \"X\"\"Y\" ASC /* ORDER ASC */"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resortStatement(c.lines, c.column).simplified(), c.expected) << c.expected;
}

} // namespace
