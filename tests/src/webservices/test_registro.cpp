// The whole load of the contract modules, checked against the counts and names the services fix;
// none of the numbers below is taken from the contracts' table.
#include "src/webservices/Contratos.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace soap;

namespace {

// A private pair of registries filled with the whole load, so that the counts do not depend on
// what the process's own registries hold.
struct Carregado
{
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry tipos;
    std::size_t builtIns = 0;
    Carregado()
    {
        // Must be read before the contracts are registered: the total checked later is the
        // difference between the full count and this one.
        builtIns = tipos.Count();
        ws::RegistraContratos(interfaces, tipos);
    }
};

Carregado& carga()
{
    // Built on the first call and then shared by the tests. The load guards belong to the modules
    // and not to a registry, so a second Carregado would need ws::FinalizaContratos() before it
    // could be filled.
    static Carregado c;
    return c;
}

std::string ns(const char* texto)
{
    // Expands the short forms in braces, such as {DC}, so that the tables below can name long
    // namespaces briefly.
    return ws::expandeNamespace(texto);
}

const TypeInfo* tipo(const char* modulo, const char* nome)
{
    const TypeInfo* t = ws::Tipo(modulo, nome);
    // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns a
    // value. A missing type is reported with its module and name, and the caller still receives
    // the null pointer.
    EXPECT_NE(t, nullptr) << modulo << " " << nome;
    return t;
}

std::string action(const char* itf, const char* op)
{
    return carga().interfaces.GetActionURIOfInfo(ws::Interface(itf), op);
}

} // namespace

TEST(CargaDosContratos, ModulesInLoadOrder)
{
    // The order is part of the contract: when several modules register the same namespace and XML
    // name, a lookup finds the entry loaded first. WSCargas therefore has to come before WSNFe,
    // WSCTe and WSMDFe, which repeat its vehicle.
    const std::vector<std::string_view> esperado = {"WS_CEP",
                                                    "WSIntegracaoRavex",
                                                    "WSIntegracaoSafeTrace",
                                                    "WSCargas",
                                                    "WSNFe",
                                                    "WSCTe",
                                                    "WSMDFe",
                                                    "InvoiceCareServices1",
                                                    "WS_MDE",
                                                    "U_RoterizacaoVisilogWS",
                                                    "WS_PamCard",
                                                    "U_AverbacaoSeguroATM"};
    EXPECT_EQ(ws::modulos(), esperado);
}

TEST(CargaDosContratos, CountsPerModule)
{
    struct Contagem
    {
        const char* modulo;
        // operacoes counts what the interface descriptors declare, metodos the operations with an
        // entry of their own in the registry. They can differ: WSIntegracaoRavex declares 49
        // operations and has no method entry. infos are the type entries without a class.
        int interfaces, operacoes, classes, infos, nomesDeMembros, metodos, parametros;
    };
    const Contagem casos[] = {
        {"WS_CEP", 1, 9, 1, 1, 0, 0, 0},
        {"WSIntegracaoRavex", 3, 49, 35, 16, 6, 0, 0},
        {"WSIntegracaoSafeTrace", 1, 1, 0, 0, 0, 0, 0},
        {"WSCargas", 1, 101, 468, 89 + 91, 117, 101, 187},
        {"WSNFe", 1, 34, 174, 30 + 50, 32, 34, 82},
        {"WSCTe", 1, 42, 238, 49 + 62, 53, 42, 110},
        {"WSMDFe", 1, 11, 94, 17 + 32, 21, 11, 28},
        {"InvoiceCareServices1", 1, 2, 0, 2, 0, 0, 0},
        {"WS_MDE", 1, 9, 1, 1, 0, 0, 0},
        {"U_RoterizacaoVisilogWS", 1, 3, 0, 0, 0, 0, 0},
        {"WS_PamCard", 1, 1, 2, 1, 1, 1, 2},
        {"U_AverbacaoSeguroATM", 1, 7, 0, 0, 0, 0, 0},
    };
    Carregado& c = carga();
    int interfaces = 0, operacoes = 0;
    // Each row goes through the complete registries and keeps the entries of its own module, so
    // the result does not depend on how the modules' entries are mixed.
    for (const Contagem& k : casos) {
        SCOPED_TRACE(k.modulo);
        int itf = 0, ops = 0, metodos = 0, parametros = 0;
        for (const InterfaceEntry* e : c.interfaces.Entries()) {
            if (e->UnitName != k.modulo) continue;
            ++itf;
            ops += e->Info->MethodCount;
            metodos += static_cast<int>(e->Methods.size());
            for (const MethodEntry& m : e->Methods)
                parametros += static_cast<int>(m.Params.size());
        }
        int classes = 0, infos = 0, nomes = 0;
        for (const TRemRegEntry* e : c.tipos.Entries()) {
            // The view makes this a comparison of text, not of pointers.
            if (std::string_view(e->Info->Module) != k.modulo) continue;
            (e->ClassType ? classes : infos)++;
            nomes += static_cast<int>(e->PropNames.size());
        }
        EXPECT_EQ(itf, k.interfaces);
        EXPECT_EQ(ops, k.operacoes);
        EXPECT_EQ(classes, k.classes);
        EXPECT_EQ(infos, k.infos);
        EXPECT_EQ(nomes, k.nomesDeMembros);
        EXPECT_EQ(metodos, k.metodos);
        EXPECT_EQ(parametros, k.parametros);
        // every descriptor of the module is registered exactly once
        for (const TypeInfo* t : ws::TiposDoModulo(k.modulo))
            EXPECT_EQ(c.tipos.EntriesOf(t).size(), 1u) << t->Name;
        interfaces += itf;
        operacoes += ops;
    }
    // Eleven modules bring one interface each and WSIntegracaoRavex brings three: 11 + 3 = 14.
    EXPECT_EQ(interfaces, 14);
    EXPECT_EQ(operacoes, 269);
    // 974 is the classes of the four large services (468 + 174 + 238 + 94) and 420 their entries
    // without a class; the small modules follow. Because the whole registry is counted, a type
    // entry whose module has no row above would also show up here.
    EXPECT_EQ(c.tipos.Count() - c.builtIns, 974u + 420u + 35 + 16 + 1 + 1 + 1 + 1 + 2 + 3);
}

