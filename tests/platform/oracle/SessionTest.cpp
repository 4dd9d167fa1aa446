/*
 * Checks state a connection keeps between statements: the company set through a package procedure,
 * the session date format, rollback of a failing block, role passwords, the SYSDATE clock and its
 * offset, the session user, declared view column types and the translation cache. SetUp installs
 * the standard routines and table T but, unlike SemanticsTest, does not run SET_NLS_PARAMETERS, so
 * the default date format applies until a test calls it.
 */
#include "OracleFixture.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/oracle/catalog/DatabaseObjects.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

class OracleSession : public ::testing::Test {
protected:
    void SetUp() override {
        f.addStandardRoutines();
        f.raw("CREATE TABLE T (ID NUMBER)");
    }
    QString error(const QString& sql, const db::ParamList& params = {}) {
        return f.execError(sql, params);
    }
    test::OracleFixture f;
};

// The value bound in one statement persists into later ones. The function answers in any letter
// case, with or without empty parentheses, and keeps its alias as the column name.
TEST_F(OracleSession, CompanyIsSessionStateOfThePackage) {
    db::ParamList p;
    p.byName("empresa").setFloat(7);
    f.exec("BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;", p);
    EXPECT_EQ(f.scalar("select NEXAR.PKG_NEXAR.Get_Empresa EMPRESA from dual"), Variant(7));
    EXPECT_EQ(f.scalar("select nexar.pkg_nexar.get_empresa() from dual"), Variant(7));
    EXPECT_EQ(f.query("select NEXAR.PKG_NEXAR.Get_Empresa EMPRESA from dual").columns[0].name,
              "EMPRESA");
}

// Before the procedure runs, TO_CHAR with no model gives "15-MAR-24"; afterwards it follows
// DD/MM/YYYY.
TEST_F(OracleSession, DateFormatComesFromTheSession) {
    EXPECT_EQ(f.scalar("SELECT TO_CHAR(TO_DATE('15/03/2024', 'DD/MM/YYYY')) FROM DUAL"),
              Variant("15-MAR-24"));
    f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(f.scalar("SELECT TO_CHAR(TO_DATE('15/03/2024', 'DD/MM/YYYY')) FROM DUAL"),
              Variant("15/03/2024"));
}

// A count of 0 shows that the INSERT before the failing call was undone. A block whose DELETE
// matches no row still keeps its INSERT.
TEST_F(OracleSession, FailingStepRollsTheWholeBlockBack) {
    const QString message = error("BEGIN INSERT INTO T VALUES (1); NEXAR.FAILS; END;");
    EXPECT_EQ(message, "ORA-20001: falhou");
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T"), Variant(0));
    f.exec("BEGIN\n  INSERT INTO T VALUES (1);\n  NULL;\n  DELETE T WHERE ID = 2;\nEND;");
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T"), Variant(1));
}

TEST_F(OracleSession, UnknownProcedureIsPlsError) {
    EXPECT_TRUE(error("BEGIN NEXAR.NAO_EXISTE; END;").contains("PLS-00201"))
        << error("BEGIN NEXAR.NAO_EXISTE; END;").toStdString();
}

// The role table stores only rolePasswordHash output. Error texts must never echo the given
// password, even one with broken quoting. Once the role is set, the session key ROLES holds its
// name.
TEST_F(OracleSession, RoleNeedsItsPasswordAndNeverShowsIt) {
    f.raw(QStringLiteral("CREATE TABLE \"NEXAR$ROLES\"(role TEXT PRIMARY KEY, password_hash TEXT);"
                         "INSERT INTO \"NEXAR$ROLES\" VALUES ('NEXAR_USER', '%1')")
              .arg(oracle::rolePasswordHash("S3CRETPASSWORD")));
    const QString wrong = error("SET ROLE NEXAR_USER IDENTIFIED BY WRONGPASS");
    EXPECT_EQ(wrong, "ORA-01979: missing or invalid password for role 'NEXAR_USER'");
    EXPECT_FALSE(wrong.contains("WRONGPASS"));
    const QString odd = error("SET ROLE NEXAR_USER IDENTIFIED BY 'x\"");
    EXPECT_FALSE(odd.contains("'x\"")) << odd.toStdString();
    EXPECT_EQ(error("SET ROLE OUTRO IDENTIFIED BY X"), "ORA-01919: role 'OUTRO' does not exist");
    EXPECT_EQ(error("SET ROLE NEXAR_USER IDENTIFIED BY S3CRETPASSWORD"), "no error");
    f.addRoutine("NEXAR.ROLES_ATIVOS", "FUNCTION", "VARCHAR2", "SELECT nexar_session('ROLES')");
    EXPECT_EQ(f.scalar("SELECT NEXAR.ROLES_ATIVOS FROM DUAL"), Variant("NEXAR_USER"));
    EXPECT_EQ(f.connection().cachedTranslations(),
              1u); // only the last SELECT: role texts are never kept
}

