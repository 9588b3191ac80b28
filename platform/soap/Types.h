#pragma once

// The SOAP runtime's type vocabulary: descriptors that stand for the types and interfaces a service
// module declares, the base class of remotable data, the XML Schema classes and the holders that
// give contract members their ownership.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace soap {

// What a descriptor describes. A descriptor is one object per module and type: two modules that
// declare a type of the same name hold two descriptors, and the registries tell them apart.
enum class TypeKind : std::uint8_t
{
    Class,
    Array,
    Enumeration,
    Alias,
    Simple
};

// A member of a class as the class's type description declares it: its name on the wire and its XML
// option flags (the xo* values below; 0 for a plain member).
struct MemberInfo
{
    const char* Name;
    int XMLOptions;
};

struct TypeInfo
{
    const char* Name;
    const char* Module;
    TypeKind Kind;
    // A class's parent class; nullptr where it derives from TRemotable directly.
    const TypeInfo* Parent = nullptr;
    // The members the class itself declares, in declaration order; an element class declares none.
    const MemberInfo* Members = nullptr;
    int MemberCount = 0;
};

// A class's member by its exact name, from the class's own members, then its parent's, and so on;
// nullptr when no class of the line declares it.
inline const MemberInfo* FindMember(const TypeInfo* cls, std::string_view name)
{
    for (; cls; cls = cls->Parent)
        for (int i = 0; i < cls->MemberCount; ++i)
            if (name == cls->Members[i].Name) return &cls->Members[i];
    return nullptr;
}

enum class ParamMode : std::uint8_t
{
    In,
    InOut,
    Out
};

struct ParamDecl
{
    const char* Name;
    ParamMode Mode;
    const char* Type;
};

struct MethodDecl
{
    const char* Name;
    const ParamDecl* Params;
    int ParamCount;
    const char* Result; // nullptr: a procedure
};

// An invokable interface's type description with its operation table.
struct InterfaceInfo
{
    const char* Name;
    const char* Module;
    const char* GUID;
    const MethodDecl* Methods; // nullptr: the description carries no operation table
    int MethodCount;
};

// XML option flags of members, results and parameters.
enum : int
{
    xoOptional = 1,
    xoUnbounded = 2,
    xoNillable = 4,
    xoUnqualified = 8,
    xoAttribute = 16,
    xoText = 32,
    xoAny = 64,
    xoRef = 128,
    xoQualified = 256,
};

enum class TInvokeOption : std::uint8_t
{
    ioDefault,
    ioDocument,
    ioLiteral,
    ioSOAP12
};
using TInvokeOptions = std::uint8_t; // a set of TInvokeOption, one bit each

constexpr TInvokeOptions invokeOptionBit(TInvokeOption o)
{
    return static_cast<TInvokeOptions>(1u << static_cast<unsigned>(o));
}

enum class TObjMultiOptions : std::uint8_t
{
    ocDefault,
    ocMultiRef,
    ocNoMultiRef
};

// Base of every remotable data class.
class TRemotable
{
public:
    TRemotable() = default;
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    virtual ~TRemotable() = default;
};

// XML Schema date-time and decimal, kept in their lexical form.
class TXSDateTime : public TRemotable
{
public:
    std::string XSToNative;
};

class TXSDecimal : public TRemotable
{
public:
    std::string DecimalString;
};

// A parsed XML document, shared by reference.
class IXMLDocument
{
public:
    std::string XML;
};
using XMLDocumentRef = std::shared_ptr<IXMLDocument>;

using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// The one owner of a remotable object. It deletes through TRemotable's virtual destructor, so a
// contract can hold an object of a class that is declared later; replacing the object frees the old one.
template <class T> class Owned
{
public:
    Owned() = default;
    explicit Owned(T* p) : p_(p) {}
    Owned(std::unique_ptr<T> p) : p_(p.release()) {}
    Owned(Owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Owned& operator=(Owned&& o) noexcept
    {
        if (this != &o) reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    ~Owned() { reset(); }

    T* get() const { return static_cast<T*>(p_); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return p_ != nullptr; }
    // Clears the slot first, then destroys what it held.
    void reset(TRemotable* p = nullptr)
    {
        TRemotable* old = std::exchange(p_, p);
        delete old;
    }
    void clear() { reset(); }
    T* release() { return static_cast<T*>(std::exchange(p_, nullptr)); }

private:
    TRemotable* p_ = nullptr;
};

// A dynamic array of owned objects; it destroys its elements in index order, each slot cleared first,
// and skips empty slots.
template <class T> class ObjectArray
{
public:
    ObjectArray() = default;
    ObjectArray(ObjectArray&&) noexcept = default;
    ObjectArray& operator=(ObjectArray&& o) noexcept
    {
        if (this != &o) {
            clear();
            items_ = std::move(o.items_);
        }
        return *this;
    }
    ~ObjectArray() { clear(); }

    void clear()
    {
        for (auto& e : items_)
            e.reset();
        items_.clear();
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void push_back(Owned<T> o) { items_.push_back(std::move(o)); }
    void resize(std::size_t n) { items_.resize(n); }
    Owned<T>& operator[](std::size_t i) { return items_[i]; }
    const Owned<T>& operator[](std::size_t i) const { return items_[i]; }

private:
    std::vector<Owned<T>> items_;
};

// Releases owned members in the order given: a contract destroys its arrays first, then its objects.
template <class... M> void destroyMembers(M&... m)
{
    (m.clear(), ...);
}

} // namespace soap
