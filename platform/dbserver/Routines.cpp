/*
 * Keeps the C++ routines in one map by capitalised name and picks the overload that a call means.
 * The public add functions shape their arguments into a Routine and hand it to add, which stores
 * it, moves the generation on and calls onAdded. Lookups compare names exactly as given, so
 * callers pass them in capitals. Argument conversion and the application error stand apart from
 * the map and work only on what they are handed.
 */
#include "platform/dbserver/Routines.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Session.h"

#include <algorithm>
#include <stdexcept>

namespace dbserver {

// Counts back from the end, so a default counts only when no required parameter follows it: (a, b
// = 1, c = 2) needs 1 argument, (a, b = 1, c) needs 3.
std::size_t Routine::requiredCount() const
{
    std::size_t n = params.size();
    while (n > 0 && params[n - 1].defaultValue && params[n - 1].mode == ParamMode::In)
        --n;
    return n;
}

const Routine& Routines::add(Routine r)
{
    r.name = asciiUpper(r.name);
    for (auto& p : r.params)
        p.name = asciiUpper(p.name);
    auto& list = byName_[r.name];
    // Only the parameter count is compared, so a new overload replaces one of other types or
    // modes. It goes to the end of the list, which changes the order that isPipelined and
    // findNamed go by.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const Routine& o) { return o.params.size() == r.params.size(); });
    if (same != list.end()) list.erase(same);
    list.push_back(std::move(r));
    // Raised before onAdded runs, so the callback already sees the new generation.
    ++generation_;
    const Routine& added = list.back();
    // list may reallocate on a later add; callers keep names, not references
    if (onAdded) onAdded(added);
    return added;
}

const Routine& Routines::addFunction(std::string name, std::vector<Param> params, RoutineFn fn,
                                     ArgType returns)
{
    return add(Routine{std::move(name), std::move(params), true, std::move(fn), {}, {}, {}, returns});
}

const Routine& Routines::addProcedure(std::string name, std::vector<Param> params, RoutineFn fn)
{
    return add(Routine{std::move(name), std::move(params), false, std::move(fn), {}, {}});
}

const Routine& Routines::addSqlFunction(std::string name, std::vector<Param> params, ArgType returns,
                                        std::string sql)
{
    for (const Param& p : params)
        if (p.type == ArgType::Any || p.mode != ParamMode::In)
            throw DatabaseError(0, "a query's function takes IN parameters of a declared type (" + name +
                                       "." + p.name + ")");
    if (returns == ArgType::Any)
        throw DatabaseError(0, "a query's function gives a declared type (" + name + ")");
    Routine r{std::move(name), std::move(params), true, {}, {}, {}, std::move(sql), returns};
    // The function holds copies of the names and the text, because r is moved into a list whose
    // elements move or go on later adds. The names are copied before add capitalises them, hence
    // asciiUpper at each bind.
    r.fn = [names = r.params, text = r.sql](Session& s, Args& a) {
        Binds b;
        for (std::size_t i = 0; i < names.size() && i < a.size(); ++i)
            b.set(asciiUpper(names[i].name), a[i]);
        return s.scalar(text, b);
    };
    return add(std::move(r));
}

const Routine& Routines::addPipelined(std::string name, std::vector<Param> params,
                                      std::vector<std::string> columns, RowsFn rows,
                                      std::vector<ArgType> columnTypes)
{
    for (auto& c : columns)
        c = asciiUpper(c);
    if (!columnTypes.empty() && columnTypes.size() != columns.size())
        throw std::invalid_argument("a type for each column of " + name);
    // fn stays empty here: a pipelined routine gives its result through rows alone.
    Routine r{std::move(name), std::move(params), true, {}, std::move(columns), std::move(rows)};
    r.columnTypes = std::move(columnTypes);
    return add(std::move(r));
}

bool Routines::has(std::string_view name) const
{
    return byName_.find(name) != byName_.end();
}

bool Routines::isPipelined(std::string_view name) const
{
    auto it = byName_.find(name);
    // The first overload in the list answers for the whole name.
    return it != byName_.end() && !it->second.empty() && static_cast<bool>(it->second.front().rows);
}

const std::vector<Routine>* Routines::overloads(std::string_view name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const Routine* Routines::find(std::string_view name, std::size_t argc) const
{
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    const Routine* best = nullptr;
    // The fewest parameters win: with f(a) and f(a, b = 1), a call with one argument takes f(a).
    // Ties cannot arise, as add keeps one overload per count.
    for (const auto& r : it->second)
        if (r.accepts(argc) && (!best || r.params.size() < best->params.size())) best = &r;
    return best;
}

// Gives the first overload in list order that fits, not the shortest.
const Routine* Routines::findNamed(std::string_view name, std::size_t positional,
                                   const std::vector<std::string>& named) const
{
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (const auto& r : it->second) {
        if (positional > r.params.size()) continue;
        std::vector<bool> given(r.params.size(), false);
        for (std::size_t i = 0; i < positional; ++i)
            given[i] = true;
        bool ok = true;
        for (const auto& n : named) {
            auto p =
                std::find_if(r.params.begin(), r.params.end(), [&](const Param& q) { return q.name == n; });
            // A name that is unknown, or already filled by position or by an earlier name, rules
            // the overload out: for f(a, b = 1) with one positional argument, B fits and A does
            // not.
            if (p == r.params.end() || given[std::size_t(p - r.params.begin())]) {
                ok = false;
                break;
            }
            given[std::size_t(p - r.params.begin())] = true;
        }
        // Unlike in requiredCount, a default may be left out anywhere: (a = 1, b) fits a call
        // naming only B.
        for (std::size_t i = 0; ok && i < r.params.size(); ++i)
            if (!given[i] && !(r.params[i].defaultValue && r.params[i].mode == ParamMode::In)) ok = false;
        if (ok) return &r;
    }
    return nullptr;
}

void convertArguments(const Routine& r, Args& args, const Nls& nls)
{
    for (std::size_t i = 0; i < args.size() && i < r.params.size(); ++i) {
        Value& v = args[i];
        // A NULL stays as it is, whatever the declared type.
        if (v.isNull()) continue;
        switch (r.params[i].type) {
        case ArgType::Any:
            break;
        case ArgType::Number:
            if (v.isText())
                v = toNumber(v, nls);
            else if (v.isDate())
                throw DatabaseError(6502,
                                    "PL/SQL: numeric or value error: a date passed as " + r.params[i].name);
            break;
        case ArgType::Text:
            if (!v.isText()) v = Value(toText(v, nls));
            break;
        case ArgType::Date:
            if (v.isText())
                v = toDate(v, nls);
            else if (v.isNumber())
                v = Value::date(v.toDouble());
            break;
        }
    }
}

void raiseApplicationError(int code, const std::string& text)
{
    // Either sign is taken, so -20001 and 20001 raise the same error.
    if (code < 0) code = -code;
    if (code < 20000 || code > 20999)
        throw DatabaseError(21000, "error number argument to raise_application_error of " +
                                       std::to_string(code) + " is out of range");
    throw DatabaseError(code, text);
}

} // namespace dbserver
