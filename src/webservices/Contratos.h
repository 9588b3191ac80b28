#pragma once

// Registration of the outside services' contracts with the SOAP runtime's registries, once, at load.

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace ws {

// The hosts of the services' namespaces; each is a setting, known before the modules register.
struct Namespaces
{
    std::string DataContractBase = "http://schemas.datacontract.org/2004/07/";
    std::string SerializationArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    std::string Message = "http://schemas.microsoft.com/Message";
    std::string DefaultService = "http://tempuri.org/";
    std::string VehicleMonitoring = "http://monitoramento.invalid/sivirafull/Service.asmx";
    std::string Traceability = "http://rastreabilidade.invalid/";
    std::string FreightPayment = "http://cartaofrete.invalid";
    // the last segment of the customer REST namespace
    std::string RestCustomer = "Cliente";
};

Namespaces& namespaces();

// The modules in their load order.
std::vector<std::string_view> modulos();

// Registers every module's contracts, in load order, each at most once until FinalizaContratos; then
// the registries resolve the services' XML names and actions.
void RegistraContratos(soap::TInvokableClassRegistry& interfaces = soap::InvRegistry(),
                       soap::TRemotableTypeRegistry& tipos = soap::RemClassRegistry());
// One module's initialisation: false when its guard finds it already registered.
bool RegistraModulo(std::string_view modulo, soap::TInvokableClassRegistry& interfaces,
                    soap::TRemotableTypeRegistry& tipos);
// The modules' finalizations, in reverse order: they restore the guards and unregister nothing.
void FinalizaContratos();
int contadorModulo(std::string_view modulo);

// The descriptors a module declares (nullptr: none of that name).
const soap::TypeInfo* Tipo(std::string_view modulo, std::string_view nome);
const soap::InterfaceInfo* Interface(std::string_view nome);
std::vector<const soap::TypeInfo*> TiposDoModulo(std::string_view modulo);

// A namespace written as the contracts write it ("{DC}SGT.WebService"), with the hosts of namespaces().
std::string expandeNamespace(std::string_view texto);

} // namespace ws
