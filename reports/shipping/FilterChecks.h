#pragma once

#include "reports/shipping/FilterState.h"

#include <optional>

namespace nexar::shipping {

// A filter combination the view and print commands refuse: the message the user sees and the
// object name of the control that takes the focus.
struct FilterProblem {
    QString message;
    QString control;
};

// The checks of the view and print commands, in their order; none when the run may go on.
std::optional<FilterProblem> checkFilters(const FilterState& state);

} // namespace nexar::shipping
