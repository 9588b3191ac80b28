/*
 * Replays the generated registration tables into the SOAP registries and looks up descriptors in
 * those same tables. RegistraContratos walks the modules in load order, and RegistraModulo lets a
 * module through only when its counter is 0. Its rows then become registry calls, with the
 * namespace texts expanded from namespaces() on the way. The hosts must therefore be set before
 * registration, as a later change does not reach strings already expanded. FinalizaContratos only
 * moves the counters, so that a later run can register again.
 */
#include "src/webservices/Contratos.h"

#include "src/webservices/Tabelas.h"

#include <array>
#include <atomic>

namespace ws {

namespace {

// Exact, case-sensitive search; an unknown name gives nullptr, which each caller tests before
// using the result.
const gerado::Modulo* moduloDe(std::string_view nome)
{
    for (int i = 0; i < gerado::numModulos; ++i)
        if (nome == gerado::modulos[i].nome) return &gerado::modulos[i];
    return nullptr;
}

// The initialisation counters of the modules, 0 at load.
std::array<std::atomic<int>, 16> contadores{};

// The pointer must come from gerado::modulos itself, since the index is its distance from the
// start of that table. It also selects the slot in contadores, so the table may hold at most 16
// modules.
int indiceDe(const gerado::Modulo* m)
{
    return static_cast<int>(m - gerado::modulos);
}

void registra(const gerado::Modulo& m, soap::TInvokableClassRegistry& interfaces,
              soap::TRemotableTypeRegistry& tipos)
{
    // Rows run in table order. The operation decides whether a row's index a points into the
    // module's interfaces or its types.
    for (int i = 0; i < m.numRegistros; ++i) {
        const gerado::Registro& r = m.registros[i];
        switch (r.op) {
        case gerado::R::Interface: {
            const soap::InterfaceInfo* info = &m.interfaces[r.a];
            interfaces.RegisterInterface(info, expandeNamespace(r.s1), r.s2, {}, {});
            interfaces.RegisterDefaultSOAPAction(info, expandeNamespace(r.s3));
            if (r.n) interfaces.RegisterInvokeOptions(info, soap::TInvokeOption::ioDocument);
            break;
        }
        case gerado::R::Method:
            interfaces.RegisterMethodInfo(&m.interfaces[r.a], r.s1, {}, r.s2, r.n);
            break;
        case gerado::R::Param:
            interfaces.RegisterParamInfo(&m.interfaces[r.a], r.s1, r.s2, {}, expandeNamespace(r.s3), r.n);
            break;
        case gerado::R::Class:
            tipos.RegisterXSClass(&m.tipos[r.a], expandeNamespace(r.s1), r.s2, r.s3, false,
                                  soap::TObjMultiOptions::ocDefault);
            break;
        case gerado::R::Info:
            tipos.RegisterXSInfo(&m.tipos[r.a], expandeNamespace(r.s1), r.s2, r.s3);
            break;
        case gerado::R::Prop:
            tipos.RegisterExternalPropName(&m.tipos[r.a], r.s1, r.s2);
            break;
        }
    }
}

} // namespace

Namespaces& namespaces()
{
    // Built on the first call and shared by reference afterwards, so a host set by one caller is
    // seen by every later expansion.
    static Namespaces n;
    return n;
}

std::string expandeNamespace(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size() + 48);
    const Namespaces& n = namespaces();
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto[i] == '{') {
            // For "{DC}SGT.WebService" fim is 3 and the key is "DC"; the scan goes on at index 4
            // and copies the rest character by character. An unknown key is copied with its
            // braces.
            const std::size_t fim = texto.find('}', i);
            const std::string_view chave = texto.substr(i + 1, fim - i - 1);
            if (chave == "DC")
                r += n.DataContractBase;
            else if (chave == "ARR")
                r += n.SerializationArrays;
            else if (chave == "MSG")
                r += n.Message;
            else if (chave == "SVC")
                r += n.DefaultService;
            else if (chave == "RAVEX")
                r += n.VehicleMonitoring;
            else if (chave == "SAFETRACE")
                r += n.Traceability;
            else if (chave == "PAMCARD")
                r += n.FreightPayment;
            else if (chave == "REST")
                r += n.DataContractBase + "Dominio.ObjetosDeValor.WebService.Rest." + n.RestCustomer;
            else
                r.append(texto.substr(i, fim - i + 1));
            // Continues behind the brace in the source text, so an inserted host is not itself
            // searched for keys.
            i = fim + 1;
        } else {
            r.push_back(texto[i++]);
        }
    }
    return r;
}

std::vector<std::string_view> modulos()
{
    std::vector<std::string_view> r;
    for (int i = 0; i < gerado::numModulos; ++i)
        r.push_back(gerado::modulos[i].nome);
    return r;
}

bool RegistraModulo(std::string_view modulo, soap::TInvokableClassRegistry& interfaces,
                    soap::TRemotableTypeRegistry& tipos)
{
    const gerado::Modulo* m = moduloDe(modulo);
    // An unknown module also gives false, not just one already registered.
    if (!m) return false;
    // the guard: only the run that finds the counter at 0 registers
    std::atomic<int>& contador = contadores[indiceDe(m)];
    int livre = 0;
    // The counter goes from 0 to -1 before registra runs, so of two simultaneous callers only one
    // fills the registries.
    if (!contador.compare_exchange_strong(livre, -1)) return false;
    registra(*m, interfaces, tipos);
    return true;
}

void RegistraContratos(soap::TInvokableClassRegistry& interfaces, soap::TRemotableTypeRegistry& tipos)
{
    // The result is ignored: a module already registered is skipped and the others still load.
    for (int i = 0; i < gerado::numModulos; ++i)
        RegistraModulo(gerado::modulos[i].nome, interfaces, tipos);
}

void FinalizaContratos()
{
    // Adds 1 rather than storing 0, so it pairs with one earlier registration: -1 returns to 0 and
    // the module can register again.
    for (int i = gerado::numModulos - 1; i >= 0; --i)
        contadores[i].fetch_add(1);
}

int contadorModulo(std::string_view modulo)
{
    const gerado::Modulo* m = moduloDe(modulo);
    // Gives 0 for an unknown name as well as for a module not yet registered.
    return m ? contadores[indiceDe(m)].load() : 0;
}

const soap::TypeInfo* Tipo(std::string_view modulo, std::string_view nome)
{
    const gerado::Modulo* m = moduloDe(modulo);
    if (!m) return nullptr;
    for (int i = 0; i < m->numTipos; ++i)
        if (nome == m->tipos[i].Name) return &m->tipos[i];
    return nullptr;
}

const soap::InterfaceInfo* Interface(std::string_view nome)
{
    // Searches across all modules; if two declare the same name, the first in load order wins.
    for (int i = 0; i < gerado::numModulos; ++i)
        for (int j = 0; j < gerado::modulos[i].numInterfaces; ++j)
            if (nome == gerado::modulos[i].interfaces[j].Name) return &gerado::modulos[i].interfaces[j];
    return nullptr;
}

std::vector<const soap::TypeInfo*> TiposDoModulo(std::string_view modulo)
{
    std::vector<const soap::TypeInfo*> r;
    if (const gerado::Modulo* m = moduloDe(modulo))
        for (int i = 0; i < m->numTipos; ++i)
            r.push_back(&m->tipos[i]);
    return r;
}

} // namespace ws
