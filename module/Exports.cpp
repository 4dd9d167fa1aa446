// The three entry points the host calls. Failures propagate to the host as C++ exceptions
// derived from std::exception, so the host sees its call fail.
#include "include/nexar_module.h"
#include "module/LoadFailure.h"
#include "module/ModuleApplication.h"
#include "module/Startup.h"
#include "reports/shipping/TF_RExpedicaoV2.h"
#include "services/ContractUnits.h"

#include <QApplication>

namespace {

// The contract units register first, as unit initializations do; the load may come before the
// host made its QApplication, and the start-up then waits for the first export.
__attribute__((constructor)) void onLibraryLoad() {
#ifndef NEXAR_WITHOUT_CONTRACTS
    nexar::module::runAtLoad(&nexar::services::initializeContractUnits);
#endif
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        nexar::module::InicializaModulo();
}

__attribute__((destructor)) void onLibraryUnload() {
#ifndef NEXAR_WITHOUT_CONTRACTS
    nexar::services::finalizeContractUnits();
#endif
}

} // namespace

extern "C" {

NEXAR_EXPORT void DBSync(void*, void* connection, void*) {
    nexar::module::rethrowLoadFailure();
    nexar::module::bindHost(connection);
}

NEXAR_EXPORT void Ex_F_RExpedicaoV2(void*, unsigned char modal) {
    using namespace nexar;
    module::rethrowLoadFailure();
    module::ensureStarted();
    auto* window = new shipping::TF_RExpedicaoV2(module::ModuleApplication::instance().handle());
    shipping::F_RExpedicaoV2 = window;
    module::Exibe(window, modal != 0);
}

NEXAR_EXPORT void LibExit(void) {
    nexar::module::releaseModule();
}
}
