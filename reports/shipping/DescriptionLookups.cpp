#include "reports/shipping/DescriptionLookups.h"

#include "datamodule/SessionUtils.h"
#include "reports/shipping/Filters.h"
#include "reports/shipping/Searches.h"

namespace nexar::shipping {

DescriptionLookup descriptionLookup(const FilterRow& row, const FilterState& state) {
    const CodeLookup& l = !state.regionMode() && row.teamLookup.table ? row.teamLookup : row.lookup;
    QString condition = QString::fromUtf8(l.condition);
    for (const FilterRow& other : filterRows()) {
        if (!other.placeholder || !condition.contains(QLatin1String(other.placeholder)))
            continue;
        const qint64 code = (state.*other.code).code;
        if (code <= 0)
            condition.clear();
        else
            condition.replace(QLatin1String(other.placeholder), codeText(code));
    }
    return {QString::fromUtf8(l.table), QString::fromUtf8(l.field), QString::fromUtf8(l.keyField),
            condition};
}

QString describeCode(const FilterRow& row, const FilterState& state, qint64 code) {
    if (code == 0)
        return QString::fromUtf8(row.zeroText);
    const DescriptionLookup l = descriptionLookup(row, state);
    return datamodule::BuscaValor(l.table, l.field, l.keyField, l.condition,
                                  Variant(static_cast<double>(code)))
        .toString();
}

void describeCodes(FilterState& state) {
    for (const FilterRow& row : filterRows()) {
        if (!row.hasDescription() || !row.on(state))
            continue;
        CodeFilter& filter = state.*row.code;
        filter.description = describeCode(row, state, filter.code);
    }
}

} // namespace nexar::shipping
