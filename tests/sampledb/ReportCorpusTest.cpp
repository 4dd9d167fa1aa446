// The six report templates with every filter line and both closing clauses, and the slaughter
// summary with every filter line, on the tiny fixture. Expected rows are worked out by hand from
// the fixture (sampledb/data/tiny.sql) under Oracle's rules.
#include "CorpusSession.h"
#include "ResultMatchers.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nexar::test {
namespace {

enum class Kind { Analytic, Synthetic };

struct ReportCase {
    const char* name;
    const char* templ;
    Kind kind;
    const char* user;
    double empresa;
    QStringList filters;
    QList<Bind> binds;
    Rows expected;
    bool producao = false;
    bool rast = false;
    bool pedidoDetalhes = false;
    int quebra = 0;
};

const QString kLinhas = QStringLiteral("3, 7");

// What the window sends: template, filter lines, then the closing clauses of the kind.
QStringList buildReport(const ReportCase& c) {
    const bool synthetic = c.kind == Kind::Synthetic;
    QStringList sql = corpusLines(QStringLiteral("templates/%1.sql").arg(c.templ));
    for (const QString& f : c.filters) {
        QString line = corpusFilterLine(QStringLiteral("report/filters.txt"), f);
        line.replace(QStringLiteral("{linhas}"), kLinhas);
        sql << line;
        if (f == QLatin1String("PEDIDO") && synthetic && c.pedidoDetalhes) {
            const QString detail =
                corpusLines(QStringLiteral("report/detalhes_pedido.txt")).first();
            for (QString& l : sql)
                l.replace(QStringLiteral("/*DETALHES*/"), detail);
        }
    }
    const QString k = synthetic ? QStringLiteral("sintetico") : QStringLiteral("analitico");
    sql << corpusLines(QStringLiteral("report/close_view.sql"));
    if (c.producao)
        sql << corpusLines(QStringLiteral("report/where_producao.sql"));
    sql << corpusLines(QStringLiteral("report/group_%1.sql").arg(k));
    if (synthetic && c.pedidoDetalhes)
        sql << corpusLines(QStringLiteral("report/group_pedido.sql"));
    sql << corpusLines(QStringLiteral("report/order_%1.sql").arg(k));
    if (c.rast)
        sql << corpusLines(QStringLiteral("report/order_rast_%1.sql").arg(k));
    return sql;
}

const QStringList kAnalyticColumns = {"NUMERO_PEDIDO",   "CAIXA",        "PRODUCAO_ORIGEM",
                                      "COD_PRODUTO",     "CODIGO_LINHA", "PRATELEIRA",
                                      "RASTREABILIDADE", "PESO_BRUTO",   "PESO"};
const QStringList kAnalyticOrder = {"NUMERO_PEDIDO", "CODIGO_LINHA", "PRODUCAO_ORIGEM",
                                    "COD_PRODUTO"};
const QStringList kSyntheticColumns = {
    "QUEBRA_REL", "COD_PRODUTO", "CODIGO_LINHA", "PRODUCAO_ORIGEM", "RASTREABILIDADE",
    "PESO",       "QTDE_LOTE",   "PESO_BRUTO",   "QUANTIDADE",      "NUMERO_PEDIDO"};
const QStringList kSyntheticOrder = {"QUEBRA_REL", "COD_PRODUTO", "PRODUCAO_ORIGEM"};

// The boxes of plant 1 under the region template: the hindquarter piece (type 4) shows its box
// number ending in 1; the traceability comes from the production table, the lot's SIF and
// slaughter date, or the quartering.
const QStringList R1 = {"5001",    "2403130000001012", "13/03/2024", "1001", "12",
                        "A/3/2/5", "1234.120324.0001", "19.1",       "18.5"};
const QStringList R2 = {"5001",   "2403130000002012", "13/03/2024", "1001", "12",
                        "<null>", "1234.120324.ØØØØ", "19.6",       "19.25"};
const QStringList R3 = {"5001",    "2403120000003011", "11/03/2024", "205", "3",
                        "B/1/1/1", "1234.110324.ØØØØ", "52.4",       "52.4"};
const QStringList R4 = {"5002",   "2403010000004012", "01/03/2024", "3001", "7",
                        "<null>", "<null>",           "21.2",       "20"};
// The team template: raw box numbers; a lot entered at the expedition (origin 'E') weighs its own.
const QStringList T3 = {"5001",    "2403120000003012", "11/03/2024", "205", "3",
                        "B/1/1/1", "1234.110324.ØØØØ", "52.4",       "52.4"};
const QStringList T4 = {"5002",   "2403010000004012", "01/03/2024", "3001", "7",
                        "<null>", "<null>",           "21.6",       "20.4"};
// Plant 2 shows the shipped product (contrafilé) instead of the ordered one (picanha).
const QStringList T6 = {"6001",   "2403140000006045", "14/03/2024", "1003", "12",
                        "<null>", "0567130324ØØØØ",   "22",         "21.3"};

const QList<ReportCase>& analyticCases() {
    static const QList<ReportCase> cases = {
        {"romaneio",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {R3, R1, R2, R4}},
        {"romaneio, user sees one region",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "VENDAS",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {R3, R1, R2}},
        {"romaneio, user without employee row",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "CONVIDADO",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {}},
        {"regiao",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"REGIAO"},
         {num("SEQUENCIAL_REGIAO_VENDA", 2)},
         {R4}},
        {"regiao 0",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"REGIAO"},
         {num("SEQUENCIAL_REGIAO_VENDA", 0)},
         {}},
        {"pedido",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"PEDIDO"},
         {num("SEQ_PED", 5002)},
         {R4}},
        {"agente",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"AGENTE"},
         {num("cod_rep", 31)},
         {R3, R1, R2}},
        {"cliente",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"CLIENTE"},
         {num("COD_CLI", 502)},
         {R4}},
        {"produto",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"PRODUTO"},
         {num("COD_PROD", 1001)},
         {R1, R2}},
        {"linhas", "Q_ExpedicaoAnalitico", Kind::Analytic, "GERENTE", 1, {"LINHAS"}, {}, {R3, R4}},
        {"caixa",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"CAIXA"},
         {text("CAIXA", "2403120000003012")},
         {R3}},
        {"embalagem takes the whole last day",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"EMBALAGEM"},
         {date("DT_ETQ_INI", 2024, 3, 13), date("DT_ETQ_FIM", 2024, 3, 13)},
         {R1, R2}},
        {"movimento, both ends included",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"MOVIMENTO"},
         {dateTime("DT_MOVIM_INI", 2024, 3, 14, 8, 0), dateTime("DT_MOVIM_FIM", 2024, 3, 14, 9, 0)},
         {R3, R1, R2}},
        {"faturamento at 00:00 only",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"FATURAMENTO"},
         {date("DT_FATURA_INI", 2024, 3, 14), date("DT_FATURA_FIM", 2024, 3, 14)},
         {R3, R1, R2}},
        {"unidade fabril",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"UNIDADE_FABRIL"},
         {text("UNID_FABRIL", "012")},
         {R3, R1, R2, R4}},
        {"unidade fabril of another plant",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"UNIDADE_FABRIL"},
         {text("UNID_FABRIL", "045")},
         {}},
        {"ordem de producao",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"ORDEM_PRODUCAO"},
         {num("ID_TABELA_PCP", 1)},
         {R1}},
        {"producao closing clause",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100), date("DT_PROD_INI", 2024, 3, 11), date("DT_PROD_FIM", 2024, 3, 12)},
         {R3},
         true},
        {"traceability order line",
         "Q_ExpedicaoAnalitico",
         Kind::Analytic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {R3, R1, R2, R4},
         false,
         true},
        {"team template: equipe",
         "Q_ExpedicaoAnaliticoEquipe",
         Kind::Analytic,
         "GERENTE",
         1,
         {"EQUIPE"},
         {num("ID_EQUIPE_VENDA", 1)},
         {T3, R1, R2}},
        {"team template: user of another team",
         "Q_ExpedicaoAnaliticoEquipe",
         Kind::Analytic,
         "VENDAS",
         1,
         {"PEDIDO"},
         {num("SEQ_PED", 5002)},
         {}},
        {"team template: expedition lot",
         "Q_ExpedicaoAnaliticoEquipe",
         Kind::Analytic,
         "GERENTE",
         1,
         {"PEDIDO"},
         {num("SEQ_PED", 5002)},
         {T4}},
        {"team template: shipped product shown",
         "Q_ExpedicaoAnaliticoEquipe",
         Kind::Analytic,
         "GERENTE",
         2,
         {"ROMANEIO", "PRODUTO"},
         {num("SEQ_ROM", 200), num("COD_PROD", 1003)},
         {T6}},
        {"team template: ordered product not shown",
         "Q_ExpedicaoAnaliticoEquipe",
         Kind::Analytic,
         "GERENTE",
         2,
         {"PRODUTO"},
         {num("COD_PROD", 1001)},
         {}},
        {"team template: plant 2 filters",
         "Q_ExpedicaoAnaliticoEquipe",
         Kind::Analytic,
         "GERENTE",
         2,
         {"UNIDADE_FABRIL", "ORDEM_PRODUCAO"},
         {text("UNID_FABRIL", "045"), num("ID_TABELA_PCP", 2)},
         {T6}},
    };
    return cases;
}

