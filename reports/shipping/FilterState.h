#pragma once

#include <QString>

namespace nexar::shipping {

enum class ReportKind { Analitico = 0, Sintetico = 1 };
enum class Quebra { Linha = 0, Pedido = 1 };

// A filter row with a numeric code. A code of 0 or less means "no value" wherever a summary
// reads it; a switched-on filter still compares with whatever code it holds.
struct CodeFilter {
    bool on = false;
    qint64 code = 0;
    QString description; // the navy label beside the code
};

struct TextFilter {
    bool on = false;
    QString text;
};

// Dates in days since 1899-12-30; production, packing and invoicing hold whole days, the
// movement range dates with a time of day.
struct DateRange {
    bool on = false;
    double from = 0;
    double to = 0;
};

// Everything a shipping report run reads from the filter window, as plain values, so the
// statement builder, the layout adjustments and the print events run the same with or without
// a window.
struct FilterState {
    double empresa = 0;
    QString empresaRazaoSocial; // "( 01) NAME", as the company list shows it
    QString filtroDigitacaoPedido = QStringLiteral("R");

    CodeFilter regiao; // region in region mode, sales team in team mode
    CodeFilter romaneio;
    CodeFilter pedido;
    CodeFilter agente;
    CodeFilter cliente;
    CodeFilter produto;
    TextFilter linhas; // comma-separated product-line codes
    TextFilter caixa;
    CodeFilter ordemProducao;
    DateRange producao;
    DateRange embalagem;
    DateRange movimento;
    DateRange faturamento;
    TextFilter unidadeFabril;

    bool imprimirObservacao = false;
    bool codRastreabilidade = false;
    ReportKind kind = ReportKind::Analitico;
    Quebra quebra = Quebra::Linha;
    QString nomeRelatorio = QStringLiteral("Conferência de Expedição - Analítico");

    bool regionMode() const { return filtroDigitacaoPedido == QLatin1String("R"); }
    bool synthetic() const { return kind == ReportKind::Sintetico; }
};

// The report name the window proposes for a kind.
QString defaultReportName(ReportKind kind);
// The caption of the region row: "Região" in region mode, "Equipe" in team mode.
QString regionCaption(const FilterState& state);
// A code as its box shows it: its digits, no separators.
QString codeText(qint64 code);
// A code box's value as a code: the box holds whole numbers only, so nothing is cut; a value
// past the range of codes becomes the nearest end of it.
qint64 codeOf(double boxValue);

} // namespace nexar::shipping
