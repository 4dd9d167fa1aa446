#include "reports/shipping/FilterChecks.h"

#include "reports/shipping/Filters.h"

namespace nexar::shipping {

namespace {

// The filters that make a report on their own; the region or team never does.
int restrictingFilters(const FilterState& s) {
    int count = 0;
    for (const FilterRow& row : filterRows())
        count += row.restricts && row.on(s) ? 1 : 0;
    return count;
}

} // namespace

std::optional<FilterProblem> checkFilters(const FilterState& s) {
    const int count = restrictingFilters(s);
    if (count == 0)
        return FilterProblem{QStringLiteral("É Necessário escolher uma das opções!!!"),
                             &filterRow("romaneio"), false};
    for (const FilterRow& row : filterRows()) {
        if (!row.reversedMessage)
            continue;
        const DateRange& range = s.*row.period;
        if (range.on && range.from > range.to)
            return FilterProblem{QString::fromUtf8(row.reversedMessage), &row, true};
    }
    for (const FilterRow& row : filterRows()) {
        if (row.aloneWithoutCode && count == 1 && row.on(s) &&
            codeText((s.*row.code).code) == QLatin1String("0"))
            return FilterProblem{QString::fromUtf8(row.aloneWithoutCode), &row, false};
    }
    return std::nullopt;
}

} // namespace nexar::shipping
