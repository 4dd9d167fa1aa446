#pragma once

#include <span>
#include <string_view>

namespace nexar::services {

// The thirteen contract units in the order the module initializes them.
std::span<const std::string_view> contractUnitNames();

// Runs every unit's initialization in that order; each registers once per load.
void initializeContractUnits();
// Runs the finalizations in reverse order; the registrations stay.
void finalizeContractUnits();

} // namespace nexar::services
