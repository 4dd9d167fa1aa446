#pragma once

#include <string>

namespace nexar::contracts {

// One line per contract unit, in module order, with the number of registry calls of each kind,
// then the totals and the built-in types.
std::string countsTable();

// Every entry that one unit registered, in registration order; empty when the unit is unknown.
std::string unitEntries(const std::string& unit);

} // namespace nexar::contracts
