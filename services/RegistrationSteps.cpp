#include "services/RegistrationSteps.h"

#include "platform/soap/Registries.h"

namespace nexar::services {

void runRegistration(std::span<const RegistrationStep> steps) {
    soap::InterfaceRegistry& interfaces = soap::InvRegistry();
    soap::TypeRegistry& types = soap::RemClassRegistry();
    for (const RegistrationStep& s : steps) {
        switch (s.call) {
        case Call::Interface:
            interfaces.RegisterInterface(*s.info, s.a, s.b, "", "");
            break;
        case Call::SOAPAction:
            interfaces.RegisterDefaultSOAPAction(*s.info, s.a);
            break;
        case Call::InvokeOptions:
            interfaces.RegisterInvokeOptions(*s.info, static_cast<soap::TInvokeOptions>(s.flags));
            break;
        case Call::Method:
            interfaces.RegisterMethodInfo(*s.info, s.a, s.b, s.c, s.flags);
            break;
        case Call::Param:
            interfaces.RegisterParamInfo(*s.info, s.a, s.b, s.c, s.d, s.flags);
            break;
        case Call::Class:
            types.RegisterXSClass(*s.info, s.a, s.b, s.c, false, soap::TObjectMultiRef::ocDefault);
            break;
        case Call::XSInfo:
            types.RegisterXSInfo(*s.info, s.a, s.b, s.c);
            break;
        case Call::PropName:
            types.RegisterExternalPropName(*s.info, s.a, s.b);
            break;
        }
    }
}

} // namespace nexar::services
