#include "OracleFixture.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

// Analytic functions, ordered aggregates, ROLLUP/CUBE and hierarchical queries, each answered as
// Oracle answers it (Oracle Database SQL Language Reference: "Analytic Functions", "LISTAGG",
// "FIRST"/"LAST", "SELECT: group_by_clause" and "Hierarchical Queries").
class OracleAnalytic : public ::testing::Test {
protected:
    void SetUp() override {
        f.addStandardRoutines();
        f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
        // sales: a NULL value in A, a NULL day in B
        f.raw("CREATE TABLE VENDA (ID NUMBER, SETOR VARCHAR2(5), DIA NUMBER, VALOR NUMBER);"
              "INSERT INTO VENDA VALUES (1, 'A', 1, 10), (2, 'A', 2, 20), (3, 'A', 3, NULL),"
              "(4, 'B', 1, 5), (5, 'B', 2, 7), (6, 'B', NULL, 1);"
              // a tree stored out of sibling order
              "CREATE TABLE FUNC (ID NUMBER, NOME VARCHAR2(20), PAI NUMBER);"
              "INSERT INTO FUNC VALUES (1, 'Diretor', NULL), (3, 'Gerente B', 1),"
              "(2, 'Gerente A', 1), (5, 'Operador', 3), (4, 'Vendedor', 2), (6, 'Auxiliar', 3);"
              // 1 and 2 are each other's parent
              "CREATE TABLE CICLO (ID NUMBER, PAI NUMBER);"
              "INSERT INTO CICLO VALUES (1, 2), (2, 1), (3, 1);");
    }
    QStringList rows(const QString& sql, const db::ParamList& params = {}) {
        return f.rowsAsText(sql, params);
    }
    QString error(const QString& sql) {
        try {
            f.query(sql);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    }
    struct Case {
        const char* sql;
        QStringList expected;
    };
    void check(std::initializer_list<Case> cases, bool anyOrder = false) {
        for (const Case& c : cases) {
            QStringList got = rows(QString::fromUtf8(c.sql));
            QStringList expected = c.expected;
            if (anyOrder) {
                got.sort();
                expected.sort();
            }
            EXPECT_EQ(got, expected) << c.sql;
        }
    }
    test::OracleFixture f;
};

TEST_F(OracleAnalytic, WindowFunctionsAndFrames) {
    check({
        // ascending order puts NULLs last inside OVER too: B's NULL day comes after day 2
        {"SELECT ID, LAG(VALOR) OVER (PARTITION BY SETOR ORDER BY DIA) FROM VENDA ORDER BY ID",
         {"1|NULL", "2|10", "3|20", "4|NULL", "5|5", "6|7"}},
        // the default answers only past the partition's edge; a NULL value stays NULL
        {"SELECT ID, LEAD(VALOR, 2, 0) OVER (ORDER BY ID) FROM VENDA ORDER BY ID",
         {"1|NULL", "2|5", "3|7", "4|1", "5|0", "6|0"}},
        // the default takes the value's type
        {"SELECT ID, LAG(VALOR, 1, '-1') OVER (ORDER BY ID) + 1 FROM VENDA WHERE ID < 3 ORDER BY "
         "ID",
         {"1|0", "2|11"}},
        // descending order puts NULLs first
        {"SELECT ID, FIRST_VALUE(VALOR) OVER (PARTITION BY SETOR ORDER BY DIA DESC) FROM VENDA "
         "ORDER BY ID",
         {"1|NULL", "2|NULL", "3|NULL", "4|1", "5|1", "6|1"}},
        // default frame with ORDER BY: RANGE UNBOUNDED PRECEDING, up to the current row
        {"SELECT ID, LAST_VALUE(VALOR) OVER (PARTITION BY SETOR ORDER BY DIA) FROM VENDA ORDER BY "
         "ID",
         {"1|10", "2|20", "3|NULL", "4|5", "5|7", "6|1"}},
        {"SELECT ID, LAST_VALUE(VALOR) OVER (PARTITION BY SETOR ORDER BY DIA ROWS BETWEEN "
         "UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) FROM VENDA ORDER BY ID",
         {"1|NULL", "2|NULL", "3|NULL", "4|1", "5|1", "6|1"}},
        // the short form ends at the current row
        {"SELECT ID, SUM(VALOR) OVER (ORDER BY ID ROWS 1 PRECEDING) FROM VENDA ORDER BY ID",
         {"1|10", "2|30", "3|20", "4|5", "5|12", "6|8"}},
        {"SELECT ID, SUM(VALOR) OVER (ORDER BY ID ROWS BETWEEN 1 PRECEDING AND 1 FOLLOWING) "
         "FROM VENDA ORDER BY ID",
         {"1|30", "2|30", "3|25", "4|12", "5|13", "6|8"}},
        {"SELECT ID, SUM(VALOR) OVER (ORDER BY ID ROWS BETWEEN CURRENT ROW AND UNBOUNDED "
         "FOLLOWING) FROM VENDA ORDER BY ID",
         {"1|43", "2|33", "3|13", "4|13", "5|8", "6|1"}},
        // RANGE counts by value: rows one day back are in the frame; a NULL day is its own peer
        {"SELECT ID, COUNT(*) OVER (PARTITION BY SETOR ORDER BY DIA RANGE BETWEEN 1 PRECEDING AND "
         "CURRENT ROW) FROM VENDA ORDER BY ID",
         {"1|1", "2|2", "3|2", "4|1", "5|2", "6|1"}},
        // the default RANGE frame takes in the current row's peers
        {"SELECT ID, SUM(VALOR) OVER (ORDER BY SETOR) FROM VENDA ORDER BY ID",
         {"1|30", "2|30", "3|30", "4|43", "5|43", "6|43"}},
        {"SELECT ID, MAX(VALOR) OVER (PARTITION BY SETOR), AVG(VALOR) OVER () FROM VENDA "
         "WHERE ID IN (1, 4) ORDER BY ID",
         {"1|10|7.5", "4|5|7.5"}},
        {"SELECT ID, RANK() OVER (ORDER BY VALOR DESC) FROM VENDA WHERE SETOR = 'A' ORDER BY ID",
         {"1|3", "2|2", "3|1"}},
    });
}

// "Analytic Functions": IGNORE NULLS makes FIRST_VALUE, LAST_VALUE, LAG and LEAD pass over the
// NULL values; VALOR of A is 10, 20, NULL by day, of B 5, 7 and 1 on the NULL day.
TEST_F(OracleAnalytic, IgnoreNullsSkipsNullValues) {
    f.exec("INSERT INTO VENDA VALUES (7, 'A', 4, 40)");
    check({
        {"SELECT ID, LAG(VALOR IGNORE NULLS) OVER (PARTITION BY SETOR ORDER BY DIA) FROM VENDA "
         "WHERE SETOR = 'A' ORDER BY ID",
         {"1|NULL", "2|10", "3|20", "7|20"}},
        {"SELECT ID, LAG(VALOR, 1, 0) IGNORE NULLS OVER (ORDER BY DIA) FROM VENDA "
         "WHERE SETOR = 'A' ORDER BY ID",
         {"1|0", "2|10", "3|20", "7|20"}},
        {"SELECT ID, LAG(VALOR, 2) IGNORE NULLS OVER (ORDER BY DIA) FROM VENDA "
         "WHERE SETOR = 'A' ORDER BY ID",
         {"1|NULL", "2|NULL", "3|10", "7|10"}},
        {"SELECT ID, LEAD(VALOR IGNORE NULLS) OVER (ORDER BY DIA) FROM VENDA "
         "WHERE SETOR = 'A' ORDER BY ID",
         {"1|20", "2|40", "3|40", "7|NULL"}},
        {"SELECT ID, LEAD(VALOR) OVER (ORDER BY DIA) FROM VENDA WHERE SETOR = 'A' ORDER BY ID",
         {"1|20", "2|NULL", "3|40", "7|NULL"}}, // RESPECT NULLS, the default
        {"SELECT ID, LAST_VALUE(VALOR IGNORE NULLS) OVER (ORDER BY DIA) FROM VENDA "
         "WHERE SETOR = 'A' ORDER BY ID",
         {"1|10", "2|20", "3|20", "7|40"}},
        {"SELECT ID, FIRST_VALUE(VALOR) IGNORE NULLS OVER (ORDER BY DIA DESC ROWS BETWEEN "
         "CURRENT ROW AND UNBOUNDED FOLLOWING) FROM VENDA WHERE SETOR = 'A' ORDER BY ID",
         {"1|10", "2|20", "3|20", "7|40"}},
        {"SELECT ID, FIRST_VALUE(VALOR IGNORE NULLS) OVER (ORDER BY DIA NULLS FIRST ROWS "
         "BETWEEN 1 PRECEDING AND 1 FOLLOWING) FROM VENDA WHERE SETOR = 'B' ORDER BY ID",
         {"4|1", "5|5", "6|1"}},
    });
    EXPECT_TRUE(error("SELECT SUM(VALOR IGNORE NULLS) OVER () FROM VENDA").startsWith("ORA-00907"));
}

// NTILE, CUME_DIST, PERCENT_RANK and NTH_VALUE ("Analytic Functions"); VALOR of B is 5, 7, 1.
TEST_F(OracleAnalytic, DistributionFunctions) {
    check({
        {"SELECT ID, NTILE(2) OVER (ORDER BY ID), CUME_DIST() OVER (ORDER BY ID), "
         "PERCENT_RANK() OVER (ORDER BY ID) FROM VENDA WHERE SETOR = 'B' ORDER BY ID",
         {"4|1|0.333333333333333|0", "5|1|0.666666666666667|0.5", "6|2|1|1"}},
        {"SELECT ID, NTH_VALUE(VALOR, 2) OVER (ORDER BY ID ROWS BETWEEN UNBOUNDED PRECEDING AND "
         "UNBOUNDED FOLLOWING) FROM VENDA WHERE SETOR = 'B' ORDER BY ID",
         {"4|7", "5|7", "6|7"}},
        {"SELECT ID, NTH_VALUE(VALOR, 3) IGNORE NULLS OVER (ORDER BY ID ROWS BETWEEN UNBOUNDED "
         "PRECEDING AND UNBOUNDED FOLLOWING) FROM VENDA WHERE SETOR = 'A' ORDER BY ID",
         {"1|NULL", "2|NULL", "3|NULL"}},
    });
}

// "Aggregate Functions": VARIANCE and STDDEV are 0 for one row, the _SAMP forms NULL; MEDIAN
// takes the middle value or the mean of the two middle ones. VALOR of A: 10, 20, NULL; of B: 5,
// 7, 1.
TEST_F(OracleAnalytic, StatisticalAggregates) {
    check({
        {"SELECT SETOR, VARIANCE(VALOR), VAR_SAMP(VALOR), VAR_POP(VALOR), STDDEV_POP(VALOR), "
         "MEDIAN(VALOR) FROM VENDA GROUP BY SETOR ORDER BY SETOR",
         {"A|50|50|25|5|15", "B|9.33333333333333|9.33333333333333|6.22222222222222|"
                             "2.49443825784929|5"}},
        {"SELECT VARIANCE(VALOR), STDDEV(VALOR), VAR_SAMP(VALOR), STDDEV_SAMP(VALOR) FROM VENDA "
         "WHERE ID = 1",
         {"0|0|NULL|NULL"}},
        {"SELECT STDDEV(VALOR) FROM VENDA WHERE SETOR = 'A'", {"7.07106781186548"}},
        {"SELECT MEDIAN(VALOR) FROM VENDA WHERE ID > 100", {"NULL"}},
        {"SELECT ID, VARIANCE(VALOR) OVER (ORDER BY ID ROWS 1 PRECEDING) FROM VENDA "
         "WHERE SETOR = 'B' ORDER BY ID",
         {"4|0", "5|2", "6|18"}},
        // RATIO_TO_REPORT: the value over its partition's sum
        {"SELECT ID, RATIO_TO_REPORT(VALOR) OVER (PARTITION BY SETOR) FROM VENDA "
         "WHERE SETOR = 'A' ORDER BY ID",
         {"1|0.333333333333333", "2|0.666666666666667", "3|NULL"}},
    });
    EXPECT_TRUE(error("SELECT RATIO_TO_REPORT(VALOR) OVER (ORDER BY ID) FROM VENDA")
                    .startsWith("ORA-30487"));
}

TEST_F(OracleAnalytic, WindowErrorsAreOracles) {
    const struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"SELECT LAG(VALOR) OVER (PARTITION BY SETOR) FROM VENDA", "ORA-30485"},
        {"SELECT SUM(VALOR) OVER (ROWS 1 PRECEDING) FROM VENDA", "ORA-30485"},
        {"SELECT LAG(VALOR) FROM VENDA", "ORA-30484"},
        {"SELECT SUM(VALOR) OVER (ORDER BY SETOR, DIA RANGE 1 PRECEDING) FROM VENDA", "ORA-30486"},
        {"SELECT LISTAGG(ID) WITHIN GROUP (ORDER BY ID) OVER (ORDER BY ID) FROM VENDA",
         "ORA-30487"},
        {"SELECT LISTAGG(LPAD('x', 1000, 'x'), ',') WITHIN GROUP (ORDER BY ID) FROM VENDA",
         "ORA-01489: result of string concatenation is too long"},
        {"SELECT UPPER(SETOR) KEEP (DENSE_RANK FIRST ORDER BY ID) FROM VENDA", "ORA-00900"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(error(c.sql).contains(c.error))
            << c.sql << " -> " << error(c.sql).toStdString();
    // a frame's offset may be bound
    db::ParamList n;
    n.byName("N").setFloat(2);
    EXPECT_EQ(rows("SELECT SUM(ID) OVER (ORDER BY ID ROWS :N PRECEDING) FROM VENDA WHERE ID = 6 OR "
                   "ID < 3 ORDER BY ID",
                   n),
              (QStringList{"1", "3", "9"}));
    // RESPECT NULLS is Oracle's default and is accepted
    EXPECT_EQ(rows("SELECT LAG(VALOR) RESPECT NULLS OVER (ORDER BY ID) FROM VENDA WHERE ID = 2"),
              QStringList{"NULL"});
}

TEST_F(OracleAnalytic, ListaggOrdersItsValues) {
    check({
        // DESC puts the NULL value's row first, and LISTAGG skips the NULL itself
        {"SELECT SETOR, LISTAGG(ID, ',') WITHIN GROUP (ORDER BY VALOR DESC) FROM VENDA "
         "GROUP BY SETOR ORDER BY SETOR",
         {"A|3,2,1", "B|5,4,6"}},
        {"SELECT SETOR, LISTAGG(VALOR, '; ') WITHIN GROUP (ORDER BY DIA) FROM VENDA "
         "GROUP BY SETOR ORDER BY SETOR",
         {"A|10; 20", "B|5; 7; 1"}},
        // no delimiter: the values run together; numbers print as Oracle prints them
        {"SELECT LISTAGG(SETOR) WITHIN GROUP (ORDER BY SETOR DESC) FROM VENDA", {"BBBAAA"}},
        {"SELECT LISTAGG(VALOR / 20, ',') WITHIN GROUP (ORDER BY ID) FROM VENDA WHERE ID < 3",
         {".5,1"}},
        {"SELECT LISTAGG(DISTINCT SETOR, ',') WITHIN GROUP (ORDER BY SETOR) FROM VENDA", {"A,B"}},
        {"SELECT LISTAGG(ID, ',') WITHIN GROUP (ORDER BY ID) FROM VENDA WHERE 1 = 0", {"NULL"}},
        // the analytic form: every row gets its partition's list
        {"SELECT ID, LISTAGG(ID, '-') WITHIN GROUP (ORDER BY ID DESC) OVER (PARTITION BY SETOR) "
         "FROM VENDA ORDER BY ID",
         {"1|3-2-1", "2|3-2-1", "3|3-2-1", "4|6-5-4", "5|6-5-4", "6|6-5-4"}},
    });
}

// "LISTAGG": ON OVERFLOW TRUNCATE cuts the list at a whole value so that the values kept, the
// delimiter, the indicator ('...' unless given) and the count of the values left out (WITH COUNT,
// the default) fit in 4,000 bytes; ON OVERFLOW ERROR (the default) raises ORA-01489.
TEST_F(OracleAnalytic, ListaggOnOverflowTruncates) {
    const QString list = QStringLiteral(
        "SELECT LENGTH(L), SUBSTR(L, -12) FROM (SELECT LISTAGG('abcdefghij', ',' %1) "
        "WITHIN GROUP (ORDER BY LEVEL) L FROM DUAL CONNECT BY LEVEL <= 1000)");
    // 362 values of 11 bytes less the first delimiter, then ",...(638)"
    EXPECT_EQ(rows(list.arg("ON OVERFLOW TRUNCATE")), QStringList{"3990|hij,...(638)"});
    EXPECT_EQ(rows(list.arg("ON OVERFLOW TRUNCATE WITH COUNT")), QStringList{"3990|hij,...(638)"});
    EXPECT_EQ(rows(list.arg("ON OVERFLOW TRUNCATE '~' WITHOUT COUNT")),
              QStringList{"3994|abcdefghij,~"});
    EXPECT_EQ(rows(list.arg("ON OVERFLOW TRUNCATE").replace("1000", "300")),
              QStringList{"3299|j,abcdefghij"}); // short enough: nothing cut
    EXPECT_TRUE(error(list.arg("ON OVERFLOW ERROR")).startsWith("ORA-01489"));
}

TEST_F(OracleAnalytic, KeepDenseRankFirstAndLast) {
    check({
        // B's last day is the NULL one (ascending order puts NULLs last)
        {"SELECT SETOR, MAX(VALOR) KEEP (DENSE_RANK LAST ORDER BY DIA) FROM VENDA GROUP BY SETOR "
         "ORDER BY SETOR",
         {"A|NULL", "B|1"}},
        {"SELECT SETOR, MIN(VALOR) KEEP (DENSE_RANK FIRST ORDER BY DIA) FROM VENDA GROUP BY SETOR "
         "ORDER BY SETOR",
         {"A|10", "B|5"}},
        // every row that ties for first or last counts
        {"SELECT SUM(VALOR) KEEP (DENSE_RANK FIRST ORDER BY SETOR), "
         "COUNT(*) KEEP (DENSE_RANK LAST ORDER BY SETOR), "
         "COUNT(VALOR) KEEP (DENSE_RANK FIRST ORDER BY SETOR), "
         "AVG(VALOR) KEEP (DENSE_RANK FIRST ORDER BY SETOR) FROM VENDA",
         {"30|3|2|15"}},
        // several keys; DESC puts the NULL day first, so the last row is day 1
        {"SELECT MAX(ID) KEEP (DENSE_RANK LAST ORDER BY SETOR, DIA DESC) FROM VENDA", {"4"}},
        {"SELECT ID, MAX(VALOR) KEEP (DENSE_RANK FIRST ORDER BY DIA) OVER (PARTITION BY SETOR) "
         "FROM VENDA ORDER BY ID",
         {"1|10", "2|10", "3|10", "4|5", "5|5", "6|5"}},
        {"SELECT COUNT(*) KEEP (DENSE_RANK FIRST ORDER BY ID) FROM VENDA WHERE 1 = 0", {"0"}},
    });
}

TEST_F(OracleAnalytic, RollupAndCubeAddSubtotalRows) {
    // the same rows as Oracle's, whatever their order
    check(
        {
            // B's NULL day is a group of its own next to B's subtotal
            {"SELECT SETOR, DIA, SUM(VALOR), GROUPING(DIA) FROM VENDA GROUP BY ROLLUP(SETOR, DIA)",
             {"A|1|10|0", "A|2|20|0", "A|3|NULL|0", "A|NULL|30|1", "B|1|5|0", "B|2|7|0",
              "B|NULL|1|0", "B|NULL|13|1", "NULL|NULL|43|1"}},
            {"SELECT SETOR, DIA, COUNT(*) FROM VENDA WHERE DIA IS NOT NULL GROUP BY CUBE(SETOR, "
             "DIA)",
             {"A|1|1", "A|2|1", "A|3|1", "B|1|1", "B|2|1", "A|NULL|3", "B|NULL|2", "NULL|1|2",
              "NULL|2|2", "NULL|3|1", "NULL|NULL|5"}},
            {"SELECT SETOR, DIA, COUNT(*) FROM VENDA WHERE DIA < 3 "
             "GROUP BY GROUPING SETS ((SETOR), DIA, ())",
             {"A|NULL|2", "B|NULL|2", "NULL|1|2", "NULL|2|2", "NULL|NULL|4"}},
            // a grouping set named twice gives its rows twice (GROUP_ID tells them apart)
            {"SELECT SETOR, COUNT(*) FROM VENDA GROUP BY GROUPING SETS (SETOR, (SETOR))",
             {"A|3", "A|3", "B|3", "B|3"}},
            {"SELECT SETOR, DIA + 0, COUNT(*) FROM VENDA WHERE DIA < 2 "
             "GROUP BY GROUPING SETS ((SETOR, DIA + 0), (DIA + 0) )",
             {"A|1|1", "B|1|1", "NULL|1|2"}},
            // a plain GROUP BY expression stays on every row
            {"SELECT SETOR, DIA, COUNT(*) FROM VENDA WHERE DIA < 3 GROUP BY SETOR, ROLLUP(DIA)",
             {"A|1|1", "A|2|1", "A|NULL|2", "B|1|1", "B|2|1", "B|NULL|2"}},
        },
        true);
    check({
        // the subtotal comes after its group's rows and the grand total last
        {"SELECT SETOR, SUM(VALOR) FROM VENDA GROUP BY ROLLUP(SETOR)", {"A|30", "B|13", "NULL|43"}},
        {"SELECT NVL(SETOR, 'Total') S, SUM(VALOR) V FROM VENDA GROUP BY ROLLUP(SETOR) ORDER BY V",
         {"B|13", "A|30", "Total|43"}},
        {"SELECT SETOR, COUNT(*) FROM VENDA GROUP BY ROLLUP(SETOR) HAVING COUNT(*) > 3",
         {"NULL|6"}},
        {"SELECT DECODE(GROUPING(SETOR), 1, 'Total', SETOR), MAX(ID) FROM VENDA "
         "GROUP BY ROLLUP(SETOR) ORDER BY 2, 1",
         {"A|3", "B|6", "Total|6"}},
        // no rows, no grand total: a GROUP BY over nothing has no groups
        {"SELECT SETOR, COUNT(*) FROM VENDA WHERE 1 = 0 GROUP BY ROLLUP(SETOR)", {}},
    });
    EXPECT_TRUE(error("SELECT SETOR FROM VENDA GROUP BY ROLLUP(SETOR), CUBE(DIA)")
                    .contains("not supported"));
    EXPECT_TRUE(
        error("SELECT GROUPING(DIA) FROM VENDA GROUP BY ROLLUP(SETOR)").contains("ORA-00979"));
}

// "GROUPING_ID": the GROUPING bits of its arguments as one number, the first the highest.
TEST_F(OracleAnalytic, GroupingIdNumbersTheSubtotalLevels) {
    check({{"SELECT SETOR, DIA, GROUPING_ID(SETOR, DIA), GROUPING_ID(DIA) FROM VENDA "
            "WHERE ID IN (1, 4) GROUP BY CUBE(SETOR, DIA) ORDER BY 3, 1, 2",
            {"A|1|0|0", "B|1|0|0", "A|NULL|1|1", "B|NULL|1|1", "NULL|1|2|0", "NULL|NULL|3|1"}}});
}

TEST_F(OracleAnalytic, ConnectByWalksTheTreeDepthFirst) {
    check({
        {"SELECT LPAD(' ', 2 * (LEVEL - 1)) || NOME FROM FUNC START WITH PAI IS NULL "
         "CONNECT BY PRIOR ID = PAI ORDER SIBLINGS BY NOME",
         {"Diretor", "  Gerente A", "    Vendedor", "  Gerente B", "    Auxiliar", "    Operador"}},
        {"SELECT ID, LEVEL, SYS_CONNECT_BY_PATH(NOME, '/'), CONNECT_BY_ROOT NOME, "
         "CONNECT_BY_ISLEAF FROM FUNC START WITH ID = 3 CONNECT BY PRIOR ID = PAI "
         "ORDER SIBLINGS BY NOME DESC",
         {"3|1|/Gerente B|Gerente B|0", "5|2|/Gerente B/Operador|Gerente B|1",
          "6|2|/Gerente B/Auxiliar|Gerente B|1"}},
        // PRIOR in the select list: the parent row's value, NULL for a root
        {"SELECT NOME, PRIOR NOME, PRIOR ID + 1 FROM FUNC START WITH ID = 3 "
         "CONNECT BY PRIOR ID = PAI ORDER SIBLINGS BY NOME",
         {"Gerente B|NULL|NULL", "Auxiliar|Gerente B|4", "Operador|Gerente B|4"}},
        // WHERE filters the rows after the walk; it prunes nothing below them
        {"SELECT NOME FROM FUNC WHERE ID <> 2 START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI "
         "ORDER BY NOME",
         {"Auxiliar", "Diretor", "Gerente B", "Operador", "Vendedor"}},
        {"SELECT NOME FROM FUNC WHERE LEVEL = 2 CONNECT BY PRIOR ID = PAI START WITH PAI IS NULL "
         "ORDER BY NOME",
         {"Gerente A", "Gerente B"}},
        // a condition in CONNECT BY cuts the branch
        {"SELECT NOME FROM FUNC START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI AND ID <> 2 "
         "ORDER SIBLINGS BY NOME",
         {"Diretor", "Gerente B", "Auxiliar", "Operador"}},
        // upwards, from a leaf to the root
        {"SELECT NOME, LEVEL FROM FUNC START WITH ID = 4 CONNECT BY PRIOR PAI = ID",
         {"Vendedor|1", "Gerente A|2", "Diretor|3"}},
        // without START WITH every row is a root
        {"SELECT COUNT(*) FROM FUNC CONNECT BY PRIOR ID = PAI", {"14"}},
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 5", {"1", "2", "3", "4", "5"}},
        {"SELECT SUM(LEVEL) FROM DUAL CONNECT BY LEVEL <= 100", {"5050"}},
        {"SELECT COUNT(*) FROM (SELECT ID FROM FUNC START WITH PAI IS NULL CONNECT BY PRIOR ID = "
         "PAI)",
         {"6"}},
        // LEVEL in CONNECT BY is the level of the row being joined
        {"SELECT NOME FROM FUNC START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI AND LEVEL <= 2 "
         "ORDER SIBLINGS BY NOME",
         {"Diretor", "Gerente A", "Gerente B"}},
        {"SELECT LEVEL, COUNT(*) FROM FUNC START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI "
         "GROUP BY LEVEL ORDER BY LEVEL",
         {"1|1", "2|2", "3|3"}},
        {"SELECT F.NOME, PRIOR_NOME FROM (SELECT NOME, CONNECT_BY_ROOT NOME PRIOR_NOME, ID FROM "
         "FUNC START WITH PAI = 3 CONNECT BY PRIOR ID = PAI) F ORDER BY 1",
         {"Auxiliar|Auxiliar", "Operador|Operador"}},
        // NOCYCLE leaves out the row that would close the loop
        {"SELECT ID, LEVEL FROM CICLO START WITH ID = 1 CONNECT BY NOCYCLE PRIOR ID = PAI "
         "ORDER SIBLINGS BY ID",
         {"1|1", "2|2", "3|2"}},
    });
    db::ParamList root;
    root.byName("RAIZ").setFloat(2);
    EXPECT_EQ(rows("SELECT NOME FROM FUNC START WITH ID = :RAIZ CONNECT BY PRIOR ID = PAI "
                   "ORDER SIBLINGS BY NOME",
                   root),
              (QStringList{"Gerente A", "Vendedor"}));
}

TEST_F(OracleAnalytic, ConnectByWithoutSiblingOrderIsStillDepthFirst) {
    const auto result = f.query("SELECT ID, PAI, LEVEL FROM FUNC START WITH PAI IS NULL "
                                "CONNECT BY PRIOR ID = PAI");
    ASSERT_EQ(result.rows.size(), 6u);
    // each row's parent is the nearest row before it one level up
    for (std::size_t i = 1; i < result.rows.size(); ++i) {
        const int level = result.rows[i][2].toInt();
        std::size_t p = i;
        while (p > 0 && result.rows[p - 1][2].toInt() != level - 1)
            --p;
        ASSERT_GT(p, 0u) << i;
        EXPECT_EQ(result.rows[p - 1][0].toInt(), result.rows[i][1].toInt()) << i;
    }
}

// "CONNECT_BY_ISCYCLE Pseudocolumn": 1 on a row one of whose children is also its ancestor, which
// NOCYCLE leaves out (1 and 2 are each other's parent); without NOCYCLE it is ORA-30930.
TEST_F(OracleAnalytic, ConnectByIsCycleMarksTheRowsThatCloseALoop) {
    check({
        {"SELECT ID, LEVEL, CONNECT_BY_ISCYCLE FROM CICLO START WITH ID = 1 CONNECT BY NOCYCLE "
         "PRIOR ID = PAI",
         {"1|1|0", "2|2|1", "3|2|0"}},
        {"SELECT ID FROM CICLO WHERE CONNECT_BY_ISCYCLE = 0 START WITH ID = 2 CONNECT BY NOCYCLE "
         "PRIOR ID = PAI",
         {"2", "3"}},
        {"SELECT NOME, CONNECT_BY_ISCYCLE FROM FUNC WHERE ID < 3 START WITH PAI IS NULL CONNECT BY "
         "NOCYCLE PRIOR ID = PAI",
         {"Diretor|0", "Gerente A|0"}},
    });
    EXPECT_TRUE(error("SELECT ID, CONNECT_BY_ISCYCLE FROM CICLO START WITH ID = 3 CONNECT BY PRIOR "
                      "PAI = ID")
                    .startsWith("ORA-30930"));
}

// "NTH_VALUE": FROM LAST counts from the frame's end; NULLs count unless IGNORE NULLS. VALOR of A
// is 10, 20, NULL by ID, of B 5, 7, 1.
TEST_F(OracleAnalytic, NthValueFromFirstOrLast) {
    const QString frame = QStringLiteral(
        " OVER (PARTITION BY SETOR ORDER BY ID ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED "
        "FOLLOWING) V FROM VENDA) WHERE ID IN (1, 4) ORDER BY ID");
    const struct {
        const char* call;
        const char* rows;
    } cases[] = {
        {"NTH_VALUE(VALOR, 1) FROM LAST", "1|NULL;4|1"},
        {"NTH_VALUE(VALOR, 1) FROM LAST IGNORE NULLS", "1|20;4|1"},
        {"NTH_VALUE(VALOR, 3) FROM LAST RESPECT NULLS", "1|10;4|5"},
        {"NTH_VALUE(VALOR, 3) FROM FIRST", "1|NULL;4|1"},
        {"NTH_VALUE(VALOR, 2) FROM FIRST IGNORE NULLS", "1|20;4|7"},
        {"NTH_VALUE(VALOR, 4) FROM LAST", "1|NULL;4|NULL"},
    };
    for (const auto& c : cases) {
        const QString sql =
            QStringLiteral("SELECT * FROM (SELECT ID, ") + QString::fromUtf8(c.call) + frame;
        EXPECT_EQ(rows(sql).join(';'), QString::fromUtf8(c.rows)) << c.call;
    }
}

TEST_F(OracleAnalytic, HierarchicalErrorsAreOracles) {
    const struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"SELECT ID FROM CICLO START WITH ID = 1 CONNECT BY PRIOR ID = PAI",
         "ORA-01436: CONNECT BY loop in user data"},
        {"SELECT LEVEL FROM FUNC", "ORA-01788: CONNECT BY clause required in this query block"},
        // a condition that always holds would walk down for ever (Oracle runs out of memory)
        {"SELECT COUNT(*) FROM DUAL CONNECT BY 1 = 1", "ORA-30009"},
        {"SELECT NOME FROM FUNC ORDER SIBLINGS BY NOME", "ORA-30929"},
        {"SELECT SYS_CONNECT_BY_PATH(NOME, '/') FROM FUNC", "ORA-30002"},
        // the operators' names quoted read as calls, with any number of arguments
        {"SELECT ID FROM FUNC CONNECT BY \"PRIOR\"() = PAI", "ORA-00938"},
        {"SELECT \"CONNECT_BY_ROOT\"(ID, PAI) FROM FUNC CONNECT BY PRIOR ID = PAI", "ORA-00939"},
        {"SELECT F.NOME FROM FUNC F, CICLO C WHERE F.ID = C.ID CONNECT BY PRIOR F.ID = F.PAI",
         "not supported"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(error(c.sql).contains(c.error))
            << c.sql << " -> " << error(c.sql).toStdString();
}

} // namespace
