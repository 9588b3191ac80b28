// NIMBO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER (a receivable title's number for one of
// its instalments) and NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO (whether the session's
// user may give a collection instruction).

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

#include <iomanip>
#include <sstream>

namespace erp::packages {

using dbserver::Args;
using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

namespace {

std::string textOf(Session& s, const Value& v)
{
    return v.isNull() ? std::string() : dbserver::toText(v, s.nls());
}

// The prefix, the separator and the instalment laid out by its picture. An empty separator or
// picture takes the company's (NIMBO_FIN.PARAMETROS), and a company without one "-" and the plain
// number. Without a prefix the number is the instalment alone.
Value formataNumeroTitulo(Session& s, Args& a)
{
    const auto empresa = wholeNumber(s, a[0], "Código de empresa");
    const std::string prefixo = textOf(s, a[1]);
    const auto parcela = wholeNumber(s, a[2], "Parcela");
    if (!parcela) return Value();
    std::string separador = textOf(s, a[3]);
    std::string formato = textOf(s, a[4]);
    if ((separador.empty() || formato.empty()) && empresa) {
        Binds b{{"CODIGO_EMPRESA", Value(*empresa)}};
        auto c = s.query("SELECT SEPARADOR_SUFIXO_PARCELA, FORMATO_SUFIXO_PARCELA FROM NIMBO_FIN.PARAMETROS "
                         "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
                         b);
        if (c->next()) {
            if (separador.empty()) separador = textOf(s, c->value(0));
            if (formato.empty()) formato = textOf(s, c->value(1));
        }
    }
    if (separador.empty()) separador = "-";
    // a picture of zeros pads the instalment to its width
    std::size_t largura = 0;
    if (!formato.empty() && formato.find_first_not_of('0') == std::string::npos) largura = formato.size();
    std::ostringstream numero;
    if (!prefixo.empty()) numero << prefixo << separador;
    numero << std::setfill('0') << std::setw(int(largura)) << *parcela;
    return Value(numero.str());
}

} // namespace

void registerPkgFinanceiro(Session& session)
{
    auto& r = session.routines();
    r.addFunction("NIMBO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER",
                  {{"P_CODIGO_EMPRESA"}, {"P_NUMERO_TITULO"}, {"P_PARCELA"}, {"P_SEPARADOR"}, {"P_FORMATO"}},
                  formataNumeroTitulo);
    // An instruction without users of its own may be given by anyone; otherwise by those listed. One
    // query, so that a search may call it for each instruction it reads on either engine.
    r.addSqlFunction(
        "NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO",
        {{"P_CODIGO_INSTRUCAO_COBRANCA", dbserver::ParamMode::In, {}, dbserver::ArgType::Number}},
        dbserver::ArgType::Number,
        R"(SELECT CASE WHEN :P_CODIGO_INSTRUCAO_COBRANCA IS NULL THEN 0
            WHEN NOT EXISTS (SELECT 1 FROM NIMBO_FIN.INSTRUCAO_COBRANCA_USUARIO U
                              WHERE U.CODIGO_INSTRUCAO_COBRANCA = :P_CODIGO_INSTRUCAO_COBRANCA) THEN 1
            WHEN EXISTS (SELECT 1 FROM NIMBO_FIN.INSTRUCAO_COBRANCA_USUARIO U
                          WHERE U.CODIGO_INSTRUCAO_COBRANCA = :P_CODIGO_INSTRUCAO_COBRANCA
                            AND U.USUARIO = USER) THEN 1
            ELSE 0 END FROM DUAL)");
}

} // namespace erp::packages
