// The values of a receivable title as the server works them out (NIMBO_FIN.PKG_TITULO_RECEBER:
// VALOR_LIQUIDADO, VALOR_ABERTO, VALOR_ATUALIZADO, VALOR_CANCELADO), its nosso número
// (GERANOSSONUMERO) and the due date a company's calendar moves a title to
// (NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO). An index's value on a day (NIMBO_FIN.VALOR_INDICE)
// is the payables' function, shared by both.
//
// A title's settled value is its VALOR_RECEBIDO; its open value the value less the abatement and what
// was settled, never below 0. Its updated value on a day is the open value with, after the due
// date, the fine (MULTA, percent) and the daily interest (MORA_DIARIA, percent a day) of the open
// value, and, up to the discount date, less the discount (DESCONTO, percent). Amounts are rounded to
// cents.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

#include <cmath>

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

// The next number of the account's counter, or of its bank's when the bank numbers its slips
// itself; the title keeps the number it has.
Value geraNossoNumero(Session& s, Args& a)
{
    Binds b{{"CHAVE", a[0]}};
    auto c = s.query("SELECT T.NUMERO_TITULO_BANCO, T.CODIGO_BANCO, T.SEQUENCIAL_CONTA_CORRENTE, "
                     "B.TIPO_NUMERACAO_BOLETO FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.BANCO B "
                     "WHERE B.CODIGO_BANCO(+) = T.CODIGO_BANCO AND T.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                     b);
    if (!c->next()) dbserver::raiseApplicationError(20001, "Título a receber não encontrado!");
    const std::string atual = c->value(0).isNull() ? std::string() : dbserver::toText(c->value(0), s.nls());
    if (!atual.empty() && atual != ".") return Value();
    if (c->value(1).isNull())
        dbserver::raiseApplicationError(20001, "Título a receber sem banco: não há nosso número a gerar!");
    const bool daConta = !c->value(3).isNull() && dbserver::toText(c->value(3), s.nls()) == "C";
    Value numero;
    if (daConta) {
        if (c->value(2).isNull())
            dbserver::raiseApplicationError(
                20001, "Título a receber sem conta corrente: não há nosso número a gerar!");
        Binds cb{{"CONTA", c->value(2)}};
        s.execute("UPDATE NIMBO_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = GREATEST(NVL(NUMERO_BOLETO, 0), "
                  "NVL(NOSSO_NUMERO_INI, 1) - 1) + 1 WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
                  cb);
        numero = s.scalar(
            "SELECT NUMERO_BOLETO FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
            cb);
    } else {
        Binds bb{{"BANCO", c->value(1)}};
        s.execute("UPDATE NIMBO_FIN.BANCO SET NUMERO_BOLETO = NVL(NUMERO_BOLETO, 0) + 1 WHERE CODIGO_BANCO = "
                  ":BANCO",
                  bb);
        numero = s.scalar("SELECT NUMERO_BOLETO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :BANCO", bb);
    }
    Binds tb{{"CHAVE", a[0]}, {"NUMERO", numero}};
    s.execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = TO_CHAR(:NUMERO) "
              "WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
              tb);
    return Value();
}

// Saturdays and Sundays move to the Monday after.
Value vencimentoProrrogado(Session&, Args& a)
{
    if (a[1].isNull()) return Value();
    double d = std::floor(a[1].toDouble());
    // day 0 (30/12/1899) was a Saturday
    const auto semana = [](double x) { return int(std::fmod(std::fmod(x, 7.0) + 7.0, 7.0)); };
    if (semana(d) == 0)
        d += 2;
    else if (semana(d) == 1)
        d += 1;
    return Value::date(d);
}

} // namespace

void registerPkgTituloReceber(Session& session)
{
    auto& r = session.routines();
    const std::string pkg = "NIMBO_FIN.PKG_TITULO_RECEBER.";
    const dbserver::Param chave{"P_SEQUENCIAL_TITULO_RECEBER", ParamMode::In, {}, ArgType::Number};
    const dbserver::Param data{"P_DATA", ParamMode::In, Value(), ArgType::Date};
    // Each value is one query, so that a statement may call it row by row on a shared server too.
    r.addSqlFunction(pkg + "VALOR_LIQUIDADO", {chave, data}, ArgType::Number,
                     R"(SELECT ROUND(NVL(VALOR_RECEBIDO, 0), 2) FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER)");
    r.addSqlFunction(
        pkg + "VALOR_ABERTO", {chave}, ArgType::Number,
        R"(SELECT GREATEST(0, ROUND(NVL(VALOR, 0) - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0), 2))
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER)");
    r.addSqlFunction(pkg + "VALOR_ATUALIZADO", {chave, data}, ArgType::Number,
                     R"(SELECT CASE WHEN A.ABERTO = 0 THEN 0
            WHEN A.DIA > A.VENCIMENTO
            THEN ROUND(A.ABERTO + A.ABERTO * A.MULTA / 100 + A.ABERTO * A.MORA / 100 * FLOOR(A.DIA - A.VENCIMENTO), 2)
            WHEN A.DESCONTO > 0 AND A.DATA_DESCONTO IS NOT NULL AND A.DIA <= A.DATA_DESCONTO
            THEN ROUND(A.ABERTO - A.ABERTO * A.DESCONTO / 100, 2)
            ELSE A.ABERTO END
  FROM (SELECT GREATEST(0, ROUND(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) - NVL(T.VALOR_RECEBIDO, 0), 2)) ABERTO,
               NVL(T.MULTA, 0) MULTA, NVL(T.MORA_DIARIA, 0) MORA, NVL(T.DESCONTO, 0) DESCONTO,
               TRUNC(T.DATA_VENCIMENTO) VENCIMENTO, TRUNC(T.DATA_DESCONTO) DATA_DESCONTO,
               TRUNC(NVL(:P_DATA, SYSDATE)) DIA
          FROM NIMBO_FIN.TITULO_RECEBER T
         WHERE T.SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER) A)");
    // No cancellation of a settlement is recorded in this ERP's stand-in.
    r.addSqlFunction(pkg + "VALOR_CANCELADO", {chave}, ArgType::Number,
                     "SELECT 0 FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
                     ":P_SEQUENCIAL_TITULO_RECEBER");
    r.addProcedure(pkg + "GERANOSSONUMERO", {chave}, geraNossoNumero);

    r.addFunction("NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                  {{"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date}},
                  vencimentoProrrogado, ArgType::Date);
}

} // namespace erp::packages
