// The module's fixed statements (session utilities, data module, error dialog, filter window,
// searches, description lookups, line picker, lookup dialog wrapping) on the tiny fixture; the
// error dialog's statements are the module's own texts.
#include "CorpusSession.h"
#include "ResultMatchers.h"
#include "datamodule/SessionUtils.h"
#include "errors/ErrorStatements.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "reports/shipping/DescriptionLookups.h"
#include "reports/shipping/Filters.h"
#include "sampledb/Role.h"

#include <gtest/gtest.h>

namespace nexar::test {
namespace {

// Reads corpus file statements/<name>.sql as a list of lines.
QStringList statement(const char* name) {
    return corpusLines(QStringLiteral("statements/%1.sql").arg(QLatin1String(name)));
}

// Returns only the rows and drops the column names. NULL cells appear as "<null>".
Rows rowsOf(CorpusSession& s, const QStringList& sql, const QList<Bind>& binds = {}) {
    return s.select(sql, binds).rows;
}

TEST(StatementCorpusTest, SessionUtilities) {
    CorpusSession s(QStringLiteral("GERENTE"));
    // The session user comes back as the name the session was opened with.
    EXPECT_EQ(rowsOf(s, statement("UsuarioBanco")), Rows({{"GERENTE"}}));
    s.exec(statement("SetEmpresa"), {num("empresa", 2)});
    EXPECT_EQ(rowsOf(s, statement("EmpresaAtual")), Rows({{"2"}}));
    EXPECT_EQ(rowsOf(s, statement("NomeEmpresa"), {num("empresa", 1)}),
              Rows({{"Frigorífico Boi Nobre Ltda"}}));
    // A company code with no row gives no rows at all rather than a NULL.
    EXPECT_TRUE(rowsOf(s, statement("NomeEmpresa"), {num("empresa", 9)}).isEmpty());
    // Plant 2 has no logo, plant 1 a Windows bitmap.
    EXPECT_EQ(rowsOf(s, statement("LogotipoEmpresa")), Rows({{"<null>"}}));
    s.exec(statement("SetEmpresa"), {num("empresa", 1)});
    // The logo is read through a query field to reach the raw blob bytes. A Windows bitmap begins
    // with "BM".
    db::Query logo{s.database()};
    logo.setSql(statement("LogotipoEmpresa"));
    logo.open();
    EXPECT_TRUE(logo.field(0).asBlob().startsWith("BM"));
}

TEST(StatementCorpusTest, ServerClockIsNow) {
    CorpusSession s;
    db::Query q{s.database()};
    q.setSql(statement("DataHoraServidor"));
    // Date-times are counted in days, so 1.0 / 86400 is one second. The server time must fall
    // between one second before the rounded start and one second after now.
    const double before = datetime::roundToSeconds(datetime::now()) - 1.0 / 86400;
    q.open();
    const double server = q.fieldByName("Data").asDateTime();
    EXPECT_GE(server, before);
    EXPECT_LE(server, datetime::now() + 1.0 / 86400);
}

TEST(StatementCorpusTest, SessionParametersAreReadInOrderAndDeleted) {
    CorpusSession s;
    const QStringList insert = {
        "insert into nexar.nexar_session (name, c_value, n_value) values (:n, :c, :v)"};
    // Only names containing "*BDE*" are expected from the select, ordered by name: LANGUAGE sorts
    // before USER NAME. "X*BDE*OTHER" is left out.
    s.exec(insert, {text("n", "*BDE*USER NAME"), text("c", "GERENTE"), num("v", 2)});
    s.exec(insert, {text("n", "*BDE*LANGUAGE"), text("c", "1"), num("v", 1)});
    s.exec(insert, {text("n", "X*BDE*OTHER"), text("c", "x"), num("v", 0)});
    EXPECT_EQ(s.select(statement("SincronizaParametros_select")).project({"NAME", "C_VALUE"}),
              Rows({{"*BDE*LANGUAGE", "1"}, {"*BDE*USER NAME", "GERENTE"}}));
    // The delete removes exactly those two rows and leaves "X*BDE*OTHER", so one session row
    // remains.
    EXPECT_EQ(s.exec(statement("SincronizaParametros_delete")), 2);
    EXPECT_TRUE(rowsOf(s, statement("SincronizaParametros_select")).isEmpty());
    EXPECT_EQ(rowsOf(s, {"select count(*) from nexar.nexar_session"}), Rows({{"1"}}));
}

TEST(StatementCorpusTest, RoleNeedsItsPassword) {
    CorpusSession s;
    QStringList role = statement("SetRole");
    QStringList good = role, bad = role;
    // The same statement text is used twice, differing only in the password put in place of the
    // placeholder.
    good[0].replace(QStringLiteral("${ROLE_PASSWORD}"), sampledb::rolePassword());
    bad[0].replace(QStringLiteral("${ROLE_PASSWORD}"), QStringLiteral("WRONG"));
    EXPECT_NO_THROW(s.exec(good));
    try {
        s.exec(bad);
        ADD_FAILURE() << "a wrong role password was accepted";
    } catch (const EDatabaseError& e) {
        // A wrong password must fail with ORA-01979, and the error message must not repeat the
        // password given.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01979"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("WRONG")));
    }
}

TEST(StatementCorpusTest, ErrorWording) {
    CorpusSession s;
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"ORA-00001: unique constraint (NEXAR_VEN.PK_PEDIDO) violated",
         "Registro já cadastrado. Verifique os dados informados."},
        {"ORA-01843: not a valid month\nORA-06512: at line 1", "Data inválida: mês inexistente."},
        {"Access violation at address 0040A1B2",
         "Não foi possível concluir a operação. Use \"Copiar informações técnicas\" e envie o "
         "texto ao suporte."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        // The raw error text is bound to parameter "1". A multi-line Oracle stack is worded by its
        // first error, and a message that is not an Oracle error gets the generic support text.
        EXPECT_EQ(s.select(errors::mensagemErroSql(), {text("1", c.raw)}).project({"MENSAGEM"}),
                  Rows({{QString::fromUtf8(c.shown)}}));
    }
}

TEST(StatementCorpusTest, AccountingInconsistenciesAreListedThenCleared) {
    CorpusSession s;
    // Recording yields exactly one inconsistency. After clearing, the list is empty, and recording
    // again must add nothing.
    s.exec(errors::gravaInconsistenciaSql());
    const Result listed = s.select(errors::inconsistenciaSql());
    EXPECT_EQ(listed.project({"CODIGO_EMPRESA", "DATA", "CHAVE", "DOCUMENTO", "DESCRICAO"}),
              Rows({{"1", "15/03/2024", "5001", "90001",
                     "Conta contábil não parametrizada para o CFOP 5101 na empresa 1."}}));
    s.exec(errors::zeraInconsistenciaSql());
    EXPECT_TRUE(rowsOf(s, errors::inconsistenciaSql()).isEmpty());
    s.exec(errors::gravaInconsistenciaSql());
    EXPECT_TRUE(rowsOf(s, errors::inconsistenciaSql()).isEmpty()) << "the package was not reset";
}

TEST(StatementCorpusTest, FilterWindowStatements) {
    {
        CorpusSession gerente(QStringLiteral("GERENTE"));
        // GERENTE sees all three companies, each prefixed with its code padded to two digits.
        EXPECT_EQ(gerente.select(statement("Q_Empresa"))
                      .project({"CODIGO_EMPRESA", "RAZAO_SOCIAL", "CIDADE"}),
                  Rows({{"1", "( 01) Frigorífico Boi Nobre Ltda", "Barretos - SP"},
                        {"2", "( 02) Frigorífico Vale do Taquari Ltda", "Lajeado - RS"},
                        {"3", "( 03) Distribuidora de Carnes do Cerrado Ltda", "Goiânia - GO"}}));
        EXPECT_EQ(rowsOf(gerente, statement("Q_Permissao")), Rows({{"1"}}));
        const struct {
            double company;
            Rows mode;
        } modes[] = {{1, {{"R"}}}, {2, {{"<null>"}}}, {3, {}}};
        for (const auto& m : modes)
            EXPECT_EQ(rowsOf(gerente, statement("CarregaFiltroDigitacao"),
                             {num("codigo_empresa", m.company)}),
                      m.mode)
                << m.company;
        EXPECT_EQ(
            rowsOf(gerente, statement("ObservacoesRomaneio"), {num("SEQUENCIAL_ROMANEIO", 100)}),
            Rows({{"5001", "Entregar até as 10h. Doca 3"}, {"5002", "<null>"}}));
    }
    // Queries reach the database by its alias: one session at a time.
    CorpusSession convidado(QStringLiteral("CONVIDADO"));
    EXPECT_EQ(convidado.select(statement("Q_Empresa")).project({"CODIGO_EMPRESA"}), Rows({{"1"}}));
    EXPECT_TRUE(rowsOf(convidado, statement("Q_Permissao")).isEmpty());
}

TEST(StatementCorpusTest, ProductLinesByDescription) {
    CorpusSession s;
    // Lines are ordered by description, not by code: 3, 12, 7.
    EXPECT_EQ(rowsOf(s, statement("Q_Linhas")), Rows({{"3", "Bovinos Congelados", "BC"},
                                                      {"12", "Cortes Resfriados", "CR"},
                                                      {"7", "Suínos", "SU"}}));
}

// The search buttons' statements, with the company c, region or team g, load list l, order o
// and agent a written into the text as the window does.
struct SearchCase {
    // The search file name, without folder or extension.
    const char* file;
    // The user the session is opened as, so each case sees that user's permissions.
    const char* user;
    int c, g, l, o, a;
    // Columns whose order is checked. When empty, only the set of rows is compared.
    QStringList sortColumns;
    Rows expected;
};

// Each placeholder is replaced by the decimal text of its value, as the window writes it into the
// statement.
QString searchText(const SearchCase& c) {
    QString sql = corpusLines(QStringLiteral("searches/%1.sql").arg(c.file)).join('\n');
    const std::pair<const char*, int> values[] = {
        {"{c}", c.c}, {"{g}", c.g}, {"{l}", c.l}, {"{o}", c.o}, {"{a}", c.a}};
    for (const auto& [key, value] : values)
        sql.replace(QLatin1String(key), QString::number(value));
    return sql;
}

TEST(StatementCorpusTest, Searches) {
    // Rows that tie on the sort columns may come in any order. For example, company 1's load list
    // 100 has two teams, and both orders pass.
    const QList<SearchCase> cases = {
        {"01_romaneios_equipe",
         "GERENTE",
         2,
         0,
         0,
         0,
         0,
         {"Romaneio"},
         {{"200", "15/03/2024", "Equipe Atacado"}}},
        {"01_romaneios_equipe",
         "GERENTE",
         1,
         0,
         0,
         0,
         0,
         {"Romaneio"},
         {{"100", "14/03/2024", "Equipe Atacado"}, {"100", "14/03/2024", "Equipe Varejo"}}},
        {"01_romaneios_equipe",
         "GERENTE",
         1,
         1,
         0,
         0,
         0,
         {"Romaneio"},
         {{"100", "14/03/2024", "Equipe Varejo"}}},
        {"02_romaneios_regiao",
         "GERENTE",
         1,
         0,
         0,
         0,
         0,
         {"Romaneio"},
         {{"100", "14/03/2024", "São Paulo - Capital"}}},
        {"02_romaneios_regiao", "VENDAS", 1, 2, 0, 0, 0, {}, {}},
        {"02_romaneios_regiao", "CONVIDADO", 1, 0, 0, 0, 0, {}, {}},
        {"03_pedidos_equipe",
         "VENDAS",
         1,
         0,
         0,
         0,
         0,
         {"Pedido"},
         {{"5003", "101", "Equipe Varejo"}, {"5001", "100", "Equipe Varejo"}}},
        {"04_pedidos_regiao",
         "GERENTE",
         1,
         0,
         0,
         0,
         0,
         {"Pedido"},
         {{"5003", "101", "São Paulo - Capital"},
          {"5002", "100", "Sul"},
          {"5001", "100", "São Paulo - Capital"}}},
        {"04_pedidos_regiao",
         "VENDAS",
         1,
         0,
         100,
         0,
         0,
         {"Pedido"},
         {{"5001", "100", "São Paulo - Capital"}}},
        {"05_produtos_regiao",
         "GERENTE",
         1,
         0,
         100,
         0,
         0,
         {"Pedido", "Produto"},
         {{"205", "Traseiro Bovino Casado", "5001"},
          {"1001", "Picanha Bovina Resfriada", "5001"},
          {"3001", "Lombo Suíno Congelado", "5002"}}},
        {"05_produtos_regiao", "CONVIDADO", 1, 0, 0, 0, 0, {}, {}},
        {"05_produtos_equipe",
         "GERENTE",
         2,
         0,
         0,
         6001,
         0,
         {"Pedido"},
         {{"1003", "Contrafilé Bovino Resfriado", "6001"}}},
        {"06_clientes_equipe",
         "GERENTE",
         2,
         2,
         200,
         0,
         32,
         {"Pedido"},
         {{"502", "Churrascaria Gaúcha Ltda", "200", "6001", "32"}}},
        // An order on no load list fails PED.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO.
        {"07_clientes_regiao",
         "GERENTE",
         1,
         0,
         0,
         0,
         0,
         {"Pedido"},
         {{"503", "Açougue D'Ávila ME", "101", "5003", "31"},
          {"502", "Churrascaria Gaúcha Ltda", "100", "5002", "32"},
          {"501", "Supermercado Boa Compra Ltda", "100", "5001", "31"}}},
        {"07_clientes_regiao",
         "GERENTE",
         1,
         0,
         0,
         0,
         32,
         {"Pedido"},
         {{"502", "Churrascaria Gaúcha Ltda", "100", "5002", "32"}}},
        {"08_agentes_equipe",
         "GERENTE",
         2,
         0,
         0,
         0,
         0,
         {"Pedido"},
         {{"32", "Sul Carnes Representações", "200", "6001"}}},
        {"09_agentes_regiao",
         "GERENTE",
         1,
         0,
         100,
         0,
         0,
         {"Pedido"},
         {{"32", "Sul Carnes Representações", "100", "5002"},
          {"31", "Representações Paulista Ltda", "100", "5001"}}},
        {"09_agentes_regiao",
         "GERENTE",
         1,
         0,
         0,
         5003,
         0,
         {"Pedido"},
         {{"31", "Representações Paulista Ltda", "101", "5003"}}},
        {"10_equipes",
         "GERENTE",
         0,
         0,
         0,
         0,
         0,
         {},
         {{"1", "Equipe Varejo"}, {"2", "Equipe Atacado"}}},
        {"10_equipes", "VENDAS", 0, 0, 0, 0, 0, {}, {{"1", "Equipe Varejo"}}},
        {"11_regioes_usuario", "VENDAS", 0, 0, 0, 0, 0, {}, {{"1", "São Paulo - Capital"}}},
        {"11_regioes_usuario", "GERENTE", 0, 0, 0, 0, 0, {}, {}},
        {"12_regioes_todas",
         "CONVIDADO",
         0,
         0,
         0,
         0,
         0,
         {},
         {{"1", "São Paulo - Capital"}, {"2", "Sul"}, {"3", "Centro-Oeste"}}},
        {"13_tabelas_pcp", "GERENTE", 2, 0, 0, 0, 0, {}, {{"2", "OP 0045 - Cortes especiais"}}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.user);
        // Each case gets a fresh session as its own user.
        CorpusSession s(QString::fromLatin1(c.user));
        const Result r = s.select({searchText(c)});
        // The result's own column list is used, so every column is compared.
        EXPECT_TRUE(matchesRows(r, r.columns, c.sortColumns, c.expected));
    }
}

// The code descriptions as the window looks them up: the key always travels as text.
TEST(StatementCorpusTest, DescriptionLookups) {
    // The filter row name, the entry mode, the key looked up, the region or team code, and the
    // expected first description. A null description means no row is expected.
    const struct {
        const char* field;
        const char* mode;
        const char* key;
        int g;
        const char* first;
    } cases[] = {
        {"romaneio", "R", "100", 0, "ABC1D23 - 14/03/2024"},
        {"romaneio", "R", "100", 1, "ABC1D23 - 14/03/2024"},
        {"romaneio", "", "100", 2, nullptr},
        {"pedido", "R", "5002", 0, "Sul"},
        {"produto", "R", "205", 0, "Traseiro Bovino Casado"},
        {"produto", "R", "999", 0, nullptr},
        {"cliente", "R", "503", 0, "Açougue D'Ávila ME"},
        {"agente", "R", "32", 0, "Sul Carnes Representações"},
        {"regiao", "", "2", 0, "Equipe Atacado"},
        {"regiao", "R", "3", 0, "Centro-Oeste"},
        {"op", "R", "2", 0, "OP 0045 - Cortes especiais"},
    };
    CorpusSession s;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.key);
        shipping::FilterState state;
        state.filtroDigitacaoPedido = QLatin1String(c.mode);
        state.regiao.code = c.g;
        // The lookup depends on the state: with mode "" the "regiao" row looks up teams, so key 2
        // gives "Equipe Atacado". With mode "R" it looks up regions.
        const auto l = shipping::descriptionLookup(shipping::filterRow(c.field), state);
        const QStringList sql =
            datamodule::BuscaValorSql(l.table, l.field, l.keyField, l.condition);
        // The key is always bound as text, even when it is numeric.
        const Rows rows = rowsOf(s, sql, {text("1", c.key)});
        const Rows expected = c.first ? Rows({{QString::fromUtf8(c.first)}}) : Rows();
        // Only the first row is compared, and mid(0, 1) leaves an empty result empty. The full
        // rows are printed on failure.
        EXPECT_EQ(rows.mid(0, 1), expected) << show(rows);
    }
}

