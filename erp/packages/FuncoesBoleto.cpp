// What the slip title query calls on the server: a title's open value on a day
// (NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO of two arguments), its instalment number
// (NIMBO_FIN.PARCELA), the beneficiary code as the remittance files write it
// (NIMBO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE) and the digits of a text (NIMBO.SO_NUMERO).
//
// Each is one query, so that the title query may call it row by row on a shared server too.
// A title's instalment is its place among the titles its client got from the same company on the
// same emission day (the instalments are made as copies of the first). The beneficiary code is padded
// with zeros on the left to the width the bank's remittance gives it, never cut.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

namespace erp::packages {

using dbserver::ArgType;
using dbserver::ParamMode;
using dbserver::Session;

void registerSlipFunctions(Session& session)
{
    auto& r = session.routines();
    const dbserver::Param chave{"P_SEQUENCIAL_TITULO_RECEBER", ParamMode::In, {}, ArgType::Number};
    // Settlements are not dated in this stand-in: the open value on any day is today's.
    r.addSqlFunction(
        "NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", {chave, {"P_DATA", ParamMode::In, {}, ArgType::Date}},
        ArgType::Number,
        R"(SELECT GREATEST(0, ROUND(NVL(VALOR, 0) - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0), 2))
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER)");
    r.addSqlFunction("NIMBO_FIN.PARCELA", {chave}, ArgType::Text,
                     R"(SELECT LPAD(TO_CHAR(COUNT(*)), 3, '0')
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.TITULO_RECEBER O
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER
   AND O.CODIGO_EMPRESA = T.CODIGO_EMPRESA
   AND NVL(O.CODIGO_CLIENTE, -1) = NVL(T.CODIGO_CLIENTE, -1)
   AND TRUNC(O.DATA_EMISSAO) = TRUNC(T.DATA_EMISSAO)
   AND O.SEQUENCIAL_TITULO_RECEBER <= T.SEQUENCIAL_TITULO_RECEBER)");
    r.addSqlFunction("NIMBO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE",
                     {{"P_CODIGO_BANCO", ParamMode::In, {}, ArgType::Number},
                      {"P_CODIGO_CEDENTE", ParamMode::In, {}, ArgType::Text}},
                     ArgType::Text,
                     R"(SELECT LPAD(:P_CODIGO_CEDENTE,
            GREATEST(LENGTH(:P_CODIGO_CEDENTE),
                     DECODE(:P_CODIGO_BANCO, 1, 9, 104, 7, 237, 8, 341, 6, 756, 8, 12)), '0')
  FROM DUAL)");
    r.addSqlFunction(
        "NIMBO.SO_NUMERO", {{"P_TEXTO", ParamMode::In, {}, ArgType::Text}}, ArgType::Text,
        R"(SELECT TRANSLATE(:P_TEXTO, '0' || TRANSLATE(:P_TEXTO, 'x0123456789', 'x'), '0') FROM DUAL)");
}

} // namespace erp::packages
