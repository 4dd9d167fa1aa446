#pragma once

#include "reports/shipping/FilterState.h"

namespace nexar::shipping {

// The code fields whose description label is looked up on exit.
enum class CodeField { Romaneio, Pedido, Produto, Cliente, Agente, Regiao, OrdemProducao };

// The one-value lookup of a code field: table, field, key field and condition texts.
struct DescriptionLookup {
    QString table;
    QString field;
    QString keyField;
    QString condition;
};

DescriptionLookup descriptionLookup(CodeField field, const FilterState& state);

// The label text for a code: looked up in the database for codes other than 0; for 0 empty,
// except "<Todas>" for the region or team and a single blank for the production order.
QString describeCode(CodeField field, const FilterState& state, double code);

} // namespace nexar::shipping
