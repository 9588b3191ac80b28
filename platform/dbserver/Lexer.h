#pragma once
// Tokens of the server's SQL and PL/SQL, shared by the statement rewriter and the block interpreter.

#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

enum class Tok
{
    Ident,       // unquoted identifier or keyword; `upper` holds it in capitals
    QuotedIdent, // "Name": `text` holds the name without quotes
    String,      // 'text': `text` holds the value with '' undoubled
    Number,
    Bind, // :NAME or :1; `upper` holds the name in capitals without the colon
    Op,   // operators and punctuation: ( ) , . ; + - * / || = <> != ^= < > <= >= := => (+) % @
    End
};

struct Token
{
    Tok kind = Tok::End;
    std::string text;    // the token as written (for String and QuotedIdent: the value)
    std::string upper;   // Ident and Bind: capitals; Op: the operator
    std::size_t pos = 0; // offset in the source, for messages
    bool spaceBefore = false;

    bool is(std::string_view op) const { return kind == Tok::Op && upper == op; }
    bool isWord(std::string_view w) const { return kind == Tok::Ident && upper == w; }
};

// How many binary operators one run of an expression may chain (1 + 2 * 3 - 4 is three).
constexpr int kMaxOperatorChain = 1000;

// The error for a run longer than that.
[[noreturn]] void operatorChainTooLong();

// The longest statement read: no program writes more; a longer one is refused at once.
constexpr std::size_t kMaxStatementBytes = std::size_t(1) << 20;

// Splits a statement into tokens, dropping comments. A statement longer than kMaxStatementBytes or
// holding a NUL byte is refused. Throws DatabaseError on an unterminated
// string, quoted name or comment, and on a run of operators longer than kMaxOperatorChain, which
// is refused as the tokens come, before anything is built for it.
std::vector<Token> tokenize(std::string_view sql);

// Capitals of ASCII letters only (identifiers).
std::string asciiUpper(std::string_view s);

// Writes a token back as SQL text.
std::string tokenText(const Token& t);

} // namespace dbserver
