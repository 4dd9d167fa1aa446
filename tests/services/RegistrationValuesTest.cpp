#include "ContractFixture.h"

#include "platform/soap/XSBuiltIns.h"

#include <map>

namespace {

using namespace nexar;
using test::interfaceNamed;
using test::typesNamed;

class RegistrationValues : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerContracts();
        interfaces = soap::InvRegistry().interfaces();
    }
    const soap::InterfaceEntry& iface(const std::string& name) {
        return interfaceNamed(interfaces, name);
    }
    std::vector<soap::InterfaceEntry> interfaces;
};

constexpr const char* kTempuri = "http://tempuri.org/";
constexpr const char* kRavex = "http://ws.ravex.com.br/sivirafull/Service.asmx";
constexpr const char* kDataContract = "http://schemas.datacontract.org/2004/07/";

TEST_F(RegistrationValues, EveryInterfaceCarriesItsIdentifierNamespaceEncodingActionAndOption) {
    struct Expected {
        const char* name;
        const char* guid;
        std::string ns;
        const char* encoding;
        std::string action;
        bool document;
    };
    const std::string tempuri = kTempuri;
    const Expected table[] = {
        {"SiviraFullWebServiceSoap", "E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99", kRavex, "utf-8",
         std::string(kRavex) + "/%operationName%", true},
        {"SiviraFullWebServiceHttpGet", "B967EE7D-5068-8102-A688-E873E4CF59D9", kRavex, "utf-8", "",
         false},
        {"SiviraFullWebServiceHttpPost", "6C49A10C-1583-6431-6EDC-3E776CC236E0", kRavex, "utf-8",
         "", false},
        {"LeitorCarnesWS", "A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD", "http://ws.safetrace.com.br/",
         "UTF-8", "", true},
        {"ISDMCep", "FBC15975-7967-BAC4-3087-4AD43087F34B", "urn:U_SDM-ISDMCep", "utf-8",
         "urn:U_SDM-ISDMCep#%operationName%", false},
        {"ATMWebSvrPortType", "7B838219-78E4-EEC2-9CDB-E58C0CBE8435", "urn:ATMWebSvr", "ISO-8859-1",
         "urn:ATMWebSvr#%operationName%", false},
        {"VisiLog_Rotas_PRO_WSSoap", "9077118E-58D1-808B-0617-66BCB229FBDB", tempuri, "utf-8",
         tempuri + "%operationName%", true},
        {"ISMP", "5B2B023F-CFF0-626F-907F-6461A5C8AB92", tempuri, "utf-8",
         tempuri + "ISMP/%operationName%", true},
        {"ICargas", "84AE44A1-D31A-3469-0250-07F89224BC94", tempuri, "utf-8",
         tempuri + "ICargas/%operationName%", true},
        {"INFe", "962A44B6-80C1-3A54-84D7-09A893F36BCC", tempuri, "utf-8",
         tempuri + "INFe/%operationName%", true},
        {"ICTe", "34419398-8DEB-8BCA-3692-08ABF2F5E622", tempuri, "utf-8",
         tempuri + "ICTe/%operationName%", true},
        {"IMDFe", "5C66A51F-2581-396D-29FE-2EF0CA825275", tempuri, "utf-8",
         tempuri + "IMDFe/%operationName%", true},
        {"InvoiceCareServicesSoap", "FD8528D2-28B5-6B58-DB7B-2B480F856475", tempuri, "utf-8",
         tempuri + "%operationName%", true},
        {"ISDM", "6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181", "urn:U_SDM-ISDM", "utf-8",
         "urn:U_SDM-ISDM#%operationName%", false},
        {"WSTransacional", "A6A849BF-5D18-B19D-674A-39B261FB9539",
         "http://webservice.pamcard.com.br", "", "", true},
    };
    for (const Expected& x : table) {
        SCOPED_TRACE(x.name);
        const soap::InterfaceEntry& e = iface(x.name);
        EXPECT_STREQ(e.info->guid, x.guid);
        EXPECT_EQ(e.nameSpace, x.ns);
        EXPECT_EQ(e.wsdlEncoding, x.encoding);
        EXPECT_EQ(e.documentation, "");
        EXPECT_EQ(e.externalName, "");
        EXPECT_TRUE(e.soapActionRegistered);
        EXPECT_EQ(e.soapAction, x.action);
        EXPECT_EQ(e.invokeOptionsRegistered, x.document);
        if (x.document) {
            EXPECT_EQ(e.invokeOptions, soap::ioDocument);
        }
    }
}

