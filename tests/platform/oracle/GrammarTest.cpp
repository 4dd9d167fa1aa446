#include "OracleFixture.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

// Oracle grammar a person types at a console: each row a statement and what Oracle answers, as
// the result's rows ("a|b" per row, rows joined with ";", NULL for null) or the ORA code.
// Behaviour from Oracle Database SQL Language Reference (19c) unless a row says otherwise.
struct Case {
    const char* sql;
    const char* expected; // rows, or "ORA-xxxxx" for an error starting with that code
};

class OracleGrammar : public ::testing::Test {
protected:
    void SetUp() override {
        f.addStandardRoutines();
        f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
        f.connection().setSessionUser("NEXAR_TESTE");
        // rows in an order unlike X's, so that "the first rows produced" differ from "the least"
        f.raw("CREATE TABLE T (ID NUMBER, X NUMBER, NOME VARCHAR2(20));"
              "INSERT INTO T VALUES (1, 50, 'e'), (2, 30, 'c'), (3, 90, 'i'), (4, 10, 'a'), "
              "(5, 70, 'g');"
              "CREATE TABLE P (A NUMBER, B NUMBER);"
              "INSERT INTO P VALUES (1, 2), (3, 4), (5, NULL);"
              "CREATE TABLE E (V NUMBER);");
    }

    QString answer(const QString& sql) {
        try {
            return f.rowsAsText(sql).join(';');
        } catch (const EDatabaseError& e) {
            return e.message();
        }
    }

    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            const QString got = answer(QString::fromUtf8(c.sql));
            const QString expected = QString::fromUtf8(c.expected);
            if (expected.startsWith(QLatin1String("ORA-")))
                EXPECT_TRUE(got.startsWith(expected)) << c.sql << "\n  gave: " << got.toStdString();
            else
                EXPECT_EQ(got, expected) << c.sql;
        }
    }

    test::OracleFixture f;
};

// "Pseudocolumns: ROWNUM": a row gets its number as it is selected, before ORDER BY; a condition
// that is false for ROWNUM = 1 selects nothing ("ROWNUM > 1" is never true).
TEST_F(OracleGrammar, RownumNumbersRowsAsTheyAreProduced) {
    check({
        {"SELECT X FROM T WHERE ROWNUM <= 3 ORDER BY X", "30;50;90"},
        {"SELECT X FROM (SELECT X FROM T ORDER BY X) WHERE ROWNUM <= 3", "10;30;50"},
        {"SELECT * FROM (SELECT X, NOME FROM T ORDER BY X DESC) WHERE ROWNUM < 3", "90|i;70|g"},
        {"SELECT X FROM T WHERE ROWNUM = 1", "50"},
        {"SELECT X FROM T WHERE ROWNUM = 2", ""},
        {"SELECT X FROM T WHERE ROWNUM > 1", ""},
        {"SELECT COUNT(*) FROM T WHERE ROWNUM > 0", "5"},
        {"SELECT COUNT(*) FROM T WHERE ROWNUM >= 1", "5"},
        {"SELECT X FROM T WHERE 2 >= ROWNUM", "50;30"},
        {"SELECT X FROM T WHERE ROWNUM BETWEEN 1 AND 2", "50;30"},
        {"SELECT X FROM T WHERE ROWNUM BETWEEN 2 AND 3", ""},
        {"SELECT X FROM T WHERE ROWNUM <> 3", "50;30"},
        {"SELECT X FROM T WHERE ROWNUM <= NULL", ""},
        // the other conditions filter first: numbers go only to rows that pass them
        {"SELECT X FROM T WHERE X > 40 AND ROWNUM <= 2", "50;90"},
        {"SELECT ROWNUM, X FROM T WHERE X > 40", "1|50;2|90;3|70"},
        {"SELECT ROWNUM R, X FROM T ORDER BY X", "4|10;2|30;1|50;5|70;3|90"},
        {"SELECT ROWNUM, X FROM (SELECT X FROM T ORDER BY X DESC) WHERE ROWNUM <= 2", "1|90;2|70"},
        {"SELECT COUNT(*), SUM(X) FROM T WHERE ROWNUM <= 2", "2|80"},
        {"SELECT T.NOME FROM T, P WHERE T.ID = P.A AND ROWNUM = 1", "e"},
        {"SELECT X FROM T WHERE ID IN (SELECT A FROM P WHERE ROWNUM <= 2) ORDER BY X", "50;90"},
        {"SELECT ID, (SELECT B FROM P WHERE P.A >= T.ID AND ROWNUM = 1) FROM T WHERE ID < 4",
         "1|2;2|4;3|4"},
        {"SELECT X FROM T WHERE ROWNUM <= 2 OR X = 10", "ORA-00900"},
        {"SELECT X FROM T WHERE ROWNUM <= X", "ORA-00900"},
    });
    // a bound limit, as a number or as text
    db::ParamList number;
    number.byName("n").setFloat(2);
    EXPECT_EQ(f.query("SELECT X FROM T WHERE ROWNUM <= :n", number).rows.size(), 2u);
    db::ParamList text;
    text.byName("n").setText("3");
    EXPECT_EQ(f.query("SELECT X FROM T WHERE ROWNUM < :n", text).rows.size(), 2u);
}

} // namespace

