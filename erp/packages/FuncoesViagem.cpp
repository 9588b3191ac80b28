// The small server functions that the trip screens read in their statements:
// NIMBO_FRO.DESCRICAO_EQUIPAMENTO, NIMBO_MAT.GERAR_NUMERO_CTE, NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS,
// and the compensated values of supplier advances (NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO,
// NIMBO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO), with the gross received value of a
// reimbursing receivable (NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_NOMINAL).

#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

void registerTripFunctions(Session& session)
{
    auto& r = session.routines();
    auto number = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Number}; };
    // The equipment's own description when it has one, else its make and model (its type when it
    // has no model) and its model year. NULL for an unknown code.
    r.addSqlFunction("NIMBO_FRO.DESCRICAO_EQUIPAMENTO", {number("P_CODIGO_EQUIPAMENTO")}, ArgType::Text,
                     R"(SELECT NVL(E.DESCRICAO,
           CASE WHEN MO.DESCRICAO IS NULL THEN T.DESCRICAO ELSE M.DESCRICAO || ' ' || MO.DESCRICAO END
           || CASE WHEN E.ANO_MODELO IS NOT NULL THEN ' ' || E.ANO_MODELO END)
  FROM NIMBO_FRO.EQUIPAMENTO E, NIMBO_FRO.TIPO_EQUIPAMENTO T, NIMBO_FRO.MODELO_EQUIPAMENTO MO,
       NIMBO_FRO.MARCA_EQUIPAMENTO M
 WHERE E.CODIGO_EQUIPAMENTO = :P_CODIGO_EQUIPAMENTO
   AND T.CODIGO_TIPO_EQUIPAMENTO(+) = E.CODIGO_TIPO_EQUIPAMENTO
   AND MO.CODIGO_MODELO(+) = E.CODIGO_MODELO AND M.CODIGO_MARCA(+) = MO.CODIGO_MARCA)");

    // The next number of a company's electronic freight documents: one past its highest.
    r.addFunction("NIMBO_MAT.GERAR_NUMERO_CTE", {{"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"EMPRESA", a[0]}};
                      return s.scalar("SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM NIMBO_PEC.FRETE_CTRC "
                                      "WHERE CODIGO_EMPRESA = :EMPRESA",
                                      b);
                  });

    // 1 when the account has accounts under it (it takes no postings), else 0.
    r.addSqlFunction("NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {number("P_CODIGO_CONTA_CONTABIL")},
                     ArgType::Number,
                     "SELECT DECODE(COUNT(*), 0, 0, 1) FROM NIMBO_FIS.CONTA_CONTABIL "
                     "WHERE CODIGO_CONTA_PAI = :P_CODIGO_CONTA_CONTABIL");

    // What the supplier has paid back of an advance through its reimbursing receivable titles; 0 when
    // nothing.
    r.addSqlFunction(
        "NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO", {number("P_ID_ADIANTAMENTO_FORNECEDOR")},
        ArgType::Number,
        "SELECT NVL(SUM(T.VALOR_RECEBIDO), 0) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO R, "
        "NIMBO_FIN.TITULO_RECEBER T WHERE R.ID_ADIANTAMENTO_FORNECEDOR = :P_ID_ADIANTAMENTO_FORNECEDOR "
        "AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER");

    // What a receivable title has received, before its discounts and additions; 0 when nothing.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_NOMINAL",
                     {number("P_SEQUENCIAL_TITULO_RECEBER")}, ArgType::Number,
                     "SELECT NVL(MAX(VALOR_RECEBIDO), 0) FROM NIMBO_FIN.TITULO_RECEBER "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER");

    // What an advance's payable has paid of other payables through the advance compensation; 0 when
    // nothing.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
                     {number("P_SEQUENCIAL_TITULO_PAGAR")}, ArgType::Number,
                     "SELECT NVL(SUM(VALOR_PAGO), 0) FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO "
                     "WHERE SEQUENCIAL_TITULO_ADIANTAMENTO = :P_SEQUENCIAL_TITULO_PAGAR");
}

} // namespace erp::packages
