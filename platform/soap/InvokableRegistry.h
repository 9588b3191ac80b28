#pragma once

// The interface registry of the SOAP runtime: one entry per registered invokable interface, with its
// namespace, encoding, SOAP-action template, invoke options and method and parameter information.

#include "platform/soap/Types.h"

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

struct ParamEntry
{
    std::string Name;
    std::string ExtName;
    std::string Namespace; // an attribute text: [Namespace="..."], [ArrayItemName="..."] or both
    int XMLOptions = 0;
};

struct MethodEntry
{
    std::string Name;
    std::string ExtName;
    std::string ReturnName; // an attribute text: [ReturnName="..."]
    int XMLOptions = 0;
    std::vector<ParamEntry> Params;
};

struct InterfaceEntry
{
    std::string Name;
    std::string UnitName;
    std::string GUID;
    const InterfaceInfo* Info = nullptr;
    std::string Namespace;
    std::string WSDLEncoding;
    std::string Documentation;
    std::string ExtName;
    std::string SOAPAction;
    TInvokeOptions InvokeOptions = 0;
    bool HasNamespace = false;
    bool HasDefaultSOAPAction = false;
    std::vector<MethodEntry> Methods;
};

class TInvokableClassRegistry
{
public:
    // Throws ERemotableException when the description carries no operation table.
    void RegisterInterface(const InterfaceInfo* Info, std::string_view Namespace = {},
                           std::string_view WSDLEncoding = {}, std::string_view Doc = {},
                           std::string_view ExtName = {});
    void RegisterDefaultSOAPAction(const InterfaceInfo* Info, std::string_view DefSOAPAction);
    void RegisterInvokeOptions(const InterfaceInfo* Info, TInvokeOption InvokeOption);
    void RegisterInvokeOptions(const InterfaceInfo* Info, TInvokeOptions InvokeOptions);
    void RegisterMethodInfo(const InterfaceInfo* Info, std::string_view InternalName,
                            std::string_view ExternalName, std::string_view ReturnName, int XMLOptions = 0);
    void RegisterParamInfo(const InterfaceInfo* Info, std::string_view MethodName,
                           std::string_view InternalParamName, std::string_view ExternalParamName,
                           std::string_view Namespace = {}, int XMLOptions = 0);

    // Lookups. Entries stay where they are for the registry's life.
    const InterfaceEntry* GetInterfaceEntry(const InterfaceInfo* Info) const;
    const InterfaceEntry* GetInterfaceEntryByGUID(std::string_view GUID) const;
    const MethodEntry* GetMethodEntry(const InterfaceInfo* Info, std::string_view MethodName) const;
    // The SOAP action of one operation of a registered interface ("" for an unknown interface).
    std::string GetActionURIOfInfo(const InterfaceInfo* Info, std::string_view MethodName) const;
    std::string GetNamespaceByGUID(std::string_view GUID) const;
    std::size_t Count() const;
    std::vector<const InterfaceEntry*> Entries() const;

private:
    InterfaceEntry* find(const InterfaceInfo* Info);
    const InterfaceEntry* find(const InterfaceInfo* Info) const;

    mutable std::mutex lock_;
    std::deque<InterfaceEntry> entries_;
};

// The process's interface registry, created on first use.
TInvokableClassRegistry& InvRegistry();

} // namespace soap
