/*
 * Checks that Oracle-dialect SQL sent through the fixture's driver connection gives the results
 * the tests expect from Oracle: expressions, result column names and types, null ordering, (+)
 * outer joins, binds, DML and error codes. Every test gets a fresh OracleSemantics fixture. Its
 * SetUp installs the standard routines, switches the session date format, sets the session user
 * and fills tables A, B and C with raw SQL. The expected values below are written against that
 * data.
 */
#include "OracleFixture.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

class OracleSemantics : public ::testing::Test {
protected:
    // The routines must be installed before the BEGIN block can call SET_NLS_PARAMETERS. That call
    // sets the DD/MM/YYYY format, which cases such as TO_DATE('15/03/2024') with no format model
    // rely on. The session user is what the USER case returns.
    void SetUp() override {
        f.addStandardRoutines();
        f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
        f.connection().setSessionUser("NEXAR_TESTE");
        // A row 2 is null apart from its ID, so null behaviour can be checked. B has two rows for
        // A 1, one for A 2 and none for A 3. C row 200 points at B id 99, which does not exist, so
        // outer joins have unmatched rows on both sides.
        f.raw("CREATE TABLE A (ID NUMBER, X NUMBER, NOME VARCHAR2(20), DATA DATE);"
              "CREATE TABLE B (ID NUMBER, A_ID NUMBER, TIPO VARCHAR2(5));"
              "CREATE TABLE C (ID NUMBER, B_ID NUMBER);"
              "INSERT INTO A VALUES (1, 10, 'um', 45366), (2, NULL, NULL, NULL), (3, 30, 'três', "
              "45367.5);"
              "INSERT INTO B VALUES (10, 1, 'X'), (11, 1, 'Y'), (20, 2, 'Y');"
              "INSERT INTO C VALUES (100, 10), (200, 99);");
    }
    // Each row comes back as one '|'-joined string, so a whole result can be compared with a
    // single QStringList.
    QStringList column(const QString& sql, const db::ParamList& params = {}) {
        return f.rowsAsText(sql, params);
    }
    test::OracleFixture f;
};

// Builds the DateTime Variant that a DATE result is compared against; time parts default to
// midnight.
Variant date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    return Variant::dateTime(datetime::fromParts(y, m, d, hh, mi, ss));
}