// "ALTER SESSION": NLS parameters change the session; the values Oracle refuses are refused.
TEST_F(OracleGrammar, AlterSessionSetsTheNlsParameters) {
    f.addRoutine("NEXAR.NLS", "FUNCTION", "VARCHAR2", "SELECT nexar_session(?1)");
    f.exec("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI'");
    check({
        {"SELECT TO_CHAR(TO_DATE('15/03/2024', 'DD/MM/YYYY')) FROM DUAL", "2024-03-15 00:00"},
        {"SELECT TO_CHAR(TO_DATE('2024-03-15 10:30') + 1, 'DD/MM/YYYY HH24:MI') FROM DUAL",
         "16/03/2024 10:30"},
    });
    f.exec("alter session set nls_numeric_characters = ',.' nls_date_format = \"DD.MM.YYYY\";");
    check({
        {"SELECT NEXAR.NLS('NLS_NUMERIC_CHARACTERS') FROM DUAL", ",."},
        {"SELECT TO_CHAR(1234.5, 'FM9G999D9') FROM DUAL", "1.234,5"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024', 'DD/MM/YYYY')) FROM DUAL", "15.03.2024"},
        {"ALTER SESSION SET NLS_LANGUAGE = AMERICAN", ""},
        {"ALTER SESSION SET NLS_TERRITORY = 'America'", ""},
        {"SELECT NEXAR.NLS('NLS_TERRITORY') FROM DUAL", "America"},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'DD/XX/YYYY'", "ORA-01821"},
        {"ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',,'", "ORA-12705"},
        {"ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '1.'", "ORA-12705"},
        {"ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ','", "ORA-12705"},
        {"ALTER SESSION SET NLS_LANGUAGE = 'BRAZILIAN PORTUGUESE'", "ORA-12705"},
        {"ALTER SESSION SET NLS_TERRITORY = BRAZIL", "ORA-12705"},
        {"ALTER SESSION SET TIME_ZONE = '-03:00'", "ORA-02248"},
        // the date language names months and days in TO_CHAR, TO_DATE and the session's dates
        {"ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'", ""},
        {"SELECT TO_CHAR(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'FMDay, DD Mon') FROM DUAL",
         "Quinta-Feira, 15 Ago"},
        {"SELECT TO_CHAR(TO_DATE('15-AGO-2024', 'DD-MON-YYYY'), 'DD/MM') FROM DUAL", "15/08"},
        {"ALTER SESSION SET NLS_DATE_LANGUAGE = KLINGON", "ORA-12705"},
        {"ALTER SESSION SET NLS_DATE_LANGUAGE = AMERICAN", ""},
        {"SELECT TO_CHAR(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'DY') FROM DUAL", "THU"},
        // L, C and U take the session's currencies
        {"ALTER SESSION SET NLS_CURRENCY = 'R$' NLS_ISO_CURRENCY = BRAZIL", ""},
        {"SELECT TO_CHAR(1234.5, 'FML9G999D00') || ' ' || TO_CHAR(2, 'FMC0') FROM DUAL",
         "R$1.234,50 BRL2"},
        {"ALTER SESSION SET NLS_ISO_CURRENCY = ATLANTIS", "ORA-12705"},
        {"ALTER SESSION SET NLS_CURRENCY = 'MORE THAN TEN'", "ORA-12705"},
        {"ALTER SESSION SET", "ORA-00922"},
        // a refused statement changes nothing
        {"SELECT NEXAR.NLS('NLS_NUMERIC_CHARACTERS') FROM DUAL", ",."},
    });
    // other ALTER statements stay SQLite's DDL
    f.exec("ALTER TABLE E ADD COLUMN W NUMBER");
    check({{"SELECT COUNT(W) FROM E", "0"}});
}

// "SELECT: subquery_factoring_clause": named queries, with or without a column list, read
// like views by what follows them, in subqueries too.
TEST_F(OracleGrammar, WithClauseNamesQueries) {
    check({
        {"WITH G AS (SELECT X FROM T WHERE X > 40) SELECT COUNT(*), MAX(X) FROM G", "3|90"},
        {"WITH G (N, V) AS (SELECT ID, X FROM T) SELECT V FROM G WHERE N = 2", "30"},
        {"WITH A1 AS (SELECT X FROM T WHERE X < 60), A2 AS (SELECT X * 2 D FROM A1) "
         "SELECT SUM(D) FROM A2",
         "180"},
        {"WITH G AS (SELECT ID FROM T WHERE X >= 70) "
         "SELECT A.ID, B.ID FROM G A, G B WHERE A.ID < B.ID",
         "3|5"},
        {"WITH G AS (SELECT ID FROM T WHERE X >= 70) "
         "SELECT NOME FROM T WHERE ID IN (SELECT ID FROM G) ORDER BY NOME",
         "g;i"},
        {"SELECT NOME FROM T WHERE X = (WITH M AS (SELECT MAX(X) X FROM T) SELECT X FROM M)", "i"},
        {"SELECT COUNT(*) FROM (WITH G AS (SELECT * FROM P) SELECT * FROM G WHERE B IS NULL)", "1"},
        {"WITH G AS (SELECT X FROM T ORDER BY X) SELECT X FROM G WHERE ROWNUM <= 2", "10;30"},
        {"WITH G AS (SELECT A FROM P) SELECT A FROM G UNION ALL SELECT A FROM G WHERE A > 4",
         "1;3;5;5"},
        // a named query shadows a table of the same name
        {"WITH T AS (SELECT 7 X FROM DUAL) SELECT X FROM T", "7"},
        {"WITH G (N) AS (SELECT ID, X FROM T) SELECT N FROM G", "ORA-32038"},
        {"WITH G AS (SELECT ID FROM T) SELECT X FROM G", "ORA-00904"},
        {"SELECT * FROM G", "ORA-00942"},
    });
}

// "CAST", "Datetime Literals" and "EXTRACT (datetime)".
TEST_F(OracleGrammar, CastDateLiteralsAndExtract) {
    check({
        {"SELECT CAST('12.5' AS NUMBER) * 2 FROM DUAL", "25"},
        {"SELECT CAST(12.345 AS NUMBER(5,2)) FROM DUAL", "12.35"},
        {"SELECT CAST(-2.5 AS INTEGER) FROM DUAL", "-3"},
        {"SELECT CAST(1234.5 AS NUMBER(4)) FROM DUAL", "1235"},
        {"SELECT CAST(12345 AS NUMBER(4)) FROM DUAL", "ORA-01438"},
        {"SELECT CAST(999.996 AS NUMBER(5,2)) FROM DUAL", "ORA-01438"},
        {"SELECT CAST('abc' AS NUMBER) FROM DUAL", "ORA-01722"},
        {"SELECT CAST(0.5 AS VARCHAR2(5)) FROM DUAL", ".5"},
        {"SELECT CAST('ab' AS CHAR(4)) || '|' FROM DUAL", "ab  |"},
        {"SELECT CAST('abcdef' AS VARCHAR2(3)) FROM DUAL", "ORA-25137"},
        {"SELECT CAST(NULL AS VARCHAR2(3)) FROM DUAL", "NULL"},
        {"SELECT CAST('x' AS VARCHAR2) FROM DUAL", "ORA-00906"},
        {"SELECT CAST(DATE '2024-03-15' AS VARCHAR2(10)) FROM DUAL", "15/03/2024"},
        {"SELECT TO_CHAR(CAST('15/03/2024' AS DATE), 'YYYY-MM-DD') FROM DUAL", "2024-03-15"},
        {"SELECT CAST(1 AS DATE) FROM DUAL", "ORA-00932"},
        {"SELECT CAST(DATE '2024-03-15' AS NUMBER) FROM DUAL", "ORA-00932"},
        {"SELECT CAST(X AS VARCHAR2(2)) FROM T WHERE ID = 4", "10"},
        {"SELECT CAST(1 AS BOOLEAN) FROM DUAL", "ORA-00902"},
        {"SELECT CAST(1 AS NUMBER FROM DUAL", "ORA-00907"},
        {"SELECT TO_CHAR(DATE '2024-02-29', 'DD/MM/YYYY') FROM DUAL", "29/02/2024"},
        {"SELECT DATE '2024-03-15' - DATE '2024-03-01' FROM DUAL", "14"},
        {"SELECT TO_CHAR(TIMESTAMP '2024-03-15 10:30:05.25', 'DD/MM/YYYY HH24:MI:SS') FROM DUAL",
         "15/03/2024 10:30:05"},
        {"SELECT DATE '2023-02-29' FROM DUAL", "ORA-01839"},
        {"SELECT DATE '2024-01-32' FROM DUAL", "ORA-01847"},
        {"SELECT DATE '2024-13-01' FROM DUAL", "ORA-01843"},
        {"SELECT DATE '15/03/2024' FROM DUAL", "ORA-01861"},
        {"SELECT TIMESTAMP '2024-03-15 25:00:00' FROM DUAL", "ORA-01850"},
        {"SELECT EXTRACT(YEAR FROM DATE '2024-03-15') FROM DUAL", "2024"},
        {"SELECT EXTRACT(MONTH FROM TO_DATE('15/03/2024')) FROM DUAL", "3"},
        {"SELECT EXTRACT(day FROM DATE '2024-03-15') + 1 FROM DUAL", "16"},
        {"SELECT EXTRACT(HOUR FROM TIMESTAMP '2024-03-15 10:30:05') FROM DUAL", "10"},
        {"SELECT EXTRACT(SECOND FROM CAST(TO_DATE('15/03/2024 10:30:05', 'DD/MM/YYYY "
         "HH24:MI:SS') AS TIMESTAMP)) FROM DUAL",
         "5"},
        // a DATE has no time fields for EXTRACT (ORA-30076)
        {"SELECT EXTRACT(HOUR FROM SYSDATE) FROM DUAL", "ORA-30076"},
        {"SELECT EXTRACT(YEAR FROM 2024) FROM DUAL", "ORA-30076"},
        {"SELECT EXTRACT(YEAR FROM NULL) FROM DUAL", "NULL"},
    });
}

// "TRIM": LEADING, TRAILING or BOTH (the default) of one trim character, blank by default.
TEST_F(OracleGrammar, TrimWithFromTakesOneCharacter) {
    check({
        {"SELECT TRIM(LEADING '0' FROM '00120') FROM DUAL", "120"},
        {"SELECT TRIM(TRAILING '0' FROM '00120') FROM DUAL", "0012"},
        {"SELECT TRIM(BOTH '0' FROM '00120') FROM DUAL", "12"},
        {"SELECT TRIM('x' FROM 'xxaxx') FROM DUAL", "a"},
        {"SELECT TRIM(LEADING FROM '  a  ') || '|' FROM DUAL", "a  |"},
        {"SELECT TRIM(BOTH FROM '  a  ') || '|' FROM DUAL", "a|"},
        {"SELECT TRIM(LEADING 5 FROM 5515) FROM DUAL", "15"},
        {"SELECT TRIM(NOME FROM NOME) FROM T WHERE ID = 1", "NULL"},
        {"SELECT TRIM('0' FROM '000') FROM DUAL", "NULL"},
        {"SELECT TRIM(NULL FROM 'a') FROM DUAL", "NULL"},
        {"SELECT TRIM(LEADING 'ab' FROM 'abc') FROM DUAL", "ORA-30001"},
        {"SELECT TRIM(NOME || 'x' FROM 'ex') FROM T WHERE ID = 1", "ORA-30001"},
        {"SELECT TRIM((SELECT 'a' FROM DUAL) FROM 'abca') FROM DUAL", "bc"},
        {"SELECT TRIM(' a ') || '|' FROM DUAL", "a|"},
    });
}

// "IN Condition" with expression lists and "Group Comparison Conditions" (ANY, SOME, ALL):
// NOT IN is false or unknown once a compared row holds NULL; ALL over no rows is true.
TEST_F(OracleGrammar, MultiColumnInAndGroupComparisons) {
    check({
        {"SELECT ID FROM T WHERE (ID, X) IN ((1, 50), (3, 90), (4, 99)) ORDER BY ID", "1;3"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) NOT IN ((1, 50), (3, 90))", "3"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) NOT IN ((1, NULL))", "4"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) NOT IN ((1, NULL), (2, 30))", "3"},
        {"SELECT COUNT(*) FROM T WHERE (ID, '50') IN ((1, X))", "1"},
        {"SELECT A FROM P WHERE (A, B) IN (SELECT ID / 1, X / 25 FROM T) ORDER BY A", "1"},
        {"SELECT A FROM P WHERE (A, B * 10) IN (SELECT 1, 20 FROM DUAL)", "1"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) NOT IN (SELECT A, B FROM P)", "4"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) IN (SELECT A FROM P)", "ORA-00947"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) IN ((1, 2, 3))", "ORA-00913"},
        {"SELECT COUNT(*) FROM T WHERE (ID, X) IN (1, 2)", "ORA-00920"},
        {"SELECT X FROM T WHERE X = ANY (10, 90) ORDER BY X", "10;90"},
        {"SELECT X FROM T WHERE X > ALL (10, 60) ORDER BY X", "70;90"},
        {"SELECT X FROM T WHERE X < SOME (SELECT A * 10 FROM P) ORDER BY X", "10;30"},
        {"SELECT X FROM T WHERE X >= ALL (SELECT X FROM T)", "90"},
        {"SELECT COUNT(*) FROM T WHERE X > ALL (SELECT V FROM E)", "5"},
        {"SELECT COUNT(*) FROM T WHERE X = ANY (SELECT V FROM E)", "0"},
        {"SELECT COUNT(*) FROM T WHERE NOT (X = ANY (SELECT V FROM E))", "5"},
        // one NULL among the compared values: ALL is never true, NOT ALL is unknown where the
        // other values pass
        {"SELECT COUNT(*) FROM T WHERE X > ALL (SELECT B FROM P)", "0"},
        {"SELECT COUNT(*) FROM T WHERE NOT (X > ALL (SELECT B FROM P))", "0"},
        {"SELECT COUNT(*) FROM T WHERE X > ANY (SELECT B FROM P)", "5"},
        {"SELECT COUNT(*) FROM T WHERE NOT (X < ANY (SELECT B FROM P))", "0"},
        {"SELECT X FROM T WHERE X <> ALL (SELECT X FROM T WHERE X > 20) ", "10"},
        {"SELECT NOME FROM T WHERE X = ANY ('10', '30') ORDER BY NOME", "a;c"},
        {"SELECT NOME FROM T WHERE X = ANY (SELECT A, B FROM P)", "ORA-00913"},
        {"SELECT (1, 2) FROM DUAL", "ORA-00907"},
    });
}

