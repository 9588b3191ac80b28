// nimbo.pkg_erro: the text the user reads for a server error message.

#include "erp/packages/PackagesInternal.h"

#include <optional>

namespace erp::packages {

using dbserver::Args;
using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

namespace {

struct ServerError
{
    int code = 0;
    std::string text; // after "ORA-nnnnn: ", up to the next server message of the stack
};

std::string trimmed(const std::string& s)
{
    const char* blanks = " \t\r\n";
    auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first "ORA-nnnnn:" of a message; a client layer may have put its own words before it, and the
// server puts the lines of its call stack after it.
std::optional<ServerError> firstServerError(const std::string& raw)
{
    for (std::size_t p = raw.find("ORA-"); p != std::string::npos; p = raw.find("ORA-", p + 1)) {
        if (p + 10 > raw.size() || raw[p + 9] != ':') continue;
        bool digits = true;
        int code = 0;
        for (std::size_t i = p + 4; i < p + 9; ++i) {
            digits = digits && isDigit(raw[i]);
            code = code * 10 + (raw[i] - '0');
        }
        if (!digits) continue;
        std::size_t start = p + 10;
        std::size_t end = raw.find("\nORA-", start);
        return ServerError{code, trimmed(raw.substr(start, end == std::string::npos ? end : end - start))};
    }
    return std::nullopt;
}

// The object a constraint error names between parentheses: "unique constraint (NIMBO.T.COL)
// violated" gives NIMBO.T.COL, "check constraint violated (CHECK constraint failed: CK_X)" gives CK_X.
std::string namedObject(const std::string& text)
{
    auto open = text.find('(');
    auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return {};
    std::string inside = text.substr(open + 1, close - open - 1);
    auto colon = inside.rfind(": ");
    if (colon != std::string::npos) inside = inside.substr(colon + 2);
    return trimmed(inside);
}

std::optional<std::string> registeredText(Session& s, int code, const std::string& object)
{
    if (!object.empty()) {
        Binds b{{"CODIGO", Value(code)}, {"NOME", Value(object)}};
        Value v = s.scalar("SELECT MENSAGEM FROM NIMBO.MENSAGEM_ERRO WHERE CODIGO_ERRO = :CODIGO "
                           "AND UPPER(NOME_RESTRICAO) = UPPER(:NOME)",
                           b);
        if (!v.isNull()) return v.text();
    }
    Binds b{{"CODIGO", Value(code)}};
    Value v = s.scalar(
        "SELECT MENSAGEM FROM NIMBO.MENSAGEM_ERRO WHERE CODIGO_ERRO = :CODIGO AND NOME_RESTRICAO IS NULL", b);
    if (v.isNull()) return std::nullopt;
    return v.text();
}

std::string withObject(std::string text, const std::string& object)
{
    if (object.empty()) {
        for (const char* gap : {" (%1)", "(%1)", "%1"})
            for (auto p = text.find(gap); p != std::string::npos; p = text.find(gap))
                text.erase(p, std::char_traits<char>::length(gap));
        return trimmed(text);
    }
    for (auto p = text.find("%1"); p != std::string::npos; p = text.find("%1", p + object.size()))
        text.replace(p, 2, object);
    return text;
}

// A length error names its column in quotes, outside the parentheses, and the most it holds:
// value too large for column "NIMBO_FRO"."LANCAMENTO_DESPESA"."OBSERVACAO" (actual: 250, maximum: 200).
std::string quotedColumn(const std::string& text)
{
    const auto close = text.rfind('"');
    if (close == std::string::npos || close == 0) return {};
    const auto open = text.rfind('"', close - 1);
    return open == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

std::string tooLongText(const std::string& text)
{
    const std::string column = quotedColumn(text);
    std::string maximum;
    if (auto p = text.find("maximum: "); p != std::string::npos) {
        p += std::char_traits<char>::length("maximum: ");
        while (p < text.size() && isDigit(text[p]))
            maximum += text[p++];
    }
    std::string shown = "Texto maior do que o campo";
    if (!column.empty()) shown += " " + column;
    shown += " permite!";
    if (!maximum.empty()) shown += " Informe no máximo " + maximum + " caracteres.";
    return shown;
}

// The ERP's texts for the server errors a user's typing can cause, when the table registers none.
std::optional<std::string> builtInText(const ServerError& err)
{
    switch (err.code) {
    case 12899:
        return tooLongText(err.text);
    case 1438:
        return "Valor maior do que o campo permite! Verifique os valores informados.";
    case 1:
        return "Registro duplicado! Já existe um registro com esta mesma identificação.";
    case 1400:
    case 1407:
        return withObject("Campo obrigatório não informado! (%1)", namedObject(err.text));
    case 2291:
        return "Registro relacionado não encontrado! Verifique os códigos informados.";
    case 2292:
        return "Este registro não pode ser excluído, pois existem outros registros vinculados a ele!";
    case 1403:
        return "Nenhum registro encontrado!";
    default:
        return std::nullopt;
    }
}

Value userMessage(Session& s, const Value& arg)
{
    if (arg.isNull()) return Value();
    const std::string raw = arg.isText() ? arg.text() : dbserver::toText(arg, s.nls());
    auto err = firstServerError(raw);
    if (!err) return Value(raw);
    // The ERP's own checks raise their user text as an application error.
    if (err->code >= 20000 && err->code <= 20999) return Value(err->text.empty() ? raw : err->text);
    try {
        std::string object = err->code == 12899 ? quotedColumn(err->text) : namedObject(err->text);
        if (auto text = registeredText(s, err->code, object)) return Value(withObject(*text, object));
        if (auto text = builtInText(*err)) return Value(*text);
    } catch (const dbserver::DatabaseError&) {
        // The translation never fails the error form: without the table the raw text serves.
    }
    return Value(raw);
}

} // namespace

void registerPkgErro(Session& session)
{
    session.routines().addFunction("NIMBO.PKG_ERRO.MENSAGEM_ERRO", {{"P_MENSAGEM"}},
                                   [](Session& s, Args& a) { return userMessage(s, a[0]); });
}

} // namespace erp::packages
