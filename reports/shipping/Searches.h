#pragma once

#include "reports/shipping/FilterState.h"

namespace nexar::shipping {

struct FilterRow;

// What a search button hands the lookup dialog: the statement with the filters already set
// written in as numbers, the default search column and the default operator (1 "Iniciado",
// 2 "Finalizado", 3 "Contendo"). The result column is always the first.
struct SearchRequest {
    QString sql;
    int defaultField = 1;
    int defaultOperator = 1;
};

// visualizarRegioes is the user's employee flag (0 without an employee row): 1 sees every region.
SearchRequest searchRequest(const FilterRow& row, const FilterState& state,
                            double visualizarRegioes);

// The statement file a row's search sends in the state's mode.
QString searchFile(const FilterRow& row, const FilterState& state, double visualizarRegioes);

// A number as an SQL literal: digits with a '.' decimal point, whatever the locale.
QString sqlNumber(double value);

} // namespace nexar::shipping