// Oracle Database Reference, "ALL_TABLES", "ALL_TAB_COLUMNS", "ALL_OBJECTS": a table "S.T" is
// table T of schema S; the USER_ views show the session user's schema, which holds the tables
// named without a schema.
TEST_F(OracleGrammar, DictionaryViewsDescribeTheCatalogue) {
    f.raw("CREATE TABLE \"NEXAR_VEN.PEDIDO\" (NUMERO NUMBER(10) NOT NULL PRIMARY KEY, "
          "VALOR NUMBER(12,2), OBS VARCHAR2(40), EMISSAO DATE, QTD INTEGER, FOTO BLOB, "
          "NOTA NUMBER);"
          "CREATE VIEW \"NEXAR_VEN.V_PEDIDO\" AS SELECT NUMERO, EMISSAO + 1 AS ENTREGA "
          "FROM \"NEXAR_VEN.PEDIDO\";"
          "CREATE TABLE \"NEXAR$COLUMN_TYPES\"(table_name TEXT, column_name TEXT, data_type TEXT);"
          "INSERT INTO \"NEXAR$COLUMN_TYPES\" VALUES ('NEXAR_VEN.V_PEDIDO', 'ENTREGA', 'DATE');"
          "CREATE TABLE lower_case (id NUMBER)");
    check({
        {"SELECT TABLE_NAME FROM USER_TABLES ORDER BY TABLE_NAME", "E;LOWER_CASE;P;T"},
        {"SELECT OWNER, TABLE_NAME, NUM_ROWS FROM ALL_TABLES WHERE OWNER = 'NEXAR_VEN'",
         "NEXAR_VEN|PEDIDO|NULL"},
        {"SELECT COUNT(*) FROM SYS.ALL_TABLES WHERE TABLE_NAME = 'T' AND OWNER = USER", "1"},
        {"SELECT COLUMN_ID, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, "
         "NULLABLE FROM ALL_TAB_COLUMNS WHERE OWNER = 'NEXAR_VEN' AND TABLE_NAME = 'PEDIDO' "
         "ORDER BY COLUMN_ID",
         "1|NUMERO|NUMBER|22|10|0|N;2|VALOR|NUMBER|22|12|2|Y;3|OBS|VARCHAR2|40|NULL|NULL|Y;"
         "4|EMISSAO|DATE|7|NULL|NULL|Y;5|QTD|NUMBER|22|NULL|0|Y;6|FOTO|BLOB|4000|NULL|NULL|Y;"
         "7|NOTA|NUMBER|22|NULL|NULL|Y"},
        {"SELECT COLUMN_NAME, DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'V_PEDIDO' "
         "ORDER BY COLUMN_ID",
         "NUMERO|NUMBER;ENTREGA|DATE"},
        {"SELECT TABLE_NAME || '.' || COLUMN_NAME FROM USER_TAB_COLUMNS WHERE DATA_TYPE = "
         "'VARCHAR2'",
         "T.NOME"},
        {"SELECT OWNER FROM USER_TAB_COLUMNS", "ORA-00904"},
        {"SELECT OBJECT_NAME, OBJECT_TYPE, STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'T'",
         "T|TABLE|VALID"},
        {"SELECT OBJECT_NAME || ':' || OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = 'NEXAR' "
         "ORDER BY 1",
         "FAILS:PROCEDURE;PERMISSAO_EMPRESA:FUNCTION;PKG_ERRO:PACKAGE;PKG_ERRO:PACKAGE BODY;"
         "PKG_NEXAR:PACKAGE;PKG_NEXAR:PACKAGE BODY;SET_NLS_PARAMETERS:PROCEDURE"},
        {"SELECT OBJECT_TYPE, COUNT(*) FROM ALL_OBJECTS WHERE OWNER = 'NEXAR_VEN' "
         "GROUP BY OBJECT_TYPE ORDER BY 1",
         "TABLE|1;VIEW|1"},
        {"SELECT VIEW_NAME FROM ALL_VIEWS", "V_PEDIDO"},
        {"SELECT COUNT(*) FROM USER_NOTHING", "ORA-00942"},
    });
    f.connection().setSessionUser("NEXAR_VEN");
    check({{"SELECT TABLE_NAME FROM USER_TABLES ORDER BY 1", "E;LOWER_CASE;P;PEDIDO;T"}});
}

