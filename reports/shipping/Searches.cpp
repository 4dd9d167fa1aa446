#include "reports/shipping/Searches.h"

#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

namespace {

struct SearchEntry {
    Search search;
    const char* teamFile;
    const char* regionFile;
    int defaultField;
    int defaultOperator;
};

constexpr SearchEntry kSearches[] = {
    {Search::Romaneio, "01_romaneios_equipe", "02_romaneios_regiao", 3, 1},
    {Search::Pedido, "03_pedidos_equipe", "04_pedidos_regiao", 3, 1},
    {Search::Produto, "05_produtos_equipe", "05_produtos_regiao", 2, 1},
    {Search::Cliente, "06_clientes_equipe", "07_clientes_regiao", 2, 3},
    {Search::Agente, "08_agentes_equipe", "09_agentes_regiao", 2, 3},
    {Search::Regiao, "10_equipes", "11_regioes_usuario", 2, 2},
    {Search::OrdemProducao, "13_tabelas_pcp", "13_tabelas_pcp", 2, 3},
};

const SearchEntry& entryFor(Search search) {
    for (const SearchEntry& e : kSearches)
        if (e.search == search)
            return e;
    return kSearches[0];
}

} // namespace

QString sqlNumber(double value) {
    return QString::number(value, 'g', 15);
}

QString searchFile(Search search, const FilterState& state, double visualizarRegioes) {
    const SearchEntry& e = entryFor(search);
    QString name = QLatin1String(state.regionMode() ? e.regionFile : e.teamFile);
    if (search == Search::Regiao && state.regionMode() && visualizarRegioes == 1)
        name = QStringLiteral("12_regioes_todas");
    return QStringLiteral("searches/%1.sql").arg(name);
}

SearchRequest searchRequest(Search search, const FilterState& state, double visualizarRegioes) {
    const SearchEntry& e = entryFor(search);
    QString sql = statementText(searchFile(search, state, visualizarRegioes));
    // Only numbers the window holds enter the text, never typed characters.
    const std::pair<const char*, double> values[] = {{"{c}", state.empresa},
                                                     {"{g}", state.regiao.code},
                                                     {"{l}", state.romaneio.code},
                                                     {"{o}", state.pedido.code},
                                                     {"{a}", state.agente.code}};
    for (const auto& [placeholder, value] : values)
        sql.replace(QLatin1String(placeholder), sqlNumber(value));
    return {sql, e.defaultField, e.defaultOperator};
}

} // namespace nexar::shipping
