// The shipping report end to end without a window: filter state, statements on the tiny
// fixture, both layouts with their print events, read back through the text dump.
#include "CorpusSession.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/db/Query.h"
#include "platform/report/Generator.h"
#include "platform/report/Layout.h"
#include "platform/report/MemoryDataset.h"
#include "platform/report/QueryDataset.h"
#include "platform/report/TextDump.h"
#include "reports/shipping/ShippingLayouts.h"
#include "reports/shipping/ShippingRun.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace nexar::test {
namespace {

using shipping::FilterState;
using shipping::Quebra;
using shipping::ReportKind;

// A fixed user and no logo; the load lists' observations read from database.
shipping::PrintReaders readers(db::Database& database) {
    // Only the user name and the logo are replaced, so the footer's user and the page without a
    // logo stay the same on every run. The session readers underneath still query the database,
    // which is where the load lists' observations come from.
    shipping::PrintReaders r = shipping::PrintReaders::session(database);
    r.usuarioBanco = [] { return QStringLiteral("GERENTE"); };
    r.logotipoEmpresa = [] { return std::optional<QImage>(); };
    return r;
}

// Selects company 1 and load list 100 and leaves every other filter at its FilterState default.
// The analytic test expects those untouched filters to print as "<Todas>".
FilterState loadList100() {
    FilterState s;
    s.empresa = 1;
    s.empresaRazaoSocial = QStringLiteral("( 01) Frigorífico Boi Nobre Ltda");
    // The fields are on, code and label, in that order. The header prints the code first and then
    // the label, as "100 - ABC1D23 - 14/03/2024".
    s.romaneio = {true, 100, QStringLiteral("ABC1D23 - 14/03/2024")};
    return s;
}

// Each test gets a fresh CorpusSession. session_ is declared before layouts_, expedicao_ and
// resumo_ because all three take its database while they are constructed, so moving it below them
// would hand them a session that is not built yet.
class ShippingReportTest : public ::testing::Test {
protected:
    // The whole report as text, pages opened by "=== Page n ===".
    QString dump(FilterState state) {
        // openShippingRun opens both queries from the state and adjusts layouts_ for it. When it
        // reports no rows the generator is never built, so the text is only the "<no rows>"
        // marker. NoRowsNoSummary relies on this to find resumo_ still closed.
        if (!shipping::openShippingRun(state, layouts_, expedicao_, resumo_).hasRows)
            return QStringLiteral("<no rows>");
        // The load-list rows drive the bands as the main source. The slaughter-lot summary is
        // reached through the second source, which is registered under the name "resumo".
        report::QueryDataset rows(expedicao_);
        report::QueryDataset resumo(resumo_);
        report::DataSources sources;
        sources.main = &rows;
        sources.named.insert(QStringLiteral("resumo"), &resumo);
        // forKind picks the analytic or the synthetic layout from state.kind. The fixed print
        // time, 10/07/2024 09:30, is what makes the footer line comparable as an exact string.
        report::Generator generator(layouts_.forKind(state.kind), sources,
                                    datetime::fromParts(2024, 7, 10, 9, 30));
        return report::dumpReport(generator);
    }