// RIGHT and FULL OUTER JOIN ("Joins"); CURRENT_DATE is SYSDATE where the session's time zone is
// the database's.
TEST_F(OracleGrammar, RightAndFullOuterJoins) {
    check({
        {"SELECT P.A, T.X FROM T RIGHT OUTER JOIN P ON T.ID = P.A ORDER BY P.A", "1|50;3|90;5|70"},
        {"SELECT P.A, T.ID FROM P RIGHT JOIN T ON T.ID = P.A + 1 ORDER BY T.ID",
         "NULL|1;1|2;NULL|3;3|4;NULL|5"},
        {"SELECT COUNT(*), COUNT(P.A), COUNT(T.ID) FROM T FULL OUTER JOIN P ON T.ID = P.A * 2",
         "7|3|5"},
        {"SELECT COUNT(*) FROM T FULL JOIN E ON T.X = E.V", "5"},
        {"SELECT CASE WHEN CURRENT_DATE = SYSDATE THEN 1 END FROM DUAL", "1"},
    });
}

// Row limiting, literals and where analytic functions may stand.
TEST_F(OracleGrammar, RowLimitingAndLiterals) {
    check({
        // SQL Language Reference, SELECT: row_limiting_clause
        {"SELECT X FROM T ORDER BY X FETCH FIRST 2 ROWS ONLY", "10;30"},
        {"SELECT X FROM T ORDER BY X OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY", "30;50"},
        {"SELECT X FROM T ORDER BY X DESC OFFSET 3 ROWS", "30;10"},
        {"SELECT X FROM T ORDER BY X FETCH FIRST ROW ONLY", "10"},
        {"SELECT X FROM T ORDER BY X FETCH FIRST 40 PERCENT ROWS ONLY", "10;30"},
        {"SELECT X FROM T ORDER BY X FETCH FIRST 41 PERCENT ROWS ONLY", "10;30;50"},
        {"SELECT X FROM T ORDER BY X OFFSET 4 ROWS FETCH FIRST 50 PERCENT ROWS ONLY", "90"},
        {"SELECT X FROM T ORDER BY X OFFSET -1 ROWS FETCH FIRST 1.9 ROWS ONLY", "10"},
        {"SELECT X FROM T ORDER BY X FETCH FIRST 0 ROWS ONLY", ""},
        {"SELECT X FROM T ORDER BY X OFFSET 9 ROWS", ""},
        {"SELECT COUNT(*) FROM (SELECT X FROM T ORDER BY X DESC FETCH FIRST 3 ROWS ONLY)", "3"},
        {"SELECT X FROM T WHERE X > 20 UNION SELECT A FROM P ORDER BY 1 FETCH FIRST 3 ROWS ONLY",
         "1;3;5"},
        {"SELECT * FROM E FETCH FIRST 1 ROW ONLY", ""},
        {"SELECT X FROM T FETCH FIRST 2 ROWS", "ORA-00900"},
        // WITH TIES: the last fetched row's peers in the ORDER BY keys too; none without ORDER BY
        {"SELECT TRUNC(X / 40) FROM T ORDER BY 1 FETCH FIRST 1 ROW WITH TIES", "0;0"},
        {"SELECT TRUNC(X / 40) K, ID FROM T ORDER BY 1, ID OFFSET 1 ROWS FETCH NEXT 1 ROWS "
         "WITH TIES",
         "0|4"},
        {"SELECT TRUNC(X / 40) K FROM T ORDER BY K DESC FETCH FIRST 2 ROWS WITH TIES", "2;1;1"},
        {"SELECT ID, ID FROM T ORDER BY TRUNC(X / 40) DESC FETCH FIRST 20 PERCENT ROWS WITH TIES",
         "3|3"},
        {"SELECT COUNT(*) FROM (SELECT A FROM P ORDER BY B NULLS FIRST FETCH FIRST 1 ROW WITH "
         "TIES)",
         "1"},
        {"SELECT X FROM T WHERE ID = 1 FETCH FIRST 1 ROW WITH TIES", "50"},
        // national and binary literals (SQL Language Reference, Literals)
        {"SELECT N'ação', nq'[it's]' FROM DUAL", "ação|it's"},
        {"SELECT 1.5d + 1, 2f, 1.5D * 2 FROM DUAL", "2.5|2|3"},
        {"SELECT X FROM T WHERE X = 10d", "10"},
        // analytic functions only in the select list and ORDER BY (ORA-30483)
        {"SELECT ID FROM T WHERE ROW_NUMBER() OVER (ORDER BY X) = 1", "ORA-30483"},
        {"SELECT COUNT(*) FROM T GROUP BY RANK() OVER (ORDER BY X)", "ORA-30483"},
        {"SELECT COUNT(*) FROM T HAVING MAX(X) OVER () > 1", "ORA-30483"},
        {"SELECT ID FROM T ORDER BY ROW_NUMBER() OVER (ORDER BY X DESC) FETCH FIRST 1 ROW ONLY",
         "3"},
        // HAVING without GROUP BY: the whole table is one group
        {"SELECT COUNT(*) FROM T HAVING COUNT(*) > 3", "5"},
        {"SELECT COUNT(*) FROM T HAVING COUNT(*) > 5", ""},
        {"SELECT 1 FROM DUAL HAVING 1 = 1", "1"},
        // over no rows only a selected aggregate makes the one group (a known Oracle result)
        {"SELECT 1 FROM E HAVING 1 = 1", ""},
        {"SELECT COUNT(*) FROM E HAVING 1 = 1", "0"},
        {"SELECT MAX(V) FROM E HAVING 1 = 1", "NULL"},
        {"SELECT 1 FROM E HAVING COUNT(*) = 0", "1"},
    });
}

