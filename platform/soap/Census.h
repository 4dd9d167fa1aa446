#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace nexar::soap {

// How many registry calls of each kind a unit made, read back from the registries.
struct CallCounts {
    std::size_t interfaces = 0;
    std::size_t soapActions = 0;
    std::size_t invokeOptions = 0;
    std::size_t methods = 0;
    std::size_t params = 0;
    std::size_t classes = 0;
    std::size_t arrays = 0;
    std::size_t enums = 0;
    std::size_t aliases = 0;
    std::size_t builtIns = 0;
    std::size_t propNames = 0;
    // Declared operations of the registered interfaces, whether or not they carry metadata.
    std::size_t operations = 0;

    std::size_t total() const;
    CallCounts& operator+=(const CallCounts& other);
    bool operator==(const CallCounts&) const = default;
};

// Counts per declaring unit (built-in types under "XSBuiltIns").
std::map<std::string, CallCounts> censusByUnit();

} // namespace nexar::soap
