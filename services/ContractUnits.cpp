#include "services/ContractUnits.h"

#include "ApisulLog_ti.h"
#include "InvoiceCareServices1_ti.h"
#include "U_AverbacaoSeguroATM_ti.h"
#include "U_RoterizacaoVisilogWS_ti.h"
#include "WSCTe_ti.h"
#include "WSCargas_ti.h"
#include "WSIntegracaoRavex_ti.h"
#include "WSIntegracaoSafeTrace_ti.h"
#include "WSMDFe_ti.h"
#include "WSNFe_ti.h"
#include "WS_CEP_ti.h"
#include "WS_MDE_ti.h"
#include "WS_PamCard_ti.h"

namespace nexar::services {

namespace {

struct UnitHooks {
    std::string_view name;
    void (*initialization)();
    void (*finalization)();
};

#define NEXAR_CONTRACT_UNIT(u)                                                                     \
    { #u, &u::initialization, &u::finalization }
// Constant data: the registration runs from the library's load, before dynamic initializers.
constexpr UnitHooks units[] = {
    NEXAR_CONTRACT_UNIT(WSIntegracaoRavex),
    NEXAR_CONTRACT_UNIT(WSIntegracaoSafeTrace),
    NEXAR_CONTRACT_UNIT(WS_CEP),
    NEXAR_CONTRACT_UNIT(U_AverbacaoSeguroATM),
    NEXAR_CONTRACT_UNIT(U_RoterizacaoVisilogWS),
    NEXAR_CONTRACT_UNIT(ApisulLog),
    NEXAR_CONTRACT_UNIT(WSCargas),
    NEXAR_CONTRACT_UNIT(WSNFe),
    NEXAR_CONTRACT_UNIT(WSCTe),
    NEXAR_CONTRACT_UNIT(WSMDFe),
    NEXAR_CONTRACT_UNIT(InvoiceCareServices1),
    NEXAR_CONTRACT_UNIT(WS_MDE),
    NEXAR_CONTRACT_UNIT(WS_PamCard),
};
#undef NEXAR_CONTRACT_UNIT

constexpr std::string_view names[] = {
    "WSIntegracaoRavex",
    "WSIntegracaoSafeTrace",
    "WS_CEP",
    "U_AverbacaoSeguroATM",
    "U_RoterizacaoVisilogWS",
    "ApisulLog",
    "WSCargas",
    "WSNFe",
    "WSCTe",
    "WSMDFe",
    "InvoiceCareServices1",
    "WS_MDE",
    "WS_PamCard",
};
static_assert(std::size(names) == std::size(units));

} // namespace

std::span<const std::string_view> contractUnitNames() {
    return names;
}

void initializeContractUnits() {
    for (const UnitHooks& unit : units)
        unit.initialization();
}

void finalizeContractUnits() {
    for (auto it = std::rbegin(units); it != std::rend(units); ++it)
        it->finalization();
}

} // namespace nexar::services