TEST(CargaDosContratos, GuardRegistersOnceAndFinalizationRestoresIt)
{
    Carregado& c = carga();
    const std::size_t antes = c.tipos.Count();
    // The module is already loaded, so the call must refuse and leave the registry as it was.
    EXPECT_FALSE(ws::RegistraModulo("WSCargas", c.interfaces, c.tipos));
    EXPECT_EQ(c.tipos.Count(), antes);
    // One load and one refused attempt leave the counter at -1; the finalization below brings it
    // back to 0, the state in which a module registers again.
    EXPECT_EQ(ws::contadorModulo("WSCargas"), -1);
    ws::FinalizaContratos();
    EXPECT_EQ(ws::contadorModulo("WSCargas"), 0);
    // a fresh pair of registries takes the whole load again after the finalizations
    TInvokableClassRegistry i;
    TRemotableTypeRegistry t;
    // The finalization reopened the guards, so these new registries receive everything. The
    // entries held by carga() are not touched, and the tests that run later can go on using them.
    ws::RegistraContratos(i, t);
    // The totals can be compared directly because a new type registry starts with the same
    // built-in entries.
    EXPECT_EQ(t.Count(), antes);
    EXPECT_EQ(i.Count(), 14u);
    // The guards are closed again after the load above, so repeating it must add nothing.
    ws::RegistraContratos(i, t);
    EXPECT_EQ(t.Count(), antes);
}

TEST(CargaDosContratos, SoapActions)
{
    // The actions come in several shapes: urn, # and operation; namespace and operation;
    // namespace, interface, / and operation; or empty. The Ravex HttpGet and HttpPost interfaces
    // have an empty action for the same operation that has one under Soap.
    const struct
    {
        const char* itf;
        const char* op;
        std::string esperado;
    } casos[] = {
        {"ISDMCep", "ConsultaCep", "urn:U_SDM-ISDMCep#ConsultaCep"},
        {"ISDM", "ConsultaNotasDestinadas", "urn:U_SDM-ISDM#ConsultaNotasDestinadas"},
        {"SiviraFullWebServiceSoap", "Autenticar", ns("{RAVEX}/Autenticar")},
        {"SiviraFullWebServiceHttpGet", "Autenticar", ""},
        {"SiviraFullWebServiceHttpPost", "Autenticar", ""},
        {"LeitorCarnesWS", "xml", ""},
        {"WSTransacional", "execute", ""},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", ns("{SVC}ObterDadosNFe")},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotas", ns("{SVC}getRotas")},
        {"ATMWebSvrPortType", "averbaCTe", "urn:ATMWebSvr#averbaCTe"},
        {"ICargas", "GerarEncaixeRetira", ns("{SVC}ICargas/GerarEncaixeRetira")},
        {"INFe", "BuscarNotasFiscaisVinculadas", ns("{SVC}INFe/BuscarNotasFiscaisVinculadas")},
        {"ICTe", "BuscarCTes", ns("{SVC}ICTe/BuscarCTes")},
        {"IMDFe", "BuscarMDFes", ns("{SVC}IMDFe/BuscarMDFes")},
    };
    for (const auto& k : casos)
        EXPECT_EQ(action(k.itf, k.op), k.esperado) << k.itf << "." << k.op;
    // The cut starts at the last character of the namespace, so the result shows that {SVC}
    // expands to text ending in a slash and that exactly one slash stands before the operation.
    EXPECT_EQ(action("VisiLog_Rotas_PRO_WSSoap", "getRotas").substr(ns("{SVC}").size() - 1), "/getRotas");
}

