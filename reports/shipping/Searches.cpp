#include "reports/shipping/Searches.h"

#include "reports/shipping/Filters.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

QString sqlNumber(double value) {
    return QString::number(value, 'g', 15);
}

QString searchFile(const FilterRow& row, const FilterState& state, double visualizarRegioes) {
    const CodeSearch& s = row.search;
    const char* name = state.regionMode() ? s.regionFile : s.teamFile;
    if (state.regionMode() && s.allRegionsFile && visualizarRegioes == 1)
        name = s.allRegionsFile;
    return QStringLiteral("searches/%1.sql").arg(QLatin1String(name));
}

SearchRequest searchRequest(const FilterRow& row, const FilterState& state,
                            double visualizarRegioes) {
    QString sql = statementText(searchFile(row, state, visualizarRegioes));
    // Only numbers the window holds enter the text, never typed characters.
    sql.replace(QStringLiteral("{c}"), sqlNumber(state.empresa));
    for (const FilterRow& other : filterRows())
        if (other.placeholder)
            sql.replace(QLatin1String(other.placeholder), codeText((state.*other.code).code));
    return {sql, row.search.defaultField, row.search.defaultOperator};
}

} // namespace nexar::shipping