TEST_F(RegistrationValues, OnlyTheWcfAndPamCardInterfacesCarryOperationMetadata) {
    for (const char* name :
         {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost",
          "LeitorCarnesWS", "ISDMCep", "ATMWebSvrPortType", "VisiLog_Rotas_PRO_WSSoap",
          "InvoiceCareServicesSoap", "ISDM"}) {
        EXPECT_TRUE(iface(name).methods.empty()) << name;
        EXPECT_TRUE(iface(name).params.empty()) << name;
    }
}

TEST_F(RegistrationValues, OperationEntriesNameTheResultPartAndItsNamespace) {
    const soap::InterfaceEntry& ismp = iface("ISMP");
    ASSERT_EQ(ismp.methods.size(), 12u);
    EXPECT_EQ(ismp.methods[0].internalName, "InsereSMP");
    EXPECT_EQ(ismp.methods[0].externalName, "");
    EXPECT_EQ(ismp.methods[0].returnAttributes, "[ReturnName=\"InsereSMPResult\"]");
    EXPECT_EQ(ismp.methods[0].flags, 5);
    // InsereSMP: smp, then the result; the integer token has no entry
    ASSERT_GE(ismp.params.size(), 2u);
    EXPECT_EQ(ismp.params[0].paramName, "smp");
    EXPECT_EQ(ismp.params[0].flags, 4);
    EXPECT_EQ(ismp.params[0].attributes,
              "[Namespace=\"" + std::string(kDataContract) + "ApisulLog.Integracao.Modelo\"]");
    EXPECT_EQ(ismp.params[1].paramName, "InsereSMPResult");
    EXPECT_EQ(ismp.params[1].flags, 4);
    EXPECT_EQ(ismp.params[1].attributes, "[Namespace=\"" + std::string(kDataContract) +
                                             "ApisulLog.Integracao.Modelo.Retorno\"]");
    const auto list =
        std::find_if(ismp.params.begin(), ismp.params.end(),
                     [](const soap::ParamEntry& p) { return p.paramName == "listPontoSMP"; });
    ASSERT_NE(list, ismp.params.end());
    EXPECT_EQ(list->attributes,
              "[Namespace=\"" + std::string(kDataContract) +
                  "ApisulLog.Integracao.Modelo\", ArrayItemName=\"SMPPontoModeloIntegracao\"]");
    EXPECT_FALSE(std::any_of(ismp.params.begin(), ismp.params.end(), [](const soap::ParamEntry& p) {
        return p.paramName == "idSMP" || p.paramName == "token";
    }));

    const soap::InterfaceEntry& pamcard = iface("WSTransacional");
    ASSERT_EQ(pamcard.methods.size(), 1u);
    EXPECT_EQ(pamcard.methods[0].returnAttributes, "[ReturnName=\"return\"]");
    EXPECT_EQ(pamcard.methods[0].flags, 9);
    ASSERT_EQ(pamcard.params.size(), 2u);
    EXPECT_EQ(pamcard.params[0].paramName, "arg0");
    EXPECT_EQ(pamcard.params[0].flags, 8);
    EXPECT_EQ(pamcard.params[0].attributes, "");
    EXPECT_EQ(pamcard.params[1].paramName, "return");
    EXPECT_EQ(pamcard.params[1].flags, 8);
    EXPECT_EQ(pamcard.params[1].attributes, "[ArrayItemName=\"fields\"]");
}