TEST(CargaDosContratos, InterfaceEntries)
{
    Carregado& c = carga();
    const struct
    {
        const char* itf;
        const char* guid;
        std::string ns;
        const char* enc;
        bool document;
    } casos[] = {
        {"ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", "urn:U_SDM-ISDMCep", "utf-8", false},
        {"ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", "urn:U_SDM-ISDM", "utf-8", false},
        {"LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", ns("{SAFETRACE}"), "UTF-8", true},
        {"WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", ns("{PAMCARD}"), "", true},
        {"ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", "urn:ATMWebSvr", "ISO-8859-1", false},
        {"SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}", ns("{RAVEX}"), "utf-8",
         false},
        {"ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", ns("{SVC}"), "utf-8", true},
    };
    for (const auto& k : casos) {
        // Looked up by GUID and then checked by name, which ties the two together. The assertion
        // is fatal because the entry is dereferenced below.
        const InterfaceEntry* e = c.interfaces.GetInterfaceEntryByGUID(k.guid);
        ASSERT_NE(e, nullptr) << k.itf;
        EXPECT_EQ(e->Name, k.itf);
        EXPECT_EQ(e->Namespace, k.ns) << k.itf;
        EXPECT_EQ(e->WSDLEncoding, k.enc) << k.itf;
        EXPECT_TRUE(e->HasNamespace && e->HasDefaultSOAPAction) << k.itf;
        // Compares the complete option value, so a document interface may have no other bit set
        // and the remaining ones must have none at all.
        EXPECT_EQ(e->InvokeOptions, k.document ? invokeOptionBit(TInvokeOption::ioDocument) : 0) << k.itf;
    }
    // same first seven operations, distinct interfaces
    EXPECT_NE(ws::Interface("ISDMCep"), ws::Interface("ISDM"));
    // Matching operation names do not make the interfaces interchangeable: their descriptors
    // differ, and so do their namespaces and SOAP actions.
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(ws::Interface("ISDMCep")->Methods[i].Name, ws::Interface("ISDM")->Methods[i].Name);
    const InterfaceInfo* atm = ws::Interface("ATMWebSvrPortType");
    const MethodDecl& averbaATM = atm->Methods[4];
    EXPECT_STREQ(averbaATM.Name, "averbaATM");
    ASSERT_EQ(averbaATM.ParamCount, 49);
    // Index 33, the 34th of the 49 parameters. The double n belongs to the declared name and must
    // stay as it is.
    EXPECT_STREQ(averbaATM.Params[3 + 30].Name, "ValorContainner");
}

