// Server functions of accounts payable: NIMBO_FIN.PROCURA_CONTA_EMPENHO, the ledger account that a
// cost line's commitment and cost object lead to; a payable's liquidated, open and updated values
// (NIMBO_FIN.PKG_TITULO_PAGAR), whether its due date was released from the shortest term, its
// description, a currency's value on a day and a supplier's computed status; the payment receipts'
// net value of a payable, lists of a payee's titles, and the CNPJ, CPF and registration formats.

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
    // What the payable's payments and invoice payments paid, net of their fines and discounts; a
    // payable never paid is worth its value less its abatement.
    r.addSqlFunction("NIMBO_FIN.VALOR_LIQUIDO_PAGAR", {number("P_SEQUENCIAL_TITULO_PAGAR")}, ArgType::Number,
                     R"(SELECT CASE WHEN EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_TITULO P
                              WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
              OR EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_FATURA F
                          WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
            THEN NVL((SELECT SUM(P.VALOR + NVL(P.ACRESCIMO1, 0) + NVL(P.ACRESCIMO2, 0) - NVL(P.DESCONTO1, 0)
                                 - NVL(P.DESCONTO2, 0))
                        FROM NIMBO_FIN.PAGAMENTO_TITULO P
                       WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)
                 + NVL((SELECT SUM(F.VALOR + NVL(F.ACRESCIMOS, 0) - NVL(F.DESCONTOS, 0))
                          FROM NIMBO_FIN.PAGAMENTO_FATURA F
                         WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)
            ELSE T.VALOR - NVL(T.ABATIMENTO, 0) END
  FROM NIMBO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :P_SEQUENCIAL_TITULO_PAGAR)");
    // The receipts' lists of the titles of key 0 of NIMBO.CLAUSULA_IN whose payee (the client, else
    // the supplier) is the code: with a day, only those paid on it. Numbers, issue and due dates
    // (dd/mm/yyyy, each once, in order) are joined by ", ", observations by "; "; null for none.
    const char* const titulosDoRecibo = R"(SELECT DISTINCT %1 V, %2 O FROM NIMBO_FIN.TITULO_PAGAR T
         WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT K.NUMERO FROM NIMBO.CLAUSULA_IN K WHERE K.CHAVE = 0)
           AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :P_CODIGO_FORNECEDOR
           AND %3
           AND (:P_DATA IS NULL
                OR EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_TITULO P
                            WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:P_DATA))
                OR EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_FATURA F
                            WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(F.DATA) = TRUNC(:P_DATA))))";
    struct Lista
    {
        const char* nome;
        const char* valor;
        const char* ordem;
        const char* condicao;
        const char* separador;
    };
    for (const Lista& l :
         {Lista{"CONCATENA_NUMERO_TITULO", "T.NUMERO_TITULO", "T.NUMERO_TITULO", "1 = 1", ", "},
          Lista{"CONCATENA_DATA_EMISSAO", "TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY')", "TRUNC(T.DATA_EMISSAO)",
                "T.DATA_EMISSAO IS NOT NULL", ", "},
          Lista{"CONCATENA_DATA_VENCIMENTO", "TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY')",
                "TRUNC(T.DATA_VENCIMENTO)", "T.DATA_VENCIMENTO IS NOT NULL", ", "},
          Lista{"CONCATENA_OBS_TITULO_RECIBO", "T.OBSERVACAO", "T.OBSERVACAO", "T.OBSERVACAO IS NOT NULL",
                "; "}}) {
        std::string interno = titulosDoRecibo;
        for (auto [marca, valor] : {std::pair{"%1", l.valor}, {"%2", l.ordem}, {"%3", l.condicao}})
            interno.replace(interno.find(marca), 2, valor);
        const std::string sql = "SELECT LISTAGG(X.V, '" + std::string(l.separador) +
                                "') WITHIN GROUP (ORDER BY X.O) FROM (" + interno + ") X";
        r.addSqlFunction(std::string("NIMBO_FIN.PKG_TITULO_PAGAR.") + l.nome,
                         {number("P_CODIGO_FORNECEDOR"), date("P_DATA")}, ArgType::Text, sql);
    }
    // A CNPJ of 14 digits as 00.000.000/0000-00, a CPF of 11 as 000.000.000-00; any other text as it is.
    r.addSqlFunction(
        "NIMBO.FORMATA_CNPJ", {text("P_CNPJ")}, ArgType::Text,
        R"(SELECT CASE WHEN LENGTH(:P_CNPJ) = 14 AND TRANSLATE(:P_CNPJ, '0123456789', '0000000000') = '00000000000000'
            THEN SUBSTR(:P_CNPJ, 1, 2) || '.' || SUBSTR(:P_CNPJ, 3, 3) || '.' || SUBSTR(:P_CNPJ, 6, 3) || '/'
                 || SUBSTR(:P_CNPJ, 9, 4) || '-' || SUBSTR(:P_CNPJ, 13, 2)
            ELSE :P_CNPJ END FROM DUAL)");
    r.addSqlFunction(
        "NIMBO.FORMATA_CPF", {text("P_CPF")}, ArgType::Text,
        R"(SELECT CASE WHEN LENGTH(:P_CPF) = 11 AND TRANSLATE(:P_CPF, '0123456789', '0000000000') = '00000000000'
            THEN SUBSTR(:P_CPF, 1, 3) || '.' || SUBSTR(:P_CPF, 4, 3) || '.' || SUBSTR(:P_CPF, 7, 3) || '-'
                 || SUBSTR(:P_CPF, 10, 2)
            ELSE :P_CPF END FROM DUAL)");
    // A state registration of a legal person of SP (12 digits) as 000.000.000.000; any other as it is.
    r.addSqlFunction(
        "NIMBO.FORMATA_RG_INSCRICAO", {text("P_RG_INSCRICAO"), text("P_TIPO_PESSOA"), text("P_UF")},
        ArgType::Text,
        R"(SELECT CASE WHEN :P_TIPO_PESSOA = 'J' AND :P_UF = 'SP' AND LENGTH(:P_RG_INSCRICAO) = 12
                 AND TRANSLATE(:P_RG_INSCRICAO, '0123456789', '0000000000') = '000000000000'
            THEN SUBSTR(:P_RG_INSCRICAO, 1, 3) || '.' || SUBSTR(:P_RG_INSCRICAO, 4, 3) || '.'
                 || SUBSTR(:P_RG_INSCRICAO, 7, 3) || '.' || SUBSTR(:P_RG_INSCRICAO, 10, 3)
            ELSE :P_RG_INSCRICAO END FROM DUAL)");
}

} // namespace erp::packages