// Each case is wrapped as SELECT expr FROM DUAL and compared through scalar. The try sits inside
// the loop, so an expression that throws is reported as its own failure and the remaining cases
// still run.
TEST_F(OracleSemantics, ExpressionsAnswerAsOracle) {
    // Some of the rules checked: '' is null, so LENGTH('') and TRIM('   ') give null. A number
    // joined to text loses its leading zero ("v.5"). TO_CHAR(5, '09') keeps a leading space for
    // the sign, and an overflow fills that full width with '#'. SUBSTR position 0 acts as 1.
    // ROUND(2.675, 2) gives 2.68 even though the nearest binary double is just below 2.675.
    // Positions of 1E300 give null or 0 instead of failing.
    const struct {
        const char* expr;
        Variant expected;
    } cases[] = {
        {"''", Variant()},
        {"NVL('', 'x')", "x"},
        {"'a' || NULL || 'b'", "ab"},
        {"NULL || ''", Variant()},
        {"'v' || 0.5", "v.5"},
        {"'n' || 7/2", "n3.5"},
        {"7/2", 3.5},
        {"TO_DATE('15/03/2024') || ''", "15/03/2024"},
        {"DECODE(NULL, NULL, 'igual', 'diferente')", "igual"},
        {"DECODE(2, 1, 'um', 2, 'dois')", "dois"},
        {"DECODE(3, 1, 'um', 2, 'dois')", Variant()},
        {"NVL(NULL, 5)", 5},
        {"TO_CHAR(TO_DATE('05/03/2024 13:05:09','DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YY HH24:MI:SS')",
         "05/03/24 13:05:09"},
        {"TO_CHAR(5, '09')", " 05"},
        {"TO_CHAR(1234567, '999999')", "#######"},
        {"TO_CHAR(0.5)", ".5"},
        {"TO_DATE('15/03/2024')", date(2024, 3, 15)},
        {"TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI')", date(2024, 3, 15, 10, 30)},
        {"TO_DATE(TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI'), 'DD/MM/YYYY')",
         date(2024, 3, 15)},
        {"TRUNC(TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI'))", date(2024, 3, 15)},
        {"TRUNC(TO_DATE('15/03/2024'), 'MM')", date(2024, 3, 1)},
        {"TRUNC(7.89)", 7},
        {"TRUNC(-7.89, 1)", -7.8},
        {"ROUND(2.675, 2)", 2.68},
        {"ROUND(1.0322580645, 8)", 1.03225806},
        {"SUBSTR('ABCDEF', 0, 2)", "AB"},
        {"SUBSTR('ABCDEF', 1, 2)", "AB"},
        {"SUBSTR('ABCDEF', -3)", "DEF"},
        {"SUBSTR('ABCDEF', -3, 2)", "DE"},
        {"SUBSTR('ABC', 5)", Variant()},
        {"SUBSTR('ação', 2, 2)", "çã"},
        {"SUBSTR('ação', -1)", "o"},
        {"TRIM('  ação  ')", "ação"},
        {"LENGTH('')", Variant()},
        {"LENGTH('ação')", 4},
        {"LTRIM('  x ')", "x "},
        {"RTRIM('  x ')", "  x"},
        {"TRIM('   ')", Variant()},
        {"UPPER('ação é')", "AÇÃO É"},
        {"LOWER('ÉDIPO')", "édipo"},
        {"CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END", 0},
        {"CASE WHEN 'ABC' LIKE 'A%' THEN 1 ELSE 0 END", 1},
        {"TO_DATE('15/03/2024') + 1", date(2024, 3, 16)},
        {"TO_DATE('15/03/2024') - 0.5", date(2024, 3, 14, 12)},
        {"TO_DATE('16/03/2024') - TO_DATE('15/03/2024')", 1},
        {"CASE WHEN TO_DATE('15/03/2024') = '15/03/2024' THEN 1 ELSE 0 END", 1},
        {"CASE WHEN TO_DATE('15/03/2024') BETWEEN '01/03/2024' AND '31/03/2024' THEN 1 ELSE 0 END",
         1},
        {"CASE WHEN '10' > 9 THEN 1 ELSE 0 END", 1},
        {"MOD(7, 3)", 1},
        {"TO_NUMBER('12.5') * 2", 25},
        {"USER", "NEXAR_TESTE"},
        {"NEXAR.PKG_ERRO.MENSAGEM_ERRO('x')", "Erro: x"},
        {"DUMMY", "X"},
        {"CASE 2 WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END", "dois"},
        {"NVL2(NULL, 1, 2)", 2},
        {"GREATEST(1, 3, 2)", 3},
        {"INSTR('ABCABC', 'C', 1, 2)", 6},
        {"LPAD('7', 3, '0')", "007"},
        {"REPLACE('a-b-c', '-')", "abc"},
        {"q'[it's :x]'", "it's :x"},
        {"Q'{a]'b}' || q'<c>' || q'!d'!'", "a]'bcd'"},
        {"TO_CHAR(TO_DATE('31/12/9999 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY')",
         "31/12/9999"},
        {"TO_CHAR(TO_DATE('02/01/0001') - 1, 'DD/MM/YYYY')", "01/01/0001"},
        {"LENGTH(LPAD('x', 4000, 'y'))", 4000},
        {"SUBSTR('ABC', 1E300)", Variant()},
        {"SUBSTR('ABC', -1E300, 1E300)", Variant()},
        {"INSTR('ABCB', 'B', 1, 1E300)", 0},
        {"INSTR('ABCB', 'B', -1E300)", 0},
    };
    for (const auto& c : cases) {
        // QString::arg fills %1 with the UTF-8 expression, so accented literals such as 'ação'
        // reach the driver unchanged.
        const QString sql = QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expr));
        try {
            // On a mismatch the statement runs a second time only to print the value it actually
            // gave.
            EXPECT_EQ(f.scalar(sql), c.expected)
                << c.expr << " gave " << f.scalar(sql).toString().toStdString();
        } catch (const Exception& e) {
            ADD_FAILURE() << c.expr << ": " << e.message().toStdString();
        }
    }
}

