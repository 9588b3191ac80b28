#include "platform/soap/InvokableRegistry.h"

#include "platform/soap/RemotableRegistry.h"

#include <algorithm>
#include <cctype>

namespace soap {

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

MethodEntry& methodOf(InterfaceEntry& e, std::string_view name)
{
    for (auto& m : e.Methods)
        if (sameText(m.Name, name)) return m;
    e.Methods.push_back(MethodEntry{std::string(name), {}, {}, 0, {}});
    return e.Methods.back();
}

constexpr std::string_view operationNameMarker = "%operationName%";

} // namespace

InterfaceEntry* TInvokableClassRegistry::find(const InterfaceInfo* Info)
{
    for (auto& e : entries_)
        if (e.Info == Info) return &e;
    return nullptr;
}

const InterfaceEntry* TInvokableClassRegistry::find(const InterfaceInfo* Info) const
{
    return const_cast<TInvokableClassRegistry*>(this)->find(Info);
}

void TInvokableClassRegistry::RegisterInterface(const InterfaceInfo* Info, std::string_view Namespace,
                                                std::string_view WSDLEncoding, std::string_view Doc,
                                                std::string_view ExtName)
{
    std::lock_guard g(lock_);
    if (!Info || find(Info)) return;
    if (!Info->Methods && Info->MethodCount == 0)
        throw ERemotableException(std::string("Interface ") + Info->Name + " has no operation table");
    InterfaceEntry e;
    e.Name = Info->Name;
    e.UnitName = Info->Module;
    e.GUID = Info->GUID;
    e.Info = Info;
    e.Documentation = Doc;
    e.ExtName = ExtName;
    e.WSDLEncoding = WSDLEncoding;
    if (!Namespace.empty()) {
        e.Namespace = Namespace;
        e.HasNamespace = true;
    } else {
        e.Namespace = "urn:" + e.UnitName + "-" + e.Name;
    }
    entries_.push_back(std::move(e));
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceInfo* Info,
                                                        std::string_view DefSOAPAction)
{
    std::lock_guard g(lock_);
    if (InterfaceEntry* e = find(Info)) {
        e->SOAPAction = DefSOAPAction;
        e->HasDefaultSOAPAction = true;
    }
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo* Info, TInvokeOption InvokeOption)
{
    std::lock_guard g(lock_);
    if (InterfaceEntry* e = find(Info)) e->InvokeOptions |= invokeOptionBit(InvokeOption);
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo* Info, TInvokeOptions InvokeOptions)
{
    std::lock_guard g(lock_);
    if (InterfaceEntry* e = find(Info)) e->InvokeOptions = InvokeOptions;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceInfo* Info, std::string_view InternalName,
                                                 std::string_view ExternalName, std::string_view ReturnName,
                                                 int XMLOptions)
{
    std::lock_guard g(lock_);
    InterfaceEntry* e = find(Info);
    if (!e) return;
    MethodEntry& m = methodOf(*e, InternalName);
    m.ExtName = ExternalName;
    m.ReturnName = ReturnName;
    m.XMLOptions = XMLOptions;
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceInfo* Info, std::string_view MethodName,
                                                std::string_view InternalParamName,
                                                std::string_view ExternalParamName,
                                                std::string_view Namespace, int XMLOptions)
{
    std::lock_guard g(lock_);
    InterfaceEntry* e = find(Info);
    if (!e) return;
    MethodEntry& m = methodOf(*e, MethodName);
    ParamEntry* p = nullptr;
    for (auto& x : m.Params)
        if (sameText(x.Name, InternalParamName)) p = &x;
    if (!p) {
        m.Params.push_back(ParamEntry{std::string(InternalParamName), {}, {}, 0});
        p = &m.Params.back();
    }
    p->ExtName = ExternalParamName;
    p->Namespace = Namespace;
    p->XMLOptions |= XMLOptions;
}

const InterfaceEntry* TInvokableClassRegistry::GetInterfaceEntry(const InterfaceInfo* Info) const
{
    std::lock_guard g(lock_);
    return find(Info);
}

const InterfaceEntry* TInvokableClassRegistry::GetInterfaceEntryByGUID(std::string_view GUID) const
{
    std::lock_guard g(lock_);
    for (auto& e : entries_)
        if (e.GUID == GUID) return &e;
    return nullptr;
}

const MethodEntry* TInvokableClassRegistry::GetMethodEntry(const InterfaceInfo* Info,
                                                           std::string_view MethodName) const
{
    std::lock_guard g(lock_);
    const InterfaceEntry* e = find(Info);
    if (!e) return nullptr;
    for (auto& m : e->Methods)
        if (sameText(m.Name, MethodName)) return &m;
    return nullptr;
}

std::string TInvokableClassRegistry::GetActionURIOfInfo(const InterfaceInfo* Info,
                                                        std::string_view MethodName) const
{
    std::lock_guard g(lock_);
    const InterfaceEntry* e = find(Info);
    if (!e) return {};
    if (!e->HasDefaultSOAPAction) return e->Namespace + "#" + std::string(MethodName);
    std::string action = e->SOAPAction;
    if (auto at = action.find(operationNameMarker); at != std::string::npos)
        action.replace(at, operationNameMarker.size(), MethodName);
    return action;
}

std::string TInvokableClassRegistry::GetNamespaceByGUID(std::string_view GUID) const
{
    const InterfaceEntry* e = GetInterfaceEntryByGUID(GUID);
    return e ? e->Namespace : std::string();
}

std::size_t TInvokableClassRegistry::Count() const
{
    std::lock_guard g(lock_);
    return entries_.size();
}

std::vector<const InterfaceEntry*> TInvokableClassRegistry::Entries() const
{
    std::lock_guard g(lock_);
    std::vector<const InterfaceEntry*> r;
    for (auto& e : entries_)
        r.push_back(&e);
    return r;
}

TInvokableClassRegistry& InvRegistry()
{
    static TInvokableClassRegistry r;
    return r;
}

} // namespace soap
