#pragma once
// Anonymous PL/SQL blocks, run by a small interpreter over the session: statement lists, nested
// blocks, variables, IF, loops over queries, SELECT INTO, DML, procedure calls, COMMIT/ROLLBACK and
// exception handlers. Expressions are evaluated by the session's SQL engine, so they mean what they
// mean in a statement.

#include "platform/dbserver/Lexer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dbserver {

class Session;
class Binds;
struct BlockProgram;

// Parses a block; throws DatabaseError (PLS-00103 style) for what it cannot read.
std::shared_ptr<const BlockProgram> parseBlock(const std::vector<Token>& tokens);

// Runs a parsed block. Bind variables it assigns are written to `binds`. Returns the row count of
// the last DML statement it ran.
std::int64_t runBlock(Session& session, const BlockProgram& program, Binds& binds);

} // namespace dbserver
