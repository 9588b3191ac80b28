// Server functions of accounts payable: NIMBO_FIN.PROCURA_CONTA_EMPENHO, the ledger account that a
// cost line's commitment and cost object lead to; a payable's liquidated, open and updated values
// (NIMBO_FIN.PKG_TITULO_PAGAR), its description, a currency's value on a day and a supplier's
// computed status.

#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

void registerPayablesFunctions(Session& session)
{
    auto& r = session.routines();
    // The CONTA of the company's ledger account (or its head office's) whose number is the
    // commitment and which takes the cost object: linked to it, or linked to none; null when none.
    r.addFunction("NIMBO_FIN.PROCURA_CONTA_EMPENHO",
                  {{"P_CODIGO_EMPENHO", ParamMode::In, {}, ArgType::Number},
                   {"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number},
                   {"P_CODIGO_OBJETO_CUSTO", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"EMPENHO", a[0]}, {"EMPRESA", a[1]}, {"OBJETO", a[2]}};
                      return s.scalar(R"(SELECT MIN(C.CONTA) FROM NIMBO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = :EMPENHO
   AND (C.CODIGO_EMPRESA = :EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))
   AND (NOT EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
                     WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)
        OR EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
                    WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
                      AND O.CODIGO_OBJETO_CUSTO = :OBJETO)))",
                                      b);
                  });

    // The payments of the payable made up to the day; the currency argument is the payable's own.
    r.addFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO",
                  {{"P_SEQUENCIAL_TITULO_PAGAR", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date},
                   {"P_CODIGO_INDICE", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"SEQ", a[0]}, {"DATA", a[1]}};
                      return s.scalar(R"(SELECT NVL(SUM(P.VALOR), 0) FROM NIMBO_FIN.PAGAMENTO_TITULO P
 WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQ AND TRUNC(P.DATA) <= TRUNC(:DATA))",
                                      b);
                  });
    // What is still owed of the value, before fines and discounts; 0 once settled.
    r.addFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
                  {{"P_SEQUENCIAL_TITULO_PAGAR", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date}},
                  [](Session& s, Args& a) {
                      Binds b{{"SEQ", a[0]}, {"DATA", a[1]}};
                      return s.scalar(R"(SELECT CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0
            ELSE GREATEST(T.VALOR - NVL(T.ABATIMENTO, 0)
                          - NVL((SELECT SUM(P.VALOR) FROM NIMBO_FIN.PAGAMENTO_TITULO P
                                  WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                                    AND TRUNC(P.DATA) <= TRUNC(:DATA)), 0), 0) END
  FROM NIMBO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQ)",
                                      b);
                  });
    // The open value on the day with the fine and the daily interest of a late payable, its interest
    // value and boleto fee, less a discount still in force; 0 once settled.
    r.addFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO",
                  {{"P_SEQUENCIAL_TITULO_PAGAR", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date}},
                  [](Session& s, Args& a) {
                      Binds b{{"SEQ", a[0]}, {"DATA", a[1]}};
                      return s.scalar(R"(SELECT CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0
            ELSE ROUND(GREATEST(T.VALOR - NVL(T.ABATIMENTO, 0)
                 - NVL((SELECT SUM(P.VALOR) FROM NIMBO_FIN.PAGAMENTO_TITULO P
                         WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                           AND TRUNC(P.DATA) <= TRUNC(:DATA)), 0), 0)
                 + CASE WHEN TRUNC(:DATA) > TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO))
                        THEN NVL(T.MULTA, 0) + (TRUNC(:DATA) - TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO)))
                             * NVL(T.MORA_DIARIA, 0)
                        ELSE 0 END
                 + NVL(T.VALOR_JUROS, 0) + NVL(T.TAXA_BOLETO, 0)
                 - CASE WHEN T.DATA_DESCONTO IS NOT NULL AND TRUNC(:DATA) <= TRUNC(T.DATA_DESCONTO)
                        THEN DECODE(T.TIPO_DESCONTO, 'P', NVL(T.DESCONTO, 0) / 100 * T.VALOR, NVL(T.DESCONTO, 0))
                        ELSE 0 END, 2) END
  FROM NIMBO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQ)",
                                      b);
                  });
    // The payable as the lists name it: the supplier's (or client's) name and the number.
    r.addFunction(
        "NIMBO_FIN.DESCRICAO_TITULO", {{"P_SEQUENCIAL_TITULO_PAGAR", ParamMode::In, {}, ArgType::Number}},
        [](Session& s, Args& a) {
            Binds b{{"SEQ", a[0]}};
            return s.scalar(R"(SELECT NVL(F.RAZAO_SOCIAL, L.RAZAO_SOCIAL) || ' - ' || T.NUMERO_TITULO
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F, NIMBO_FIN.CLIENTE L
 WHERE F.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR
   AND L.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND T.SEQUENCIAL_TITULO_PAGAR = :SEQ)",
                            b);
        });
    // The index's latest value on or before the day; the national currency is worth 1, and an index
    // without a value by then is null.
    r.addFunction("NIMBO_FIN.VALOR_INDICE",
                  {{"P_CODIGO_INDICE", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date}},
                  [](Session& s, Args& a) {
                      if (a[0].isNull()) return Value();
                      Binds b{{"INDICE", a[0]}, {"DATA", a[1]}};
                      return s.scalar(
                          R"(SELECT CASE WHEN :INDICE = (SELECT MOEDA_NACIONAL FROM NIMBO.CONFIG_NIMBO) THEN 1
            ELSE (SELECT V.VALOR FROM NIMBO_FIN.VALOR_INDICE_DIA V
                   WHERE V.CODIGO_INDICE = :INDICE
                     AND V.DATA = (SELECT MAX(D.DATA) FROM NIMBO_FIN.VALOR_INDICE_DIA D
                                    WHERE D.CODIGO_INDICE = :INDICE AND D.DATA <= TRUNC(:DATA))) END
  FROM DUAL)",
                          b);
                  });
    // 'B' for a blocked supplier, else its stored status ('A' active, 'I' inactive); null when none.
    r.addFunction("NIMBO_MAT.SITUACAO_FORNECEDOR",
                  {{"P_CODIGO_FORNECEDOR", ParamMode::In, {}, ArgType::Number}}, [](Session& s, Args& a) {
                      Binds b{{"CODIGO", a[0]}};
                      return s.scalar(
                          R"(SELECT DECODE(NVL(BLOQUEADO, 0), 1, 'B', SITUACAO) FROM NIMBO_MAT.FORNECEDOR
 WHERE CODIGO_FORNECEDOR = :CODIGO)",
                          b);
                  });
}

} // namespace erp::packages