// SQL Language Reference, SELECT: "USING (column)" and "NATURAL JOIN": the shared column is one
// column, named without a qualifier, listed first by *.
TEST_F(OracleGrammar, JoinUsingAndNaturalJoin) {
    f.raw("CREATE TABLE Q (ID NUMBER, Y NUMBER, NOME VARCHAR2(20));"
          "INSERT INTO Q VALUES (1, 100, 'e'), (2, 200, 'x'), (7, 700, 'z');"
          "CREATE TABLE R (ID NUMBER, Z NUMBER);"
          "INSERT INTO R VALUES (1, 5), (7, 6);");
    check({
        {"SELECT ID, X, Y FROM T JOIN Q USING (ID) ORDER BY ID", "1|50|100;2|30|200"},
        {"SELECT * FROM T JOIN Q USING (ID) WHERE ID = 1", "1|50|e|100|e"},
        {"SELECT * FROM T JOIN Q USING (ID, NOME)", "1|e|50|100"},
        {"SELECT * FROM T NATURAL JOIN Q", "1|e|50|100"},
        {"SELECT COUNT(*) FROM T NATURAL JOIN P", "15"}, // nothing shared: every pair
        {"SELECT ID, X, Y FROM T LEFT JOIN Q USING (ID) WHERE ID > 3 ORDER BY ID",
         "4|10|NULL;5|70|NULL"},
        {"SELECT ID, X, Y FROM T RIGHT JOIN Q USING (ID) ORDER BY ID",
         "1|50|100;2|30|200;7|NULL|700"},
        {"SELECT ID FROM T FULL JOIN Q USING (ID) ORDER BY ID", "1;2;3;4;5;7"},
        {"SELECT ID, Z FROM T JOIN Q USING (ID) JOIN R USING (ID)", "1|5"},
        {"SELECT T.X FROM T JOIN Q USING (ID) WHERE ID = 2", "30"},
        {"SELECT ID, COUNT(*) FROM T JOIN Q USING (ID) GROUP BY ID ORDER BY ID", "1|1;2|1"},
        {"SELECT T.ID FROM T JOIN Q USING (ID)", "ORA-25154"},
        {"SELECT ID FROM T JOIN Q USING (NADA)", "ORA-00904"},
        {"SELECT ID FROM T JOIN Q ON T.ID = Q.ID", "ORA-00918"},
    });
}

// SQL Language Reference, Literals: Interval Literals, and Datetime/Interval Arithmetic: a
// day-to-second interval moves a date by its days and time, a year-to-month one by months, to a
// day that must exist (ORA-01839), unlike ADD_MONTHS.
TEST_F(OracleGrammar, IntervalLiteralsMoveDates) {
    check({
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') + INTERVAL '1' DAY, 'DD/MM/YYYY') FROM DUAL",
         "16/03/2024"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') - INTERVAL '2' HOUR, 'DD/MM/YYYY HH24:MI') FROM "
         "DUAL",
         "14/03/2024 22:00"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') + INTERVAL '1 12:30:15' DAY TO SECOND, "
         "'DD/MM/YYYY HH24:MI:SS') FROM DUAL",
         "16/03/2024 12:30:15"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') + INTERVAL '90' MINUTE(3), 'HH24:MI') FROM DUAL",
         "01:30"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') + INTERVAL '-1:30' HOUR TO MINUTE, "
         "'DD/MM HH24:MI') FROM DUAL",
         "14/03 22:30"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') + INTERVAL '1-2' YEAR TO MONTH, 'DD/MM/YYYY') "
         "FROM DUAL",
         "15/05/2025"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') - INTERVAL '3' MONTH, 'DD/MM/YYYY') FROM DUAL",
         "15/12/2023"},
        {"SELECT TO_CHAR(INTERVAL '1' YEAR + TO_DATE('28/02/2024') + 1, 'DD/MM/YYYY') FROM DUAL",
         "01/03/2025"},
        {"SELECT TO_DATE('29/02/2024') + INTERVAL '1' YEAR FROM DUAL", "ORA-01839"},
        {"SELECT TO_CHAR(TO_DATE('31/01/2024') + INTERVAL '1' MONTH, 'DD/MM/YYYY') FROM DUAL",
         "ORA-01839"},
        {"SELECT TO_CHAR(TO_DATE('31/01/2024') + 1 + INTERVAL '1' MONTH, 'DD/MM/YYYY') FROM DUAL",
         "01/03/2024"},
        {"SELECT 1 - INTERVAL '1' MONTH FROM DUAL", "ORA-30081"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024') + INTERVAL '25:00' HOUR TO MINUTE, 'DD HH24:MI') "
         "FROM DUAL",
         "16 01:00"},
        {"SELECT SYSDATE + INTERVAL '1:60' HOUR TO MINUTE FROM DUAL", "ORA-01867"},
        {"SELECT SYSDATE + INTERVAL '1' MONTH TO DAY FROM DUAL", "ORA-30089"},
        // selected alone, printed with the literal's precisions: the leading field's (2 unless
        // given; ORA-01873 when too small) and the seconds' fraction (6 unless given)
        {"SELECT INTERVAL '1 2' DAY TO HOUR FROM DUAL", "+01 02:00:00"},
        {"SELECT INTERVAL '4 5:12:10.222' DAY TO SECOND(3) FROM DUAL", "+04 05:12:10.222"},
        {"SELECT INTERVAL '-1 2:03:04' DAY TO SECOND FROM DUAL", "-01 02:03:04.000000"},
        {"SELECT INTERVAL '1 2:00:00' DAY(9) TO SECOND(9) FROM DUAL",
         "+000000001 02:00:00.000000000"},
        {"SELECT INTERVAL '90' MINUTE FROM DUAL", "+00 01:30:00"},
        {"SELECT INTERVAL '123' DAY(3) FROM DUAL", "+123 00:00:00"},
        {"SELECT INTERVAL '123' DAY FROM DUAL", "ORA-01873"},
        {"SELECT INTERVAL '1-2' YEAR TO MONTH, INTERVAL '14' MONTH FROM DUAL", "+01-02|+01-02"},
        {"SELECT INTERVAL '123-2' YEAR(9) TO MONTH FROM DUAL", "+000000123-02"},
    });
}