// A column without an alias is named after its expression text, upper-cased with the spaces
// removed ("a.x + 1" becomes "A.X+1"), and a literal keeps its quotes ("'LIT'"). A quoted alias
// keeps its case. Date arithmetic stays DateTime, and numbers, including the analytic count, come
// back as Float.
TEST_F(OracleSemantics, ResultColumnsGetOraclesNamesAndTypes) {
    const auto r =
        f.query("SELECT a.id, a.nome apelido, a.x + 1, nvl(a.nome, 'n') \"Quoted Alias\", a.data,"
                " a.data + 1 prox, to_char(a.data, 'DD') dia, count(*) over () n, 'lit' FROM A a");
    const QStringList names = {"ID",   "APELIDO", "A.X+1", "Quoted Alias", "DATA",
                               "PROX", "DIA",     "N",     "'LIT'"};
    const db::FieldType types[] = {
        db::FieldType::Float, db::FieldType::Text,     db::FieldType::Float,
        db::FieldType::Text,  db::FieldType::DateTime, db::FieldType::DateTime,
        db::FieldType::Text,  db::FieldType::Float,    db::FieldType::Text};
    // ASSERT rather than EXPECT, so the loop never indexes columns past the end when the count is
    // wrong.
    ASSERT_EQ(r.columns.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(r.columns[i].name, names[i]);
        EXPECT_EQ(r.columns[i].type, types[i]) << names[i].toStdString();
    }
    // a DATE stored as a whole number still reads as a date
    EXPECT_EQ(r.rows[0][4], Variant::dateTime(45366));
}

TEST_F(OracleSemantics, QuotedMixedCaseIdentifiersKeepTheirCase) {
    f.raw("CREATE TABLE \"Misto\" (\"Coluna\" VARCHAR2(5), VALOR NUMBER); INSERT INTO \"Misto\" "
          "VALUES ('a', 1)");
    EXPECT_EQ(f.query("SELECT \"Coluna\", valor \"vAlor\" FROM \"Misto\" m").columns[1].name,
              "vAlor");
    EXPECT_EQ(f.scalar("SELECT m.\"Coluna\" FROM \"Misto\" m"), Variant("a"));
    EXPECT_THROW(f.scalar("SELECT COLUNA FROM \"Misto\""), EDatabaseError);
    EXPECT_EQ(f.scalar("SELECT T.\"Apelido\" FROM (SELECT VALOR \"Apelido\" FROM \"Misto\") T"),
              Variant(1));
    EXPECT_THROW(f.scalar("SELECT T.APELIDO FROM (SELECT VALOR \"Apelido\" FROM \"Misto\") T"),
                 EDatabaseError);
}

// In ascending order nulls come last and in descending order they come first, as Oracle does by
// default. So ROW_NUMBER over X gives the null row rank 3, and NULLS FIRST overrides the default.
TEST_F(OracleSemantics, NullsSortLastAscendingAndFirstDescending) {
    EXPECT_EQ(column("SELECT X FROM A ORDER BY X"), QStringList({"10", "30", "NULL"}));
    EXPECT_EQ(column("SELECT X FROM A ORDER BY X DESC"), QStringList({"NULL", "30", "10"}));
    EXPECT_EQ(column("SELECT X, ROW_NUMBER() OVER (ORDER BY X) FROM A ORDER BY 2"),
              QStringList({"10|1", "30|2", "NULL|3"}));
    EXPECT_EQ(column("SELECT X FROM A ORDER BY X NULLS FIRST"), QStringList({"NULL", "10", "30"}));
}

