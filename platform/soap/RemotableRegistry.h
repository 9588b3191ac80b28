#pragma once

// The remotable-type registry of the SOAP runtime: one entry per registered type in registration
// order, with its namespace, name, external name and member-name pairs, and the lookups that the
// message converter makes of them.

#include "platform/soap/Types.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace soap {

class ERemotableException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

extern const char* const XMLSchemaNameSpace;

struct TRemRegEntry
{
    const TypeInfo* ClassType = nullptr; // the class; nullptr for a type that is not a class
    const TypeInfo* Info = nullptr;
    std::string URI;
    std::string Name;
    std::string ExtName;
    bool IsScalar = false;
    TObjMultiOptions MultiRefOpt = TObjMultiOptions::ocDefault;
    std::vector<std::pair<std::string, std::string>> PropNames; // (member, external name)

    const std::string& XMLName() const { return ExtName.empty() ? Name : ExtName; }
};

class TRemotableTypeRegistry
{
public:
    // A new registry holds the XML Schema built-ins.
    TRemotableTypeRegistry();

    void RegisterXSClass(const TypeInfo* AClass, std::string_view URI = {}, std::string_view Name = {},
                         std::string_view ExtName = {}, bool IsScalar = false,
                         TObjMultiOptions MultiRefOpt = TObjMultiOptions::ocDefault);
    void RegisterXSInfo(const TypeInfo* Info, std::string_view URI = {}, std::string_view Name = {},
                        std::string_view ExtName = {});
    void RegisterExternalPropName(const TypeInfo* Info, std::string_view InternalName,
                                  std::string_view ExternalName);

    // A namespace and an XML name: the first entry of both, in registration order (nullptr: none).
    const TRemRegEntry* Find(std::string_view URI, std::string_view Name) const;
    // The class of that entry (nullptr for none or for a type that is not a class) and its scalar flag.
    const TypeInfo* URIToClass(std::string_view URI, std::string_view Name, bool& IsScalar) const;
    // A class's namespace and XML name, from its first entry; a class without one is registered first.
    void ClassToURI(const TypeInfo* AClass, std::string& URI, std::string& Name);
    // A member's external name: the class's member names, then its parent's, up to TRemotable.
    std::string GetExternalPropName(const TypeInfo* AClass, std::string_view MemberName) const;

    const TRemRegEntry* FirstEntryOf(const TypeInfo* Info) const;
    std::vector<const TRemRegEntry*> EntriesOf(const TypeInfo* Info) const;
    std::size_t Count() const;
    std::vector<const TRemRegEntry*> Entries() const;

private:
    bool registered(const TypeInfo* Info, std::string_view Name) const;
    void append(TRemRegEntry e);

    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    struct KeyEq
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    mutable std::mutex lock_;
    std::deque<TRemRegEntry> entries_;
    // first entry per type description, and per namespace and XML name
    std::unordered_map<const TypeInfo*, std::vector<std::size_t>> byInfo_;
    std::unordered_map<std::string, std::size_t, KeyHash, KeyEq> byKey_;
};

// The process's remotable-type registry, created (with its built-ins) on first use.
TRemotableTypeRegistry& RemClassRegistry();

// The built-in simple types and schema classes.
namespace xs {
extern const TypeInfo string, WideString, Integer, Int64, SmallInt, Byte, Double, Boolean, Variant;
extern const TypeInfo TXSDateTime, TXSDecimal;
} // namespace xs

} // namespace soap
