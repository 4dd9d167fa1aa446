#include "reports/shipping/FilterChecks.h"

namespace nexar::shipping {

namespace {

// The filters that make a report on their own; the region or team never does.
int restrictingFilters(const FilterState& s) {
    const bool on[] = {s.romaneio.on,     s.pedido.on,        s.cliente.on,   s.produto.on,
                       s.caixa.on,        s.ordemProducao.on, s.producao.on,  s.movimento.on,
                       s.linhas.on,       s.faturamento.on,   s.embalagem.on, s.agente.on,
                       s.unidadeFabril.on};
    int count = 0;
    for (bool b : on)
        count += b ? 1 : 0;
    return count;
}

bool reversed(const DateRange& range) {
    return range.on && range.from > range.to;
}

} // namespace

std::optional<FilterProblem> checkFilters(const FilterState& s) {
    const int count = restrictingFilters(s);
    if (count == 0)
        return FilterProblem{QStringLiteral("É Necessário escolher uma das opções!!!"),
                             QStringLiteral("cbRomaneio")};
    if (reversed(s.producao))
        return FilterProblem{QStringLiteral("Data de Produção Inválida!!!"),
                             QStringLiteral("cxDateProducaoInicial")};
    if (reversed(s.embalagem))
        return FilterProblem{QStringLiteral("Data de Produção Inválida!!!"),
                             QStringLiteral("cxDateEtiquetaInicial")};
    if (reversed(s.movimento))
        return FilterProblem{QStringLiteral("Data de Movimentação Inválida!!!"),
                             QStringLiteral("cxDateMovimentoInicial")};
    if (reversed(s.faturamento))
        return FilterProblem{QStringLiteral("Data de Faturamento Inválida!!!"),
                             QStringLiteral("cxDateFaturamentoInicial")};
    if (count == 1 && s.ordemProducao.on && codeText(s.ordemProducao.code) == QLatin1String("0"))
        return FilterProblem{QStringLiteral("É Necessário escolher mais uma das opções ou "
                                            "informar um número de Ordem de Produção!!!"),
                             QStringLiteral("cbOp")};
    return std::nullopt;
}

} // namespace nexar::shipping