// (+) marks the side that may be missing. A marked filter such as B.TIPO(+) = 'X' belongs to the
// join and keeps every A row. An unmarked filter on the optional table (B.TIPO = 'Y') removes the
// rows the join padded with nulls. A mark that links its table to no other table acts as a plain
// filter.
TEST_F(OracleSemantics, OuterJoinsKeepThePreservedRows) {
    const struct {
        const char* sql;
        QStringList rows;
    } cases[] = {
        {"SELECT A.ID, B.ID FROM A, B WHERE A.ID = B.A_ID(+) ORDER BY 1, 2",
         {"1|10", "1|11", "2|20", "3|NULL"}},
        {"SELECT A.ID, B.ID FROM A, B WHERE A.ID = B.A_ID(+) AND B.TIPO(+) = 'X' ORDER BY 1",
         {"1|10", "2|NULL", "3|NULL"}},
        {"SELECT A.ID, B.ID FROM A, B WHERE A.ID = B.A_ID(+) AND B.TIPO = 'Y' ORDER BY 1",
         {"1|11", "2|20"}},
        {"SELECT A.ID, B.ID, C.ID FROM A, B, C WHERE A.ID = B.A_ID(+) AND B.ID = C.B_ID(+) ORDER "
         "BY 1, 2",
         {"1|10|100", "1|11|NULL", "2|20|NULL", "3|NULL|NULL"}},
        {"SELECT C.ID, A.ID, B.ID FROM A, B, C WHERE A.ID = B.A_ID(+) AND C.B_ID = B.ID(+) AND "
         "A.ID = 1 "
         "ORDER BY 1",
         {"100|1|10", "200|1|NULL"}},
        {"SELECT A.ID, V.N FROM A, (SELECT A_ID, COUNT(*) N FROM B GROUP BY A_ID) V WHERE A.ID = "
         "V.A_ID(+) "
         "ORDER BY 1",
         {"1|2", "2|1", "3|NULL"}},
        {"SELECT A.ID FROM A WHERE EXISTS (SELECT 1 FROM B WHERE B.A_ID(+) = A.ID AND B.TIPO = "
         "'X')",
         {"1"}},
        // a mark that joins its table to no other: a plain filter
        {"SELECT A.ID FROM A WHERE A.X(+) = 30", {"3"}},
        {"SELECT B.ID FROM B, C WHERE B.TIPO(+) = 'X' AND C.ID(+) = 100", {"10"}},
        {"SELECT A.ID, B.ID FROM A, B WHERE A.ID = B.A_ID(+) AND A.X(+) = 10 ORDER BY 2",
         {"1|10", "1|11"}},
    };
    // Rows are compared in order, which is why most cases carry an ORDER BY; the SQL is printed on
    // failure.
    for (const auto& c : cases)
        EXPECT_EQ(column(QString::fromLatin1(c.sql)), c.rows) << c.sql;
}

// Binds named like the clock must come back exactly as given, and SYSDATE - TRUNC(SYSDATE) must
// fall in [0, 1) days, which shows that SYSDATE still read a date and not the text bound by the
// user.
TEST_F(OracleSemantics, UserBindsNeverMeetTheInternalClock) {
    db::ParamList params;
    params.byName("$SYSDATE").setText("mine");
    params.byName("SYSDATE CLOCK").setText("mine too");
    const auto r = f.query("SELECT :$SYSDATE v, SYSDATE - TRUNC(SYSDATE) t FROM DUAL", params);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Variant("mine"));
    EXPECT_GE(r.rows[0][1].toDouble(), 0.0);
    EXPECT_LT(r.rows[0][1].toDouble(), 1.0);
}

// Only Y is supplied. If the :x inside q'[...]' were taken as a bind, the statement would fail the
// way a missing bind does later in this file.
TEST_F(OracleSemantics, BindsInsideAlternativeQuotesAreText) {
    db::ParamList params;
    params.byName("Y").setFloat(1);
    EXPECT_EQ(column("SELECT q'[it's :x]' FROM A WHERE ID = :y", params), QStringList({"it's :x"}));
}

