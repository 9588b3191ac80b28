// The settlement of receivables as the server sees it: who may settle with a type and into which
// accounts (NIMBO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO, PERMISSAO_CONTA_CORRENTE), and the fine and
// the interest of a title on a day (NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA, VALOR_MORA), worked
// out as VALOR_ATUALIZADO works them out: after the due date, the fine (MULTA, percent of the open
// value) and the daily interest (MORA_DIARIA: an amount a day, or under the configuration's
// CALCULO_MORA "METODO_C" a percent of the open value a day), each rounded to cents.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

namespace erp::packages {

using dbserver::ArgType;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

const char* const kAbertoReceber =
    "GREATEST(0, ROUND(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) - NVL(T.VALOR_RECEBIDO, 0), 2))";

std::string moraPorDia()
{
    return std::string(
               "CASE WHEN (SELECT UPPER(MAX(C.CALCULO_MORA)) FROM NIMBO.CONFIG_NIMBO C) = 'METODO_C' THEN ") +
           kAbertoReceber + " * NVL(T.MORA_DIARIA, 0) / 100 ELSE NVL(T.MORA_DIARIA, 0) END";
}

void registerPkgTipoBaixa(Session& session)
{
    auto& r = session.routines();
    const dbserver::Param tipo{"P_CODIGO_TIPO_BAIXA", ParamMode::In, {}, ArgType::Number};
    // A type without users of its own is open to everyone; one without accounts, to every account.
    r.addSqlFunction("NIMBO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO", {tipo}, ArgType::Number,
                     R"(SELECT CASE WHEN :P_CODIGO_TIPO_BAIXA IS NULL THEN 0
            WHEN NOT EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA_USUARIO U
                              WHERE U.CODIGO_TIPO_BAIXA = :P_CODIGO_TIPO_BAIXA) THEN 1
            WHEN EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA_USUARIO U
                          WHERE U.CODIGO_TIPO_BAIXA = :P_CODIGO_TIPO_BAIXA
                            AND U.USUARIO = USER) THEN 1
            ELSE 0 END FROM DUAL)");
    r.addSqlFunction(
        "NIMBO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE",
        {tipo, {"P_SEQUENCIAL_CONTA_CORRENTE", ParamMode::In, {}, ArgType::Number}}, ArgType::Number,
        R"(SELECT CASE WHEN :P_CODIGO_TIPO_BAIXA IS NULL OR :P_SEQUENCIAL_CONTA_CORRENTE IS NULL THEN 0
            WHEN NOT EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA_CONTA_CORRENTE C
                              WHERE C.CODIGO_TIPO_BAIXA = :P_CODIGO_TIPO_BAIXA) THEN 1
            WHEN EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA_CONTA_CORRENTE C
                          WHERE C.CODIGO_TIPO_BAIXA = :P_CODIGO_TIPO_BAIXA
                            AND C.SEQUENCIAL_CONTA_CORRENTE = :P_SEQUENCIAL_CONTA_CORRENTE) THEN 1
            ELSE 0 END FROM DUAL)");

    const std::string pkg = "NIMBO_FIN.PKG_TITULO_RECEBER.";
    const dbserver::Param chave{"P_SEQUENCIAL_TITULO_RECEBER", ParamMode::In, {}, ArgType::Number};
    const dbserver::Param data{"P_DATA", ParamMode::In, Value(), ArgType::Date};
    r.addSqlFunction(
        pkg + "VALOR_MULTA", {chave, data}, ArgType::Number,
        R"(SELECT CASE WHEN A.DIA > A.VENCIMENTO THEN ROUND(A.ABERTO * A.MULTA / 100, 2) ELSE 0 END
  FROM (SELECT GREATEST(0, ROUND(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) - NVL(T.VALOR_RECEBIDO, 0), 2)) ABERTO,
               NVL(T.MULTA, 0) MULTA, TRUNC(T.DATA_VENCIMENTO) VENCIMENTO, TRUNC(NVL(:P_DATA, SYSDATE)) DIA
          FROM NIMBO_FIN.TITULO_RECEBER T
         WHERE T.SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER) A)");
    r.addSqlFunction(pkg + "VALOR_MORA", {chave, data}, ArgType::Number,
                     std::string(R"(SELECT CASE WHEN A.DIA > A.VENCIMENTO
            AND A.ABERTO > 0 THEN ROUND(A.MORA * FLOOR(A.DIA - A.VENCIMENTO), 2) ELSE 0 END
  FROM (SELECT )") + kAbertoReceber +
                         " ABERTO, " + moraPorDia() +
                         R"( MORA, TRUNC(T.DATA_VENCIMENTO) VENCIMENTO, TRUNC(NVL(:P_DATA, SYSDATE)) DIA
          FROM NIMBO_FIN.TITULO_RECEBER T
         WHERE T.SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER) A)");
}

} // namespace erp::packages
