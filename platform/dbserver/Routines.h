#pragma once
// Server routines written in C++: the ERP's packages register their procedures and functions here,
// and both SQL statements and anonymous blocks call them. Overloads are told apart by arity.

#include "platform/dbserver/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

class Session;
struct Nls;

enum class ParamMode
{
    In,
    Out,
    InOut
};

// The declared type of a parameter: an argument is converted to it as the server converts
// arguments (a text to a number, a number to a date), so that a date bound by a client or read from
// a column reaches the routine as a date.
enum class ArgType
{
    Any,
    Number,
    Text,
    Date
};

struct Param
{
    std::string name; // capitals
    ParamMode mode = ParamMode::In;
    std::optional<Value> defaultValue; // an IN parameter with a default may be left out
    ArgType type = ArgType::Any;
};

// A routine's arguments, in declaration order; OUT and IN OUT values are written in place.
using Args = std::vector<Value>;
using RoutineFn = std::function<Value(Session&, Args&)>;
using RowsFn = std::function<std::vector<std::vector<Value>>(Session&, const Args&)>;

struct Routine
{
    std::string name; // SCHEMA.PACKAGE.NAME or SCHEMA.NAME, capitals
    std::vector<Param> params;
    bool isFunction = false;
    RoutineFn fn;
    // Pipelined functions, used as TABLE(name(...)): the columns and the rows they give.
    std::vector<std::string> columns;
    RowsFn rows;
    // A function that is one query of the server's dialect (its parameters as binds by their names,
    // one value read back): the shared server installs it as a function of its own, so that a
    // statement may call it with arguments read from rows. Its parameters and result are typed.
    std::string sql;
    ArgType returns = ArgType::Any;
    // The type of each column, where the function declares them (a shared server then reads its rows
    // by them, whatever its arguments); empty where the rows tell.
    std::vector<ArgType> columnTypes;

    std::size_t requiredCount() const;
    bool accepts(std::size_t argc) const { return argc >= requiredCount() && argc <= params.size(); }
};

class Routines
{
public:
    // Each call adds one overload; a later overload of the same name and parameter count replaces it.
    // `returns`, where given, is the type of its result, which a shared server reads it as.
    const Routine& addFunction(std::string name, std::vector<Param> params, RoutineFn fn,
                               ArgType returns = ArgType::Any);
    const Routine& addProcedure(std::string name, std::vector<Param> params, RoutineFn fn);
    // A function that runs `sql` with its arguments bound by the parameters' names and gives the first
    // column of the first row (NULL for none); every parameter and the result have a type.
    const Routine& addSqlFunction(std::string name, std::vector<Param> params, ArgType returns,
                                  std::string sql);
    const Routine& addPipelined(std::string name, std::vector<Param> params, std::vector<std::string> columns,
                                RowsFn rows, std::vector<ArgType> columnTypes = {});

    bool has(std::string_view name) const;
    bool isPipelined(std::string_view name) const;
    // The overload that takes argc arguments, or null.
    const Routine* find(std::string_view name, std::size_t argc) const;
    // The overload whose parameters cover these names (for calls with =>), or null.
    const Routine* findNamed(std::string_view name, std::size_t positional,
                             const std::vector<std::string>& named) const;
    const std::vector<Routine>* overloads(std::string_view name) const;

    // Grows with every change, so that callers may keep a found overload until it changes.
    std::uint64_t generation() const { return generation_; }

    // Called for each routine added, so the engine can make it callable from SQL.
    std::function<void(const Routine&)> onAdded;

private:
    const Routine& add(Routine r);
    std::map<std::string, std::vector<Routine>, std::less<>> byName_;
    std::uint64_t generation_ = 0;
};

// Converts the arguments of a call to the routine's declared parameter types.
void convertArguments(const Routine& r, Args& args, const Nls& nls);

// Raised by a routine as the server's RAISE_APPLICATION_ERROR does: "ORA-20001: text".
[[noreturn]] void raiseApplicationError(int code, const std::string& text);

} // namespace dbserver