// LIKE 'T%' matches nothing because the comparison is case-sensitive and the stored name is lower
// case. The last query orders by an expression on the select-list alias CODIGO.
TEST_F(OracleSemantics, DistinctGroupByInAndSubqueries) {
    EXPECT_EQ(column("SELECT DISTINCT TIPO FROM B ORDER BY TIPO"), QStringList({"X", "Y"}));
    EXPECT_EQ(column("SELECT A_ID, SUM(ID) FROM B GROUP BY A_ID HAVING COUNT(*) > 1"),
              QStringList({"1|21"}));
    EXPECT_EQ(
        column("SELECT ID FROM A WHERE ID IN (SELECT A_ID FROM B WHERE TIPO = 'Y') ORDER BY ID"),
        QStringList({"1", "2"}));
    EXPECT_EQ(column("SELECT ID FROM A WHERE ID NOT IN (1, 2)"), QStringList({"3"}));
    EXPECT_EQ(
        column("SELECT ID, (SELECT MAX(B.ID) FROM B WHERE B.A_ID = A.ID) M FROM A ORDER BY ID"),
        QStringList({"1|11", "2|20", "3|NULL"}));
    EXPECT_EQ(column("SELECT ID FROM A UNION SELECT ID FROM C ORDER BY 1"),
              QStringList({"1", "2", "3", "100", "200"}));
    EXPECT_EQ(column("SELECT NOME FROM A WHERE NOME LIKE 'T%'"), QStringList());
    EXPECT_EQ(column("SELECT T.* FROM (SELECT ID, NOME FROM A WHERE ID = 1) T"),
              QStringList({"1|um"}));
    EXPECT_EQ(column("SELECT * FROM C WHERE ID = 100"), QStringList({"100|10"}));
    EXPECT_EQ(column("SELECT TO_CHAR(ID) CODIGO FROM A ORDER BY TO_NUMBER(CODIGO) DESC"),
              QStringList({"3", "2", "1"}));
}

// The format model is evaluated for each row. ID 1 uses '099', which gives " 010" with the sign
// space, and ID 3 uses FM, which drops it. Row 2 has a null X and a null DATA, so it prints NULL
// whatever model DECODE picks.
TEST_F(OracleSemantics, FormatModelsMayChangeFromRowToRow) {
    EXPECT_EQ(column("SELECT TO_CHAR(X, DECODE(ID, 1, '099', 3, 'FM9999')) FROM A ORDER BY ID"),
              QStringList({" 010", "NULL", "30"}));
    EXPECT_EQ(
        column("SELECT TO_CHAR(DATA, DECODE(ID, 1, 'DD/MM/YYYY', 'YYYY')) FROM A ORDER BY ID"),
        QStringList({"15/03/2024", "NULL", "2024"}));
}

// "Id" fills both :ID and :id. Row 1 matches on ID = 1 and also on X = 1 * 10, and the text "30"
// matches row 3's X, so two rows come back, ending with 3.
TEST_F(OracleSemantics, BindsAreCaseInsensitiveRepeatedAndEmptyTextIsNull) {
    db::ParamList p;
    p.byName("Id").setFloat(1);
    p.byName("1").setText("30");
    auto r = f.query("SELECT ID FROM A WHERE ID = :ID OR X = :id * 10 OR X = :1 ORDER BY ID", p);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1][0], Variant(3));

    // A bind set to empty text counts as null, so the condition holds for all three rows of A.
    db::ParamList empty;
    empty.byName("NOME").setText("");
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM A WHERE :NOME IS NULL", empty), Variant(3));

    // A statement that names a bind the list does not have fails instead of running with a null.
    db::ParamList none;
    EXPECT_THROW(f.query("SELECT ID FROM A WHERE ID = :FALTA", none), EDatabaseError);
}