    CorpusSession session_;
    shipping::ShippingLayouts layouts_{readers(session_.database())};
    db::Query expedicao_{session_.database()};
    db::Query resumo_{session_.database()};
};

// Portuguese separators, as a clerk sees the report.
class PortugueseFormats {
public:
    // Copies the current settings before changing them, and the destructor writes that copy back.
    // Declaring the object first in a test keeps the comma decimals for every dump and check in
    // it, and later tests see the earlier separators again.
    PortugueseFormats() : saved_(format::settings()) {
        format::Settings s = saved_;
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        format::setSettings(s);
    }
    ~PortugueseFormats() { format::setSettings(saved_); }

private:
    format::Settings saved_;
};

bool hasLine(const QString& text, const QString& line) {
    // Compares whole lines only, so a line with extra fields before or after the expected text
    // does not match. Checks that only need a fragment use text.contains instead.
    return text.split(QLatin1Char('\n')).contains(line);
}

TEST_F(ShippingReportTest, AnalyticReportOfOneLoadList) {
    PortugueseFormats pt;
    const QString text = dump(loadList100());
    // On any failed expectation below, gtest prints the entire report text.
    SCOPED_TRACE(text.toStdString());
    // Header summary with "<Todas>" for every filter left open.
    EXPECT_TRUE(hasLine(text, "Romaneio:  100 - ABC1D23 - 14/03/2024  Nº Caixa:  <Todas>"));
    EXPECT_TRUE(hasLine(text, "Região:  <Todas>  Linha:  <Todas>"));
    EXPECT_TRUE(hasLine(text, "Conferência de Expedição - Analítico"));
    // Order header, line header with its headings, a box line.
    EXPECT_TRUE(hasLine(text, "Romaneio:  100  Pedido:  5001  Data do Pedido:  10/03/2024  "
                              "Data Faturamento:  14/03/2024"));
    EXPECT_TRUE(
        hasLine(text, "Cliente:  501  -  Supermercado Boa Compra Ltda  Nota Fiscal:  90001"));
    EXPECT_TRUE(hasLine(text, "Linha:  12  -  Cortes Resfriados"));
    EXPECT_TRUE(text.contains("Prod.  Descrição  Validade  Peso  Peso Bruto  Qtde.  Nº Peças  "
                              "No. Etiqueta  O.P.  Produção Origem  Embalagem  Movimentação"));
    // Subtotals by packing date, line and order; the grand total sums every box.
    EXPECT_TRUE(hasLine(text, "Total da Data Produção  37,750  38,700  2  2"));
    EXPECT_TRUE(hasLine(text, "Total da Linha:  37,750  38,700  2  2"));
    EXPECT_TRUE(hasLine(text, "Total do Pedido:  90,150  91,100  3  3"));
    EXPECT_TRUE(hasLine(text, "Total do Pedido:  20,000  21,200  2  2"));
    // Adds the two order totals: 90,150 + 20,000 = 110,150 for Peso, 91,100 + 21,200 = 112,300 for
    // Peso Bruto, and 3 + 2 = 5 for each count.
    EXPECT_TRUE(hasLine(text, "TOTAL  110,150  112,300  5  5"));
    // The slaughter-lot summary with the expiry range of the whole result.
    EXPECT_TRUE(hasLine(text, "Fecha Prod.  Lote  Fecha Faena  Origem"));
    EXPECT_TRUE(hasLine(text, "Fecha vencimiento desde:.  11/04/2024  hasta:  12/04/2024"));
    EXPECT_TRUE(hasLine(text, "VELMORIA Software  Usuário: GERENTE  10/07/2024 09:30  Página 1"));
    // Observations stay hidden without the option.
    EXPECT_FALSE(text.contains("Observação:"));
}

TEST_F(ShippingReportTest, HeaderFollowsModeNameAndOptions) {
    FilterState s = loadList100();
    // With an empty entry mode the region filter is headed "Equipe" and no longer "Região". With
    // an empty report name no title line is printed, which the checks below expect.
    s.filtroDigitacaoPedido.clear();
    s.nomeRelatorio.clear();
    s.imprimirObservacao = true;
    s.codRastreabilidade = true;
    s.regiao = {true, 1, QStringLiteral("Equipe Varejo")};
    // A one-hour movement range on one day. The header prints both ends with their time of day.
    s.movimento = {true, datetime::fromParts(2024, 3, 14, 8, 0),
                   datetime::fromParts(2024, 3, 14, 9, 0)};
    const QString text = dump(s);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains("Equipe:  Equipe Varejo"));
    EXPECT_FALSE(text.contains("Conferência de Expedição"));
    EXPECT_TRUE(text.contains("Movimento:  14/03/2024 08:00 a 14/03/2024 09:00"));
    EXPECT_TRUE(text.contains("Rastreabilidade - Abate"));
    EXPECT_TRUE(text.contains("Observação:  Entregar até as 10h. Doca 3"));
}

TEST_F(ShippingReportTest, SyntheticBrokenByLineAndByOrder) {
    PortugueseFormats pt;
    FilterState s = loadList100();
    s.kind = ReportKind::Sintetico;
    // Changing the kind alone keeps the analytic name, so the default synthetic name is set to get
    // the synthetic title.
    s.nomeRelatorio = shipping::defaultReportName(s.kind);
    QString text = dump(s);
    EXPECT_TRUE(hasLine(text, "Linha:  12  -  Cortes Resfriados")) << text.toStdString();
    EXPECT_TRUE(hasLine(text, "Total da Linha:  37,750  38,700  2  2")) << text.toStdString();
    EXPECT_TRUE(hasLine(text, "Conferência de Expedição - Sintético"));
    EXPECT_TRUE(hasLine(text, "TOTAL  110,150  112,300  5  5"));

    // Breaking by order replaces the line header with an order header. The line description may
    // still appear, but never followed by the header's field gap.
    s.quebra = Quebra::Pedido;
    text = dump(s);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(hasLine(text, "Pedido:  5001  Nota Fiscal:  90001"));
    EXPECT_TRUE(hasLine(text, "Pedido:  5002  Nota Fiscal:  90002"));
    EXPECT_FALSE(text.contains("Cortes Resfriados  "));
    // Under the order break the subtotal keeps its "Total da Linha" caption, but it sums order
    // 5001: 90,150 net over 3 boxes.
    EXPECT_TRUE(hasLine(text, "Total da Linha:  90,150  91,100  3  3"));
    // A product alone in its break still gets its subtotal line.
    EXPECT_TRUE(hasLine(text, "20,000  21,200  2  2"));
}

