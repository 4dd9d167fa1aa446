#pragma once

#include "reports/shipping/FilterState.h"

namespace nexar::db {
class Query;
}

namespace nexar::shipping {

class ShippingLayouts;

// What a run came to: rows to print, or nothing, and then what the user is told.
struct RunResult {
    bool hasRows = false;

    static QString nothingToPrint() { return QStringLiteral("Não há nada para Imprimir!!!"); }
    // Empty when there are rows.
    QString message() const { return hasRows ? QString() : nothingToPrint(); }
};

// One run's statements, as the window and the headless runner both make them, on the database
// the queries were made on: the kind choice, the report statement built and opened after the
// layouts are adjusted to the filters, and the slaughter summary when the report has rows
// (without rows the summary keeps its previous state). Raises ELineListError before any query
// for a bad line list.
RunResult openShippingRun(FilterState& state, ShippingLayouts& layouts, db::Query& expedicao,
                          db::Query& resumo);

// Builds and opens the slaughter-lot summary of a run.
void openResumoAbate(const FilterState& state, db::Query& resumo);

// What follows the opening of the report query: weights shown with three decimals.
void afterOpenExpedicao(db::Query& expedicao);

} // namespace nexar::shipping