const QStringList S1 = {"12",    "1001", "12",   "13/03/2024", "<null>",
                        "37.75", "2",    "38.7", "2",          "5001"};
const QStringList S3 = {"3",    "205", "3",    "11/03/2024", "1234110324ØØØØ",
                        "52.4", "1",   "52.4", "1",          "5001"};
const QStringList S4 = {"7", "3001", "7", "01/03/2024", "<null>", "20", "2", "21.2", "2", "5002"};

QStringList withBreak(QStringList row, const QString& value) {
    row[0] = value;
    return row;
}

const QList<ReportCase>& syntheticCases() {
    static const QList<ReportCase> cases = {
        {"break by line",
         "Q_ExpedicaoSintetico",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {S3, S4, S1}},
        {"break by order",
         "Q_ExpedicaoSintetico",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {withBreak(S3, "5001"), withBreak(S1, "5001"), withBreak(S4, "5002")},
         false,
         false,
         false,
         1},
        {"producao closing clause",
         "Q_ExpedicaoSintetico",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100), date("DT_PROD_INI", 2024, 3, 13), date("DT_PROD_FIM", 2024, 3, 13)},
         {S1},
         true},
        {"pedido with its details",
         "Q_ExpedicaoSintetico",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"PEDIDO"},
         {num("SEQ_PED", 5001)},
         {withBreak(S3, "5001"), withBreak(S1, "5001")},
         false,
         false,
         true,
         1},
        {"team: plant 2 shows the shipped product",
         "Q_ExpedicaoSinteticoEquipe",
         Kind::Synthetic,
         "GERENTE",
         2,
         {"ROMANEIO"},
         {num("SEQ_ROM", 200)},
         {{"12", "1003", "12", "14/03/2024", " ", "21.3", "1", "22", "1", "6001"}}},
        {"team: expedition lot",
         "Q_ExpedicaoSinteticoEquipe",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"PEDIDO"},
         {num("SEQ_PED", 5002)},
         {{"7", "3001", "7", "01/03/2024", " ", "20.4", "2", "21.6", "2", "5002"}}},
        {"traceability: one group per code",
         "Q_ExpedicaoSinteticoRast",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"ROMANEIO"},
         {num("SEQ_ROM", 100)},
         {{"3", "205", "3", "11/03/2024", "1234.110324.ØØØØ", "52.4", "1", "52.4", "1", "5001"},
          S4,
          {"12", "1001", "12", "13/03/2024", "1234.120324.0001", "18.5", "1", "19.1", "1", "5001"},
          {"12", "1001", "12", "13/03/2024", "1234.120324.ØØØØ", "19.25", "1", "19.6", "1",
           "5001"}},
         false,
         true},
        {"team traceability: production item without code",
         "Q_ExpedicaoSinteticoEquipeRast",
         Kind::Synthetic,
         "GERENTE",
         2,
         {"ROMANEIO"},
         {num("SEQ_ROM", 200)},
         {{"12", "1003", "12", "14/03/2024", "-", "21.3", "1", "22", "1", "6001"}},
         false,
         true},
        {"team traceability: lot without any code",
         "Q_ExpedicaoSinteticoEquipeRast",
         Kind::Synthetic,
         "GERENTE",
         1,
         {"PEDIDO"},
         {num("SEQ_PED", 5002)},
         {S4},
         false,
         true},
    };
    return cases;
}

