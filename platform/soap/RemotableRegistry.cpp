#include "platform/soap/RemotableRegistry.h"

namespace soap {

const char* const XMLSchemaNameSpace = "http://www.w3.org/2001/XMLSchema";

namespace xs {
const TypeInfo string{"string", "System", TypeKind::Simple};
const TypeInfo WideString{"WideString", "System", TypeKind::Simple};
const TypeInfo Integer{"Integer", "System", TypeKind::Simple};
const TypeInfo Int64{"Int64", "System", TypeKind::Simple};
const TypeInfo SmallInt{"SmallInt", "System", TypeKind::Simple};
const TypeInfo Byte{"Byte", "System", TypeKind::Simple};
const TypeInfo Double{"Double", "System", TypeKind::Simple};
const TypeInfo Boolean{"Boolean", "System", TypeKind::Simple};
const TypeInfo Variant{"Variant", "System", TypeKind::Simple};
const TypeInfo TXSDateTime{"TXSDateTime", "XSBuiltIns", TypeKind::Class};
const TypeInfo TXSDecimal{"TXSDecimal", "XSBuiltIns", TypeKind::Class};
} // namespace xs

namespace {

std::string& keyBuffer(std::string_view uri, std::string_view name)
{
    thread_local std::string k;
    k.assign(uri);
    k.push_back('\0');
    k.append(name);
    return k;
}

} // namespace

TRemotableTypeRegistry::TRemotableTypeRegistry()
{
    struct Simple
    {
        const TypeInfo* info;
        const char* name;
    };
    const Simple simple[] = {
        {&xs::string, "string"}, {&xs::WideString, "string"}, {&xs::Integer, "int"},
        {&xs::Int64, "long"},    {&xs::SmallInt, "short"},    {&xs::Byte, "unsignedByte"},
        {&xs::Double, "double"}, {&xs::Boolean, "boolean"},   {&xs::Variant, "anyType"}};
    for (const Simple& s : simple)
        RegisterXSInfo(s.info, XMLSchemaNameSpace, s.name);
    RegisterXSClass(&xs::TXSDateTime, XMLSchemaNameSpace, "dateTime", {}, true);
    RegisterXSClass(&xs::TXSDecimal, XMLSchemaNameSpace, "decimal", {}, true);
}

bool TRemotableTypeRegistry::registered(const TypeInfo* Info, std::string_view Name) const
{
    auto it = byInfo_.find(Info);
    if (it == byInfo_.end()) return false;
    if (Name.empty()) return true;
    for (std::size_t i : it->second)
        if (entries_[i].Name == Name) return true;
    return false;
}

void TRemotableTypeRegistry::append(TRemRegEntry e)
{
    const std::size_t at = entries_.size();
    byInfo_[e.Info].push_back(at);
    byKey_.try_emplace(keyBuffer(e.URI, e.XMLName()), at);
    entries_.push_back(std::move(e));
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo* AClass, std::string_view URI,
                                             std::string_view Name, std::string_view ExtName, bool IsScalar,
                                             TObjMultiOptions MultiRefOpt)
{
    std::lock_guard g(lock_);
    if (!AClass || registered(AClass, Name)) return;
    TRemRegEntry e;
    e.ClassType = AClass;
    e.Info = AClass;
    e.URI = URI.empty() ? "urn:" + std::string(AClass->Module) : std::string(URI);
    e.Name = Name.empty() ? std::string(AClass->Name) : std::string(Name);
    e.ExtName = ExtName;
    e.IsScalar = IsScalar;
    e.MultiRefOpt = MultiRefOpt;
    append(std::move(e));
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo* Info, std::string_view URI, std::string_view Name,
                                            std::string_view ExtName)
{
    std::lock_guard g(lock_);
    if (!Info || registered(Info, Name)) return;
    TRemRegEntry e;
    e.Info = Info;
    e.URI = URI.empty() ? "urn:" + std::string(Info->Module) : std::string(URI);
    e.Name = Name.empty() ? std::string(Info->Name) : std::string(Name);
    e.ExtName = ExtName;
    append(std::move(e));
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo* Info, std::string_view InternalName,
                                                      std::string_view ExternalName)
{
    std::lock_guard g(lock_);
    auto it = byInfo_.find(Info);
    if (it == byInfo_.end()) return;
    entries_[it->second.front()].PropNames.emplace_back(InternalName, ExternalName);
}

const TRemRegEntry* TRemotableTypeRegistry::Find(std::string_view URI, std::string_view Name) const
{
    std::lock_guard g(lock_);
    auto it = byKey_.find(std::string_view(keyBuffer(URI, Name)));
    return it == byKey_.end() ? nullptr : &entries_[it->second];
}

const TypeInfo* TRemotableTypeRegistry::URIToClass(std::string_view URI, std::string_view Name,
                                                   bool& IsScalar) const
{
    const TRemRegEntry* e = Find(URI, Name);
    IsScalar = e && e->IsScalar;
    return e ? e->ClassType : nullptr;
}

void TRemotableTypeRegistry::ClassToURI(const TypeInfo* AClass, std::string& URI, std::string& Name)
{
    if (!FirstEntryOf(AClass)) RegisterXSClass(AClass);
    const TRemRegEntry* e = FirstEntryOf(AClass);
    URI = e ? e->URI : std::string();
    Name = e ? e->XMLName() : std::string();
}

std::string TRemotableTypeRegistry::GetExternalPropName(const TypeInfo* AClass,
                                                        std::string_view MemberName) const
{
    std::lock_guard g(lock_);
    for (const TypeInfo* c = AClass; c; c = c->Parent) {
        auto it = byInfo_.find(c);
        if (it == byInfo_.end()) continue;
        for (const auto& [member, ext] : entries_[it->second.front()].PropNames)
            if (member == MemberName) return ext;
    }
    return std::string(MemberName);
}

const TRemRegEntry* TRemotableTypeRegistry::FirstEntryOf(const TypeInfo* Info) const
{
    std::lock_guard g(lock_);
    auto it = byInfo_.find(Info);
    return it == byInfo_.end() ? nullptr : &entries_[it->second.front()];
}

std::vector<const TRemRegEntry*> TRemotableTypeRegistry::EntriesOf(const TypeInfo* Info) const
{
    std::lock_guard g(lock_);
    std::vector<const TRemRegEntry*> r;
    if (auto it = byInfo_.find(Info); it != byInfo_.end())
        for (std::size_t i : it->second)
            r.push_back(&entries_[i]);
    return r;
}

std::size_t TRemotableTypeRegistry::Count() const
{
    std::lock_guard g(lock_);
    return entries_.size();
}

std::vector<const TRemRegEntry*> TRemotableTypeRegistry::Entries() const
{
    std::lock_guard g(lock_);
    std::vector<const TRemRegEntry*> r;
    for (auto& e : entries_)
        r.push_back(&e);
    return r;
}

TRemotableTypeRegistry& RemClassRegistry()
{
    static TRemotableTypeRegistry r;
    return r;
}

} // namespace soap
