// Where SQLite would answer something Oracle never gives: the embedded database raises Oracle's
// error (at translation where Oracle refuses the statement, when the row is read where Oracle
// fails at run time) or reaches Oracle's decimal answer.
#include "OracleFixture.h"

#include "platform/core/Exception.h"
#include "platform/oracle/catalog/Catalog.h"
#include "platform/oracle/translator/Translator.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

class OracleFidelity : public ::testing::Test {
protected:
    void SetUp() override {
        f.addStandardRoutines();
        f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
        f.raw("CREATE TABLE A (ID NUMBER, X NUMBER, NOME VARCHAR2(20), DATA DATE);"
              "CREATE TABLE B (ID NUMBER, A_ID NUMBER, TIPO VARCHAR2(5));"
              "CREATE TABLE C (ID NUMBER, B_ID NUMBER);"
              "CREATE TABLE W (ID NUMBER, PESO NUMBER);"
              "INSERT INTO A VALUES (1, 10, 'um', 45366), (2, NULL, NULL, NULL), (3, 30, 'três', "
              "45367.5);"
              "INSERT INTO B VALUES (10, 1, 'X'), (11, 1, 'Y'), (20, 2, 'Y');"
              "INSERT INTO C VALUES (100, 10), (200, 99);"
              // weights whose binary sum is 180.27000000000004; by hand 180.270
              "INSERT INTO W VALUES (1, 41.823), (2, 23.818), (3, 31.953), (4, 7.531), "
              "(5, 31.743), (6, 43.402);");
    }
    // The error translating alone raises, or "" when the statement translates.
    QString translationError(const QString& sql) {
        oracle::SqliteCatalog catalog(f.connection().handle());
        try {
            oracle::translate(sql, catalog);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    }
    QString runError(const QString& sql) {
        try {
            f.query(sql);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    }
    test::OracleFixture f;
};

// Statements Oracle refuses when it parses them: refused here before anything runs.
TEST_F(OracleFidelity, StatementsOracleRefusesFailAtTranslation) {
    const struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"SELECT ID, COUNT(*) FROM A", "ORA-00937: not a single-group group function"},
        {"SELECT MAX(ID) FROM A ORDER BY NOME", "ORA-00937"},
        {"SELECT NOME FROM A ORDER BY COUNT(*)", "ORA-00937"},
        {"SELECT NOME, COUNT(*) FROM A GROUP BY ID", "ORA-00979: not a GROUP BY expression"},
        {"SELECT X + 1, SUM(X) FROM A GROUP BY X + 2", "ORA-00979"},
        {"SELECT ID FROM A GROUP BY ID HAVING MAX(X) > 1 AND NOME IS NULL", "ORA-00979"},
        {"SELECT ID, COUNT(*) FROM A GROUP BY ID ORDER BY X", "ORA-00979"},
        {"SELECT A.ID, COUNT(*) FROM A, B WHERE B.A_ID = A.ID GROUP BY B.A_ID", "ORA-00979"},
        {"SELECT ID, ROW_NUMBER() OVER (ORDER BY X) FROM A GROUP BY ID", "ORA-00979"},
        {"SELECT X, (SELECT COUNT(*) FROM B WHERE B.A_ID = A.ID) FROM A GROUP BY X", "ORA-00979"},
        {"SELECT ID, NOME, SUM(X) FROM A GROUP BY ROLLUP(ID)", "ORA-00979"},
        // CASE: every return expression of one type class (SQL Language Reference, CASE
        // Expressions); simple CASE: the operand and each comparison too
        {"SELECT CASE WHEN ID = 1 THEN 1 ELSE 'um' END FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"SELECT CASE WHEN ID = 1 THEN NOME WHEN ID = 2 THEN NULL ELSE DATA END FROM A",
         "ORA-00932: inconsistent datatypes: expected CHAR got DATE"},
        {"SELECT CASE ID WHEN '1' THEN 'um' END FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        // DECODE converts later results to the first one's type; a date is no number
        {"SELECT DECODE(ID, 1, X, DATA) FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        // ... and the subject and search values to the first search value's type
        {"SELECT DECODE(DATA, 1, 'um') FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT ID FROM A UNION SELECT NOME FROM A",
         "ORA-01790: expression must have same datatype as corresponding expression"},
        {"SELECT DATA, ID FROM A MINUS SELECT NULL, ID FROM A INTERSECT SELECT 1, 1 FROM DUAL",
         "ORA-01790"},
        // date arithmetic (SQL Language Reference, Datetime/Interval Arithmetic)
        {"SELECT DATA + DATA FROM A", "ORA-00975: date + date not allowed"},
        {"SELECT 1 - DATA FROM A", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT DATA * 2 FROM A", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT 2 / DATA FROM A", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT -DATA FROM A", "ORA-00932"},
        {"SELECT GREATEST(ID, DATA) FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        // COALESCE takes one data type: no implicit conversion between classes (SQL Language
        // Reference, COALESCE; a known Oracle result for a date and a text)
        {"SELECT COALESCE(DATA, 'hoje') FROM A",
         "ORA-00932: inconsistent datatypes: expected DATE got CHAR"},
        {"SELECT COALESCE(X, NOME) FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"SELECT NVL2(ID, 1, DATA) FROM A",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
    };
    for (const auto& c : cases) {
        const QString error = translationError(QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error)))
            << c.sql << "\n  gave: " << error.toStdString();
    }
}

// Real statements in the shapes the module writes: grouped by expressions, with constants,
// binds, correlated columns and aggregates' own arguments.
TEST_F(OracleFidelity, GroupedStatementsOracleAcceptsTranslate) {
    const char* const cases[] = {
        "SELECT A.X + 1, COUNT(*), 'lit', :P, SYSDATE, USER FROM A GROUP BY X + 1",
        "SELECT T.ID, SUM(T.X * 2) + MAX(T.ID) FROM A T GROUP BY ID ORDER BY T.ID, COUNT(*) DESC",
        "SELECT COUNT(*) FROM A HAVING COUNT(*) > 1",
        "SELECT ID FROM A GROUP BY ID, NOME HAVING NOME IS NOT NULL",
        "SELECT TO_CHAR(DATA, 'YYYY') ANO, COUNT(*) N FROM A GROUP BY TO_CHAR(DATA, 'YYYY') "
        "ORDER BY ANO, N",
        "SELECT ID, (SELECT COUNT(*) FROM B WHERE B.A_ID = A.ID) FROM A",
        "SELECT ID, (SELECT MAX(A.ID) FROM B A WHERE A.A_ID = 1) FROM A GROUP BY ID",
        "SELECT A.ID FROM A WHERE A.X > (SELECT MAX(B.ID) + A.ID FROM B WHERE B.TIPO = 'Y')",
        "SELECT DECODE(ID, 1, 'um', 'outro'), SUM(X) FROM A GROUP BY DECODE(ID, 1, 'um', 'outro')",
        "SELECT ID, SUM(SUM(X)) OVER (ORDER BY ID) FROM A GROUP BY ID",
        "SELECT ID, X FROM A UNION ALL SELECT COUNT(*), NULL FROM B",
        "SELECT ID, NOME, SUM(X), GROUPING(ID) FROM A GROUP BY ROLLUP(ID, NOME)",
        "SELECT ID, NOME, COUNT(*) FROM A GROUP BY GROUPING SETS ((ID), (NOME))",
        "SELECT LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY ID) FROM A",
    };
    for (const char* sql : cases)
        EXPECT_EQ(translationError(QString::fromUtf8(sql)), QString()) << sql;
}

// Failures Oracle meets only on the rows: the statement translates, reading it raises.
TEST_F(OracleFidelity, RowsOracleCannotAnswerFailWhenRead) {
    const struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"SELECT (SELECT ID FROM B) FROM DUAL",
         "ORA-01427: single-row subquery returns more than one row"},
        {"SELECT ID FROM A WHERE ID = (SELECT A_ID FROM B WHERE TIPO = 'Y')", "ORA-01427"},
        {"SELECT ID, (SELECT B.ID FROM B WHERE B.A_ID = A.ID) FROM A", "ORA-01427"},
        {"SELECT (SELECT DISTINCT A_ID FROM B) FROM DUAL", "ORA-01427"},
        {"SELECT (SELECT COUNT(*) FROM B GROUP BY A_ID) FROM DUAL", "ORA-01427"},
        {"SELECT (SELECT ID FROM A UNION SELECT ID FROM C) FROM DUAL", "ORA-01427"},
        {"SELECT (WITH W AS (SELECT ID FROM B) SELECT ID FROM W) FROM DUAL", "ORA-01427"},
        {"SELECT (SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 2) FROM DUAL", "ORA-01427"},
        // a number first result: a later text result is converted to a number
        {"SELECT DECODE(ID, 1, X, NOME) FROM A", "ORA-01722: invalid number"},
        // the subject converted to the first search value's number type
        {"SELECT DECODE(NOME, 1, 'um', 'outro') FROM A WHERE ID = 1", "ORA-01722"},
        {"SELECT GREATEST(1, 'dez') FROM DUAL", "ORA-01722"},
        // NVL2 converts its third argument to the second one's type (SQL Language Reference,
        // NVL2)
        {"SELECT NVL2(NOME, 1, 'dez') FROM A WHERE ID = 2", "ORA-01722"},
        {"SELECT NVL2(NOME, DATA, 'dez') FROM A WHERE ID = 2", "ORA-01858"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translationError(QString::fromUtf8(c.sql)), QString()) << c.sql;
        const QString error = runError(QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error)))
            << c.sql << "\n  gave: " << error.toStdString();
    }
}