class ReportCorpusTest : public ::testing::Test {};

void runReportCases(const QList<ReportCase>& cases) {
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + ": " + c.name);
        CorpusSession session(QString::fromLatin1(c.user));
        QList<Bind> binds = c.binds;
        binds << num("EMPRESA", c.empresa);
        if (c.kind == Kind::Synthetic)
            binds << num("QUEBRA", c.quebra);
        const Result result = session.select(buildReport(c), binds);
        const bool synthetic = c.kind == Kind::Synthetic;
        QStringList order = synthetic ? kSyntheticOrder : kAnalyticOrder;
        if (c.rast)
            order << QStringLiteral("RASTREABILIDADE");
        EXPECT_TRUE(matchesRows(result, synthetic ? kSyntheticColumns : kAnalyticColumns, order,
                                c.expected));
    }
}

TEST_F(ReportCorpusTest, AnalyticTemplatesAnswerEveryFilter) {
    runReportCases(analyticCases());
}

TEST_F(ReportCorpusTest, SyntheticTemplatesAnswerEveryFilter) {
    runReportCases(syntheticCases());
}

TEST_F(ReportCorpusTest, AnalyticRowCarriesEveryColumn) {
    CorpusSession session;
    ReportCase c{"", "Q_ExpedicaoAnalitico", Kind::Analytic, "GERENTE", 1, {"CAIXA"}, {}, {}};
    const Result r =
        session.select(buildReport(c), {num("EMPRESA", 1), text("CAIXA", "2403120000003012")});
    ASSERT_EQ(r.rows.size(), 1);
    const QStringList expected = {"5001",
                                  "100",
                                  "10/03/2024",
                                  "14/03/2024",
                                  "Supermercado Boa Compra Ltda",
                                  "2403120000003011",
                                  "12/03/2024",
                                  "11/03/2024",
                                  "205",
                                  "Traseiro Bovino Casado",
                                  "1",
                                  "14/03/2024 09:00:00",
                                  "3",
                                  "Bovinos Congelados",
                                  "Representações Paulista Ltda",
                                  "Entregar até as 10h. Doca 3",
                                  "B/1/1/1",
                                  "CCO",
                                  "501",
                                  "20",
                                  "José Carlos da Silva",
                                  "ABC1D23",
                                  "-",
                                  "31",
                                  "1",
                                  "1234.110324.ØØØØ",
                                  "<null>",
                                  "52.4",
                                  "52.4",
                                  "11/04/2024",
                                  "90001"};
    EXPECT_EQ(r.rows.first(), expected);
    EXPECT_EQ(r.columns.value(14), QStringLiteral("Descrição_Agente"));
    EXPECT_EQ(r.columns.value(15), QStringLiteral("OBSERVACAO"));
}