std::vector<soap::ParamEntry> paramsOf(const soap::InterfaceEntry& e, const std::string& op) {
    std::vector<soap::ParamEntry> found;
    for (const soap::ParamEntry& p : e.params)
        if (p.methodName == op)
            found.push_back(p);
    return found;
}

TEST_F(RegistrationValues, PlatformParametersGetEntriesByTheirKind) {
    const std::string enums =
        std::string(kDataContract) + "Dominio.ObjetosDeValor.Embarcador.Enumeradores";
    // operations without parameters: only the result entry
    for (const char* op :
         {"BuscarCargasPorTransportador", "BuscarCargasAgrupadasAguardandoIntegracao",
          "BuscarCargasCanceladasPorTransportador", "BuscarCargaPedidoDestinado"}) {
        const auto params = paramsOf(iface("ICargas"), op);
        ASSERT_EQ(params.size(), 1u) << op;
        EXPECT_EQ(params[0].paramName, std::string(op) + "Result");
        EXPECT_EQ(params[0].attributes,
                  "[Namespace=\"" + std::string(kDataContract) + "SGT.WebService\"]");
    }
    // strings only, never the plain integers inicio and limite
    auto pending = paramsOf(iface("ICargas"), "BuscarCargasPendentesIntegracao");
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].paramName, "codigoIntegracaoTipoOperacao");
    EXPECT_EQ(pending[0].flags, 4);
    EXPECT_EQ(pending[0].attributes, "");
    EXPECT_EQ(pending[1].paramName, "codigoIntegracaoFilial");
    // an enumeration: flag word 0 and its namespace; a decimal: nothing
    auto averbar = paramsOf(iface("ICargas"), "AverbarCarga");
    ASSERT_EQ(averbar.size(), 4u);
    EXPECT_EQ(averbar[2].paramName, "forma");
    EXPECT_EQ(averbar[2].flags, 0);
    EXPECT_EQ(averbar[2].attributes,
              "[Namespace=\"" + std::string(kDataContract) + "Dominio.Enumeradores\"]");
    auto ctes = paramsOf(iface("ICTe"), "BuscarCTes");
    ASSERT_EQ(ctes.size(), 3u);
    EXPECT_EQ(ctes[1].paramName, "tipoDocumentoRetorno");
    EXPECT_EQ(ctes[1].flags, 0);
    EXPECT_EQ(ctes[1].attributes, "[Namespace=\"" + enums + "\"]");
    // arrays of primitives use the array namespace; stream bodies the message namespace
    auto agrupar = paramsOf(iface("ICargas"), "AgruparCargas");
    ASSERT_EQ(agrupar.size(), 2u);
    EXPECT_EQ(agrupar[0].attributes,
              "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", "
              "ArrayItemName=\"int\"]");
    auto stream = paramsOf(iface("INFe"), "EnviarArquivoXMLNFe");
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(stream[0].flags, 0);
    EXPECT_EQ(stream[0].attributes, "[Namespace=\"http://schemas.microsoft.com/Message\"]");
}

TEST_F(RegistrationValues, ElementAndComplexTypeAreTwoEntriesOfOneXmlName) {
    const auto complex = typesNamed("ApisulLog", "SMPModeloIntegracao2");
    const auto element = typesNamed("ApisulLog", "SMPModeloIntegracao");
    ASSERT_EQ(complex.size(), 1u);
    ASSERT_EQ(element.size(), 1u);
    const std::string ns = std::string(kDataContract) + "ApisulLog.Integracao.Modelo";
    EXPECT_EQ(complex[0].nameSpace, ns);
    EXPECT_EQ(complex[0].externalName, "SMPModeloIntegracao");
    EXPECT_EQ(element[0].nameSpace, ns);
    EXPECT_EQ(element[0].externalName, "");
    EXPECT_EQ(element[0].info->base, complex[0].info);
    EXPECT_EQ(element[0].info->propCount, 0);
    EXPECT_NE(complex[0].call, element[0].call);
}

