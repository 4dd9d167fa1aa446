// The report statement as the builder makes it from a filter state, without any window, and the
// rows it returns on the tiny fixture (sampledb/data/tiny.sql).
#include "reports/shipping/ReportStatement.h"
#include "CorpusSession.h"
#include "ResultMatchers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "reports/shipping/Filters.h"
#include "reports/shipping/LineList.h"
#include "reports/shipping/StatementTexts.h"
#include "testing/StatementCatalog.h"

#include <gtest/gtest.h>
#include <limits>

namespace nexar::test {
namespace {

using shipping::FilterState;
using shipping::Quebra;
using shipping::ReportKind;

// The builder only fills a query: one never opened names no database.
const QString kUnopened;

FilterState regionState() {
    FilterState s;
    s.empresa = 1;
    s.filtroDigitacaoPedido = QStringLiteral("R");
    return s;
}

QStringList lines(const char* path) {
    return shipping::statementLines(QLatin1String(path));
}

const db::Param* param(db::Query& q, const char* name) {
    return q.params().find(QLatin1String(name));
}

int occurrences(const QStringList& sql, const QString& word) {
    return static_cast<int>(sql.join('\n').count(word));
}

TEST(ReportStatementTest, AnalyticRegionModeWithOnlyALoadList) {
    FilterState s = regionState();
    s.romaneio = {true, 1234, {}};
    db::Query q{kUnopened};
    shipping::buildReportStatement(s, q);

    QStringList expected = lines("templates/Q_ExpedicaoAnalitico.sql");
    expected << QStringLiteral("  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM")
             << lines("report/close_view.sql") << lines("report/group_analitico.sql")
             << lines("report/order_analitico.sql");
    EXPECT_EQ(q.sql(), expected);
    EXPECT_EQ(occurrences(q.sql(), QStringLiteral(":EMPRESA")), 4);
    ASSERT_TRUE(param(q, "EMPRESA"));
    EXPECT_EQ(param(q, "EMPRESA")->type(), db::ParamType::Float);
    EXPECT_EQ(param(q, "EMPRESA")->value(), Variant(1.0));
    EXPECT_EQ(param(q, "SEQ_ROM")->value(), Variant(1234.0));
    EXPECT_EQ(param(q, "QUEBRA"), nullptr);
}

// Template, condition lines and closing lines for the switches of each case.
struct ShapeCase {
    const char* name;
    ReportKind kind;
    const char* mode;
    bool pedido, rast, op, producao;
    qint64 opCode;
    const char* templ;
    QStringList conditions;
    bool detalhes, groupPedido;
};

TEST(ReportStatementTest, ShapeFollowsKindModeAndSwitches) {
    const QList<ShapeCase> cases = {
        {"synthetic with order",
         ReportKind::Sintetico,
         "R",
         true,
         false,
         false,
         false,
         0,
         "Q_ExpedicaoSintetico",
         {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"},
         true,
         true},
        {"synthetic team traceability",
         ReportKind::Sintetico,
         "",
         false,
         true,
         false,
         false,
         0,
         "Q_ExpedicaoSinteticoEquipeRast",
         {},
         false,
         false},
        {"synthetic region traceability",
         ReportKind::Sintetico,
         "R",
         false,
         true,
         false,
         false,
         0,
         "Q_ExpedicaoSinteticoRast",
         {},
         false,
         false},
        {"analytic team",
         ReportKind::Analitico,
         "X",
         false,
         false,
         false,
         false,
         0,
         "Q_ExpedicaoAnaliticoEquipe",
         {},
         false,
         false},
        {"analytic traceability keeps its template",
         ReportKind::Analitico,
         "R",
         false,
         true,
         false,
         false,
         0,
         "Q_ExpedicaoAnalitico",
         {},
         false,
         false},
        {"production order 0 adds nothing",
         ReportKind::Analitico,
         "R",
         false,
         false,
         true,
         false,
         0,
         "Q_ExpedicaoAnalitico",
         {},
         false,
         false},
        {"production order 5",
         ReportKind::Analitico,
         "R",
         false,
         false,
         true,
         false,
         5,
         "Q_ExpedicaoAnalitico",
         {"  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, "
          "ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)"},
         false,
         false},
        {"production range closes the view",
         ReportKind::Sintetico,
         "R",
         false,
         false,
         false,
         true,
         0,
         "Q_ExpedicaoSintetico",
         {},
         false,
         false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FilterState s = regionState();
        s.filtroDigitacaoPedido = QLatin1String(c.mode);
        s.kind = c.kind;
        s.codRastreabilidade = c.rast;
        s.pedido = {c.pedido, 5001, {}};
        s.ordemProducao = {c.op, c.opCode, {}};
        s.producao = {c.producao, datetime::fromParts(2024, 3, 1), datetime::fromParts(2024, 3, 2)};
        db::Query q{kUnopened};
        shipping::buildReportStatement(s, q);

        const bool synthetic = c.kind == ReportKind::Sintetico;
        QStringList expected = shipping::statementLines(
            QStringLiteral("templates/%1.sql").arg(QLatin1String(c.templ)));
        if (c.detalhes)
            expected.replaceInStrings(QStringLiteral("/*DETALHES*/"), shipping::detailColumns());
        for (const QString& line : c.conditions)
            expected << line;
        expected << lines("report/close_view.sql");
        if (c.producao)
            expected << lines("report/where_producao.sql");
        expected << lines(synthetic ? "report/group_sintetico.sql" : "report/group_analitico.sql");
        if (c.groupPedido)
            expected << lines("report/group_pedido.sql");
        expected << lines(synthetic ? "report/order_sintetico.sql" : "report/order_analitico.sql");
        if (c.rast)
            expected << lines(synthetic ? "report/order_rast_sintetico.sql"
                                        : "report/order_rast_analitico.sql");
        EXPECT_EQ(q.sql(), expected);
        EXPECT_FALSE(c.detalhes && q.sqlText().contains(QStringLiteral("/*DETALHES*/")));
        EXPECT_EQ(param(q, "QUEBRA") != nullptr, synthetic);
        if (c.producao) {
            EXPECT_EQ(param(q, "DT_PROD_INI")->type(), db::ParamType::Date);
            EXPECT_EQ(param(q, "DT_PROD_FIM")->value().toDouble(), datetime::fromParts(2024, 3, 2));
        }
    }
}

TEST(ReportStatementTest, BreakBindsItsPosition) {
    for (Quebra quebra : {Quebra::Linha, Quebra::Pedido}) {
        FilterState s = regionState();
        s.kind = ReportKind::Sintetico;
        s.quebra = quebra;
        s.romaneio = {true, 100, {}};
        db::Query q{kUnopened};
        shipping::buildReportStatement(s, q);
        EXPECT_EQ(param(q, "QUEBRA")->value(), Variant(static_cast<double>(quebra)));
    }
}

TEST(ReportStatementTest, TeamModeFiltersTheTeamInBothStatements) {
    FilterState s = regionState();
    s.filtroDigitacaoPedido.clear();
    s.regiao = {true, 7, {}};
    s.romaneio = {true, 100, {}};
    db::Query report{kUnopened};
    shipping::buildReportStatement(s, report);
    EXPECT_TRUE(
        report.sql().contains(QStringLiteral("  AND PED.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA")));
    EXPECT_EQ(param(report, "ID_EQUIPE_VENDA")->value(), Variant(7.0));
    EXPECT_EQ(param(report, "SEQUENCIAL_REGIAO_VENDA"), nullptr);

    db::Query resumo{kUnopened};
    shipping::buildResumoAbate(s, resumo);
    QStringList expected = lines("resumo/Q_ResumoAbateBase.sql");
    expected << QStringLiteral("  AND V.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA")
             << QStringLiteral("  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM")
             << lines("resumo/closing.sql");
    EXPECT_EQ(resumo.sql(), expected);
    EXPECT_EQ(param(resumo, "ID_EQUIPE_VENDA")->value(), Variant(7.0));
}

TEST(ReportStatementTest, LineListBecomesIntegerLiterals) {
    FilterState s = regionState();
    s.linhas = {true, QStringLiteral(" 3 ,12")};
    db::Query q{kUnopened};
    shipping::buildReportStatement(s, q);
    EXPECT_TRUE(q.sql().contains(QStringLiteral("  AND LIN.CODIGO_LINHA IN (3, 12)")));
    db::Query resumo{kUnopened};
    shipping::buildResumoAbate(s, resumo);
    EXPECT_TRUE(resumo.sql().contains(QStringLiteral("  AND V.CODIGO_LINHA IN (3, 12)")));
}

TEST(ReportStatementTest, BadLineListStopsBeforeTheQueryChanges) {
    const struct {
        const char* text;
        const char* element;
    } cases[] = {{"3,abc", "abc"}, {"3) OR (1=1", "3) OR (1=1"},
                 {"3,,12", ""},    {"", ""},
                 {"1.5", "1.5"},   {"99999999999999999999", "99999999999999999999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FilterState s = regionState();
        s.linhas = {true, QString::fromUtf8(c.text)};
        db::Query q{kUnopened};
        q.setSql({QStringLiteral("select 1 from dual")});
        try {
            shipping::buildReportStatement(s, q);
            ADD_FAILURE() << "accepted";
        } catch (const shipping::ELineListError& e) {
            EXPECT_EQ(e.element(), QString::fromUtf8(c.element));
        }
        EXPECT_EQ(q.sql(), QStringList{QStringLiteral("select 1 from dual")});
    }
}

TEST(ReportStatementTest, SyntheticKindDropsTheBoxNumber) {
    FilterState s = regionState();
    s.kind = ReportKind::Sintetico;
    s.caixa = {true, QStringLiteral("2403120000003012")};
    shipping::chooseKind(s);
    EXPECT_FALSE(s.caixa.on);
    EXPECT_TRUE(s.caixa.text.isEmpty());
}

// Each filter row names lines, parameters and searches the module holds, so a row added without
// them fails here rather than in a clerk's run.
TEST(ReportStatementTest, EveryFilterRowFindsItsTexts) {
    for (const shipping::FilterRow& row : shipping::filterRows()) {
        SCOPED_TRACE(row.name);
        auto names = [](const QString& line, const char* param) {
            return line.contains(QLatin1Char(':') + QLatin1String(param));
        };
        for (const char* file : {"report/filters.txt", "resumo/filters.txt"}) {
            if (QLatin1String(file).startsWith(QLatin1String("report")) && row.outerFile)
                continue;
            const QString line = shipping::namedLine(QLatin1String(file), QLatin1String(row.line));
            if (row.param) {
                EXPECT_TRUE(names(line, row.param)) << line.toStdString();
            }
            if (row.paramTo) {
                EXPECT_TRUE(names(line, row.paramTo)) << line.toStdString();
            }
            if (row.teamLine) {
                EXPECT_TRUE(
                    names(shipping::namedLine(QLatin1String(file), QLatin1String(row.teamLine)),
                          row.teamParam));
            }
        }
        if (row.outerFile) {
            EXPECT_TRUE(names(shipping::statementText(QLatin1String(row.outerFile)), row.param));
        }
        if (row.hasSearch()) {
            for (const char* file : {row.search.teamFile, row.search.regionFile})
                EXPECT_TRUE(shipping::hasStatement(QStringLiteral("searches/%1.sql").arg(file)));
        }
        EXPECT_EQ(row.isPeriod(), row.reversedMessage != nullptr);
        EXPECT_EQ(row.hasDescription(), row.isCode());
    }
}

// A code box takes any number of digits; codes stay whole numbers at the ends of their range.
TEST(ReportStatementTest, CodesFromTheBoxStayWhole) {
    const struct {
        double box;
        qint64 code;
    } cases[] = {{0, 0},
                 {100, 100},
                 {-5, -5},
                 {123456789012345.0, 123456789012345},
                 {1e25, std::numeric_limits<qint64>::max()},
                 {-1e25, std::numeric_limits<qint64>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(shipping::codeOf(c.box), c.code);
    }
    // Past the range, a production order is still positive and still filters.
    FilterState s = regionState();
    s.ordemProducao = {true, shipping::codeOf(1e25), {}};
    db::Query q{kUnopened};
    shipping::buildReportStatement(s, q);
    EXPECT_TRUE(q.sqlText().contains(QStringLiteral(":ID_TABELA_PCP")));
}

// The built statements on the fixture: the analytic kind sums weights per box group.
const QStringList kColumns = {"NUMERO_PEDIDO", "CAIXA", "COD_PRODUTO", "PESO_BRUTO", "PESO"};
const QStringList R1 = {"5001", "2403130000001012", "1001", "19.1", "18.5"};
const QStringList R2 = {"5001", "2403130000002012", "1001", "19.6", "19.25"};
const QStringList R3 = {"5001", "2403120000003011", "205", "52.4", "52.4"};
const QStringList R4 = {"5002", "2403010000004012", "3001", "21.2", "20"};

struct RunCase {
    const char* name;
    std::function<void(FilterState&)> set;
    Rows expected;
};

TEST(ReportStatementTest, BuiltStatementsReturnTheFixtureRows) {
    const QList<RunCase> cases = {
        {"load list 100",
         [](FilterState& s) {
             s.romaneio = {true, 100, {}};
         },
         {R3, R1, R2, R4}},
        {"packing day takes the whole day",
         [](FilterState& s) {
             s.embalagem = {true, datetime::fromParts(2024, 3, 13),
                            datetime::fromParts(2024, 3, 13)};
         },
         {R1, R2}},
        {"invoicing day at 00:00",
         [](FilterState& s) {
             s.faturamento = {true, datetime::fromParts(2024, 3, 14),
                              datetime::fromParts(2024, 3, 14)};
         },
         {R3, R1, R2}},
        {"region 0 finds nothing",
         [](FilterState& s) {
             s.romaneio = {true, 100, {}};
             s.regiao = {true, 0, {}};
         },
         {}},
        {"unknown load list",
         [](FilterState& s) {
             s.romaneio = {true, 987654, {}};
         },
         {}},
    };
    CorpusSession session;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        FilterState s = regionState();
        c.set(s);
        db::Query q{session.database()};
        shipping::buildReportStatement(s, q);
        q.open();
        const Result r = readResult(q);
        EXPECT_TRUE(matchesRows(r, kColumns, {"NUMERO_PEDIDO"}, c.expected));
    }
}

TEST(ReportStatementTest, SlaughterSummaryOfALoadList) {
    CorpusSession session;
    FilterState s = regionState();
    s.romaneio = {true, 100, {}};
    db::Query q{session.database()};
    shipping::buildResumoAbate(s, q);
    q.open();
    const Result r = readResult(q);
    ASSERT_FALSE(r.rows.isEmpty());
    // The expiry range covers the whole result, on every row.
    const auto first = r.project({"MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}).first();
    for (const QStringList& row : r.project({"MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}))
        EXPECT_EQ(row, first);
}

} // namespace
} // namespace nexar::test

namespace nexar::test {
namespace {

// Every statement the report sends, in every shape, runs on the stand-in as the module binds it.
TEST(StatementCatalogTest, EveryStatementRunsOnTheStandIn) {
    CorpusSession session;
    const auto catalog = shipping::shippingStatementCatalog();
    for (const shipping::CatalogStatement& s : catalog) {
        SCOPED_TRACE(s.name.toStdString());
        db::Query q{session.database()};
        q.setSql(s.sql);
        for (const db::Param& p : s.params.all())
            q.params().byName(p.name()) = p;
        try {
            q.open();
            q.last();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.message().toStdString() << "\n" << s.sql.join('\n').toStdString();
        }
    }
}

// A statement the module carries but the catalog leaves out would never run on the stand-in: every
// search and window statement file is there, and the report and the summary in both modes.
TEST(StatementCatalogTest, HoldsEveryStatementTheModuleCarries) {
    QStringList names;
    for (const shipping::CatalogStatement& s : shipping::shippingStatementCatalog())
        names << s.name;
    QStringList expected;
    for (const QString& file : shipping::statementFiles(QStringLiteral("searches")))
        expected << QStringLiteral("searches/") + file;
    expected << shipping::statementFiles(QStringLiteral("statements"));
    ASSERT_FALSE(expected.isEmpty()) << "the compiled-in statement folders were not found";
    for (const char* mode : {"region", "team"}) {
        expected << QStringLiteral("analytic %1").arg(QLatin1String(mode))
                 << QStringLiteral("analytic %1 rast").arg(QLatin1String(mode))
                 << QStringLiteral("synthetic %1").arg(QLatin1String(mode))
                 << QStringLiteral("synthetic %1 rast order").arg(QLatin1String(mode))
                 << QStringLiteral("slaughter summary %1").arg(QLatin1String(mode));
    }
    for (const QString& name : expected)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
}

} // namespace
} // namespace nexar::test