TEST_F(ReportCorpusTest, SyntheticPedidoAddsTheOrderDetails) {
    CorpusSession session;
    ReportCase c{"",
                 "Q_ExpedicaoSintetico",
                 Kind::Synthetic,
                 "GERENTE",
                 1,
                 {"PEDIDO"},
                 {},
                 {},
                 false,
                 false,
                 true,
                 1};
    const Result r =
        session.select(buildReport(c), {num("EMPRESA", 1), num("SEQ_PED", 5002), num("QUEBRA", 1)});
    EXPECT_TRUE(matchesRows(r,
                            {"CODIGO_CLIENTE", "RAZAO_CLIENTE", "CODIGO_MOTORISTA", "MOTORISTA",
                             "CODIGO_AGENTE", "DESCRIÇÃO_AGENTE", "PLACA", "NUMERO_CONTAINER"},
                            {},
                            {{"502", "Churrascaria Gaúcha Ltda", "20", "José Carlos da Silva", "32",
                              "Sul Carnes Representações", "ABC1D23", "-"}}));
}

// Every template with every filter line it can carry, and the production closing clause: which
// order and product pairs come back (plant 1, a user who sees every region and team).
TEST_F(ReportCorpusTest, EveryTemplateAnswersEveryFilterLine) {
    const QStringList p1001 = {"5001", "1001"}, p205 = {"5001", "205"}, p3001 = {"5002", "3001"};
    const struct {
        const char* filter;
        QList<Bind> binds;
        Rows pairs;
        bool analyticOnly;
    } filters[] = {
        {"EQUIPE", {num("ID_EQUIPE_VENDA", 1)}, {p205, p1001}, false},
        {"REGIAO", {num("SEQUENCIAL_REGIAO_VENDA", 2)}, {p3001}, false},
        {"ROMANEIO", {num("SEQ_ROM", 100)}, {p205, p1001, p3001}, false},
        {"PEDIDO", {num("SEQ_PED", 5002)}, {p3001}, false},
        {"AGENTE", {num("cod_rep", 31)}, {p205, p1001}, false},
        {"CLIENTE", {num("COD_CLI", 502)}, {p3001}, false},
        {"PRODUTO", {num("COD_PROD", 1001)}, {p1001}, false},
        {"LINHAS", {}, {p205, p3001}, false},
        {"CAIXA", {text("CAIXA", "2403120000003012")}, {p205}, true},
        {"EMBALAGEM",
         {date("DT_ETQ_INI", 2024, 3, 13), date("DT_ETQ_FIM", 2024, 3, 13)},
         {p1001},
         false},
        {"MOVIMENTO",
         {dateTime("DT_MOVIM_INI", 2024, 3, 14, 8, 0), dateTime("DT_MOVIM_FIM", 2024, 3, 14, 9, 0)},
         {p205, p1001},
         false},
        {"FATURAMENTO",
         {date("DT_FATURA_INI", 2024, 3, 14), date("DT_FATURA_FIM", 2024, 3, 14)},
         {p205, p1001},
         false},
        {"UNIDADE_FABRIL", {text("UNID_FABRIL", "012")}, {p205, p1001, p3001}, false},
        {"ORDEM_PRODUCAO", {num("ID_TABELA_PCP", 1)}, {p1001}, true},
    };
    const std::pair<const char*, Kind> templates[] = {
        {"Q_ExpedicaoAnalitico", Kind::Analytic},
        {"Q_ExpedicaoAnaliticoEquipe", Kind::Analytic},
        {"Q_ExpedicaoSintetico", Kind::Synthetic},
        {"Q_ExpedicaoSinteticoEquipe", Kind::Synthetic},
        {"Q_ExpedicaoSinteticoRast", Kind::Synthetic},
        {"Q_ExpedicaoSinteticoEquipeRast", Kind::Synthetic},
    };
    CorpusSession session;
    const auto pairsOf = [&](const ReportCase& c) {
        QList<Bind> binds = c.binds;
        binds << num("EMPRESA", 1) << num("QUEBRA", 0);
        Rows pairs =
            session.select(buildReport(c), binds).project({"NUMERO_PEDIDO", "COD_PRODUTO"});
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        return pairs;
    };
    for (const auto& [templ, kind] : templates) {
        for (const auto& f : filters) {
            if (f.analyticOnly && kind == Kind::Synthetic)
                continue;
            SCOPED_TRACE(std::string(templ) + " + " + f.filter);
            ReportCase c{"", templ, kind, "GERENTE", 1, {f.filter}, f.binds, {}};
            Rows expected = f.pairs;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(pairsOf(c), expected) << show(pairsOf(c));
        }
        SCOPED_TRACE(std::string(templ) + " + production date");
        ReportCase c{"",
                     templ,
                     kind,
                     "GERENTE",
                     1,
                     {"ROMANEIO"},
                     {num("SEQ_ROM", 100), date("DT_PROD_INI", 2024, 3, 13),
                      date("DT_PROD_FIM", 2024, 3, 13)},
                     {},
                     true,
                     true};
        EXPECT_EQ(pairsOf(c), Rows({p1001}));
    }
}