// SQL Language Reference, INSERT and UPDATE: DEFAULT for a column's default, and a row of
// columns set from a subquery of one row.
TEST_F(OracleGrammar, DefaultValuesAndRowAssignments) {
    f.raw("CREATE TABLE D (ID NUMBER, X NUMBER DEFAULT 7, NOME VARCHAR2(5) DEFAULT 'novo');");
    const struct {
        const char* dml;
        const char* rows; // of SELECT ID, X, NOME FROM D ORDER BY ID afterwards
    } cases[] = {
        {"INSERT INTO D VALUES (1, DEFAULT, DEFAULT)", "1|7|novo"},
        {"INSERT INTO D (ID, NOME) VALUES (2, DEFAULT)", "1|7|novo;2|7|novo"},
        {"UPDATE D SET X = 1, NOME = 'um' WHERE ID = 1", "1|1|um;2|7|novo"},
        {"UPDATE D SET X = DEFAULT, NOME = DEFAULT WHERE ID = 1", "1|7|novo;2|7|novo"},
        {"UPDATE D SET ID = DEFAULT WHERE ID = 2", "NULL|7|novo;1|7|novo"},
        {"DELETE FROM D WHERE ID IS NULL", "1|7|novo"},
        {"UPDATE D SET (X, NOME) = (SELECT X, NOME FROM T WHERE T.ID = D.ID + 1)", "1|30|c"},
        {"UPDATE D SET (NOME) = (SELECT 'x' FROM DUAL), X = 0", "1|0|x"},
        {"UPDATE D SET (X, NOME) = (SELECT X, NOME FROM T WHERE T.ID = 99)", "1|NULL|NULL"},
    };
    for (const auto& c : cases) {
        const QString error = answer(QString::fromUtf8(c.dml));
        EXPECT_EQ(error, "") << c.dml;
        EXPECT_EQ(answer("SELECT ID, X, NOME FROM D ORDER BY ID NULLS FIRST"),
                  QString::fromUtf8(c.rows))
            << c.dml;
    }
    check({
        {"UPDATE D SET (X, NOME) = (SELECT X, NOME FROM T)", "ORA-01427"},
        {"UPDATE D SET (X, NOME) = (SELECT X FROM T WHERE ID = 1)", "ORA-00947"},
        {"UPDATE D SET X = DEFAULT + 1", "ORA-00936"},
        {"SELECT DEFAULT FROM DUAL", "ORA-00936"},
    });
}

// SQL Language Reference, CREATE SEQUENCE and "Sequence Pseudocolumns": NEXTVAL gives the next
// number, CURRVAL the session's last one (ORA-08002 before any), only where Oracle allows them.
TEST_F(OracleGrammar, SequencesNumberRows) {
    f.exec("CREATE SEQUENCE NEXAR_VEN.SEQ_ROM START WITH 10 INCREMENT BY 5");
    f.exec("CREATE SEQUENCE DESCE INCREMENT BY -1");
    check({
        {"SELECT NEXAR_VEN.SEQ_ROM.CURRVAL FROM DUAL", "ORA-08002"},
        {"SELECT NEXAR_VEN.SEQ_ROM.NEXTVAL FROM DUAL", "10"},
        {"SELECT NEXAR_VEN.SEQ_ROM.NEXTVAL, NEXAR_VEN.SEQ_ROM.CURRVAL FROM DUAL", "15|15"},
        {"SELECT NEXAR_VEN.SEQ_ROM.CURRVAL FROM DUAL", "15"},
        {"INSERT INTO E (V) VALUES (NEXAR_VEN.SEQ_ROM.NEXTVAL)", ""},
        {"INSERT INTO E (V) SELECT NEXAR_VEN.SEQ_ROM.NEXTVAL FROM T WHERE ID <= 2", ""},
        {"SELECT V FROM E ORDER BY V", "20;25;30"},
        {"UPDATE E SET V = DESCE.NEXTVAL WHERE V = 20", ""},
        {"SELECT V FROM E ORDER BY V", "-1;25;30"},
        {"SELECT DESCE.NEXTVAL FROM DUAL", "-2"},
        // one number per row however many references, CURRVAL included, in any order
        {"SELECT DESCE.CURRVAL, DESCE.NEXTVAL, DESCE.NEXTVAL FROM DUAL", "-3|-3|-3"},
        {"INSERT INTO T (X, ID) VALUES (DESCE.NEXTVAL, DESCE.CURRVAL)", ""},
        {"SELECT ID, X FROM T WHERE ID < 0", "-4|-4"},
        {"UPDATE T SET X = DESCE.NEXTVAL, ID = DESCE.NEXTVAL WHERE ID = -4", ""},
        {"SELECT ID, X FROM T WHERE ID < 0", "-5|-5"},
        {"INSERT INTO E (V) SELECT DESCE.NEXTVAL + DESCE.NEXTVAL FROM T WHERE ID IN (1, 2)", ""},
        {"SELECT V FROM E WHERE V < -1 ORDER BY V", "-14;-12"},
        // where Oracle forbids them: ORA-02287
        {"SELECT ID FROM T WHERE ID = DESCE.NEXTVAL", "ORA-02287"},
        {"SELECT (SELECT DESCE.NEXTVAL FROM DUAL) FROM DUAL", "ORA-02287"},
        {"SELECT DISTINCT DESCE.NEXTVAL FROM T", "ORA-02287"},
        {"SELECT DESCE.NEXTVAL FROM T ORDER BY ID", "ORA-02287"},
        {"SELECT DESCE.NEXTVAL FROM DUAL UNION SELECT 1 FROM DUAL", "ORA-02287"},
        {"SELECT * FROM (SELECT DESCE.NEXTVAL FROM DUAL)", "ORA-02287"},
        {"SELECT NADA.NEXTVAL FROM DUAL", "ORA-02289"},
        {"CREATE SEQUENCE DESCE", "ORA-00955"},
        {"CREATE SEQUENCE ZERO INCREMENT BY 0", "ORA-04002"},
        {"DROP SEQUENCE DESCE", ""},
        {"SELECT DESCE.NEXTVAL FROM DUAL", "ORA-02289"},
        {"DROP SEQUENCE DESCE", "ORA-02289"},
    });
}

