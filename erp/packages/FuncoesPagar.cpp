// Server functions of accounts payable: NIMBO_FIN.PROCURA_CONTA_EMPENHO, the ledger account that a
// cost line's commitment and cost object lead to; a payable's liquidated, open and updated values
// (NIMBO_FIN.PKG_TITULO_PAGAR), whether its due date was released from the shortest term, its
// description, a currency's value on a day and a supplier's computed status.

#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::ArgType;
using dbserver::ParamMode;
using dbserver::Session;

void registerPayablesFunctions(Session& session)
{
    auto& r = session.routines();
    auto number = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Number}; };
    auto date = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Date}; };
    auto text = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Text}; };
    // The CONTA of the company's ledger account (or its head office's) whose number is the
    // commitment and which takes the cost object: linked to it, or linked to none; null when none.
    r.addSqlFunction(
        "NIMBO_FIN.PROCURA_CONTA_EMPENHO",
        {number("P_CODIGO_EMPENHO"), number("P_CODIGO_EMPRESA"), number("P_CODIGO_OBJETO_CUSTO")},
        ArgType::Number, R"(SELECT MIN(C.CONTA) FROM NIMBO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = :P_CODIGO_EMPENHO
   AND (C.CODIGO_EMPRESA = :P_CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :P_CODIGO_EMPRESA))
   AND (NOT EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
                     WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)
        OR EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
                    WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
                      AND O.CODIGO_OBJETO_CUSTO = :P_CODIGO_OBJETO_CUSTO)))");

    // The payments and invoice payments of the payable made up to the day; the currency argument is
    // the payable's own.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO",
                     {number("P_SEQUENCIAL_TITULO_PAGAR"), date("P_DATA"), number("P_CODIGO_INDICE")},
                     ArgType::Number, R"(SELECT NVL((SELECT SUM(P.VALOR) FROM NIMBO_FIN.PAGAMENTO_TITULO P
             WHERE P.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) <= TRUNC(:P_DATA)), 0)
       + NVL((SELECT SUM(F.VALOR) FROM NIMBO_FIN.PAGAMENTO_FATURA F
             WHERE F.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR AND TRUNC(F.DATA) <= TRUNC(:P_DATA)), 0)
  FROM DUAL)");
    // What is still owed of the value after its payments and invoice payments, before fines and
    // discounts; 0 once settled.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
                     {number("P_SEQUENCIAL_TITULO_PAGAR"), date("P_DATA")}, ArgType::Number,
                     R"(SELECT CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0
            ELSE GREATEST(T.VALOR - NVL(T.ABATIMENTO, 0)
                          - NVL((SELECT SUM(P.VALOR) FROM NIMBO_FIN.PAGAMENTO_TITULO P
                                  WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                                    AND TRUNC(P.DATA) <= TRUNC(:P_DATA)), 0)
                          - NVL((SELECT SUM(F.VALOR) FROM NIMBO_FIN.PAGAMENTO_FATURA F
                                  WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                                    AND TRUNC(F.DATA) <= TRUNC(:P_DATA)), 0), 0) END
  FROM NIMBO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR)");
    // The open value on the day with the fine and the daily interest of a late payable, its interest
    // value and boleto fee, less a discount still in force; 0 once settled.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO",
                     {number("P_SEQUENCIAL_TITULO_PAGAR"), date("P_DATA")}, ArgType::Number,
                     R"(SELECT CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0
            ELSE ROUND(GREATEST(T.VALOR - NVL(T.ABATIMENTO, 0)
                 - NVL((SELECT SUM(P.VALOR) FROM NIMBO_FIN.PAGAMENTO_TITULO P
                         WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                           AND TRUNC(P.DATA) <= TRUNC(:P_DATA)), 0)
                 - NVL((SELECT SUM(F.VALOR) FROM NIMBO_FIN.PAGAMENTO_FATURA F
                         WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                           AND TRUNC(F.DATA) <= TRUNC(:P_DATA)), 0), 0)
                 + CASE WHEN TRUNC(:P_DATA) > TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO))
                        THEN NVL(T.MULTA, 0) + (TRUNC(:P_DATA) - TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO)))
                             * NVL(T.MORA_DIARIA, 0)
                        ELSE 0 END
                 + NVL(T.VALOR_JUROS, 0) + NVL(T.TAXA_BOLETO, 0)
                 - CASE WHEN T.DATA_DESCONTO IS NOT NULL AND TRUNC(:P_DATA) <= TRUNC(T.DATA_DESCONTO)
                        THEN DECODE(T.TIPO_DESCONTO, 'P', NVL(T.DESCONTO, 0) / 100 * T.VALOR, NVL(T.DESCONTO, 0))
                        ELSE 0 END, 2) END
  FROM NIMBO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR)");
    // 1 when the payable's due date was released for the user (its name as stored, in capitals and
    // trimmed), so that a term shorter than the minimum may stand; 0 otherwise.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
                     {number("P_CODIGO_EMPRESA"), number("P_CODIGO_FORNECEDOR"), text("P_NUMERO_TITULO"),
                      text("P_USUARIO_LIBERADO"), date("P_DATA_VENCIMENTO")},
                     ArgType::Number, R"(SELECT CASE WHEN EXISTS (
         SELECT 1 FROM NIMBO_FIN.LIBERACAO_VENCIMENTO_PAGAR L
          WHERE L.CODIGO_EMPRESA = :P_CODIGO_EMPRESA
            AND L.CODIGO_FORNECEDOR = :P_CODIGO_FORNECEDOR
            AND L.NUMERO_TITULO = :P_NUMERO_TITULO
            AND UPPER(TRIM(L.USUARIO_LIBERADO)) = UPPER(TRIM(:P_USUARIO_LIBERADO))
            AND TRUNC(L.DATA_VENCIMENTO) = TRUNC(:P_DATA_VENCIMENTO)) THEN 1 ELSE 0 END
  FROM DUAL)");
    // The payable as the lists name it: the supplier's (or client's) name and the number.
    r.addSqlFunction("NIMBO_FIN.DESCRICAO_TITULO", {number("P_SEQUENCIAL_TITULO_PAGAR")}, ArgType::Text,
                     R"(SELECT NVL(F.RAZAO_SOCIAL, L.RAZAO_SOCIAL) || ' - ' || T.NUMERO_TITULO
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F, NIMBO_FIN.CLIENTE L
 WHERE F.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR
   AND L.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND T.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR)");
    // The index's latest value on or before the day; the national currency is worth 1, and an index
    // without a value by then (or none) is null.
    r.addSqlFunction(
        "NIMBO_FIN.VALOR_INDICE", {number("P_CODIGO_INDICE"), date("P_DATA")}, ArgType::Number,
        R"(SELECT CASE WHEN :P_CODIGO_INDICE = (SELECT MOEDA_NACIONAL FROM NIMBO.CONFIG_NIMBO) THEN 1
            ELSE (SELECT V.VALOR FROM NIMBO_FIN.VALOR_INDICE_DIA V
                   WHERE V.CODIGO_INDICE = :P_CODIGO_INDICE
                     AND V.DATA = (SELECT MAX(D.DATA) FROM NIMBO_FIN.VALOR_INDICE_DIA D
                                    WHERE D.CODIGO_INDICE = :P_CODIGO_INDICE AND D.DATA <= TRUNC(:P_DATA))) END
  FROM DUAL)");
    // 'B' for a blocked supplier, else its stored status ('A' active, 'I' inactive); null when none.
    r.addSqlFunction("NIMBO_MAT.SITUACAO_FORNECEDOR", {number("P_CODIGO_FORNECEDOR")}, ArgType::Text,
                     R"(SELECT DECODE(NVL(BLOQUEADO, 0), 1, 'B', SITUACAO) FROM NIMBO_MAT.FORNECEDOR
 WHERE CODIGO_FORNECEDOR = :P_CODIGO_FORNECEDOR)");
    // 1 when the session user may record occurrences of the kind: a kind that names no user is open
    // to all, one that names users only to them; 0 otherwise.
    r.addSqlFunction("NIMBO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO", {number("P_ID_OCORRENCIA_PAGAR")},
                     ArgType::Number,
                     R"(SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM NIMBO_FIN.OCORRENCIA_PAGAR_USUARIO U
                             WHERE U.ID_OCORRENCIA_PAGAR = :P_ID_OCORRENCIA_PAGAR)
              OR EXISTS (SELECT 1 FROM NIMBO_FIN.OCORRENCIA_PAGAR_USUARIO U
                          WHERE U.ID_OCORRENCIA_PAGAR = :P_ID_OCORRENCIA_PAGAR AND U.USUARIO = TRIM(USER))
            THEN 1 ELSE 0 END
  FROM DUAL)");
    // What was paid of the payable, by payments and invoice payments.
    r.addSqlFunction("NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO", {number("P_SEQUENCIAL_TITULO_PAGAR")},
                     ArgType::Number, R"(SELECT NVL((SELECT SUM(P.VALOR) FROM NIMBO_FIN.PAGAMENTO_TITULO P
             WHERE P.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR), 0)
       + NVL((SELECT SUM(F.VALOR) FROM NIMBO_FIN.PAGAMENTO_FATURA F
             WHERE F.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR), 0)
  FROM DUAL)");
    // The numbers of the purchase orders an entry invoice delivered, in order, joined by ", "; null
    // when none.
    r.addSqlFunction(
        "NIMBO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA", {number("P_SEQUENCIAL_NOTA_ENTRADA")},
        ArgType::Text,
        R"(SELECT LISTAGG(O.NUMERO_ORDEM_COMPRA, ', ') WITHIN GROUP (ORDER BY O.NUMERO_ORDEM_COMPRA)
  FROM (SELECT DISTINCT NUMERO_ORDEM_COMPRA FROM NIMBO_MAT.ORDEM_COMPRA_ENTREGUE
         WHERE SEQUENCIAL_NOTA_ENTRADA = :P_SEQUENCIAL_NOTA_ENTRADA) O)");
}

} // namespace erp::packages