TEST_F(RegistrationValues, SameNamedClassesOfDifferentUnitsAreSeparateEntries) {
    std::vector<const soap::TypeInfo*> infos;
    for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
        const auto found = typesNamed(unit, "RetornoOfboolean2");
        ASSERT_EQ(found.size(), 1u) << unit;
        EXPECT_EQ(found[0].nameSpace, std::string(kDataContract) + "SGT.WebService");
        EXPECT_EQ(found[0].externalName, "RetornoOfboolean");
        infos.push_back(found[0].info);
    }
    std::sort(infos.begin(), infos.end());
    EXPECT_EQ(std::unique(infos.begin(), infos.end()), infos.end()) << "four distinct classes";

    const auto cargas = typesNamed("WSCargas", "NotaFiscal5");
    const auto nfe = typesNamed("WSNFe", "NotaFiscal4");
    ASSERT_EQ(cargas.size(), 1u);
    ASSERT_EQ(nfe.size(), 1u);
    EXPECT_EQ(cargas[0].nameSpace, nfe[0].nameSpace);
    EXPECT_EQ(cargas[0].nameSpace,
              std::string(kDataContract) + "Dominio.ObjetosDeValor.Embarcador.NFe");
    EXPECT_EQ(cargas[0].externalName, "NotaFiscal");
    EXPECT_EQ(nfe[0].externalName, "NotaFiscal");
    EXPECT_EQ(cargas[0].info->propCount, 90);
    EXPECT_EQ(nfe[0].info->propCount, 90);
    for (int i = 0; i < 90; ++i)
        EXPECT_STREQ(cargas[0].info->props[i].name, nfe[0].info->props[i].name);
}

TEST_F(RegistrationValues, ItemNamesAreRegisteredForArrayMembersWithOne) {
    std::map<std::string, std::vector<std::string>> byClass;
    for (const soap::ExternalPropName& p : soap::RemClassRegistry().externalPropNames())
        byClass[std::string(p.info->unit) + "." + p.info->name].push_back(p.propName + "=" +
                                                                          p.externalName);
    EXPECT_EQ(byClass["WS_PamCard.requestTO"],
              std::vector<std::string>{"fields=[ArrayItemName=\"fields\"]"});
    EXPECT_EQ(
        byClass["ApisulLog.SMPModeloIntegracao2"],
        (std::vector<std::string>{"Motoristas=[ArrayItemName=\"MotoristaModeloIntegracao\"]",
                                  "Pontos=[ArrayItemName=\"SMPPontoModeloIntegracao\"]",
                                  "Rastreadores=[ArrayItemName=\"RastreadorModeloIntegracao\"]",
                                  "Veiculos=[ArrayItemName=\"VeiculoModeloIntegracao\"]"}));
    // Viagem, Entrega and NotaFiscal have array members and go by the default item name.
    for (const char* name : {"Viagem", "Entrega", "NotaFiscal", "fieldTO", "CepStruct"})
        for (const char* unit : {"WSIntegracaoRavex", "WS_PamCard", "WS_CEP"})
            EXPECT_FALSE(byClass.count(std::string(unit) + "." + name)) << unit << "." << name;
    const auto viagem = typesNamed("WSIntegracaoRavex", "Viagem");
    ASSERT_EQ(viagem.size(), 1u);
    EXPECT_TRUE(
        std::any_of(viagem[0].info->props, viagem[0].info->props + viagem[0].info->propCount,
                    [](const soap::PropInfo& p) { return p.type->kind == soap::TypeKind::Array; }));
    // Every registered item name belongs to an array member of its class.
    for (const soap::ExternalPropName& p : soap::RemClassRegistry().externalPropNames()) {
        if (std::string(p.info->unit) == "TestUnit")
            continue;
        const soap::PropInfo* end = p.info->props + p.info->propCount;
        const auto prop = std::find_if(
            p.info->props, end, [&](const soap::PropInfo& m) { return m.name == p.propName; });
        ASSERT_NE(prop, end) << p.info->name << "." << p.propName;
        EXPECT_EQ(prop->type->kind, soap::TypeKind::Array) << p.info->name << "." << p.propName;
    }
}

