#pragma once
// Anonymous PL/SQL blocks, run by a small interpreter over the session: statement lists, nested
// blocks, variables, IF, loops over queries, SELECT INTO, DML, procedure calls, COMMIT/ROLLBACK and
// exception handlers. Expressions are evaluated by the session's SQL engine, so they mean what they
// mean in a statement.

#include "platform/dbserver/Lexer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbserver {

class Session;
class Binds;
struct BlockProgram;

// Parses a block; throws DatabaseError (PLS-00103 style) for what it cannot read.
std::shared_ptr<const BlockProgram> parseBlock(const std::vector<Token>& tokens);

// What a parsed block holds, for checks before it is kept (a trigger's body): each SQL statement and
// expression as a statement of its own (an expression as SELECT ... FROM DUAL, a condition in its
// WHERE), the binds it assigns, and whether it commits or rolls back.
struct BlockOutline
{
    std::vector<std::vector<Token>> statements;
    std::vector<std::string> assignedBinds;
    bool endsTransactions = false;
};
BlockOutline outlineBlock(const BlockProgram& program);

// A row trigger's body read as a list of plain steps, for a server that runs the body itself: each
// DML statement as it is, and each refusal `IF condition THEN RAISE_APPLICATION_ERROR(code, text);
// END IF;` as the query SELECT code, text FROM DUAL WHERE condition, which gives a row exactly when
// the change is refused. A statement of any other kind is a step of neither, for the caller to name.
struct TriggerStep
{
    std::vector<Token> dml;
    std::vector<Token> refusal;
};
std::vector<TriggerStep> triggerSteps(const BlockProgram& program);

// Runs a parsed block. Bind variables it assigns are written to `binds`. Returns the row count of
// the last DML statement it ran.
std::int64_t runBlock(Session& session, const BlockProgram& program, Binds& binds);

} // namespace dbserver
