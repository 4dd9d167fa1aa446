#pragma once

#include "reports/shipping/FilterState.h"

#include <optional>

namespace nexar::shipping {

struct FilterRow;

// A filter combination the view and print commands refuse: the message the user sees and the
// filter whose control takes the focus, its switch or its first edit.
struct FilterProblem {
    QString message;
    const FilterRow* row;
    bool atEdit;
};

// The checks of the view and print commands, in their order; none when the run may go on.
std::optional<FilterProblem> checkFilters(const FilterState& state);

} // namespace nexar::shipping