// The slaughter summary: one row per lot, printing and slaughter date and expiry, with the
// smallest and largest expiry of the whole result.
struct SummaryCase {
    const char* filter;
    QList<Bind> binds;
    Rows expected; // NUMERO_LOTE, DATA_PRODUCAO, DATA_ABATE
    const char* menor;
    const char* maior;
};

const QStringList L1 = {"240312", "13/03/2024 06:00:00", "12/03/2024"};
const QStringList L2 = {"240312", "<null>", "12/03/2024"};
const QStringList L3 = {"240311", "12/03/2024", "<null>"};
const QStringList L5 = {"240312", "<null>", "12/03/2024"};
const QStringList L6 = {"240313", "<null>", "13/03/2024"};

TEST_F(ReportCorpusTest, SlaughterSummaryAnswersEveryFilter) {
    const QList<SummaryCase> cases = {
        {"EQUIPE", {num("ID_EQUIPE_VENDA", 2)}, {L6}, "13/04/2024", "13/04/2024"},
        {"REGIAO",
         {num("SEQUENCIAL_REGIAO_VENDA", 1)},
         {L3, L1, L2, L5},
         "11/04/2024",
         "13/04/2024"},
        {"ROMANEIO", {num("SEQ_ROM", 100)}, {L3, L1, L2}, "11/04/2024", "12/04/2024"},
        {"PEDIDO", {num("SEQ_PED", 5003)}, {L5}, "13/04/2024", "13/04/2024"},
        {"AGENTE", {num("cod_rep", 32)}, {L6}, "13/04/2024", "13/04/2024"},
        {"CLIENTE", {num("COD_CLI", 503)}, {L5}, "13/04/2024", "13/04/2024"},
        {"PRODUTO", {num("COD_PROD", 205)}, {L3}, "11/04/2024", "11/04/2024"},
        {"LINHAS", {}, {L3}, "11/04/2024", "11/04/2024"},
        {"CAIXA", {text("CAIXA", "2403130000002012")}, {L2}, "12/04/2024", "12/04/2024"},
        {"PRODUCAO",
         {date("DT_PROD_INI", 2024, 3, 14), date("DT_PROD_FIM", 2024, 3, 14)},
         {L5, L6},
         "13/04/2024",
         "13/04/2024"},
        {"EMBALAGEM",
         {date("DT_ETQ_INI", 2024, 3, 13), date("DT_ETQ_FIM", 2024, 3, 13)},
         {L1, L2},
         "12/04/2024",
         "12/04/2024"},
        {"MOVIMENTO",
         {dateTime("DT_MOVIM_INI", 2024, 3, 15, 0, 0),
          dateTime("DT_MOVIM_FIM", 2024, 3, 15, 23, 59)},
         {L5, L6},
         "13/04/2024",
         "13/04/2024"},
        {"FATURAMENTO",
         {date("DT_FATURA_INI", 2024, 3, 15), date("DT_FATURA_FIM", 2024, 3, 15)},
         {L6},
         "13/04/2024",
         "13/04/2024"},
        {"UNIDADE_FABRIL", {text("UNID_FABRIL", "045")}, {L6}, "13/04/2024", "13/04/2024"},
        {"ORDEM_PRODUCAO", {num("ID_TABELA_PCP", 1)}, {L1}, "12/04/2024", "12/04/2024"},
    };
    CorpusSession session;
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList sql = corpusLines(QStringLiteral("resumo/Q_ResumoAbateBase.sql"));
        QString line = corpusFilterLine(QStringLiteral("resumo/filters.txt"), c.filter);
        sql << line.replace(QStringLiteral("{linhas}"), QStringLiteral("3"));
        sql << corpusLines(QStringLiteral("resumo/closing.sql"));
        const Result r = session.select(sql, c.binds);
        EXPECT_TRUE(matchesRows(r, {"NUMERO_LOTE", "DATA_PRODUCAO", "DATA_ABATE"}, {"NUMERO_LOTE"},
                                c.expected));
        for (const QStringList& row : r.project({"MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}))
            EXPECT_EQ(row, QStringList({c.menor, c.maior}));
    }
}

} // namespace
} // namespace nexar::test
