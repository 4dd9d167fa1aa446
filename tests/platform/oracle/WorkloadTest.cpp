/*
 * Runs the module's workload on the embedded database that createErpSchema builds, with the
 * session user set before each test. One test runs every statement from workloadStatements and
 * records each failure by name without stopping. The others check SET ROLE against a stored
 * password hash, and the analytic report's column names, types and outer-join behaviour for a
 * single inserted order.
 */
#include "Workload.h"
#include "OracleFixture.h"

#include "platform/core/Exception.h"
#include "platform/oracle/catalog/DatabaseObjects.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

class OracleWorkload : public ::testing::Test {
protected:
    void SetUp() override {
        test::createErpSchema(f);
        // This user matches the login column of the FUNCIONARIO row inserted in
        // OuterJoinedLoadListKeepsOrdersWithoutOne.
        f.connection().setSessionUser("NEXAR_TESTE");
    }
    test::OracleFixture f;
};

// Every statement the module sends parses, translates and runs on the embedded database.
TEST_F(OracleWorkload, EveryModuleStatementRuns) {
    // Statements run in list order on one connection, so later ones see the effects of earlier
    // calls and deletes. Each failure is recorded with its name, message and full text, and the
    // loop continues.
    for (const test::WorkloadStatement& s : test::workloadStatements()) {
        try {
            f.query(s.sql, s.params);
        } catch (const Exception& e) {
            ADD_FAILURE() << s.name.toStdString() << ": " << e.message().toStdString() << "\n"
                          << s.sql.toStdString();
        }
    }
}

TEST_F(OracleWorkload, RoleStatementRuns) {
    // The stored hash is rolePasswordHash of the same password that SET ROLE gives, so the
    // statement only passes when it checks the password against that hash.
    f.raw(QStringLiteral("CREATE TABLE \"NEXAR$ROLES\"(role TEXT PRIMARY KEY, password_hash TEXT);"
                         "INSERT INTO \"NEXAR$ROLES\" VALUES ('NEXAR_USER', '%1')")
              .arg(oracle::rolePasswordHash("ABH440CPT543XQN069HZT378PVL01")));
    EXPECT_NO_THROW(f.exec("SET ROLE NEXAR_USER IDENTIFIED BY ABH440CPT543XQN069HZT378PVL01"));
}

// The report's columns must carry the names written in its Oracle text, including an accented
// alias read as UTF-8. DATA_PEDIDO, PRODUCAO and PESO also check the field types carried with
// them.
TEST_F(OracleWorkload, ReportColumnsCarryOraclesNames) {
    db::ParamList p;
    p.byName("EMPRESA").setFloat(1);
    p.byName("SEQ_ROM").setFloat(1234);
    const auto r =
        f.query(test::analyticReportQuery(false, {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}), p);
    QStringList names;
    for (const auto& c : r.columns)
        names << c.name;
    EXPECT_EQ(names.first(), "NUMERO_PEDIDO");
    EXPECT_TRUE(names.contains(QString::fromUtf8("Descrição_Agente")));
    EXPECT_TRUE(names.contains("MOVIMENTACAO"));
    EXPECT_EQ(r.columns[names.indexOf("DATA_PEDIDO")].type, db::FieldType::DateTime);
    EXPECT_EQ(r.columns[names.indexOf("PRODUCAO")].type, db::FieldType::Text);
    EXPECT_EQ(r.columns[names.indexOf("PESO")].type, db::FieldType::Float);
}

TEST_F(OracleWorkload, OuterJoinedLoadListKeepsOrdersWithoutOne) {
    // Inserts one order whose SEQUENCIAL_ROMANEIO is NULL, plus the client, agent, item, lot,
    // product, line, entry lot, parameters, outgoing note and employee rows it joins to. Date
    // columns are given as numbers.
    f.raw("INSERT INTO \"NEXAR_VEN.PEDIDO\"(SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, "
          "CODIGO_EMPRESA, CODIGO_CLIENTE,"
          " CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO) VALUES (1, NULL, 1, 10, "
          "20, 5, 45366);"
          "INSERT INTO \"NEXAR_FIN.CLIENTE\" VALUES (10, 'CLIENTE');"
          "INSERT INTO \"NEXAR_FIN.REPRESENTANTE\" VALUES (20, 'AGENTE');"
          "INSERT INTO \"NEXAR_VEN.ITEM_PEDIDO\" VALUES (100, 1, 1000);"
          "INSERT INTO \"NEXAR_VEN.ITEM_PEDIDO_LOTE\"(ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
          "NUMERO_CAIXA, PESO,"
          " QUANTIDADE) VALUES (500, 100, '0001', 12.5, 1);"
          "INSERT INTO \"NEXAR_VEN.PRODUTO\" VALUES (1000, 77, 'PICANHA', 1, 0, 'CON');"
          "INSERT INTO \"NEXAR_VEN.LINHA\" VALUES (1, 3, 'BOVINOS', 'BOV');"
          "INSERT INTO \"NEXAR_PCP.LOTE_ENTRADA\"(ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, "
          "SEQUENCIAL_PRODUTO,"
          " DATA_PRODUCAO, DATA_ETIQUETA, DATA_VALIDADE) VALUES (900, 500, 1000, 45360, 45361, "
          "45400);"
          "INSERT INTO \"NEXAR_VEN.PARAMETROS\" VALUES (1, 'R', 0);"
          "INSERT INTO \"NEXAR_MAT.NOTA_SAIDA\" VALUES (1, 4321);"
          "INSERT INTO \"NEXAR_RH.FUNCIONARIO\" VALUES (1, 'TESTE', 'NEXAR_TESTE', 1);");
    // Runs the same call as the workload's first statement, before the report query.
    f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
    db::ParamList p;
    p.byName("EMPRESA").setFloat(1);
    p.byName("SEQ_PED").setFloat(1);
    const auto r =
        f.query(test::analyticReportQuery(false, {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"}), p);
    // The order must survive the outer joins despite having no load list. That list's columns
    // (NUMERO_ROMANEIO, MOTORISTA) come back NULL, while lot, weight and outgoing note values come
    // through.
    ASSERT_EQ(r.rows.size(), 1u);
    QStringList names;
    for (const auto& c : r.columns)
        names << c.name;
    const auto& row = r.rows[0];
    EXPECT_TRUE(row[names.indexOf("NUMERO_ROMANEIO")].isNull());
    EXPECT_TRUE(row[names.indexOf("MOTORISTA")].isNull());
    // With no load list, NUMERO_CONTAINER must hold the literal "-" rather than NULL.
    EXPECT_EQ(row[names.indexOf("NUMERO_CONTAINER")], Variant("-"));
    EXPECT_EQ(row[names.indexOf("PRODUCAO_ORIGEM")], Variant("09/03/2024"));
    EXPECT_EQ(row[names.indexOf("PESO")], Variant(12.5));
    EXPECT_TRUE(row[names.indexOf("PRATELEIRA")].isNull());
    EXPECT_EQ(row[names.indexOf("NOTA_SAIDA")], Variant(4321));
}

} // namespace
