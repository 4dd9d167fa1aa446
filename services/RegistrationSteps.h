#pragma once

#include "platform/soap/TypeInfo.h"

#include <span>

namespace nexar::services {

// One call of a unit's registration with the SOAP runtime; every argument is a constant.
enum class Call {
    Interface,     // a: namespace, b: WSDL encoding (documentation and external name empty)
    SOAPAction,    // a: default SOAP action
    InvokeOptions, // flags: the options
    Method,        // a: operation, b: external name, c: return-part attributes, flags
    Param,         // a: operation, b: parameter, c: external name, d: attributes, flags
    Class,         // a: namespace, b: name, c: external name
    XSInfo,        // a: namespace, b: name, c: external name
    PropName,      // a: property, b: external name
};

struct RegistrationStep {
    Call call;
    const soap::TypeInfo* info;
    const char* a;
    const char* b;
    const char* c;
    const char* d;
    int flags;
};

// Makes the calls in order. Failures inside the runtime propagate.
void runRegistration(std::span<const RegistrationStep> steps);

} // namespace nexar::services