// SQL Language Reference, MERGE: matched target rows are updated (the UPDATE's WHERE on the
// values before, DELETE WHERE on the values after, and only on rows the merge updated), source
// rows without a match inserted, the count being the rows updated and inserted. Sequence
// Pseudocolumns: a row asking NEXTVAL twice gets one number.
TEST_F(OracleGrammar, MergeUpdatesInsertsAndDeletes) {
    f.raw("CREATE TABLE M (ID NUMBER NOT NULL, X NUMBER, NOME VARCHAR2(3) DEFAULT 'n');"
          "INSERT INTO M VALUES (1, 5, 'a'), (2, 6, 'b'), (9, 1, 'z');");
    f.exec("CREATE SEQUENCE SM START WITH 100");
    const struct {
        const char* merge;
        qint64 count;
        const char* rows; // of SELECT * FROM M ORDER BY ID afterwards
    } cases[] = {
        {"MERGE INTO M USING T ON (M.ID = T.ID) WHEN MATCHED THEN UPDATE SET X = T.X "
         "WHEN NOT MATCHED THEN INSERT (ID, X) VALUES (T.ID, T.X)",
         5, "1|50|a;2|30|b;3|90|n;4|10|n;5|70|n;9|1|z"},
        // 1 and 3 pass the UPDATE's WHERE; 3 is then over 150 and goes
        {"MERGE INTO M D USING (SELECT ID, X FROM T WHERE ID <= 3) S ON (D.ID = S.ID) "
         "WHEN MATCHED THEN UPDATE SET D.X = D.X + S.X WHERE S.X > 40 DELETE WHERE D.X > 150",
         2, "1|100|a;2|30|b;4|10|n;5|70|n;9|1|z"},
        {"MERGE INTO M USING DUAL ON (M.ID = 7) WHEN NOT MATCHED THEN INSERT (ID, X, NOME) "
         "VALUES (SM.NEXTVAL, SM.NEXTVAL, DEFAULT)",
         1, "1|100|a;2|30|b;4|10|n;5|70|n;9|1|z;100|100|n"},
        {"MERGE INTO M USING P ON (M.ID = P.A) WHEN NOT MATCHED THEN INSERT VALUES (P.A, P.B, "
         "'p') WHERE P.B IS NOT NULL",
         1, "1|100|a;2|30|b;3|4|p;4|10|n;5|70|n;9|1|z;100|100|n"},
        // DELETE WHERE may read the source row; a row it removes was still updated
        {"MERGE INTO M USING P ON (M.ID = P.A) WHEN MATCHED THEN UPDATE SET NOME = 'q' DELETE "
         "WHERE P.B IS NULL",
         3, "1|100|q;2|30|b;3|4|q;4|10|n;9|1|z;100|100|n"},
        {"MERGE INTO M USING (SELECT 1 AS K FROM T) S ON (M.ID = S.K) WHEN MATCHED THEN UPDATE "
         "SET X = 0 WHERE 1 = 0",
         0, "1|100|q;2|30|b;3|4|q;4|10|n;9|1|z;100|100|n"},
        // the source is read once: row 5 takes 4's X from before the update of 4
        {"MERGE INTO M USING (SELECT ID + 1 AS ID, X FROM M WHERE ID IN (3, 4)) S ON (M.ID = "
         "S.ID) WHEN MATCHED THEN UPDATE SET X = S.X WHEN NOT MATCHED THEN INSERT (ID, X) VALUES "
         "(S.ID, S.X)",
         2, "1|100|q;2|30|b;3|4|q;4|4|n;5|10|n;9|1|z;100|100|n"},
    };
    for (const auto& c : cases) {
        qint64 count = -1;
        EXPECT_NO_THROW(count = f.exec(QString::fromUtf8(c.merge))) << c.merge;
        EXPECT_EQ(count, c.count) << c.merge;
        EXPECT_EQ(answer("SELECT * FROM M ORDER BY ID"), QString::fromUtf8(c.rows)) << c.merge;
    }
    const QString before = answer("SELECT * FROM M ORDER BY ID");
    check({
        // Error Messages: a target row that two source rows match
        {"MERGE INTO M USING (SELECT 1 AS K FROM T) S ON (M.ID = S.K) WHEN MATCHED THEN UPDATE "
         "SET X = 0",
         "ORA-30926: unable to get a stable set of rows in the source tables"},
        {"MERGE INTO M USING T ON (M.ID = T.ID) WHEN MATCHED THEN UPDATE SET M.ID = T.ID",
         "ORA-38104: Columns referenced in the ON Clause cannot be updated: \"M\".\"ID\""},
        // the update ran before the insert failed: nothing of it stays
        {"MERGE INTO M USING T ON (M.ID = T.ID + 5) WHEN MATCHED THEN UPDATE SET X = 0 WHEN NOT "
         "MATCHED THEN INSERT (X) VALUES (T.X)",
         "ORA-01400"},
        {"MERGE INTO M USING T ON (M.ID = T.ID + 5) WHEN NOT MATCHED THEN INSERT (ID, NOME) "
         "VALUES (T.ID + 5, 'longo')",
         "ORA-12899"},
        {"MERGE INTO M USING T ON (M.ID = T.ID)", "ORA-00905"},
        {"MERGE INTO M USING T ON M.ID = T.ID WHEN MATCHED THEN UPDATE SET X = 0", "ORA-00969"},
        {"MERGE INTO M USING T ON (M.ID = T.ID) WHEN NOT MATCHED THEN INSERT (ID) VALUES (1, 2)",
         "ORA-00913"},
    });
    EXPECT_EQ(answer("SELECT * FROM M ORDER BY ID"), before);
}

// SQL Language Reference, INSERT, multitable_insert: the subquery is read once; INSERT ALL
// inserts into every INTO whose WHEN holds, INSERT FIRST into the first one's, ELSE when none
// holds; the whole statement succeeds or changes nothing; no sequence anywhere in it.
TEST_F(OracleGrammar, MultiTableInsertsRouteRows) {
    f.raw("CREATE TABLE A1 (ID NUMBER, X NUMBER); CREATE TABLE A2 (ID NUMBER, NOME VARCHAR2(6));");
    f.exec("CREATE SEQUENCE SA");
    const struct {
        const char* insert;
        qint64 count;
        const char* a1; // SELECT * FROM A1 ORDER BY ID, X afterwards; then A2 likewise
        const char* a2;
    } cases[] = {
        {"INSERT ALL INTO A1 (ID, X) VALUES (ID, X) INTO A2 VALUES (ID, NOME) SELECT ID, X, NOME "
         "FROM T WHERE ID <= 2",
         4, "1|50;2|30", "1|e;2|c"},
        {"INSERT ALL WHEN X > 40 THEN INTO A1 VALUES (ID + 10, X) WHEN X > 60 THEN INTO A2 VALUES "
         "(ID + 10, NOME) INTO A2 (ID) VALUES (ID + 20) ELSE INTO A2 VALUES (ID + 10, 'else') "
         "SELECT * FROM T",
         9, "1|50;2|30;11|50;13|90;15|70", "1|e;2|c;12|else;13|i;14|else;15|g;23|NULL;25|NULL"},
        {"INSERT FIRST WHEN X > 60 THEN INTO A1 VALUES (ID + 30, X) WHEN X > 40 THEN INTO A2 "
         "VALUES (ID + 30, NOME) ELSE INTO A2 (ID) VALUES (ID + 30) SELECT ID, X, NOME FROM T",
         5, "1|50;2|30;11|50;13|90;15|70;33|90;35|70",
         "1|e;2|c;12|else;13|i;14|else;15|g;23|NULL;25|NULL;31|e;32|NULL;34|NULL"},
        // the rows are read before any goes in
        {"INSERT ALL INTO A1 VALUES (ID + 100, X) INTO A1 (ID) VALUES (ID + 200) SELECT ID, X "
         "FROM A1 WHERE ID < 3",
         4, "1|50;2|30;11|50;13|90;15|70;33|90;35|70;101|50;102|30;201|NULL;202|NULL",
         "1|e;2|c;12|else;13|i;14|else;15|g;23|NULL;25|NULL;31|e;32|NULL;34|NULL"},
        {"INSERT ALL INTO A2 (ID) VALUES (0) INTO A2 (ID) VALUES (-1) SELECT * FROM DUAL", 2,
         "1|50;2|30;11|50;13|90;15|70;33|90;35|70;101|50;102|30;201|NULL;202|NULL",
         "-1|NULL;0|NULL;1|e;2|c;12|else;13|i;14|else;15|g;23|NULL;25|NULL;31|e;32|NULL;34|NULL"},
    };
    for (const auto& c : cases) {
        qint64 count = -1;
        EXPECT_NO_THROW(count = f.exec(QString::fromUtf8(c.insert))) << c.insert;
        EXPECT_EQ(count, c.count) << c.insert;
        EXPECT_EQ(answer("SELECT * FROM A1 ORDER BY ID, X"), QString::fromUtf8(c.a1)) << c.insert;
        EXPECT_EQ(answer("SELECT * FROM A2 ORDER BY ID, NOME"), QString::fromUtf8(c.a2))
            << c.insert;
    }
    const QString a1 = answer("SELECT * FROM A1 ORDER BY ID, X");
    check({
        // A2 refuses the long name after A1 took its rows: A1 keeps none of them
        {"INSERT ALL INTO A1 VALUES (ID, X) INTO A2 VALUES (ID, 'longo demais') SELECT ID, X "
         "FROM T",
         "ORA-12899"},
        {"INSERT ALL INTO A1 VALUES (SA.NEXTVAL, 1) SELECT * FROM DUAL", "ORA-02287"},
        {"INSERT ALL INTO A1 VALUES (1, 2) SELECT SA.NEXTVAL FROM DUAL", "ORA-02287"},
        {"INSERT ALL INTO A1 VALUES (ID) SELECT ID FROM T", "ORA-00947"},
        {"INSERT ALL INTO A1 SELECT ID FROM T", "ORA-00947"},
        {"INSERT ALL INTO A1 VALUES (1, 2)", "ORA-00928"},
    });
    EXPECT_EQ(answer("SELECT * FROM A1 ORDER BY ID, X"), a1);
}

