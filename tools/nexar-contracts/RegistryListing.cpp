#include "tools/nexar-contracts/RegistryListing.h"

#include "platform/soap/Census.h"
#include "platform/soap/Registries.h"
#include "services/ContractUnits.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace nexar::contracts {

namespace {

std::string format(const char* pattern, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

std::string row(const std::string& name, const soap::CallCounts& c) {
    return format("%-24s %4zu %4zu %4zu %5zu %5zu %5zu %5zu %5zu %5zu %5zu %5zu %6zu\n",
                  name.c_str(), c.interfaces, c.soapActions, c.invokeOptions, c.operations,
                  c.methods, c.params, c.classes, c.arrays, c.enums, c.aliases, c.propNames,
                  c.total());
}

const char* kindName(soap::XSKind kind) {
    switch (kind) {
    case soap::XSKind::BuiltIn:
        return "built-in";
    case soap::XSKind::Class:
        return "class";
    case soap::XSKind::Array:
        return "array";
    case soap::XSKind::Enum:
        return "enumeration";
    case soap::XSKind::Alias:
        return "alias";
    }
    return "?";
}

} // namespace

std::string countsTable() {
    const auto census = soap::censusByUnit();
    std::string out =
        format("%-24s %4s %4s %4s %5s %5s %5s %5s %5s %5s %5s %5s %6s\n", "unit", "intf", "actn",
               "optn", "ops", "opent", "parm", "class", "array", "enum", "alias", "items", "calls");
    soap::CallCounts total;
    for (std::string_view name : services::contractUnitNames()) {
        const auto it = census.find(std::string(name));
        const soap::CallCounts counts = it == census.end() ? soap::CallCounts{} : it->second;
        out += row(std::string(name), counts);
        total += counts;
    }
    out += row("total", total);
    const auto builtIns = census.find("XSBuiltIns");
    out += format("built-in XML schema types: %zu\n",
                  builtIns == census.end() ? std::size_t{0} : builtIns->second.builtIns);
    out += format("registry memory: %zu bytes\n",
                  soap::InvRegistry().memoryUsed() + soap::RemClassRegistry().memoryUsed());
    return out;
}

std::string unitEntries(const std::string& unit) {
    const auto names = services::contractUnitNames();
    if (std::find(names.begin(), names.end(), unit) == names.end())
        return {};
    struct Line {
        std::uint64_t call;
        std::string text;
    };
    std::vector<Line> lines;
    for (const soap::InterfaceEntry& e : soap::InvRegistry().interfaces()) {
        if (e.info->unit != unit)
            continue;
        std::string text =
            format("interface %s {%s} namespace \"%s\" encoding \"%s\"", e.info->name, e.info->guid,
                   e.nameSpace.c_str(), e.wsdlEncoding.c_str());
        text += format(" action \"%s\"", e.soapAction.c_str());
        if (e.invokeOptionsRegistered)
            text += e.invokeOptions & soap::ioDocument ? " document" : " options";
        text += format(", %u operations\n", static_cast<unsigned>(e.info->methodCount));
        for (const soap::MethodEntry& m : e.methods) {
            text += format("  operation %s %s flags %d\n", m.internalName.c_str(),
                           m.returnAttributes.c_str(), m.flags);
            for (const soap::ParamEntry& p : e.params)
                if (p.methodName == m.internalName)
                    text += format("    parameter %s %s flags %d\n", p.paramName.c_str(),
                                   p.attributes.c_str(), p.flags);
        }
        text.pop_back();
        lines.push_back({e.firstCall, text});
    }
    for (const soap::TypeEntry& e : soap::RemClassRegistry().types())
        if (e.info->unit == unit)
            lines.push_back(
                {e.call, format("%s %s namespace \"%s\"%s%s%s", kindName(e.kind), e.name.c_str(),
                                e.nameSpace.c_str(), e.externalName.empty() ? "" : " external \"",
                                e.externalName.c_str(), e.externalName.empty() ? "" : "\"")});
    for (const soap::ExternalPropName& p : soap::RemClassRegistry().externalPropNames())
        if (p.info->unit == unit)
            lines.push_back({p.call, format("  property %s.%s %s", p.info->name, p.propName.c_str(),
                                            p.externalName.c_str())});
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return a.call < b.call; });
    std::string out;
    for (const Line& l : lines)
        out += l.text + "\n";
    return out;
}

} // namespace nexar::contracts