TEST_F(OracleFidelity, AnswersAsOracle) {
    const struct {
        const char* sql;
        Variant expected;
    } cases[] = {
        // NUMBER is decimal
        {"SELECT 0.1 + 0.2 FROM DUAL", 0.3},
        {"SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 'igual' END FROM DUAL", "igual"},
        {"SELECT 1 - 0.9 FROM DUAL", 0.1},
        {"SELECT 1.1 * 1.1 FROM DUAL", 1.21},
        {"SELECT 0.3 / 0.1 FROM DUAL", 3},
        {"SELECT TO_CHAR(0.1 + 0.2) FROM DUAL", ".3"},
        {"SELECT 'v' || (1 - 0.9) FROM DUAL", "v.1"},
        {"SELECT 9007199254740993 - 1 FROM DUAL", qint64(9007199254740992)},
        {"SELECT SUM(PESO) FROM W", 180.27},
        {"SELECT CASE WHEN SUM(PESO) = 180.27 THEN 'igual' END FROM W", "igual"},
        {"SELECT TO_CHAR(SUM(PESO)) FROM W", "180.27"},
        {"SELECT AVG(PESO) FROM W", 30.045},
        {"SELECT MAX(S) FROM (SELECT SUM(PESO) OVER (ORDER BY ID) S FROM W)", 180.27},
        {"SELECT SUM(ID) FROM W", 21},
        {"SELECT SUM(V) FROM (SELECT 1E20 V FROM DUAL UNION ALL SELECT 0.5 FROM DUAL UNION ALL "
         "SELECT -1E20 FROM DUAL)",
         0.5},
        {"SELECT SUM(X) FROM A WHERE X IS NULL", Variant()},
        // single-row subqueries with one row or none
        {"SELECT (SELECT NOME FROM A WHERE ID = 1) FROM DUAL", "um"},
        {"SELECT (SELECT NOME FROM A WHERE ID = 99) FROM DUAL", Variant()},
        {"SELECT (SELECT MAX(ID) FROM B) FROM DUAL", 20},
        {"SELECT (SELECT TIPO FROM B WHERE B.ID = A.ID * 10) FROM A WHERE ID = 2", "Y"},
        {"SELECT (SELECT DISTINCT TIPO FROM B WHERE A_ID = 1 AND TIPO = 'X') FROM DUAL", "X"},
        // DECODE answers in its first result's type; a NULL first result makes it text
        // (SQL Language Reference, DECODE)
        {"SELECT DECODE(2, 1, 'um', 0.5) FROM DUAL", ".5"},
        {"SELECT DECODE(2, 1, NULL, 2) FROM DUAL", "2"},
        {"SELECT DECODE(2, 1, 10, '20') + 1 FROM DUAL", 21},
        {"SELECT DECODE(2, 1, DATA, '16/03/2024') - DATA FROM A WHERE ID = 1", 1},
        // DECODE compares in the first search value's type (SQL Language Reference, DECODE)
        {"SELECT DECODE(1, '01', 'eq', 'ne') FROM DUAL", "ne"},
        {"SELECT DECODE('01', 1, 'num', 'text') FROM DUAL", "num"},
        {"SELECT DECODE(0.5, '.5', 'eq', 'ne') FROM DUAL", "eq"},
        {"SELECT DECODE(X, '10', 'dez', 'outro') FROM A WHERE ID = 1", "dez"},
        {"SELECT DECODE(NOME, 1, 'um', 'outro') FROM A WHERE ID = 2", "outro"},
        {"SELECT DECODE('2', NULL, 'nulo', 2, 'dois') FROM DUAL", "dois"},
        // NVL2: the third argument in the second one's type
        {"SELECT NVL2(NOME, 'um', 2) FROM A WHERE ID = 2", "2"},
        {"SELECT NVL2(NOME, 1, '2') + 1 FROM A WHERE ID = 2", 3},
        {"SELECT NVL2(NOME, 'um', 0.5) FROM A WHERE ID = 2", ".5"},
        {"SELECT TO_CHAR(NVL2(NOME, DATA, '16/03/2024'), 'DD/MM/YYYY') FROM A WHERE ID = 2",
         "16/03/2024"},
        // COALESCE of one class, NULLs aside
        {"SELECT COALESCE(NULL, X, 5) FROM A WHERE ID = 2", 5},
        {"SELECT COALESCE(NOME, NULL, 'nada') FROM A WHERE ID = 2", "nada"},
        // numbers print as Oracle prints them (SQL Language Reference, TO_CHAR (number))
        {"SELECT TO_CHAR(TO_NUMBER('-.5')) FROM DUAL", "-.5"},
        {"SELECT TO_NUMBER('-.5') || '' FROM DUAL", "-.5"},
        {"SELECT TO_CHAR(-0.5) FROM DUAL", "-.5"},
        {"SELECT TO_CHAR(TO_NUMBER('-0.50')) FROM DUAL", "-.5"},
        {"SELECT CASE WHEN 1 = 2 THEN NULL ELSE 5 END FROM DUAL", 5},
        {"SELECT MAX(V) FROM (SELECT NULL V FROM DUAL UNION ALL SELECT 7 FROM DUAL)", 7},
        // GREATEST and LEAST compare in the first argument's type (SQL Language Reference)
        {"SELECT GREATEST('10', 9) FROM DUAL", "9"},
        {"SELECT GREATEST(1, '10') FROM DUAL", 10},
        {"SELECT LEAST('b', 'a ', 'c') FROM DUAL", "a "},
        {"SELECT GREATEST(NOME, 5) FROM A WHERE ID = 1", "um"},
        // text literals compare blank-padded; VARCHAR2 values and DECODE do not
        // (SQL Language Reference, Blank-Padded and Nonpadded Comparison Semantics)
        {"SELECT CASE WHEN 'a' = 'a  ' THEN 1 ELSE 0 END FROM DUAL", 1},
        {"SELECT CASE WHEN 'a ' > 'a' THEN 1 ELSE 0 END FROM DUAL", 0},
        {"SELECT CASE WHEN 'a' IN ('b', 'a ') THEN 1 ELSE 0 END FROM DUAL", 1},
        {"SELECT CASE 'a' WHEN 'a  ' THEN 1 ELSE 0 END FROM DUAL", 1},
        {"SELECT CASE WHEN ' ' = '  ' THEN 1 ELSE 0 END FROM DUAL", 1},
        {"SELECT CASE WHEN NOME = 'um ' THEN 1 ELSE 0 END FROM A WHERE ID = 1", 0},
        {"SELECT DECODE('a', 'a ', 1, 0) FROM DUAL", 0},
        {"SELECT CASE WHEN USER = 'NEXAR_TESTE  ' THEN 1 ELSE 0 END FROM DUAL", 1},
        // what date arithmetic allows
        {"SELECT TO_CHAR(DATA - 1 + 2, 'DD/MM/YYYY') FROM A WHERE ID = 1", "16/03/2024"},
        {"SELECT (DATA + 0.5) - DATA FROM A WHERE ID = 1", 0.5},
    };
    f.connection().setSessionUser("NEXAR_TESTE");
    for (const auto& c : cases) {
        try {
            const Variant v = f.scalar(QString::fromUtf8(c.sql));
            EXPECT_EQ(v, c.expected) << c.sql << " gave " << v.toString().toStdString();
        } catch (const Exception& e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
        }
    }
}

} // namespace