TEST_F(ShippingReportTest, OrderFilterPrintsTheOrderBlock) {
    FilterState s = loadList100();
    s.kind = ReportKind::Sintetico;
    // The order filter replaces the load-list filter, and that is the case in which the synthetic
    // header prints the order block with client, agent and vehicle.
    s.romaneio.on = false;
    s.pedido = {true, 5001, QStringLiteral("São Paulo - Capital")};
    s.imprimirObservacao = true;
    const QString text = dump(s);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(hasLine(text, "Cliente:  501  -  Supermercado Boa Compra Ltda"));
    EXPECT_TRUE(hasLine(text, "Agente:  31  -  Representações Paulista Ltda"));
    EXPECT_TRUE(hasLine(text, "Placa:  ABC1D23  Container:  -"));
    EXPECT_TRUE(text.contains("Observação:  Entregar até as 10h. Doca 3"));
    // The band height is read after dump, so it reflects how the last run adjusted the layout:
    // 63.76 with the order block and 43.13 without it.
    EXPECT_DOUBLE_EQ(layouts_.ppSintetico().band("ppHeaderBand2").height, 63.76);

    s.pedido.on = false;
    s.romaneio.on = true;
    const QString without = dump(s);
    EXPECT_FALSE(without.contains("Placa:"));
    EXPECT_DOUBLE_EQ(layouts_.ppSintetico().band("ppHeaderBand2").height, 43.13);
}

TEST_F(ShippingReportTest, LoadListObservationsInTheSyntheticSummary) {
    FilterState s = loadList100();
    s.kind = ReportKind::Sintetico;
    s.imprimirObservacao = true;
    const QString text = dump(s);
    SCOPED_TRACE(text.toStdString());
    // The observations carry their order number as a prefix. The check further down requires the
    // slaughter-lot summary ("Fecha Prod.") to come after them.
    const qsizetype observations =
        text.indexOf("Observação:  (Pedido: 5001) Entregar até as 10h. Doca 3");
    ASSERT_GE(observations, 0);
    EXPECT_TRUE(hasLine(text, "(Pedido: 5002)"));
    EXPECT_GT(text.indexOf("Fecha Prod."), observations);

    s.imprimirObservacao = false;
    EXPECT_FALSE(dump(s).contains("(Pedido: "));
}

TEST_F(ShippingReportTest, NoRowsNoSummary) {
    FilterState s = loadList100();
    // No load list with this code exists in the fixture.
    s.romaneio.code = 987654;
    EXPECT_EQ(dump(s), QStringLiteral("<no rows>"));
    // The summary query is never opened when the main query is empty.
    EXPECT_FALSE(resumo_.isActive());
}

// The analytic layout over rows made here: what the fixture is too small to show.
class AnalyticLayoutTest : public ::testing::Test {
protected:
    // box() fills cells by position, so it depends on the order of columns(). The positions are 0
    // NUMERO_PEDIDO, 6 PRODUCAO, 8 COD_PRODUTO, 9 DESC_PRODUTO, 12 CODIGO_LINHA, 13
    // DESCRICAO_LINHA, 27 PESO_BRUTO and 28 PESO.
    AnalyticLayoutTest()
        : rows_(columns()),
          resumo_(QStringList{"DATA_PRODUCAO", "NUMERO_LOTE", "DATA_ABATE", "ORIGEM",
                              "MENOR_DATA_VALIDADE", "MAIOR_DATA_VALIDADE"}) {}

