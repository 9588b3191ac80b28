#pragma once
// How the shared server's engine spells the server's dialect for PostgreSQL: the rewriter's
// statements, and DDL, which runs there with names, types and defaults spelt PostgreSQL's way.

#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Rewriter.h"
#include "platform/dbserver/Routines.h"
#include "platform/dbserver/Value.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// A name as the ERP writes it, unquoted, is PostgreSQL's folded name: small letters, quoted here.
std::string pgIdent(std::string_view name);

// A call of one of the session's routines (C++ of this program, which PostgreSQL cannot call) whose
// arguments are known before the statement runs: literals, binds, a bind read as a date, SYSDATE.
// The engine calls it before the statement and binds its value in the call's place.
struct RoutineCall
{
    std::string routine;                  // capitals
    std::string bind;                     // the bind that stands in its place, in capitals
    std::vector<std::vector<Token>> args; // each argument's tokens
};

// The rewriter's statement (written for the embedded engine) as PostgreSQL runs it. Where `calls`
// is given, the session's routines called with arguments known before the statement runs are
// listed there. A routine called with an argument read from rows is the server's function of the
// same name (pgRoutineName) where the routine is one query and `inside` is given, which then lists
// it; one that stands alone as an item of the statement's select list is listed in `rowCalls`, where
// given (see RowCall); any other is refused by name. `callNumber` numbers the calls' binds, so that no two
// statements' texts are alike for other calls.
//
// TABLE() of a pipelined routine (whose rows this program makes) reads the rows that the engine
// binds in the call's place as a JSON array of rows, each value a text, cast to its column's type:
// `columnKinds`, where given, runs the call with its arguments as they stand in the statement and
// gives the kind of each column of its rows (without it, or where it throws, the call is refused).
using PipelinedKinds = std::function<std::vector<ColumnKind>(const RoutineCall&)>;

// A call of one of the session's routines, with arguments read from rows, that stands alone as an
// item of a query's select list (no DISTINCT, set operator, ORDER BY or *): PostgreSQL reads NULL
// in its place and each argument as a column after the list's own, and the engine calls the
// routine with them for each row it reads.
struct RowCall
{
    std::string routine;                // capitals
    std::size_t column = 0;             // the item's place in the select list, from 0
    std::vector<std::string> arguments; // each argument's text for PostgreSQL
};
std::string postgresSpelling(const std::string& sql, const Catalog& catalog,
                             std::vector<RoutineCall>* calls = nullptr, std::uint64_t* callNumber = nullptr,
                             std::vector<const Routine*>* inside = nullptr,
                             const PipelinedKinds* columnKinds = nullptr,
                             std::vector<RowCall>* rowCalls = nullptr);

// The rows of a pipelined routine as the JSON text that a TABLE() of it reads (see postgresSpelling).
std::string pipelinedRowsJson(const std::vector<std::vector<Value>>& rows);

// The name of the PostgreSQL function that stands for a routine that is one query:
// NIMBO.PERMISSAO_EMPRESA is "nimbo"."permissao_empresa", NIMBO_FIN.PKG_X.F is "nimbo_fin"."pkg_x.f".
std::string pgRoutineName(std::string_view upperName);
// PostgreSQL's type for a routine's parameter or result.
std::string pgArgType(ArgType type);

// An argument of a RoutineCall as a value: `bound` gives a bind's value by its name, `now` SYSDATE.
Value knownArgument(const std::vector<Token>& arg, const std::function<Value(const std::string&)>& bound,
                    const Nls& nls, double now);

// A foreign key of CREATE TABLE that references a table not made yet: the statement that adds it
// once `table` (SCHEMA.NAME in capitals) is made.
struct DeferredKey
{
    std::string table;
    std::string statement;
};

// One DDL statement of the server's dialect as PostgreSQL statements (a view's query comes
// translated through `translateQuery`). Throws DatabaseError for what it does not carry over.
// Where `deferred` is given, CREATE TABLE leaves there the foreign keys to tables not made yet.
class Engine;
std::vector<std::string> postgresDdl(const std::vector<Token>& tokens, Engine& engine,
                                     std::vector<DeferredKey>* deferred = nullptr);

// One statement of the server's dialect as PostgreSQL's text with $n markers, and the names of the
// binds that the markers stand for, in their order.
struct PgStatementText
{
    std::string sql;
    std::vector<std::string> binds;
};
using PgStatementSpeller = std::function<PgStatementText(const std::vector<Token>&)>;

// CREATE [OR REPLACE] TRIGGER of the server's dialect, whose body is DML alone, as a PL/pgSQL
// function and the PostgreSQL trigger that calls it; `spell` spells each statement of the body.
// Throws DatabaseError naming what it does not carry over (WHEN, a body with more than DML).
std::vector<std::string> postgresTrigger(const std::vector<Token>& tokens, const PgStatementSpeller& spell);

// A global temporary table SCHEMA.NAME on PostgreSQL keeps every session's rows in the unlogged
// table SCHEMA.NAME$ROWS, each marked with its server process in the column ora_session.
inline constexpr std::string_view kTemporaryRowsSuffix = "$ROWS";

// The statements that make the schema `ora` (the server's functions PostgreSQL lacks, DUAL, the
// users' dictionary), and the version that its ora_version() gives.
std::vector<std::string> postgresFunctions();
int postgresFunctionsVersion();

} // namespace dbserver