// The lookup dialog's wrapping of a search, with a search line and a sort line between markers.
TEST(StatementCorpusTest, LookupDialogWrapping) {
    CorpusSession s;
    const SearchCase customers{"07_clientes_regiao", "GERENTE", 1, 0, 0, 0, 0, {}, {}};
    // The search text is nested as a subquery, with the WHERE and ORDER BY lines after their
    // marker comments. The doubled quote in 'D''ÁVILA' is the SQL escape for the apostrophe.
    const QStringList wrapped = {"SELECT * FROM (",
                                 searchText(customers),
                                 ")",
                                 "/* Clausula WHERE */",
                                 "WHERE Upper(\"Cliente\") LIKE '%D''ÁVILA%' ",
                                 "/* Clausula ORDER BY */",
                                 "ORDER BY \"Código\""};
    // Only customer 503 contains "D'ÁVILA" once upper-cased.
    EXPECT_EQ(s.select(wrapped).project({"Código", "Pedido"}), Rows({{"503", "5003"}}));

    QStringList sorted = wrapped;
    // "AÇOUGUE" holds no C: the cedilla is a letter of its own.
    sorted[4] = QStringLiteral("WHERE Upper(\"Cliente\") LIKE '%C%' ");
    // '%C%' matches customers 501 and 502, ordered by code.
    EXPECT_EQ(s.select(sorted).project({"Código"}), Rows({{"501"}, {"502"}}));
    // "=" compares with an empty literal, which is null: nothing matches.
    sorted[4] = QStringLiteral("WHERE \"Cliente\" = '' ");
    // No row may match, and the query must still return an empty result without failing.
    EXPECT_TRUE(rowsOf(s, sorted).isEmpty());
}

} // namespace
} // namespace nexar::test