// Both SYSDATE references in one statement give the same value, within 5 seconds (5/86400 of a
// day) of now. An offset of 0.25 moves the clock by 6 hours.
TEST_F(OracleSession, SysdateIsTheSessionClockOncePerStatement) {
    auto r = f.query("SELECT SYSDATE \"Data\", SYSDATE B FROM DUAL");
    EXPECT_EQ(r.columns[0].name, "Data");
    EXPECT_EQ(r.columns[0].type, db::FieldType::DateTime);
    EXPECT_EQ(r.rows[0][0], r.rows[0][1]);
    EXPECT_NEAR(r.rows[0][0].toDateTime(), datetime::now(), 5.0 / 86400);
    f.connection().setClockOffset(0.25);
    EXPECT_NEAR(f.scalar("SELECT SYSDATE FROM DUAL").toDateTime(), datetime::now() + 0.25,
                5.0 / 86400);
}

TEST_F(OracleSession, UserIsTheSessionUser) {
    f.connection().setSessionUser("MARIA");
    auto r = f.query("select user \"USER\" from dual");
    EXPECT_EQ(r.columns[0].name, "USER");
    EXPECT_EQ(r.rows[0][0], Variant("MARIA"));
}

// VALIDADE is computed in the view. Only its row in NEXAR$COLUMN_TYPES makes it a DateTime, which
// is why joining it to '' formats it as a date.
TEST_F(OracleSession, ComputedViewColumnsTakeTheirDeclaredTypes) {
    f.raw("CREATE TABLE \"NEXAR_VEN.LOTE\" (ID NUMBER, DATA DATE);"
          "INSERT INTO \"NEXAR_VEN.LOTE\" VALUES (1, 45366);"
          "CREATE VIEW \"NEXAR_VEN.V_LOTE\" AS SELECT ID, DATA, DATA + 30 AS VALIDADE FROM "
          "\"NEXAR_VEN.LOTE\";"
          "CREATE TABLE \"NEXAR$COLUMN_TYPES\"(table_name TEXT, column_name TEXT, data_type TEXT,"
          " PRIMARY KEY (table_name, column_name));"
          "INSERT INTO \"NEXAR$COLUMN_TYPES\" VALUES ('NEXAR_VEN.V_LOTE', 'VALIDADE', 'DATE')");
    f.exec("BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
    const auto r =
        f.query("SELECT v.data, v.validade, v.validade || '' txt FROM nexar_ven.v_lote v");
    EXPECT_EQ(r.columns[0].type, db::FieldType::DateTime);
    EXPECT_EQ(r.columns[1].type, db::FieldType::DateTime);
    EXPECT_EQ(r.rows[0][2], Variant("14/04/2024"));
}

// The same text twice makes one cache entry. After ALTER TABLE the new column is found without
// error.
TEST_F(OracleSession, TranslationsAreCachedPerTextAndFollowSchemaChanges) {
    f.scalar("SELECT ID FROM T");
    f.scalar("SELECT ID FROM T");
    EXPECT_EQ(f.connection().cachedTranslations(), 1u);
    f.raw("ALTER TABLE T ADD COLUMN NOME VARCHAR2(10)");
    EXPECT_NO_THROW(f.scalar("SELECT NOME FROM T"));
}

} // namespace