    static QStringList columns() {
        return {"NUMERO_PEDIDO",
                "NUMERO_ROMANEIO",
                "DATA_PEDIDO",
                "DATA_FATURAMENTO",
                "RAZAO_CLIENTE",
                "CAIXA",
                "PRODUCAO",
                "PRODUCAO_ORIGEM",
                "COD_PRODUTO",
                "DESC_PRODUTO",
                "QTDE_LOTE",
                "MOVIMENTACAO",
                "CODIGO_LINHA",
                "DESCRICAO_LINHA",
                "Descrição_Agente",
                "OBSERVACAO",
                "PRATELEIRA",
                "TIPO_CLASSIFICACAO",
                "CODIGO_CLIENTE",
                "CODIGO_MOTORISTA",
                "MOTORISTA",
                "PLACA",
                "NUMERO_CONTAINER",
                "CODIGO_AGENTE",
                "QUANTIDADE",
                "RASTREABILIDADE",
                "ID_TABELA_PCP",
                "PESO_BRUTO",
                "PESO",
                "VALIDADE",
                "NOTA_SAIDA"};
    }
    void box(int pedido, int produto, const char* producao, double peso) {
        // Every cell that is not assigned keeps a default Variant. That is why the two count
        // columns of the totals print 0 in these tests.
        std::vector<Variant> row(columns().size());
        row[0] = pedido;
        row[6] = QString::fromLatin1(producao);
        row[8] = produto;
        row[9] = QStringLiteral("Produto %1").arg(produto);
        row[12] = 3;
        row[13] = QStringLiteral("Bovinos");
        // The same value goes into gross and net weight, so both sum columns of each total are
        // equal.
        row[27] = peso;
        row[28] = peso;
        rows_.addRow(std::move(row));
    }
    QString dump() {
        report::DataSources sources;
        sources.main = &rows_;
        sources.named.insert(QStringLiteral("resumo"), &resumo_);
        FilterState s;
        s.romaneio = {true, 1, {}};
        // layouts_ is adjusted for a load-list filter, as the analytic run does, before the layout
        // is handed to the generator. The print time passed below is 0.
        layouts_.adjust(s);
        report::Generator generator(layouts_.ppAnalitico(), sources, 0);
        return report::dumpReport(generator);
    }

    // Rows from memory: nothing reads the database.
    db::Database none_{QStringLiteral("none")};
    shipping::ShippingLayouts layouts_{readers(none_)};
    report::MemoryDataset rows_;
    report::MemoryDataset resumo_;
};

TEST_F(AnalyticLayoutTest, PackingDateSubtotalBetweenTwoProductsOfOneDate) {
    PortugueseFormats pt;
    box(1, 10, "01/03/2024", 1.5);
    box(1, 20, "01/03/2024", 2.5);
    const QString text = dump();
    SCOPED_TRACE(text.toStdString());
    // The two products share a packing date and still each get their own date subtotal, 1,500 and
    // 2,500, so the caption appears twice.
    EXPECT_EQ(text.count("Total da Data Produção"), 2);
    EXPECT_TRUE(hasLine(text, "Total da Data Produção  1,500  1,500  0  0"));
    EXPECT_TRUE(hasLine(text, "Total da Data Produção  2,500  2,500  0  0"));
}

TEST_F(AnalyticLayoutTest, NegativeSumsKeepSeparatorsAndDecimals) {
    PortugueseFormats pt;
    box(1, 10, "01/03/2024", -1000);
    box(1, 10, "01/03/2024", -234.5);
    // -1000 + -234.5 = -1234.5, which prints as "-1.234,500": the thousands dot, the decimal comma
    // and three decimals all survive the minus sign.
    EXPECT_TRUE(hasLine(dump(), "TOTAL  -1.234,500  -1.234,500  0  0"));
}

TEST_F(AnalyticLayoutTest, AnOrderSpanningTwoPagesRepeatsItsHeaders) {
    // 120 boxes of the same order are enough to run past one page.
    for (int i = 0; i < 120; ++i)
        box(7, 10, "01/03/2024", 1);
    const QString text = dump();
    // Splitting on the page markers and dropping empty parts leaves exactly one string per page.
    // Each of those must repeat the order header and the column headings.
    const QStringList pages =
        text.split(QRegularExpression("=== Page \\d+ ===\n"), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("Pedido:  7")) << page.toStdString();
        EXPECT_TRUE(page.contains("Prod.  Descrição")) << page.toStdString();
    }
    // Without PortugueseFormats the default separators apply, so 120 prints with a dot before its
    // three decimals.
    EXPECT_TRUE(text.contains("TOTAL  120.000  120.000"));
}

// The summary's dates carry no display format: two lots that differ only by time of day print
// as two different lines.
TEST_F(AnalyticLayoutTest, SlaughterSummaryDatesKeepTheirTime) {
    PortugueseFormats pt;
    box(1, 10, "01/03/2024", 1);
    // Times are day fractions added to the date's serial value. 8.0 / 24 gives 08:00 and 14.5 / 24
    // gives 14:30, while the expiry dates fall 30 and 40 days later.
    const double day = datetime::fromDate(QDate(2024, 3, 1));
    for (double hour : {8.0, 14.5})
        resumo_.addRow({Variant::dateTime(day + hour / 24), Variant(7), Variant::dateTime(day),
                        Variant(QStringLiteral("Fazenda Boa Vista")), Variant::dateTime(day + 30),
                        Variant::dateTime(day + 40)});
    const QString text = dump();
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2024 08:00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2024 14:30:00")));
}

} // namespace
} // namespace nexar::test
