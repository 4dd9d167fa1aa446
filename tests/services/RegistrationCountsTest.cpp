#include "ContractFixture.h"

#include "platform/soap/Census.h"

#include <map>
#include <set>

namespace {

using namespace nexar;
using soap::CallCounts;
using test::interfaceNamed;

struct UnitFigures {
    const char* unit;
    std::size_t interfaces, operations, methods, params, classes, arrays, enums, aliases, itemNames,
        calls;
};

// interfaces, operations, operation entries, parameter and result entries, classes, arrays,
// enumerations, string aliases, item-name entries, calls
const UnitFigures kFigures[] = {
    {"WSIntegracaoRavex", 3, 49, 0, 0, 35, 16, 0, 0, 6, 64},
    {"WSIntegracaoSafeTrace", 1, 1, 0, 0, 0, 0, 0, 0, 0, 3},
    {"WS_CEP", 1, 9, 0, 0, 1, 1, 0, 0, 0, 4},
    {"U_AverbacaoSeguroATM", 1, 7, 0, 0, 0, 0, 0, 0, 0, 2},
    {"U_RoterizacaoVisilogWS", 1, 3, 0, 0, 0, 0, 0, 0, 0, 3},
    {"ApisulLog", 1, 12, 12, 23, 88, 19, 0, 0, 29, 174},
    {"WSCargas", 1, 101, 101, 187, 468, 89, 91, 0, 117, 1056},
    {"WSNFe", 1, 34, 34, 82, 174, 30, 50, 0, 32, 405},
    {"WSCTe", 1, 42, 42, 110, 238, 49, 62, 0, 53, 557},
    {"WSMDFe", 1, 11, 11, 28, 94, 17, 32, 0, 21, 206},
    {"InvoiceCareServices1", 1, 2, 0, 0, 0, 0, 0, 2, 0, 5},
    {"WS_MDE", 1, 9, 0, 0, 1, 1, 0, 0, 0, 4},
    {"WS_PamCard", 1, 1, 1, 2, 2, 1, 0, 0, 1, 10},
};

class RegistrationCounts : public ::testing::Test {
protected:
    void SetUp() override { test::registerContracts(); }
};

TEST_F(RegistrationCounts, EachUnitMakesTheCallsOfItsCatalogue) {
    const auto census = soap::censusByUnit();
    for (const UnitFigures& f : kFigures) {
        SCOPED_TRACE(f.unit);
        ASSERT_TRUE(census.count(f.unit));
        const CallCounts& c = census.at(f.unit);
        EXPECT_EQ(c.interfaces, f.interfaces);
        EXPECT_EQ(c.soapActions, f.interfaces) << "every interface registers its SOAP action";
        EXPECT_EQ(c.operations, f.operations);
        EXPECT_EQ(c.methods, f.methods);
        EXPECT_EQ(c.params, f.params);
        EXPECT_EQ(c.classes, f.classes);
        EXPECT_EQ(c.arrays, f.arrays);
        EXPECT_EQ(c.enums, f.enums);
        EXPECT_EQ(c.aliases, f.aliases);
        EXPECT_EQ(c.propNames, f.itemNames);
        EXPECT_EQ(c.total(), f.calls);
    }
}

TEST_F(RegistrationCounts, TheModuleMakesTwoThousandFourHundredNinetyThreeCalls) {
    CallCounts all;
    for (std::string_view unit : services::contractUnitNames())
        all += soap::censusByUnit()[std::string(unit)];
    EXPECT_EQ(all.interfaces, 15u);
    EXPECT_EQ(all.soapActions, 15u);
    EXPECT_EQ(all.invokeOptions, 10u);
    EXPECT_EQ(all.operations, 281u);
    EXPECT_EQ(all.methods, 201u);
    EXPECT_EQ(all.params, 432u);
    EXPECT_EQ(all.classes, 1101u);
    EXPECT_EQ(all.arrays + all.enums + all.aliases, 460u);
    EXPECT_EQ(all.enums, 235u);
    EXPECT_EQ(all.arrays, 223u);
    EXPECT_EQ(all.propNames, 259u);
    EXPECT_EQ(all.total(), 2493u);
}

TEST_F(RegistrationCounts, ASecondInitializationRegistersNothing) {
    const auto before = soap::censusByUnit();
    const std::size_t types = soap::RemClassRegistry().types().size();
    services::initializeContractUnits();
    services::initializeContractUnits();
    EXPECT_EQ(soap::censusByUnit(), before);
    EXPECT_EQ(soap::RemClassRegistry().types().size(), types);
}

TEST_F(RegistrationCounts, ThePlatformUnitsDeclareTheirMembersAndShareTheirTypes) {
    struct Members {
        const char* unit;
        std::size_t members;
    };
    for (const Members& m : {Members{"WSCargas", 2203}, Members{"WSNFe", 904},
                             Members{"WSCTe", 1058}, Members{"WSMDFe", 453}}) {
        std::size_t declared = 0;
        for (const soap::TypeEntry& e : soap::RemClassRegistry().types())
            if (e.info->unit == std::string(m.unit) && e.kind == soap::XSKind::Class)
                declared += e.info->propCount;
        EXPECT_EQ(declared, m.members) << m.unit;
    }
    // Over the four units: 799 distinct type names, each kind counted apart, and how many of
    // the four units each name occurs in.
    std::map<std::pair<soap::XSKind, std::string>, std::set<std::string>> unitsOf;
    std::map<std::string, int> enumNamespaces;
    for (const soap::TypeEntry& e : soap::RemClassRegistry().types()) {
        const std::string unit = e.info->unit;
        if (unit != "WSCargas" && unit != "WSNFe" && unit != "WSCTe" && unit != "WSMDFe")
            continue;
        unitsOf[{e.kind, e.name}].insert(unit);
        if (e.kind == soap::XSKind::Enum)
            ++enumNamespaces[e.nameSpace.substr(e.nameSpace.rfind('/') + 1)];
    }
    std::map<soap::XSKind, int> distinct;
    std::map<std::size_t, int> spread;
    for (const auto& [key, units] : unitsOf) {
        ++distinct[key.first];
        ++spread[units.size()];
    }
    EXPECT_EQ(distinct[soap::XSKind::Class], 586);
    EXPECT_EQ(distinct[soap::XSKind::Array], 107);
    EXPECT_EQ(distinct[soap::XSKind::Enum], 106);
    EXPECT_EQ(spread, (std::map<std::size_t, int>{{1, 454}, {2, 202}, {3, 36}, {4, 107}}));
    EXPECT_EQ(enumNamespaces["Dominio.ObjetosDeValor.Embarcador.Enumeradores"], 176);
    EXPECT_EQ(enumNamespaces["Dominio.Enumeradores"], 55);
    EXPECT_EQ(enumNamespaces["Dominio.ObjetosDeValor.Enumerador"], 4);
}

TEST_F(RegistrationCounts, UnitsRunInModuleOrderAndRegisterInterfacesBeforeTypes) {
    const auto interfaces = soap::InvRegistry().interfaces();
    std::vector<std::string> order;
    for (const soap::InterfaceEntry& e : interfaces)
        order.push_back(e.info->name);
    const std::vector<std::string> expected{"SiviraFullWebServiceSoap",
                                            "SiviraFullWebServiceHttpGet",
                                            "SiviraFullWebServiceHttpPost",
                                            "LeitorCarnesWS",
                                            "ISDMCep",
                                            "ATMWebSvrPortType",
                                            "VisiLog_Rotas_PRO_WSSoap",
                                            "ISMP",
                                            "ICargas",
                                            "INFe",
                                            "ICTe",
                                            "IMDFe",
                                            "InvoiceCareServicesSoap",
                                            "ISDM",
                                            "WSTransacional"};
    EXPECT_EQ(order, expected);

    // Per unit: first and last call of each registry.
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> calls;
    std::map<std::string, std::uint64_t> lastInterfaceCall, firstTypeCall;
    for (const soap::InterfaceEntry& e : interfaces) {
        auto& last = lastInterfaceCall[e.info->unit];
        last = std::max(last, e.lastCall);
    }
    for (const soap::TypeEntry& e : soap::RemClassRegistry().types()) {
        auto [it, fresh] = firstTypeCall.try_emplace(e.info->unit, e.call);
        if (!fresh)
            it->second = std::min(it->second, e.call);
    }
    for (const auto& [unit, lastInterface] : lastInterfaceCall) {
        if (firstTypeCall.count(unit)) {
            EXPECT_LT(lastInterface, firstTypeCall[unit]) << unit;
        }
    }
    // The four platform units run back to back: loads, NF-e, CT-e, MDF-e.
    EXPECT_LT(interfaceNamed(interfaces, "ICargas").firstCall, firstTypeCall["WSCargas"]);
    EXPECT_LT(firstTypeCall["WSCargas"], interfaceNamed(interfaces, "INFe").firstCall);
    EXPECT_LT(firstTypeCall["WSCTe"], interfaceNamed(interfaces, "IMDFe").firstCall);
}

} // namespace