TEST(CargaDosContratos, MethodAndParameterInformation)
{
    Carregado& c = carga();
    // Operation names are found whatever their case: EXECUTE yields the entry of execute. Member
    // names are stricter, as the last test shows.
    const MethodEntry* execute = c.interfaces.GetMethodEntry(ws::Interface("WSTransacional"), "EXECUTE");
    ASSERT_NE(execute, nullptr);
    // Names are stored as bracketed attribute text, so a reader of the entry has to take the
    // brackets and the key into account.
    EXPECT_EQ(execute->ReturnName, "[ReturnName=\"return\"]");
    // The options are a sum of flags: 9 is xoOptional (1) plus xoUnqualified (8).
    EXPECT_EQ(execute->XMLOptions, 9);
    ASSERT_EQ(execute->Params.size(), 2u);
    EXPECT_EQ(execute->Params[0].Name, "arg0");
    EXPECT_EQ(execute->Params[0].XMLOptions, 8);
    EXPECT_EQ(execute->Params[1].Name, "return");
    // The result has a parameter entry of its own, placed last, which is where the item name of a
    // returned array is kept.
    EXPECT_EQ(execute->Params[1].Namespace, "[ArrayItemName=\"fields\"]");

    const InterfaceInfo* cargas = ws::Interface("ICargas");
    const MethodEntry* encaixe = c.interfaces.GetMethodEntry(cargas, "GerarEncaixeRetira");
    EXPECT_EQ(encaixe->ReturnName, "[ReturnName=\"GerarEncaixeRetiraResult\"]");
    // 5 is xoOptional (1) plus xoNillable (4); the result's own parameter entry further down
    // carries only the 4.
    EXPECT_EQ(encaixe->XMLOptions, 5);
    ASSERT_EQ(encaixe->Params.size(), 2u);
    EXPECT_EQ(encaixe->Params[0].Namespace,
              "[Namespace=\"" + ns("{DC}Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira") +
                  "\"]");
    EXPECT_EQ(encaixe->Params[1].Name, "GerarEncaixeRetiraResult");
    EXPECT_EQ(encaixe->Params[1].Namespace, "[Namespace=\"" + ns("{DC}SGT.WebService") + "\"]");
    EXPECT_EQ(encaixe->Params[1].XMLOptions, 4);

    const MethodEntry* separacao = c.interfaces.GetMethodEntry(cargas, "InformarSeparacaoMercadoria");
    ASSERT_EQ(separacao->Params.size(), 1u); // Integers and a plain Boolean carry none
    const MethodEntry* v2 = c.interfaces.GetMethodEntry(cargas, "BuscarCargasPorTransportadorV2");
    ASSERT_EQ(v2->Params.size(), 2u);
    EXPECT_EQ(v2->Params[0].Name, "naoRetornarCargasComplementares");
    // Being nillable is reason enough for an entry: this parameter has the flag 4 and no
    // namespace.
    EXPECT_EQ(v2->Params[0].XMLOptions, 4);
    EXPECT_EQ(v2->Params[0].Namespace, "");
    const MethodEntry* agrupar =
        c.interfaces.GetMethodEntry(cargas, "ConfirmarConsultaAlteracoesPedidosFinalizadas");
    // When a parameter has both a namespace and an item name, they share one pair of brackets and
    // are separated by a comma.
    EXPECT_EQ(agrupar->Params[0].Namespace, "[Namespace=\"" + ns("{ARR}") + "\", ArrayItemName=\"int\"]");
    EXPECT_EQ(c.interfaces.GetMethodEntry(cargas, "AtualizarFaixaTemperatura")->Params.size(), 5u);
    EXPECT_EQ(c.interfaces.GetMethodEntry(cargas, "CriarFaixaTemperatura")->Params.size(), 3u);

    const MethodEntry* upload =
        c.interfaces.GetMethodEntry(ws::Interface("INFe"), "EnviarStreamImagemCanhoto");
    EXPECT_EQ(upload->Params[0].Namespace, "[Namespace=\"" + ns("{MSG}") + "\"]");
    // The reverse case: the namespace alone earns the parameter an entry, with no option set.
    EXPECT_EQ(upload->Params[0].XMLOptions, 0);

    const MethodEntry* cte = c.interfaces.GetMethodEntry(ws::Interface("ICTe"), "BuscarCTes");
    EXPECT_EQ(cte->Params[1].Name, "tipoDocumentoRetorno");
    EXPECT_EQ(cte->Params[1].Namespace,
              "[Namespace=\"" + ns("{DC}Dominio.ObjetosDeValor.Embarcador.Enumeradores") + "\"]");
    EXPECT_EQ(cte->Params[1].XMLOptions, 0);

    const MethodEntry* aqua =
        c.interfaces.GetMethodEntry(ws::Interface("IMDFe"), "AtualizarSituacaoMDFeAquaviario");
    // Joining the names checks their number and order in one comparison. Each name is followed by
    // a space, hence the one at the end of the expected text.
    std::string nomes;
    for (const ParamEntry& p : aqua->Params)
        nomes += p.Name + " ";
    EXPECT_EQ(nomes, "chaveMDFe statusMDFe protocolo mensagemRetornoSefaz motivo "
                     "AtualizarSituacaoMDFeAquaviarioResult ");
    EXPECT_EQ(aqua->Params[1].Namespace, "[Namespace=\"" + ns("{DC}Dominio.Enumeradores") + "\"]");
}

