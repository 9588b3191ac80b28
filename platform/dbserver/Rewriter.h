#pragma once
// Turns a statement of the server's dialect into one that SQLite runs with the same meaning:
// schema-qualified names, sequences, package functions, pseudo-columns, outer joins written (+),
// ROWNUM limits, MINUS, Oracle's concatenation, '' as NULL, and the conversion of texts compared
// with or stored into typed columns.

#include "platform/dbserver/Lexer.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

enum class ColumnKind
{
    Unknown,
    Number,
    Text,
    Date,
    Blob
};

// A column's declared type as far as stored values must follow it: NUMBER(precision, scale)
// rounds to its scale and is checked against its precision.
struct ColumnType
{
    ColumnKind kind = ColumnKind::Unknown;
    int precision = 0; // 0: none declared
    int scale = 0;
    bool scaled = false; // a NUMBER with a precision or an integer type: stored values are fitted
    int fixedLength = 0; // CHAR(n): stored values are blank-padded to n characters
};

struct Routine;

// What the rewriter needs to know of the database.
class Catalog
{
public:
    virtual ~Catalog() = default;
    virtual bool isSchema(std::string_view upperName) const = 0;
    // A routine registered under this qualified name (any arity).
    virtual bool isRoutine(std::string_view upperName) const = 0;
    // A pipelined routine, used as TABLE(name(...)).
    virtual bool isPipelined(std::string_view upperName) const = 0;
    // The kind of a column of a table or view, by the engine's table name ("NIMBO_FIN.TITULO_PAGAR").
    virtual ColumnKind columnKind(std::string_view table, std::string_view upperColumn) const = 0;
    virtual ColumnType columnType(std::string_view table, std::string_view upperColumn) const = 0;
    // The columns of a table in their order, in capitals; empty for an unknown table.
    virtual std::vector<std::string> columnNames(std::string_view table) const = 0;
    // The overload of a routine taking argc arguments that is one query (Routine::sql), or null.
    virtual const Routine* queryRoutine(std::string_view /*upperName*/, std::size_t /*argc*/) const
    {
        return nullptr;
    }
    // The schema of the session's user, in capitals, which names without a schema belong to.
    virtual std::string currentSchema() const { return {}; }
    // A table or view of this engine name.
    virtual bool hasTable(std::string_view table) const { return !columnNames(table).empty(); }
    // The overload of a routine taking argc arguments, of any kind, or null.
    virtual const Routine* routine(std::string_view /*upperName*/, std::size_t /*argc*/) const
    {
        return nullptr;
    }
};

enum class StatementKind
{
    Query,
    Insert,
    Update,
    Delete,
    Ddl,
    Block,
    Transaction,
    Other
};

struct Translation
{
    StatementKind kind = StatementKind::Other;
    std::string sql;                     // the statement for the engine
    std::vector<ColumnKind> columnHints; // per result column, where the text says more than SQLite knows
    std::set<std::string> quotedLabels;  // result labels that were written quoted and keep their case
    std::vector<std::string> labels;     // per select item: the expression as written, where it has no name
    bool hasStar = false;                // the select list has a *, so hints cannot be placed by position
    bool usesSequence = false;           // takes a NEXTVAL, which writes
};

// The prefix of the bind names that the block interpreter gives its CHAR(n) variables: a CHAR value,
// compared blank-padded as a CHAR column is.
inline constexpr std::string_view kCharVariablePrefix = "PLSQL_C_";

// The first word of a statement decides how the session runs it.
StatementKind classify(const std::vector<Token>& tokens);

// Rewrites one DML or query statement. Throws DatabaseError for what it cannot carry over,
// naming the construct.
Translation rewriteStatement(const std::vector<Token>& tokens, const Catalog& catalog);

// Rewrites the pieces of a DDL statement that SQLite spells otherwise (names, types, defaults).
std::string rewriteDdlTokens(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                             const Catalog& catalog);

// The engine's name for a table or sequence written SCHEMA.NAME (or NAME alone): capitals, dot-joined.
std::string engineName(std::string_view schema, std::string_view name);

} // namespace dbserver
