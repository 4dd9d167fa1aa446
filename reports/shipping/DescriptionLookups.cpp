#include "reports/shipping/DescriptionLookups.h"

#include "datamodule/SessionUtils.h"
#include "reports/shipping/Searches.h"

namespace nexar::shipping {

DescriptionLookup descriptionLookup(CodeField field, const FilterState& state) {
    switch (field) {
    case CodeField::Romaneio:
        return {QStringLiteral("NEXAR_VEN.ROMANEIO"),
                QStringLiteral("PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')"),
                QStringLiteral("SEQUENCIAL_ROMANEIO"),
                state.regiao.code <= 0
                    ? QString()
                    : QStringLiteral("SEQUENCIAL_REGIAO_VENDA = ") + sqlNumber(state.regiao.code)};
    case CodeField::Pedido:
        return {QStringLiteral("NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REGIAO_VENDA REG"),
                QStringLiteral("REG.NOME"), QStringLiteral("SEQUENCIAL_PEDIDO"),
                QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA")};
    case CodeField::Produto:
        return {QStringLiteral("NEXAR_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                QStringLiteral("CODIGO_PRODUTO"), QString()};
    case CodeField::Cliente:
        return {QStringLiteral("NEXAR_VEN.PEDIDO PED, NEXAR_FIN.CLIENTE CLI"),
                QStringLiteral("CLI.RAZAO_SOCIAL"), QStringLiteral("CLI.CODIGO_CLIENTE"),
                QStringLiteral("PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE")};
    case CodeField::Agente:
        return {QStringLiteral("NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REPRESENTANTE REP"),
                QStringLiteral("REP.RAZAO_SOCIAL"), QStringLiteral("REP.CODIGO_REPRESENTANTE"),
                QStringLiteral("PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE")};
    case CodeField::Regiao:
        if (state.regionMode())
            return {QStringLiteral("NEXAR_FIN.REGIAO_VENDA"), QStringLiteral("NOME"),
                    QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QString()};
        return {QStringLiteral("NEXAR_VEN.EQUIPE_VENDA"), QStringLiteral("DESCRICAO"),
                QStringLiteral("ID_EQUIPE_VENDA"), QString()};
    case CodeField::OrdemProducao:
        return {QStringLiteral("NEXAR_PCP.TABELA_PCP"), QStringLiteral("DESCRICAO"),
                QStringLiteral("ID_TABELA_PCP"), QString()};
    }
    return {};
}

QString describeCode(CodeField field, const FilterState& state, double code) {
    if (code == 0) {
        if (field == CodeField::Regiao)
            return QStringLiteral("<Todas>");
        if (field == CodeField::OrdemProducao)
            return QStringLiteral(" ");
        return {};
    }
    const DescriptionLookup l = descriptionLookup(field, state);
    return datamodule::BuscaValor(l.table, l.field, l.keyField, l.condition, Variant(code))
        .toString();
}

} // namespace nexar::shipping
