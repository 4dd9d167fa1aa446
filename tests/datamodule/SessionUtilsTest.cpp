#include "datamodule/SessionUtils.h"
#include "datamodule/DataBaseAlias.h"
#include "datamodule/ErpLogIn.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ErpFixture.h"

using namespace nexar;
using namespace nexar::datamodule;

namespace {

// The module's database attached to the host's prepared session, as DBSync leaves it.
class SessionUtilsTest : public test::ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        database_ = std::make_unique<db::Database>(dataBaseAlias());
        database_->attach(db::ConnectionKind::Embedded, host_);
    }
    void TearDown() override {
        database_.reset();
        ErpFixture::TearDown();
    }
    std::unique_ptr<db::Database> database_;
};

TEST_F(SessionUtilsTest, AnswersTheSessionsClockUserAndCompany) {
    EXPECT_NEAR(DataHoraServidor(), datetime::now(), 2.0 / 86400);
    EXPECT_EQ(UsuarioBanco(), "GERENTE");
    EXPECT_EQ(EmpresaAtual(), Variant(1));
    setCurrentCompany(*database_, 2);
    EXPECT_EQ(EmpresaAtual(), Variant(2));
}

TEST_F(SessionUtilsTest, NomeEmpresaInCapitalsOfTheUnaccentedLetters) {
    EXPECT_EQ(NomeEmpresa(1), "FRIGORíFICO BOI NOBRE LTDA");
    EXPECT_EQ(NomeEmpresa(99), "");
    database_->detach();
    // no query runs for these: the detached database would fail it
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
}

TEST_F(SessionUtilsTest, LogotipoEmpresaOfTheCurrentCompany) {
    const auto logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_FALSE(logo->isNull());
    setCurrentCompany(*database_, 2); // plant 2 has no logo
    EXPECT_FALSE(LogotipoEmpresa().has_value());
    database_->detach();
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "failures give no logo, not an error";
}

TEST_F(SessionUtilsTest, BuscaValorBuildsOneOrTwoLines) {
    EXPECT_EQ(
        BuscaValorSql("NEXAR_VEN.PRODUTO P", "P.DESCRICAO", "P.CODIGO_PRODUTO", ""),
        QStringList({"SELECT P.DESCRICAO FROM NEXAR_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :1"}));
    EXPECT_EQ(BuscaValorSql("T", "F", "K", "X = 1"),
              QStringList({"SELECT F FROM T WHERE K = :1", "AND (X = 1)"}));

    EXPECT_EQ(
        BuscaValor("NEXAR_VEN.PRODUTO P", "P.DESCRICAO", "P.CODIGO_PRODUTO", "", Variant(1001.0)),
        Variant("Picanha Bovina Resfriada"));
    EXPECT_TRUE(BuscaValor("NEXAR_VEN.PRODUTO P", "P.DESCRICAO", "P.CODIGO_PRODUTO", "1 = 0",
                           Variant(1001.0))
                    .isNull());
    EXPECT_TRUE(BuscaValor("NEXAR_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "", Variant(424242))
                    .isNull());
}

TEST_F(SessionUtilsTest, SincronizaParametrosReadsInOrderAndDeletes) {
    writeHostParams({{"*BDE*USER NAME", "VENDAS"}, {"*BDE*LANGUAGE", "2"}});
    rawExec("UPDATE \"NEXAR.NEXAR_SESSION\" SET n_value = 2 WHERE name = '*BDE*USER NAME';"
            "UPDATE \"NEXAR.NEXAR_SESSION\" SET n_value = 1 WHERE name = '*BDE*LANGUAGE';"
            "INSERT INTO \"NEXAR.NEXAR_SESSION\" (name, c_value, n_value) VALUES ('X*BDE*OUTRO', "
            "'fica', 0)");
    EXPECT_EQ(SincronizaParametros(), "LANGUAGE=2\r\nUSER NAME=VENDAS\r\n");
    EXPECT_EQ(sessionRowCount(), 0);
    EXPECT_EQ(SincronizaParametros(), "");
    // the row whose marker is not at the start stays
    db::Query q{QStringLiteral("Data_Base")};
    q.setSql({"select count(*) n from nexar.nexar_session where name = 'X*BDE*OUTRO'"});
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST(SubstituiTexto, ScansOnAfterEachReplacement) {
    const struct {
        const char *text, *from, *to, *expected;
    } cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"x /*DETALHES*/ y /*DETALHES*/", "/*DETALHES*/", "d.caixa", "x d.caixa y d.caixa"},
        {"abc", "", "z", "abc"},
        {"abc", "x", "z", "abc"},
        {"aXa", "a", "aa", "aaXaa"},
        {"ABC", "b", "z", "ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituiTexto(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
}

TEST(SubstituiNoSQL, ReplacesLineByLineOnly) {
    db::Query q{QStringLiteral("Data_Base")};
    q.setSql({"select /*DETALHES*/", "from t /*DETA", "LHES*/"});
    SubstituiNoSQL(q, "/*DETALHES*/", "x.a, x.b");
    EXPECT_EQ(q.sql(), QStringList({"select x.a, x.b", "from t /*DETA", "LHES*/"}));
}

} // namespace