// SQL Language Reference, "Aggregate Functions": an aggregate of a GROUP BY's aggregates answers
// one row (ORA-00978 without GROUP BY, ORA-00935 nested deeper, ORA-00937 beside a group's own
// values).
TEST_F(OracleGrammar, NestedAggregatesAnswerOneRow) {
    check({
        // odd IDs sum to 210, even ones to 40
        {"SELECT MAX(SUM(X)) FROM T GROUP BY MOD(ID, 2)", "210"},
        {"SELECT MAX(SUM(X)), MIN(COUNT(*)), AVG(MAX(X)) FROM T GROUP BY MOD(ID, 2)", "210|2|60"},
        {"SELECT COUNT(COUNT(*)) + 1 FROM T GROUP BY NOME", "6"},
        {"SELECT SUM(MAX(X)) FROM T WHERE ID < 3 GROUP BY ID HAVING MAX(X) > 40", "50"},
        {"SELECT MAX(SUM(X)) FROM T", "ORA-00978"},
        {"SELECT MAX(MAX(SUM(X))) FROM T GROUP BY ID", "ORA-00935"},
        {"SELECT ID, MAX(SUM(X)) FROM T GROUP BY ID", "ORA-00937"},
        {"SELECT SUM(X), MAX(SUM(X)) FROM T GROUP BY ID", "ORA-00937"},
    });
}

// SQL Language Reference, PERCENTILE_CONT and PERCENTILE_DISC: X sorted is 10, 30, 50, 70, 90;
// CONT interpolates at row 1 + p (n - 1), DISC takes the first value whose cumulative share
// reaches p; both as analytic functions over a partition; p outside 0..1 is ORA-30493.
TEST_F(OracleGrammar, PercentilesWithinGroup) {
    check({
        {"SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY X) FROM T", "50"},
        {"SELECT PERCENTILE_CONT(0.3) WITHIN GROUP (ORDER BY X), PERCENTILE_CONT(0.3) WITHIN "
         "GROUP (ORDER BY X DESC) FROM T",
         "34|66"},
        {"SELECT PERCENTILE_DISC(0.3) WITHIN GROUP (ORDER BY X), PERCENTILE_DISC(0) WITHIN GROUP "
         "(ORDER BY X), PERCENTILE_DISC(1) WITHIN GROUP (ORDER BY X), PERCENTILE_DISC(0.7) "
         "WITHIN GROUP (ORDER BY X DESC) FROM T",
         "30|10|90|30"},
        {"SELECT MOD(ID, 2), PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY X) FROM T GROUP BY "
         "MOD(ID, 2) ORDER BY 1",
         "0|10;1|70"},
        {"SELECT ID, PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY X) OVER (PARTITION BY MOD(ID, "
         "2)) FROM T ORDER BY ID",
         "1|70;2|20;3|70;4|20;5|70"},
        {"SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY B) FROM P WHERE B IS NULL", "NULL"},
        {"SELECT PERCENTILE_CONT(1.5) WITHIN GROUP (ORDER BY X) FROM T", "ORA-30493"},
        {"SELECT PERCENTILE_DISC(-0.1) WITHIN GROUP (ORDER BY X) FROM T", "ORA-30493"},
        {"SELECT PERCENTILE_CONT(0.5) FROM T", "ORA-30491"},
    });
}

// What stays unsupported says what it is, never "invalid identifier" or "missing parenthesis".
TEST_F(OracleGrammar, UnsupportedSyntaxIsNamed) {
    const struct {
        const char* sql;
        const char* feature;
    } cases[] = {
        {"CREATE SEQUENCE S CYCLE", "CYCLE"},
        {"SELECT * FROM T FOR UPDATE", "FOR UPDATE"},
        {"SELECT * FROM T WHERE ID = 1 FOR UPDATE NOWAIT", "FOR UPDATE"},
        {"SELECT * FROM T PIVOT (SUM(X) FOR ID IN (1, 2))", "PIVOT"},
        {"SELECT * FROM T A UNPIVOT (V FOR K IN (X))", "UNPIVOT"},
        {"SELECT * FROM T MODEL DIMENSION BY (ID) MEASURES (X) RULES ()", "MODEL"},
        {"SELECT * FROM T WHERE ID = 1 MODEL DIMENSION BY (ID) MEASURES (X) RULES ()", "MODEL"},
        {"SELECT * FROM T AS OF TIMESTAMP SYSDATE - 1", "flashback"},
        {"SELECT * FROM T VERSIONS BETWEEN SCN MINVALUE AND MAXVALUE", "flashback"},
        {"SELECT * FROM XMLTABLE('/a' PASSING XMLTYPE('<a/>'))", "XMLTABLE"},
        {"SELECT * FROM TABLE(F(1))", "TABLE"},
        {"SELECT * FROM T SAMPLE (10)", "SAMPLE"},
        {"SELECT * FROM T CROSS APPLY (SELECT * FROM P)", "CROSS APPLY"},
        {"SELECT NVL(INTERVAL '1' MONTH, NULL) FROM DUAL", "INTERVAL YEAR TO MONTH"},
        {"SELECT SYSTIMESTAMP FROM DUAL", "SYSTIMESTAMP"},
        {"SELECT CAST(SYSDATE AS TIMESTAMP WITH TIME ZONE) FROM DUAL", "TIMESTAMP"},
        {"UPDATE T SET X = 1 RETURNING X INTO :X", "RETURNING"},
        {"TRUNCATE TABLE T", "TRUNCATE"},
        {"CREATE OR REPLACE VIEW V AS SELECT * FROM T", "CREATE OR REPLACE"},
        {"ALTER SYSTEM FLUSH SHARED_POOL", "ALTER SYSTEM"},
        {"DECLARE N NUMBER; BEGIN NULL; END;", "DECLARE"},
        {"DELETE FROM T WHERE ROWNUM <= 1", "ROWNUM"},
    };
    for (const auto& c : cases) {
        const QString got = answer(QString::fromUtf8(c.sql));
        EXPECT_TRUE(got.startsWith(QLatin1String("ORA-00900: ")) &&
                    got.contains(QString::fromUtf8(c.feature)) &&
                    got.contains(QLatin1String("not supported by the embedded database")))
            << c.sql << "\n  gave: " << got.toStdString();
    }
}
