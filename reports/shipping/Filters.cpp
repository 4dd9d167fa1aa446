#include "reports/shipping/Filters.h"

#include "platform/core/Exception.h"

#include <cstring>

namespace nexar::shipping {

namespace {

// The statement order: the report appends the conditions of the switched-on rows in this order.
const FilterRow kRows[] = {
    {.name = "regiao",
     .value = FilterValue::Code,
     .code = &FilterState::regiao,
     .line = "REGIAO",
     .param = "SEQUENCIAL_REGIAO_VENDA",
     .teamLine = "EQUIPE",
     .teamParam = "ID_EQUIPE_VENDA",
     .lookup = {"NEXAR_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", ""},
     .teamLookup = {"NEXAR_VEN.EQUIPE_VENDA", "DESCRICAO", "ID_EQUIPE_VENDA", ""},
     .zeroText = "<Todas>",
     .search = {"10_equipes", "11_regioes_usuario", 2, 2, "12_regioes_todas"},
     .placeholder = "{g}",
     .restricts = false,
     .help = "sales region (region mode) or sales team (team mode)"},
    {.name = "romaneio",
     .value = FilterValue::Code,
     .code = &FilterState::romaneio,
     .line = "ROMANEIO",
     .param = "SEQ_ROM",
     .lookup = {"NEXAR_VEN.ROMANEIO", "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
                "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_REGIAO_VENDA = {g}"},
     .search = {"01_romaneios_equipe", "02_romaneios_regiao", 3, 1},
     .placeholder = "{l}",
     .help = "load list number"},
    {.name = "pedido",
     .value = FilterValue::Code,
     .code = &FilterState::pedido,
     .line = "PEDIDO",
     .param = "SEQ_PED",
     .orderDetails = true,
     .lookup = {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REGIAO_VENDA REG", "REG.NOME", "SEQUENCIAL_PEDIDO",
                "PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"},
     .search = {"03_pedidos_equipe", "04_pedidos_regiao", 3, 1},
     .placeholder = "{o}",
     .help = "order number"},
    {.name = "agente",
     .value = FilterValue::Code,
     .code = &FilterState::agente,
     .line = "AGENTE",
     .param = "cod_rep",
     .lookup = {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REPRESENTANTE REP", "REP.RAZAO_SOCIAL",
                "REP.CODIGO_REPRESENTANTE", "PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"},
     .search = {"08_agentes_equipe", "09_agentes_regiao", 2, 3},
     .placeholder = "{a}",
     .help = "sales agent code"},
    {.name = "cliente",
     .value = FilterValue::Code,
     .code = &FilterState::cliente,
     .line = "CLIENTE",
     .param = "COD_CLI",
     .lookup = {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.CLIENTE CLI", "CLI.RAZAO_SOCIAL",
                "CLI.CODIGO_CLIENTE", "PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"},
     .search = {"06_clientes_equipe", "07_clientes_regiao", 2, 3},
     .help = "customer code"},
    {.name = "produto",
     .value = FilterValue::Code,
     .code = &FilterState::produto,
     .line = "PRODUTO",
     .param = "COD_PROD",
     .lookup = {"NEXAR_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", ""},
     .search = {"05_produtos_equipe", "05_produtos_regiao", 2, 1},
     .help = "product code"},
    {.name = "linhas",
     .value = FilterValue::Lines,
     .text = &FilterState::linhas,
     .line = "LINHAS",
     .help = "product lines, comma-separated codes (\"3,12\")"},
    {.name = "caixa",
     .value = FilterValue::Text,
     .text = &FilterState::caixa,
     .line = "CAIXA",
     .param = "CAIXA",
     .analyticOnly = "the box number is for the analytic kind only",
     .help = "box number (analytic kind only)"},
    {.name = "producao",
     .value = FilterValue::Days,
     .period = &FilterState::producao,
     .line = "PRODUCAO",
     .param = "DT_PROD_INI",
     .paramTo = "DT_PROD_FIM",
     .outerFile = "report/where_producao.sql",
     .reversedMessage = "Data de Produção Inválida!!!",
     .help = "production period"},
    {.name = "embalagem",
     .value = FilterValue::Days,
     .period = &FilterState::embalagem,
     .line = "EMBALAGEM",
     .param = "DT_ETQ_INI",
     .paramTo = "DT_ETQ_FIM",
     .reversedMessage = "Data de Produção Inválida!!!",
     .help = "packing-label period"},
    {.name = "movimento",
     .value = FilterValue::Moments,
     .period = &FilterState::movimento,
     .line = "MOVIMENTO",
     .param = "DT_MOVIM_INI",
     .paramTo = "DT_MOVIM_FIM",
     .reversedMessage = "Data de Movimentação Inválida!!!",
     .help = "movement period, dates with time"},
    {.name = "faturamento",
     .value = FilterValue::DaysAsMoments,
     .period = &FilterState::faturamento,
     .line = "FATURAMENTO",
     .param = "DT_FATURA_INI",
     .paramTo = "DT_FATURA_FIM",
     .reversedMessage = "Data de Faturamento Inválida!!!",
     .help = "invoicing period"},
    {.name = "unidade",
     .value = FilterValue::Text,
     .text = &FilterState::unidadeFabril,
     .line = "UNIDADE_FABRIL",
     .param = "UNID_FABRIL",
     .help = "plant code: the last three characters of the box number"},
    {.name = "op",
     .value = FilterValue::Code,
     .code = &FilterState::ordemProducao,
     .line = "ORDEM_PRODUCAO",
     .param = "ID_TABELA_PCP",
     .needsCode = true,
     .lookup = {"NEXAR_PCP.TABELA_PCP", "DESCRICAO", "ID_TABELA_PCP", ""},
     .zeroText = " ",
     .search = {"13_tabelas_pcp", "13_tabelas_pcp", 2, 3},
     .aloneWithoutCode = "É Necessário escolher mais uma das opções ou informar um número de "
                         "Ordem de Produção!!!",
     .analyticOnly = "a production-order report is always analytic",
     .help = "production order (production table) number"},
};

} // namespace

bool FilterRow::on(const FilterState& state) const {
    if (code)
        return (state.*code).on;
    if (text)
        return (state.*text).on;
    return (state.*period).on;
}

std::span<const FilterRow> filterRows() {
    return kRows;
}

const FilterRow& filterRow(const char* name) {
    for (const FilterRow& row : kRows)
        if (std::strcmp(row.name, name) == 0)
            return row;
    throw Exception(QStringLiteral("No filter \"%1\".").arg(QLatin1String(name)));
}

} // namespace nexar::shipping