TEST_F(RegistrationValues, SmallUnitsRegisterTheirTypesInTheirOwnNamespaces) {
    EXPECT_EQ(typesNamed("WS_CEP", "CepStruct").at(0).nameSpace, "urn:ActionWebService");
    EXPECT_EQ(typesNamed("WS_CEP", "CepStructArray").at(0).nameSpace, "urn:ActionWebService");
    EXPECT_EQ(typesNamed("WS_MDE", "NFeStruct").at(0).nameSpace, "urn:U_SDM");
    EXPECT_EQ(typesNamed("InvoiceCareServices1", "ObterDadosNFeResult").at(0).nameSpace, kTempuri);
    EXPECT_EQ(typesNamed("InvoiceCareServices1", "ObterListagemNFeResult").at(0).kind,
              soap::XSKind::Alias);
    EXPECT_EQ(typesNamed("WSIntegracaoRavex", "Retorno2").at(0).nameSpace, kRavex);
    EXPECT_EQ(typesNamed("WSIntegracaoRavex", "ArrayOfAnomalia2").at(0).externalName,
              "ArrayOfAnomalia");
}

const soap::MethodInfo& operation(const soap::InterfaceEntry& e, const std::string& name) {
    const soap::MethodInfo* end = e.info->methods + e.info->methodCount;
    const auto it = std::find_if(e.info->methods, end,
                                 [&](const soap::MethodInfo& m) { return m.name == name; });
    if (it == end)
        throw std::runtime_error("no operation " + name);
    return *it;
}

TEST_F(RegistrationValues, DeclaredOperationsKeepTheirParametersAndResults) {
    const soap::MethodInfo& averba = operation(iface("ATMWebSvrPortType"), "averbaATM");
    ASSERT_EQ(averba.paramCount, 49);
    for (int i = 0; i < averba.paramCount; ++i) {
        EXPECT_EQ(averba.params[i].type, &soap::xs::WideString);
        EXPECT_EQ(averba.params[i].direction, soap::ParamDirection::In);
    }
    EXPECT_STREQ(averba.params[48].name, "TipoDeViagem");
    for (const char* name : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet",
                             "SiviraFullWebServiceHttpPost"})
        EXPECT_EQ(operation(iface(name), "GravarLog").result, nullptr) << name;
    for (const char* name : {"ISDMCep", "ISDM"}) {
        EXPECT_EQ(operation(iface(name), "AS_Execute").result, nullptr) << name;
        const soap::MethodInfo& apply = operation(iface(name), "AS_ApplyUpdates");
        EXPECT_EQ(apply.params[3].direction, soap::ParamDirection::InOut);
        EXPECT_EQ(apply.params[4].direction, soap::ParamDirection::Out);
    }
    // The HTTP bindings take strings where the SOAP one takes integers and date-times, and
    // return the classes without the suffix.
    const soap::MethodInfo& soapCall =
        operation(iface("SiviraFullWebServiceSoap"), "sgrRetornaReservasCliente");
    const soap::MethodInfo& getCall =
        operation(iface("SiviraFullWebServiceHttpGet"), "sgrRetornaReservasCliente");
    EXPECT_EQ(soapCall.params[3].type, &soap::xs::Integer);
    EXPECT_EQ(soapCall.params[4].type, &soap::xs::DateTime);
    EXPECT_EQ(getCall.params[3].type, &soap::xs::UnicodeString);
    EXPECT_EQ(getCall.params[4].type, &soap::xs::UnicodeString);
    EXPECT_STREQ(soapCall.result->name, "sgrRetornaReservasClienteResult2");
    EXPECT_STREQ(getCall.result->name, "sgrRetornaReservasClienteResult");
    EXPECT_STREQ(operation(iface("SiviraFullWebServiceHttpPost"), "Autenticar").result->name,
                 "Retorno");
    EXPECT_STREQ(operation(iface("ICargas"), "GerarEncaixeRetira").name,
                 iface("ICargas").info->methods[0].name);
    EXPECT_STREQ(iface("IMDFe").info->methods[10].name, "AtualizarSituacaoMDFeAquaviario");
}

} // namespace