TEST(CargaDosContratos, LookupsByNamespaceAndXmlName)
{
    Carregado& c = carga();
    bool escalar = true;
    // Namespace and name must both match exactly. A slash added to {PAMCARD} finds nothing, and
    // CepStruct is not found under its interface's namespace. The XML name is the one used on the
    // wire, so Retorno yields the class Retorno2, and UnidadeMedida yields a different type in
    // each of two namespaces.
    const struct
    {
        std::string uri;
        const char* xml;
        const char* modulo;
        const char* nome; // nullptr: nothing registered
    } casos[] = {
        {"urn:ActionWebService", "CepStruct", "WS_CEP", "CepStruct"},
        {"urn:U_SDM-ISDMCep", "CepStruct", nullptr, nullptr},
        {"urn:U_SDM", "NFeStruct", "WS_MDE", "NFeStruct"},
        {ns("{RAVEX}"), "Retorno", "WSIntegracaoRavex", "Retorno2"},
        {ns("{RAVEX}"), "ReturnDataset", "WSIntegracaoRavex", "ReturnDataset"},
        {ns("{RAVEX}"), "ArrayOfAnomalia", "WSIntegracaoRavex", "ArrayOfAnomalia2"},
        {ns("{PAMCARD}"), "requestTO", "WS_PamCard", "requestTO"},
        {ns("{PAMCARD}") + "/", "requestTO", nullptr, nullptr},
        {ns("{SVC}"), "ObterDadosNFeResult", "InvoiceCareServices1", "ObterDadosNFeResult"},
        {ns("{DC}Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo", "WSCargas", "Veiculo4"},
        {ns("{DC}Dominio.Enumeradores"), "UnidadeMedida", "WSCargas", "UnidadeMedida2"},
        {ns("{DC}Dominio.ObjetosDeValor.Embarcador.CTe"), "UnidadeMedida", "WSCargas", "UnidadeMedida3"},
        {ns("{DC}Dominio.ObjetosDeValor.MDFe"), "ValePedagio", "WSNFe", "ValePedagio2"},
        {ns("{DC}Dominio.ObjetosDeValor.WebService.Carga"), "ValePedagio", "WSCargas", "ValePedagio2"},
        {ns("{DC}Dominio.ObjetosDeValor.WebService.Ocorrencia"), "Pedido", "WSCTe", "Pedido2"},
        {ns("{DC}Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "ArrayOfPedido", "WSCargas",
         "ArrayOfPedido4"},
        {ns("{DC}SGT.WebService"), "RetornoOfstring", "WSCargas", "RetornoOfstring2"},
        {ns("{DC}SGT.WebService"), "RetornoOfCTepIzbOyUQ", "WSCTe", "RetornoOfCTepIzbOyUQ2"},
        {ns("{ARR}"), "ArrayOfint", "WSCargas", "ArrayOfint"},
        {ns("{MSG}"), "StreamBody", "WSNFe", "StreamBody"},
        {ns("{REST}"), "Stage", "WSCargas", "Stage2"},
        {ns("{DC}Dominio.ObjetosDeValor.WebService.Rest"), "Stage", nullptr, nullptr},
        {ns("{DC}Dominio.ObjetosDeValor.Embarcador.Enumeradores"), "SituacaoCancelamentoCarga", "WSCargas",
         "SituacaoCancelamentoCarga"},
    };
    for (const auto& k : casos) {
        // Where several entries share the key, the one found is the first registered, so these
        // rows depend on the load order too.
        const TRemRegEntry* e = c.tipos.Find(k.uri, k.xml);
        if (!k.modulo) {
            EXPECT_EQ(e, nullptr) << k.uri << " " << k.xml;
            // Nothing is left to compare for a key that must be absent, and the lines below need
            // an entry.
            continue;
        }
        ASSERT_NE(e, nullptr) << k.uri << " " << k.xml;
        EXPECT_EQ(e->Info, tipo(k.modulo, k.nome)) << k.uri << " " << k.xml;
        EXPECT_EQ(c.tipos.URIToClass(k.uri, k.xml, escalar), e->ClassType);
        // The variable starts out true, so the false seen at the first entry found must have been
        // written by the call.
        EXPECT_FALSE(escalar);
    }
    // Asks ws::Tipo directly, because the helper tipo() would report the expected null pointer as
    // a failure.
    EXPECT_EQ(ws::Tipo("WSMDFe", "TipoCTE"), nullptr);
    EXPECT_EQ(tipo("WSCargas", "SituacaoCancelamentoCarga")->Kind, TypeKind::Enumeration);
}

TEST(CargaDosContratos, VehicleKeyHoldsEightClassEntriesInLoadOrder)
{
    Carregado& c = carga();
    const std::string uri = ns("{DC}Dominio.ObjetosDeValor.Embarcador.Frota");
    std::string lista;
    // Walks the registry in its own order instead of using Find, which yields a single entry and
    // would hide the other seven.
    for (const TRemRegEntry* e : c.tipos.Entries())
        if (e->URI == uri && e->XMLName() == "Veiculo")
            lista += std::string(e->Info->Module) + ":" + e->Name + ":" + e->ExtName + " ";
    // Four services with two classes each make eight. In each pair the base class comes first,
    // then the class derived from it. Nothing follows the last colon where the class is itself
    // called Veiculo, since no external name is then needed.
    EXPECT_EQ(lista, "WSCargas:Veiculo4:Veiculo WSCargas:Veiculo2:Veiculo "
                     "WSNFe:Veiculo2:Veiculo WSNFe:Veiculo: WSCTe:Veiculo2:Veiculo WSCTe:Veiculo: "
                     "WSMDFe:Veiculo2:Veiculo WSMDFe:Veiculo: ");
}

TEST(CargaDosContratos, NamesAndExternalNames)
{
    Carregado& c = carga();
    // The external name is empty when the class name already is the XML name. It cannot be had by
    // cutting off all final digits: PaginacaoOfProtocolosoGuvdyq52 loses the 2 but keeps the 5.
    const struct
    {
        const char* modulo;
        const char* nome;
        const char* ext;
    } casos[] = {
        {"WSCargas", "ISS2", "ISS"},
        {"WSCargas", "ISS", ""},
        {"WSCargas", "PaginacaoOfProtocolosoGuvdyq52", "PaginacaoOfProtocolosoGuvdyq5"},
        {"WSCargas", "ArrayOfPedido4", "ArrayOfPedido"},
        {"WSCargas", "UnidadeMedida2", "UnidadeMedida"},
        {"WSNFe", "UnidadeMedida", ""},
        {"WSCargas", "Observacao", ""},
        {"WSCargas", "Observacao2", "Observacao"},
        {"WSCTe", "CentroResultado2", "CentroResultado"},
        {"WSIntegracaoRavex", "Retorno2", "Retorno"},
        {"WSIntegracaoRavex", "ArrayOfNotaEntregue2", "ArrayOfNotaEntregue"},
    };
    for (const auto& k : casos) {
        // Searches by descriptor, not by name, since the same class name can stand for different
        // types in different modules.
        const TRemRegEntry* e = c.tipos.FirstEntryOf(tipo(k.modulo, k.nome));
        ASSERT_NE(e, nullptr) << k.modulo << " " << k.nome;
        EXPECT_EQ(e->Name, k.nome);
        EXPECT_EQ(e->ExtName, k.ext) << k.modulo << " " << k.nome;
    }
    // the element class of Observacao4 (segment CTe) is Observacao in the load service and
    // Observacao2 in the CT-e service
    EXPECT_EQ(c.tipos.FirstEntryOf(tipo("WSCargas", "Observacao"))->URI,
              ns("{DC}Dominio.ObjetosDeValor.CTe"));
    EXPECT_EQ(c.tipos.FirstEntryOf(tipo("WSCTe", "Observacao2"))->URI, ns("{DC}Dominio.ObjetosDeValor.CTe"));
    // one class name, three contracts
    EXPECT_EQ(c.tipos.FirstEntryOf(tipo("WSCargas", "Pedido2"))->URI,
              ns("{DC}Dominio.ObjetosDeValor.WebService.Carga.Resumo"));
    EXPECT_EQ(c.tipos.FirstEntryOf(tipo("WSNFe", "Pedido2"))->URI,
              ns("{DC}Dominio.ObjetosDeValor.WebService.Carga"));
    // element classes derive from their type classes
    EXPECT_EQ(tipo("WSCargas", "Veiculo2")->Parent, tipo("WSCargas", "Veiculo4"));
    // The class with the number is the base here, so the suffix does not tell which of two classes
    // derives from the other.
    EXPECT_EQ(tipo("WSIntegracaoRavex", "Retorno")->Parent, tipo("WSIntegracaoRavex", "Retorno2"));
    // ReturnDataset2 stands alone in spite of its name; it has no base to take members from.
    EXPECT_EQ(tipo("WSIntegracaoRavex", "ReturnDataset2")->Parent, nullptr);
}

TEST(CargaDosContratos, MemberItemNames)
{
    Carregado& c = carga();
    // A member without a registered item name answers with its own name, as Entregas and Placa do.
    // The same member name can have different items: ItensDevolvidos holds ItemAnomalia in one
    // class and ItemDevolucao in another.
    const struct
    {
        const char* modulo;
        const char* classe;
        const char* membro;
        const char* ext;
    } casos[] = {
        {"WS_PamCard", "requestTO", "fields", "[ArrayItemName=\"fields\"]"},
        {"WSIntegracaoRavex", "Anomalia", "ItensDevolvidos", "[ArrayItemName=\"ItemAnomalia\"]"},
        {"WSIntegracaoRavex", "RetornoDevolucao", "ItensDevolvidos", "[ArrayItemName=\"ItemDevolucao\"]"},
        {"WSIntegracaoRavex", "Viagem", "Entregas", "Entregas"},
        {"WSIntegracaoRavex", "sgrRetornaReservasClienteResult", "Table", "Table"},
        {"WSIntegracaoRavex", "sgrRetornaReservasCliente", "Table", "[ArrayItemName=\"Table1\"]"},
        {"WSCargas", "Veiculo4", "Reboques", "[ArrayItemName=\"Veiculo\"]"},
        {"WSCargas", "Veiculo2", "Reboques", "[ArrayItemName=\"Veiculo\"]"},
        {"WSMDFe", "Veiculo", "Motoristas", "[ArrayItemName=\"Motorista\"]"},
        {"WSCargas", "Veiculo4", "Placa", "Placa"},
        {"WSCargas", "Produto3", "Filiais", "[ArrayItemName=\"Filiais\"]"},
        {"WSCargas", "Cliente2", "Cidades", "[ArrayItemName=\"anyType\"]"},
        {"WSCargas", "PaginacaoOfint2", "Itens", "[ArrayItemName=\"int\"]"},
        {"WSCargas", "RetornoOfArrayOfstringuHEDJ7Dj2", "Objeto", "[ArrayItemName=\"string\"]"},
    };
    // Veiculo2 has no item names itself, as checked below, yet must give the answer of Veiculo4:
    // the query has to go on to the parent class.
    for (const auto& k : casos)
        EXPECT_EQ(c.tipos.GetExternalPropName(tipo(k.modulo, k.classe), k.membro), k.ext)
            << k.modulo << " " << k.classe << "." << k.membro;
    // item names go on type classes only
    EXPECT_TRUE(c.tipos.FirstEntryOf(tipo("WSCargas", "Veiculo2"))->PropNames.empty());
}

TEST(CargaDosContratos, OptionsOfResultsAndParametersOverAllServices)
{
    int resultadosOpt = 0, resultadosNil = 0, resultadosUnq = 0, parametrosNil = 0, parametrosUnq = 0;
    for (const InterfaceEntry* e : carga().interfaces.Entries())
        for (const MethodEntry& m : e->Methods) {
            // The comparison yields 0 or 1, so each sum counts the entries that have the flag,
            // whatever other flags are set.
            resultadosOpt += (m.XMLOptions & xoOptional) != 0;
            resultadosNil += (m.XMLOptions & xoNillable) != 0;
            resultadosUnq += (m.XMLOptions & xoUnqualified) != 0;
            for (const ParamEntry& p : m.Params) {
                parametrosNil += (p.XMLOptions & xoNillable) != 0;
                parametrosUnq += (p.XMLOptions & xoUnqualified) != 0;
            }
        }
    // Equals the number of method entries, 101 + 34 + 42 + 11 + 1 = 189, so each of them has an
    // optional result.
    EXPECT_EQ(resultadosOpt, 189);
    // One less than the optional ones: execute of WSTransacional has 9, which lacks the 4 of
    // xoNillable. Its 8 is the single unqualified result counted next.
    EXPECT_EQ(resultadosNil, 188);
    EXPECT_EQ(resultadosUnq, 1);
    // Out of 409 parameter entries in all, 187 + 82 + 110 + 28 + 2.
    EXPECT_EQ(parametrosNil, 382);
    EXPECT_EQ(parametrosUnq, 2);
}

// The members' XML option flags as the registered classes declare them, totalled over every service
// that carries a class: each flag as often as the services use it, and only the combinations they use.
TEST(CargaDosContratos, MemberFlagsOverAllServices)
{
    std::map<int, int> porFlag, porCombinacao;
    for (const TRemRegEntry* e : carga().tipos.Entries()) {
        // Entries without a class are left out, so the totals cover the members of registered
        // classes.
        if (!e->ClassType) continue;
        // Goes through the members a class declares itself. A derived element class such as
        // Veiculo2 declares none, so its base's members are not counted a second time.
        for (int i = 0; i < e->Info->MemberCount; ++i) {
            const int opcoes = e->Info->Members[i].XMLOptions;
            ++porCombinacao[opcoes];
            // Doubling the value visits one bit at a time: a member with 5 is counted under 1 and
            // under 4.
            for (int flag = 1; flag <= xoQualified; flag <<= 1)
                if (opcoes & flag) ++porFlag[flag];
        }
    }
    // A flag enters the map when it is first seen, so equality also proves that the flags missing
    // here are not used. The four unqualified members are those of requestTO and fieldTO, the one
    // unbounded member is fields, and the two references are the schema members.
    const std::map<int, int> esperado = {
        {xoOptional, 4766}, {xoUnbounded, 1}, {xoNillable, 3077}, {xoUnqualified, 4}, {xoRef, 2}};
    EXPECT_EQ(porFlag, esperado);
    std::set<int> combinacoes;
    for (const auto& [opcoes, n] : porCombinacao)
        combinacoes.insert(opcoes);
    // 15 is 1 + 2 + 4 + 8, the flags of requestTO's fields; 0 stands for members without any flag.
    EXPECT_EQ(combinacoes, (std::set<int>{0, 1, 4, 5, 9, 15, 128}));
}

TEST(CargaDosContratos, MembersInDeclarationOrderWithTheirFlags)
{
    // An empty list does not mean a class without members: it selects the check that there are
    // members and that none has a flag.
    const struct
    {
        const char* modulo;
        const char* classe;
        std::vector<std::pair<std::string, int>> membros;
    } casos[] = {
        {"WS_PamCard", "requestTO", {{"context", 9}, {"fields", 15}}},
        {"WS_PamCard", "fieldTO", {{"key", 9}, {"value", 9}}},
        {"WSIntegracaoRavex", "ReturnDataset", {{"schema", 128}}},
        {"WSIntegracaoRavex", "ReturnDataset2", {{"schema", 128}}},
        {"WSCargas", "Motorista5", {{"Ativo", 1}, {"CPF", 5}, {"Codigo", 1}, {"Excluir", 1}, {"Nome", 5}}},
        {"WSCTe", "Motorista3", {{"Ativo", 1}, {"CPF", 5}, {"Codigo", 1}, {"Excluir", 1}, {"Nome", 5}}},
        {"WS_MDE", "NFeStruct", {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.modulo) + " " + k.classe);
        const TypeInfo* t = tipo(k.modulo, k.classe);
        ASSERT_NE(t, nullptr);
        if (k.membros.empty()) {
            // a plain structure: every member without flags
            ASSERT_GT(t->MemberCount, 0);
            for (int i = 0; i < t->MemberCount; ++i)
                EXPECT_EQ(t->Members[i].XMLOptions, 0) << t->Members[i].Name;
            continue;
        }
        std::vector<std::pair<std::string, int>> membros;
        for (int i = 0; i < t->MemberCount; ++i)
            membros.emplace_back(t->Members[i].Name, t->Members[i].XMLOptions);
        // Comparing the complete lists fixes the number, the order, the names and the flags of the
        // members together.
        EXPECT_EQ(membros, k.membros);
    }
    // an element class declares nothing and answers with its type class's members (the load
    // service's element class of the vehicle is Veiculo2)
    const TypeInfo* veiculo = tipo("WSCargas", "Veiculo2");
    ASSERT_NE(veiculo, nullptr);
    EXPECT_EQ(veiculo->MemberCount, 0);
    // The class declares no members, so the answer has to come from its parent; the comparison of
    // the two lookups further down shows that it is the very same descriptor, not a copy.
    const MemberInfo* anexos = FindMember(veiculo, "Anexos");
    ASSERT_NE(anexos, nullptr);
    EXPECT_EQ(anexos->XMLOptions, xoOptional | xoNillable);
    EXPECT_EQ(FindMember(veiculo, "Anexos"), FindMember(tipo("WSCargas", "Veiculo4"), "Anexos"));
    // Member names are case-sensitive, so the lower-case spelling finds nothing, unlike the lookup
    // of operations.
    EXPECT_EQ(FindMember(veiculo, "anexos"), nullptr);
}
