#pragma once
// One value as the session hands it across: what a column, a bind or a routine argument holds.
// Dates are day numbers with a fraction of a day, day 0 being 1899-12-30, so that date arithmetic
// means what it means on the server.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dbserver {

enum class ValueType
{
    Null,
    Integer,
    Real,
    Text,
    Blob,
    Date
};

struct Blob
{
    std::vector<std::uint8_t> bytes;
    bool operator==(const Blob&) const = default;
};

struct DateValue
{
    double days = 0.0;
    bool operator==(const DateValue&) const = default;
};

class Value
{
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    // The empty text is NULL, as on the server.
    Value(std::string v)
    {
        if (!v.empty()) v_ = std::move(v);
    }
    Value(std::string_view v) : Value(std::string(v)) {}
    Value(const char* v) : Value(std::string(v)) {}
    Value(Blob v) : v_(std::move(v)) {}
    Value(DateValue v) : v_(v) {}

    static Value date(double days) { return Value(DateValue{days}); }

    ValueType type() const { return static_cast<ValueType>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    bool isNumber() const { return type() == ValueType::Integer || type() == ValueType::Real; }
    bool isDate() const { return type() == ValueType::Date; }
    bool isText() const { return type() == ValueType::Text; }

    std::int64_t integer() const { return std::get<std::int64_t>(v_); }
    double real() const { return std::get<double>(v_); }
    const std::string& text() const { return std::get<std::string>(v_); }
    const Blob& blob() const { return std::get<Blob>(v_); }
    double days() const { return std::get<DateValue>(v_).days; }

    // Numeric view of an Integer, Real or Date; 0 for anything else.
    double toDouble() const
    {
        switch (type()) {
        case ValueType::Integer:
            return double(integer());
        case ValueType::Real:
            return real();
        case ValueType::Date:
            return days();
        default:
            return 0.0;
        }
    }

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, Blob, DateValue> v_;
};

} // namespace dbserver