// A text bind meets a DATE column through the session format, and meets a NUMBER column as a
// number. In the last query the two rows with a non-null DATA are counted and the row with a null
// DATA drops out.
TEST_F(OracleSemantics, TextBindMeetsDateAndNumberColumns) {
    db::ParamList p;
    p.byName("D").setText("15/03/2024");
    EXPECT_EQ(f.scalar("SELECT ID FROM A WHERE DATA = :D", p), Variant(1));
    db::ParamList key;
    key.byName("1").setText("3");
    EXPECT_EQ(f.scalar("SELECT NOME FROM A WHERE ID = :1", key), Variant("três"));
    db::ParamList when;
    when.byName("INI").setDate(datetime::fromParts(2024, 3, 1));
    when.byName("FIM").setDate(datetime::fromParts(2024, 3, 31));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM (SELECT TO_CHAR(DATA, 'DD/MM/YYYY') T FROM A) V "
                       "WHERE V.T BETWEEN :INI AND :FIM",
                       when),
              Variant(2));
}

// ROWID is reported as Text, and its value, bound back as text, finds the same row.
TEST_F(OracleSemantics, RowidFindsItsRow) {
    auto r = f.query("SELECT ROWID, ID FROM A WHERE ID = 3");
    ASSERT_EQ(r.columns[0].name, "ROWID");
    EXPECT_EQ(r.columns[0].type, db::FieldType::Text);
    db::ParamList p;
    p.byName("R").setText(r.rows[0][0].toString());
    EXPECT_EQ(f.scalar("SELECT A.ID FROM A WHERE A.ROWID = :R", p), Variant(3));
}

// DELETE without FROM is accepted: B has two 'Y' rows, and one row is left for the second delete.
// Inserting '' stores null, and date text is read through the session format. The UPDATE turns X
// 10 into 11 and moves DATA one day on.
TEST_F(OracleSemantics, DmlAsOracleWritesIt) {
    EXPECT_EQ(f.exec("DELETE B WHERE TIPO = 'Y'"), 2);
    EXPECT_EQ(f.exec("DELETE FROM B"), 1);
    f.exec("INSERT INTO A (ID, DATA, NOME) VALUES (9, '15/03/2024', '')");
    auto r = f.query("SELECT DATA, NOME FROM A WHERE ID = 9");
    EXPECT_EQ(r.rows[0][0], date(2024, 3, 15));
    EXPECT_TRUE(r.rows[0][1].isNull());
    EXPECT_EQ(f.exec("UPDATE A SET X = X + 1, DATA = DATA + 1 WHERE ID = 1"), 1);
    EXPECT_EQ(f.scalar("SELECT TO_CHAR(DATA, 'DD/MM/YYYY') || '-' || X FROM A WHERE ID = 1"),
              Variant("16/03/2024-11"));
}

// The duplicate key must be reported as ORA-00001, and '' counts as null against NOT NULL, giving
// ORA-01400; ADD_FAILURE catches a statement that did not throw.
TEST_F(OracleSemantics, ConstraintFailuresAreWordedAsOracle) {
    f.raw("CREATE TABLE U (ID NUMBER PRIMARY KEY, NOME VARCHAR2(5) NOT NULL)");
    f.exec("INSERT INTO U VALUES (1, 'a')");
    const struct {
        const char* sql;
        const char* code;
    } cases[] = {{"INSERT INTO U VALUES (1, 'b')", "ORA-00001"},
                 {"INSERT INTO U VALUES (2, '')", "ORA-01400"}};
    for (const auto& c : cases) {
        try {
            f.exec(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.code))) << e.message().toStdString();
        }
    }
}

// FAIL catches a division that returns instead of throwing; the error text must begin with
// Oracle's divide-by-zero code.
TEST_F(OracleSemantics, DivisionByZeroFailsAsOracle) {
    try {
        f.scalar("SELECT 1/0 FROM DUAL");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01476")) << e.message().toStdString();
    }
}

} // namespace
