#include "platform/soap/Census.h"

#include "platform/soap/Registries.h"

namespace nexar::soap {

std::size_t CallCounts::total() const {
    return interfaces + soapActions + invokeOptions + methods + params + classes + arrays + enums +
           aliases + builtIns + propNames;
}

CallCounts& CallCounts::operator+=(const CallCounts& o) {
    interfaces += o.interfaces;
    soapActions += o.soapActions;
    invokeOptions += o.invokeOptions;
    methods += o.methods;
    params += o.params;
    classes += o.classes;
    arrays += o.arrays;
    enums += o.enums;
    aliases += o.aliases;
    builtIns += o.builtIns;
    propNames += o.propNames;
    operations += o.operations;
    return *this;
}

std::map<std::string, CallCounts> censusByUnit() {
    std::map<std::string, CallCounts> units;
    for (const InterfaceEntry& e : InvRegistry().interfaces()) {
        CallCounts& c = units[e.info->unit];
        ++c.interfaces;
        c.soapActions += e.soapActionRegistered;
        c.invokeOptions += e.invokeOptionsRegistered;
        c.methods += e.methods.size();
        c.params += e.params.size();
        c.operations += e.info->methodCount;
    }
    for (const TypeEntry& e : RemClassRegistry().types()) {
        CallCounts& c = units[e.info->unit];
        switch (e.kind) {
        case XSKind::BuiltIn:
            ++c.builtIns;
            break;
        case XSKind::Class:
            ++c.classes;
            break;
        case XSKind::Array:
            ++c.arrays;
            break;
        case XSKind::Enum:
            ++c.enums;
            break;
        case XSKind::Alias:
            ++c.aliases;
            break;
        }
    }
    for (const ExternalPropName& p : RemClassRegistry().externalPropNames())
        ++units[p.info->unit].propNames;
    return units;
}

} // namespace nexar::soap
