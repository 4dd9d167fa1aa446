#include "ApisulLog.h"
#include "ContractFixture.h"
#include "CountingAllocator.h"
#include "WSCTe.h"
#include "WSCargas.h"
#include "WSIntegracaoRavex.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"

#include <QString>

namespace {

using namespace nexar;
namespace apisul = services::ApisulLog;

std::vector<std::string> propNames(const soap::TypeInfo& info) {
    std::vector<std::string> names;
    for (int i = 0; i < info.propCount; ++i)
        names.push_back(info.props[i].name);
    return names;
}

TEST(ContractClasses, SMPModeloIntegracaoDeclaresItsTwentyOptionalMembersInOrder) {
    const soap::TypeInfo& info = apisul::ti::SMPModeloIntegracao2;
    EXPECT_EQ(info.base, &apisul::ti::BaseModeloIntegracao2);
    EXPECT_EQ(apisul::ti::BaseModeloIntegracao2.base, nullptr);
    EXPECT_EQ(apisul::ti::BaseModeloIntegracao2.propCount, 0);
    struct Member {
        const char* name;
        const soap::TypeInfo* type;
        int flags;
    };
    const Member expected[] = {
        {"AnoSMP", &soap::xs::SmallInt, 1},
        {"CNPJEmbarcador", &soap::xs::UnicodeString, 5},
        {"CNPJTransportadora", &soap::xs::UnicodeString, 5},
        {"DataInicioViagem", &soap::xs::DateTime, 1},
        {"DocumentoControle", &soap::xs::UnicodeString, 5},
        {"IdEmitenteEmbarcador", &soap::xs::Integer, 1},
        {"IdEmitenteTransportadora", &soap::xs::Integer, 1},
        {"IdRota", &soap::xs::Integer, 5},
        {"IdSMP", &soap::xs::Int64, 1},
        {"IdTipoOperacao", &soap::xs::SmallInt, 1},
        {"Manifesto", &soap::xs::UnicodeString, 5},
        {"Motoristas", &apisul::ti::ArrayOfMotoristaModeloIntegracao, 5},
        {"NomeRota", &soap::xs::UnicodeString, 5},
        {"NomeSolicitante", &soap::xs::UnicodeString, 5},
        {"NumeroSMP", &soap::xs::Integer, 1},
        {"Observacao", &soap::xs::UnicodeString, 5},
        {"Pontos", &apisul::ti::ArrayOfSMPPontoModeloIntegracao, 5},
        {"Rastreadores", &apisul::ti::ArrayOfRastreadorModeloIntegracao, 5},
        {"Status", &soap::xs::UnicodeString, 5},
        {"Veiculos", &apisul::ti::ArrayOfVeiculoModeloIntegracao, 5},
    };
    ASSERT_EQ(info.propCount, std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(info.props[i].name, expected[i].name);
        EXPECT_EQ(info.props[i].type, expected[i].type);
        EXPECT_EQ(info.props[i].flags, expected[i].flags);
        EXPECT_EQ(info.props[i].style, soap::MemberStyle::Optional);
    }
}

TEST(ContractClasses, OptionalMembersAreLeftOutUntilAssigned) {
    apisul::SMPModeloIntegracao2 smp;
    EXPECT_FALSE(smp.AnoSMP_Specified());
    EXPECT_FALSE(smp.CNPJEmbarcador_Specified());
    smp.setAnoSMP(2024);
    smp.setCNPJEmbarcador(QStringLiteral("12345678000199"));
    EXPECT_TRUE(smp.AnoSMP_Specified());
    EXPECT_EQ(smp.AnoSMP(), 2024);
    EXPECT_EQ(smp.CNPJEmbarcador(), QStringLiteral("12345678000199"));
    EXPECT_FALSE(smp.Manifesto_Specified());
}

TEST(ContractClasses, TheDestructorFreesArrayElementsInOrderThenTheDateTime) {
    const std::ptrdiff_t before = test::liveAllocations();
    bool freedInOrder = false;
    {
        auto* smp = new apisul::SMPModeloIntegracao2;
        std::vector<const void*> expected;
        auto motoristas = apisul::ArrayOfMotoristaModeloIntegracao{
            new apisul::MotoristaModeloIntegracao2, new apisul::MotoristaModeloIntegracao2};
        auto pontos =
            apisul::ArrayOfSMPPontoModeloIntegracao{new apisul::SMPPontoModeloIntegracao2};
        auto rastreadores =
            apisul::ArrayOfRastreadorModeloIntegracao{new apisul::RastreadorModeloIntegracao2};
        auto veiculos = apisul::ArrayOfVeiculoModeloIntegracao{
            new apisul::VeiculoModeloIntegracao2, new apisul::VeiculoModeloIntegracao2};
        for (auto* m : motoristas)
            expected.push_back(m);
        expected.push_back(pontos[0]);
        expected.push_back(rastreadores[0]);
        for (auto* v : veiculos)
            expected.push_back(v);
        auto* date = new soap::TXSDateTime(45000.5);
        expected.push_back(date);
        // set the arrays in another order than they are freed
        smp->setVeiculos(std::move(veiculos));
        smp->setPontos(std::move(pontos));
        smp->setMotoristas(std::move(motoristas));
        smp->setDataInicioViagem(date);
        smp->setRastreadores(std::move(rastreadores));
        smp->setManifesto(QStringLiteral("a text long enough to live on the heap, not in place"));

        std::vector<const void*> freed;
        {
            test::FreeRecording recording;
            delete smp;
            freed = recording.freed();
        }
        std::vector<const void*> objects;
        for (const void* p : freed)
            if (std::find(expected.begin(), expected.end(), p) != expected.end())
                objects.push_back(p);
        freedInOrder = objects == expected;
    }
    EXPECT_TRUE(freedInOrder) << "Motoristas, Pontos, Rastreadores, Veiculos, then the date-time";
    EXPECT_EQ(test::liveAllocations(), before) << "nothing left behind";
}

TEST(ContractClasses, ReplacingAnOwnedMemberFreesTheOldOne) {
    const std::ptrdiff_t before = test::liveAllocations();
    {
        services::WSCTe::Protocolos2 protocolos;
        protocolos.setDestinatario(new services::WSCTe::Pessoa2);
        protocolos.setDestinatario(new services::WSCTe::Pessoa2);
        protocolos.setRemetente(new services::WSCTe::Pessoa2);
    }
    EXPECT_EQ(test::liveAllocations(), before);
}

TEST(ContractClasses, TheOtherMemberStylesAreRequiredAndPlain) {
    const soap::TypeInfo& retorno = services::WSIntegracaoRavex::ti::Retorno2;
    EXPECT_EQ(propNames(retorno), (std::vector<std::string>{"Id", "Mensagem", "Identificador"}));
    EXPECT_EQ(retorno.props[0].style, soap::MemberStyle::Required);
    EXPECT_EQ(retorno.props[0].flags, soap::kNoFlags);
    EXPECT_EQ(retorno.props[1].style, soap::MemberStyle::Optional);
    EXPECT_EQ(retorno.props[2].flags, 1);
    services::WSIntegracaoRavex::Retorno2 r;
    r.setId(7);
    EXPECT_EQ(r.Id(), 7);
    EXPECT_FALSE(r.Mensagem_Specified());

    const soap::TypeInfo& cep = services::WS_CEP::ti::CepStruct;
    EXPECT_EQ(propNames(cep), (std::vector<std::string>{"cod_munic", "cep", "endereco", "uf",
                                                        "nome_munic", "bairro"}));
    for (int i = 0; i < cep.propCount; ++i) {
        EXPECT_EQ(cep.props[i].style, soap::MemberStyle::Plain);
        EXPECT_EQ(cep.props[i].type, &soap::xs::WideString);
        EXPECT_EQ(cep.props[i].flags, soap::kNoFlags);
    }
    const soap::TypeInfo& nfe = services::WS_MDE::ti::NFeStruct;
    EXPECT_EQ(nfe.propCount, 14);

    const soap::TypeInfo& request = services::WS_PamCard::ti::requestTO;
    EXPECT_EQ(propNames(request), (std::vector<std::string>{"context", "fields"}));
    EXPECT_EQ(request.props[0].flags, 9);
    EXPECT_EQ(request.props[1].flags, 15);
    EXPECT_EQ(request.props[1].type, &services::WS_PamCard::ti::responseTO);
    EXPECT_EQ(services::WS_PamCard::ti::responseTO.base, &services::WS_PamCard::ti::fieldTO);
    EXPECT_EQ(services::WSIntegracaoRavex::ti::ReturnDataset.props[0].flags, 128);
    EXPECT_EQ(services::WSIntegracaoRavex::ti::ReturnDataset2.props[0].type,
              &soap::xs::XMLDocument);
}

TEST(ContractClasses, ProtocolReferenceAndWrappersHaveTheirFixedMembers) {
    const std::vector<std::string> protocolos{
        "Destinatario", "ParametroIdentificacaoCliente", "RastreamentoPedido",
        "Remetente",    "protocoloIntegracaoCarga",      "protocoloIntegracaoPedido"};
    EXPECT_EQ(propNames(services::WSCargas::ti::Protocolos4), protocolos);
    EXPECT_EQ(propNames(services::WSNFe::ti::Protocolos4), protocolos);
    EXPECT_EQ(propNames(services::WSCTe::ti::Protocolos2), protocolos);
    EXPECT_EQ(services::WSCTe::ti::Protocolos2.props[0].type, &services::WSCTe::ti::Pessoa2);

    test::registerContracts();
    int retornos = 0, paginacoes = 0;
    for (const soap::TypeEntry& e : soap::RemClassRegistry().types()) {
        if (e.kind != soap::XSKind::Class || e.externalName.empty())
            continue;
        if (e.externalName.rfind("RetornoOf", 0) == 0) {
            ++retornos;
            EXPECT_EQ(propNames(*e.info),
                      (std::vector<std::string>{"CodigoMensagem", "DataRetorno", "Mensagem",
                                                "Objeto", "Status"}))
                << e.name;
        } else if (e.externalName.rfind("PaginacaoOf", 0) == 0) {
            ++paginacoes;
            EXPECT_EQ(propNames(*e.info),
                      (std::vector<std::string>{"Itens", "NumeroTotalDeRegistro"}))
                << e.name;
            EXPECT_EQ(e.info->props[0].type->kind, soap::TypeKind::Array) << e.name;
        }
    }
    EXPECT_EQ(retornos, 29 + 10 + 14 + 6);
    EXPECT_EQ(paginacoes, 9 + 5 + 6 + 1);
    EXPECT_EQ(propNames(services::WSCargas::ti::FreteRota2).size(),
              services::WSCargas::ti::FreteRota2.propCount);
    int variants = 0;
    for (int i = 0; i < services::WSCargas::ti::FreteRota2.propCount; ++i)
        variants += services::WSCargas::ti::FreteRota2.props[i].type == &soap::xs::Variant;
    EXPECT_EQ(variants, 2);
}

TEST(ContractClasses, TheLargestClassesHaveTheirMemberCounts) {
    struct Size {
        const soap::TypeInfo* info;
        int members;
    };
    namespace c = services::WSCargas::ti;
    namespace n = services::WSNFe::ti;
    namespace t = services::WSCTe::ti;
    namespace m = services::WSMDFe::ti;
    const Size sizes[] = {
        {&c::CargaIntegracao2, 269},
        {&c::CTe4, 127},
        {&c::NotaFiscal5, 90},
        {&c::Pedido7, 88},
        {&c::CTe3, 67},
        {&c::Produto3, 63},
        {&c::Veiculo4, 54},
        {&c::Cliente2, 46},
        {&n::NotaFiscal4, 90},
        {&n::Pedido2, 88},
        {&n::Produto2, 63},
        {&n::Veiculo2, 54},
        {&n::Pessoa2, 43},
        {&n::Empresa4, 37},
        {&t::CTe4, 127},
        {&t::CTe3, 67},
        {&t::Veiculo2, 54},
        {&t::Pessoa2, 43},
        {&t::Motorista4, 30},
        {&t::CTeFatura2, 25},
        {&t::InformacaoModal2, 25},
        {&m::Veiculo2, 54},
        {&m::Pessoa2, 43},
        {&m::Empresa3, 37},
        {&m::Motorista2, 30},
        {&m::Empresa4, 19},
        {&m::Endereco2, 18},
        {&m::Equipamento2, 17},
        {&m::MDFe2, 16},
    };
    for (const Size& s : sizes)
        EXPECT_EQ(s.info->propCount, s.members) << s.info->unit << "." << s.info->name;
}

TEST(ContractClasses, EnumerationsCarryTheXmlValuesAsGiven) {
    auto values = [](const soap::TypeInfo& info) {
        return std::vector<std::string>(info.values, info.values + info.valueCount);
    };
    EXPECT_EQ(values(services::WSCTe::ti::TipoDocumentoRetorno),
              (std::vector<std::string>{"Nenhum", "PDF", "XML", "Todos"}));
    EXPECT_EQ(values(services::WSMDFe::ti::TipoAmbiente),
              (std::vector<std::string>{"Nenhum", "Producao", "Homologacao"}));
    EXPECT_EQ(services::WSMDFe::ti::StatusMDFe.valueCount, 13);
    EXPECT_STREQ(services::WSMDFe::ti::StatusMDFe.values[12], "EventoInclusaoMotoristaEnviado");
    EXPECT_EQ(static_cast<int>(services::WSMDFe::StatusMDFe::Rejeicao), 9);
}

} // namespace
