#pragma once
// How the shared server's engine spells the server's dialect for PostgreSQL: the rewriter's
// statements, and DDL, which runs there with names, types and defaults spelt PostgreSQL's way.

#include "platform/dbserver/Lexer.h"
#include "platform/dbserver/Rewriter.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// A name as the ERP writes it, unquoted, is PostgreSQL's folded name: small letters, quoted here.
std::string pgIdent(std::string_view name);

// The rewriter's statement (written for the embedded engine) as PostgreSQL runs it.
std::string postgresSpelling(const std::string& sql, const Catalog& catalog);

// One DDL statement of the server's dialect as PostgreSQL statements (a view's query comes
// translated through `translateQuery`). Throws DatabaseError for what it does not carry over.
class Engine;
std::vector<std::string> postgresDdl(const std::vector<Token>& tokens, Engine& engine);

// The statements that make the schema `ora` (the server's functions PostgreSQL lacks, DUAL, the
// users' dictionary), and the version that its ora_version() gives.
std::vector<std::string> postgresFunctions();
int postgresFunctionsVersion();

} // namespace dbserver
