#pragma once

#include "reports/shipping/FilterState.h"

namespace nexar::shipping {

struct FilterRow;

// The one-value lookup of a code field: table, field, key field and condition texts.
struct DescriptionLookup {
    QString table;
    QString field;
    QString keyField;
    QString condition;
};

// The lookup of a code row in the state's mode, with the other codes it names written in.
DescriptionLookup descriptionLookup(const FilterRow& row, const FilterState& state);

// The label text for a code: looked up in the database for codes other than 0; for 0 the row's
// own text (empty, "<Todas>" for the region or team, a blank for the production order).
QString describeCode(const FilterRow& row, const FilterState& state, qint64 code);

// Every switched-on code described, as the window shows them beside the codes.
void describeCodes(FilterState& state);

} // namespace nexar::shipping
