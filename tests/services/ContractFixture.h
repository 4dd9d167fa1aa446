#pragma once

#include "platform/soap/Registries.h"
#include "services/ContractUnits.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nexar::test {

// The contract units registered as the module's load does; later calls register nothing.
inline void registerContracts() {
    services::initializeContractUnits();
}

inline const soap::InterfaceEntry& interfaceNamed(const std::vector<soap::InterfaceEntry>& all,
                                                  const std::string& name) {
    const auto it = std::find_if(all.begin(), all.end(), [&](const soap::InterfaceEntry& e) {
        return e.info->name == name;
    });
    if (it == all.end())
        throw std::runtime_error("no interface " + name);
    return *it;
}

// The type entries of one unit with the given registered name.
inline std::vector<soap::TypeEntry> typesNamed(const std::string& unit, const std::string& name) {
    std::vector<soap::TypeEntry> found;
    for (const soap::TypeEntry& e : soap::RemClassRegistry().types())
        if (e.info->unit == unit && e.name == name)
            found.push_back(e);
    return found;
}

} // namespace nexar::test
