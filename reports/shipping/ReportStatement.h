#pragma once

#include "reports/shipping/FilterState.h"

namespace nexar::db {
class Query;
}

namespace nexar::shipping {

// The template a run starts from, after kind, order-entry mode and traceability option.
QString templateName(const FilterState& state);

// The kind choice of a run: the synthetic kind takes no box number.
void chooseKind(FilterState& state);

// Replaces the query's statement with the report statement for the filters and binds its
// parameters: template, one condition line per switched-on filter, the company, the closing
// clauses of the kind and, for the synthetic kind, the break. Raises ELineListError for a line
// list that is not a list of whole numbers before touching the query.
void buildReportStatement(const FilterState& state, db::Query& query);

// The same for the slaughter-lot summary.
void buildResumoAbate(const FilterState& state, db::Query& query);

// The detail columns the synthetic statement gains with the order filter.
QString detailColumns();

} // namespace nexar::shipping
