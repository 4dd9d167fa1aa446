/*
 * Checks the Oracle-to-SQLite translator against a small fixed schema. Each test passes Oracle SQL
 * to translate(), with a catalogue read from the fixture's SQLite connection, then inspects one of
 * three things: the emitted SQL text, the derived column names, or the Oracle-style error that is
 * raised. The fixture's sql() and error() helpers wrap that path, while FlatChainsOfAnyLengthRun
 * runs statements through the fixture and compares their values. The cases cover old-style (+)
 * outer joins, name and syntax errors, bind parameters, date coercion, schema-qualified names,
 * nesting limits and long flat operator chains.
 */
#include "OracleFixture.h"

#include "platform/core/Exception.h"
#include "platform/oracle/catalog/Catalog.h"
#include "platform/oracle/translator/Translator.h"

#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::oracle;

namespace {

class OracleTranslator : public ::testing::Test {
protected:
    // Runs before each test. The dotted table is created as one quoted identifier, which is the
    // name SchemaQualifiedTablesAreOneQuotedName expects the translator to resolve
    // `nexar_ven.pedido` to.
    void SetUp() override {
        f.raw("CREATE TABLE A (ID NUMBER, X NUMBER, NOME VARCHAR2(20), DATA DATE);"
              "CREATE TABLE B (ID NUMBER, A_ID NUMBER, TIPO VARCHAR2(5));"
              "CREATE TABLE C (ID NUMBER, B_ID NUMBER);"
              "CREATE TABLE \"NEXAR_VEN.PEDIDO\" (SEQUENCIAL_PEDIDO NUMBER, DATA_EMISSAO DATE)");
    }
    // Builds a SqliteCatalog on the fixture's connection each time it is called and returns only
    // the main statement's SQL text. binds gives declared types for named parameters and is empty
    // by default.
    QString sql(const QString& oracle, const BindTypes& binds = {}) {
        SqliteCatalog catalog(f.connection().handle());
        return translate(oracle, catalog, binds).main.sql;
    }
    // Returns the message of the EDatabaseError raised by translation, or the sentinel "no error"
    // when translation succeeds. Any other exception type propagates and fails the test.
    QString error(const QString& oracle) {
        try {
            sql(oracle);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    }
    test::OracleFixture f;
};

// B.ID(+) = C.B_ID makes C the preserved side. C must therefore be named in FROM before the LEFT
// JOIN of B, because the join's ON clause refers to it.
TEST_F(OracleTranslator, OuterJoinPutsEveryTableItsOnNamesFirst) {
    const QString out = sql("SELECT A.ID FROM A, B, C WHERE A.ID = B.A_ID AND B.ID(+) = C.B_ID");
    const int c = out.indexOf("\"C\" AS \"C\"");
    const int join = out.indexOf("LEFT JOIN \"B\" AS \"B\" ON");
    ASSERT_GE(c, 0) << out.toStdString();
    ASSERT_GE(join, 0) << out.toStdString();
    // The order is compared through text positions. c < join means C's table reference is written
    // before B's LEFT JOIN.
    EXPECT_LT(c, join);
    // the unmarked condition on B stays in WHERE
    EXPECT_GT(out.indexOf("WHERE (\"A\".\"ID\" = \"B\".\"A_ID\")"), join) << out.toStdString();
    // The comma list must be turned fully into joins, so no CROSS JOIN may remain between the
    // tables.
    EXPECT_FALSE(out.contains("CROSS JOIN"));
}

// A (+) on a column compared with a constant belongs in B's ON clause, where it filters B without
// dropping rows of A. The unmarked A.X = 1 stays in WHERE, which ends the statement.
TEST_F(OracleTranslator, MarkedConstantConditionsJoinTheOnClause) {
    const QString out =
        sql("SELECT A.ID FROM A, B WHERE A.ID = B.A_ID(+) AND B.TIPO(+) = 'X' AND A.X = 1");
    EXPECT_TRUE(out.contains(
        "LEFT JOIN \"B\" AS \"B\" ON (\"A\".\"ID\" = \"B\".\"A_ID\") AND (\"B\".\"TIPO\" = 'X')"))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith("WHERE (\"A\".\"X\" = 1)")) << out.toStdString();
}

// Each case mixes (+) wrongly with ANSI joins, OR, IN, a subquery, marks on both sides, or marks
// running both ways. Only the code prefix is compared, so the message wording that follows it may
// change.
TEST_F(OracleTranslator, OldStyleJoinErrorsAreOracles) {
    const struct {
        const char* sql;
        const char* code;
    } cases[] = {
        {"SELECT A.ID FROM A JOIN B ON A.ID = B.A_ID, C WHERE C.B_ID = B.ID(+)", "ORA-25156"},
        {"SELECT A.ID FROM A, B WHERE A.ID(+) = B.ID(+)", "ORA-01468"},
        {"SELECT A.ID FROM A, B WHERE A.ID = B.A_ID(+) OR A.X = 1", "ORA-01719"},
        {"SELECT A.ID FROM A, B WHERE A.ID = B.A_ID(+) AND B.ID(+) IN (1, 2)", "ORA-01799"},
        {"SELECT A.ID FROM A, B WHERE A.ID = B.A_ID(+) AND B.ID(+) = (SELECT MAX(ID) FROM C)",
         "ORA-01799"},
        {"SELECT A.ID FROM A, B WHERE A.ID(+) = B.A_ID AND B.ID(+) = A.X", "ORA-01416"},
        {"SELECT A.ID FROM A JOIN B ON B.A_ID(+) = A.ID", "ORA-25156"},
        {"SELECT A.ID FROM A LEFT JOIN B ON A.ID = B.A_ID AND B.TIPO(+) = 'X'", "ORA-25156"},
    };
    // gtest evaluates the streamed message only when the check fails, so the second error() call,
    // which translates the statement again, runs just for failing cases.
    for (const auto& c : cases)
        EXPECT_TRUE(error(QString::fromLatin1(c.sql)).startsWith(QLatin1String(c.code)))
            << c.sql << " -> " << error(QString::fromLatin1(c.sql)).toStdString();
}

TEST_F(OracleTranslator, NameAndSyntaxErrors) {
    const struct {
        const char* sql;
        const char* start;
    } cases[] = {
        {"SELECT * FROM NADA", "ORA-00942: table or view does not exist"},
        {"SELECT A.NADA FROM A", "ORA-00904: \"A\".\"NADA\": invalid identifier"},
        {"SELECT ID FROM A, B", "ORA-00918"},
        {"SELECT NOSUCHFN(1) FROM DUAL", "ORA-00904: \"NOSUCHFN\": invalid identifier"},
        {"SELECT ID FROM A WHERE", "ORA-00936"},
        {"SELECT ID A", "ORA-00923"},
        {"SELECT ID FROM A\n WHERE ID = = 1",
         "ORA-00936: missing expression: found \"=\" at line 2, column 13"},
        {"SELECT ID FROM A ORDER ID", "ORA-00924"},
        {"SELECT 'abc FROM A", "ORA-01756"},
        {"SELECT ID FROM A WHERE ID = 1 CONNECT BY PRIOR ID = X Y Z", "ORA-00933"},
        {"MERGE INTO A USING B ON (1 = 1)", "ORA-00905"},
        {"SELECT ID FROM A /* never closed", "ORA-01742"},
        {"SELECT 1e999 FROM DUAL", "ORA-01426"},
        {"SELECT -1E400 FROM DUAL", "ORA-01426"},
        {"CREATE TABLE T2 (A NUMBER); DELETE FROM A", "ORA-00911"},
        {"SELECT q'[open FROM DUAL", "ORA-01756"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(error(QString::fromLatin1(c.sql)).startsWith(QLatin1String(c.start)))
            << c.sql << " -> " << error(QString::fromLatin1(c.sql)).toStdString();
}

// Named binds match without regard to case, so :nome and :NOME both become ?1. The positional :1
// is the next distinct parameter and becomes ?2. No colon may survive in the SQLite text.
TEST_F(OracleTranslator, BoundValuesStayParameters) {
    const QString out = sql("SELECT ID FROM A WHERE NOME = :nome OR NOME = :NOME OR X = :1");
    EXPECT_EQ(out.count("?1"), 2) << out.toStdString();
    EXPECT_TRUE(out.contains("?2")) << out.toStdString();
    EXPECT_FALSE(out.contains(":")) << out.toStdString();
}

// Comparing the DATE column DATA with text wraps that text in ora_to_date. Here that happens for
// both BETWEEN bounds (the literal and :FIM, declared Text), giving two calls. When the bind is
// declared Date instead, it is the text column NOME that gets converted.
TEST_F(OracleTranslator, TextMeetingADateBecomesADate) {
    const QString column =
        sql("SELECT ID FROM A WHERE DATA BETWEEN '01/03/2024' AND :FIM", {{"FIM", OType::Text}});
    EXPECT_EQ(column.count("ora_to_date("), 2) << column.toStdString();
    const QString bind = sql("SELECT ID FROM A WHERE NOME < :D", {{"D", OType::Date}});
    EXPECT_TRUE(bind.contains("ora_to_date(\"A\".\"NOME\")")) << bind.toStdString();
}

// The lower-case schema-qualified name must resolve to the single quoted table the fixture
// created, with alias P upper-cased. Without an alias, the column is qualified by "PEDIDO", the
// last part of the table name.
TEST_F(OracleTranslator, SchemaQualifiedTablesAreOneQuotedName) {
    const QString out = sql("select p.sequencial_pedido from nexar_ven.pedido p");
    EXPECT_TRUE(out.contains("FROM \"NEXAR_VEN.PEDIDO\" AS \"P\"")) << out.toStdString();
    const QString unaliased =
        sql("SELECT NEXAR_VEN.PEDIDO.SEQUENCIAL_PEDIDO FROM NEXAR_VEN.PEDIDO");
    EXPECT_TRUE(unaliased.contains("\"PEDIDO\".\"SEQUENCIAL_PEDIDO\"")) << unaliased.toStdString();
}

// An unaliased item is named from its text with spaces removed, upper-cased, and cut to 30
// characters. The first item becomes "(SELECT(SELECTNVL(MAX(X),0)FROMA)...", which stops after
// "FRO" at exactly 30 characters; x + 1 becomes X+1.
TEST_F(OracleTranslator, UnaliasedExpressionNamesAreCutToThirtyCharacters) {
    SqliteCatalog catalog(f.connection().handle());
    const Translation t = translate(
        "SELECT (SELECT (SELECT NVL(MAX(X), 0) FROM A) FROM DUAL), x + 1 FROM A", catalog);
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[0].name, "(SELECT(SELECTNVL(MAX(X),0)FRO");
    EXPECT_EQ(t.columns[1].name, "X+1");
}

// Every level of a nested query names its column from its own text: the translation must grow
// with the statement, not with its square.
TEST_F(OracleTranslator, NestedScalarSubqueriesTranslateToLinearText) {
    // Wraps the literal 1 in the given number of "(SELECT ... FROM DUAL)" layers.
    auto nested = [](int levels) {
        QString s = QStringLiteral("1");
        for (int i = 0; i < levels; ++i)
            s = QStringLiteral("(SELECT ") + s + QStringLiteral(" FROM DUAL)");
        return QStringLiteral("SELECT ") + s + QStringLiteral(" FROM DUAL");
    };
    const QString small = sql(nested(20));
    const QString large = sql(nested(200));
    // Ten times the levels may give at most twenty times the text. A size growing with the square
    // would be about a hundred times larger.
    EXPECT_LT(large.size(), small.size() * 10 * 2) << "200 levels against 20";
}

// Each case nests far past the limit: 10000 parentheses, 10000 unary minus signs, 100000 NOTs,
// 10000 subqueries, and 300 parenthesised additions. Each must be refused with ORA-00900 naming
// the 255 limit, rather than recursing without bound.
TEST_F(OracleTranslator, NestingPastTheLimitIsRefusedNotOverflowed) {
    auto repeat = [](const char* piece, int n) { return QString::fromLatin1(piece).repeated(n); };
    const QString deep = repeat("(", 10000) + "1" + repeat(")", 10000);
    const QString cases[] = {
        "SELECT " + deep + " FROM DUAL",
        "SELECT " + repeat("- ", 10000) + "1 FROM DUAL",
        "SELECT 1 FROM DUAL WHERE " + repeat("NOT ", 100000) + "1 = 1",
        "SELECT " + repeat("(SELECT ", 10000) + "1" + repeat(" FROM DUAL)", 10000) + " FROM DUAL",
        "SELECT " + repeat("(1 + ", 300) + "1" + repeat(")", 300) + " FROM DUAL",
    };
    for (const QString& c : cases)
        EXPECT_TRUE(error(c).startsWith("ORA-00900: invalid SQL statement: nested more than 255"))
            << c.left(40).toStdString() << " -> " << error(c).left(200).toStdString();
    // 200 plain parentheses stay under 255 and translate without error.
    EXPECT_EQ(error("SELECT " + repeat("(", 200) + "1" + repeat(")", 200) + " FROM DUAL"),
              "no error");
}

// A chain of one operator is no nesting, however long: read in a loop, written for SQLite as a
// balanced tree (its expression depth stops at 1000, its calls at 127 arguments).
TEST_F(OracleTranslator, FlatChainsOfAnyLengthRun) {
    auto repeat = [](const char* piece, int n) { return QString::fromLatin1(piece).repeated(n); };
    const struct {
        QString sql;
        Variant expected;
    } cases[] = {
        {"SELECT 1 FROM DUAL WHERE 1 = 1" + repeat(" AND 1 = 1", 259), 1},
        {"SELECT 1 FROM DUAL WHERE 1 = 0" + repeat(" OR 1 = 0", 299) + " OR 1 = 1", 1},
        {"SELECT 1" + repeat(" + 1", 299) + " FROM DUAL", 300},
        {"SELECT LENGTH('a'" + repeat(" || 'a'", 299) + ") FROM DUAL", 300},
        {"SELECT 1" + repeat(" + 1", 100000) + " FROM DUAL", 100001},
        {"SELECT 100" + repeat(" - 1 + 2", 50000) + " FROM DUAL", 50100},
        {"SELECT 1" + repeat(" * 2", 60) + " / 1152921504606846976 FROM DUAL", 1},
        {"SELECT LENGTH('ab'" + repeat(" || 'ab'", 1999) + ") FROM DUAL", 4000},
        {"SELECT 1 FROM DUAL WHERE 1 < 2" + repeat(" AND 1 < 2", 100000), 1},
        {"SELECT COUNT(*) FROM A WHERE ID > 0" + repeat(" AND X > 0", 5000) + " AND ID > 1", 0},
        {"SELECT COUNT(*) FROM A WHERE ID > 1" + repeat(" OR X > 10", 5000) + " OR ID = 1", 1},
        {"SELECT 1 + 1 || 'x'" + repeat(" || 'x'", 40) + " FROM DUAL", "2x" + repeat("x", 40)},
        {"SELECT TO_CHAR(TO_DATE('01/01/2024', 'DD/MM/YYYY')" + repeat(" + 1", 40) +
             " - 1, 'DD/MM') FROM DUAL",
         "09/02"},
        {"SELECT X + 1 + 2, COUNT(*) FROM A WHERE ID = 1 GROUP BY X + 1", 13},
    };
    // One row (ID 1, X 10) for the cases that read table A. For example, the last case yields X +
    // 1 + 2 = 13, and only the ID > 1 OR ... OR ID = 1 count finds the row.
    f.raw("INSERT INTO A (ID, X) VALUES (1, 10)");
    // Worked values: 100 plus 50000 rounds of -1 +2 gives 50100; sixty doublings give 2^60, and
    // dividing by 1152921504606846976 (which is 2^60) gives 1; the date case adds 40 days and
    // takes one back, a net 39.
    for (const auto& c : cases) {
        try {
            // Any Exception from parsing, translating or running is recorded against that case and
            // the loop moves on, so one run reports every failing chain.
            const Variant v = f.scalar(c.sql);
            EXPECT_EQ(v, c.expected)
                << c.sql.left(60).toStdString() << " gave " << v.toString().toStdString();
        } catch (const Exception& e) {
            ADD_FAILURE() << c.sql.left(60).toStdString() << ": "
                          << e.message().left(300).toStdString();
        }
    }
    // + and || share one precedence, left to right: ('n' || 1) + 1 is no number
    EXPECT_THROW(f.scalar("SELECT 'n' || 1" + repeat(" + 1", 40) + " FROM DUAL"), EDatabaseError);
    // Forty number additions keep a DATE a DATE, so adding the DATA column at the end is a date
    // plus a date. Translation rejects that with ORA-00975.
    EXPECT_EQ(error("SELECT DATA" + repeat(" + 1", 40) + " + DATA FROM A"),
              "ORA-00975: date + date not allowed");
}

} // namespace
