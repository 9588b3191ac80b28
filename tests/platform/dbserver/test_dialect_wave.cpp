// Conformance of the statements of the settlement, collection-instruction and goods-return screens
// on both engines: the binds, set operations and forms those screens' statements are written in.

#include "DialectCases.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

const Case kScreenStatementCases[] = {
    // a bind compared by a simple CASE takes the type of what it is compared with
    {"simple CASE of a literal with a bound number",
     nullptr,
     "SELECT CASE 1 WHEN :N THEN 'um' ELSE 'outro' END, CASE 2 WHEN :N THEN 'dois' ELSE 'outro' END FROM "
     "DUAL",
     {{"N", Value(1)}},
     {{"um", "outro"}},
     nullptr},
    {"simple CASE of a bound number",
     nullptr,
     "SELECT CASE :N WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END, CASE :N WHEN CODIGO_BANCO THEN NOME END "
     "FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 2",
     {{"N", Value(2)}},
     {{"dois", "BANCO DOIS"}},
     nullptr},
    {"simple CASE of a column with a bound text",
     nullptr,
     "SELECT CASE CODIGO_BANCO WHEN :B THEN 'sim' ELSE 'nao' END, CASE :T WHEN 'A' THEN 1 ELSE 0 END "
     "FROM NIMBO_FIN.BANCO ORDER BY CODIGO_BANCO",
     {{"B", Value("2")}, {"T", Value("A")}},
     {{"nao", "1"}, {"sim", "1"}, {"nao", "1"}},
     nullptr},
    // a bind alone in a set operation's select list takes the type of the other branches' column
    {"a bound number in the first branch of UNION",
     nullptr,
     "SELECT :SEQUENCIAL X, 'bind' Y FROM DUAL UNION SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO "
     "WHERE CODIGO_BANCO < 3 ORDER BY 1",
     {{"SEQUENCIAL", Value(7)}},
     {{"1", "BANCO UM"}, {"2", "BANCO DOIS"}, {"7", "bind"}},
     nullptr},
    {"a bound number in the last branch of UNION ALL",
     nullptr,
     "SELECT SUM(X) FROM (SELECT SEQUENCIAL_TITULO_RECEBER X FROM NIMBO_FIN.TITULO_RECEBER UNION ALL "
     "SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER UNION ALL SELECT :SEQUENCIAL FROM DUAL)",
     {{"SEQUENCIAL", Value(0.25)}},
     {{"303.75"}},
     nullptr},
    {"a bound date and a bound text beside UNION ALL",
     nullptr,
     "SELECT D, T FROM (SELECT DATA_VENCIMENTO D, HISTORICO T FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = 1 UNION ALL SELECT :D, :T FROM DUAL) ORDER BY D",
     {{"D", Value::date(46000)}, {"T", Value("texto")}},
     {{"D:09/12/2025 00:00:00", "texto"}, {"D:10/12/2026 00:00:00", "Frete"}},
     nullptr},
    {"the payable's summary of payments with the title's key bound in its last arm",
     "CREATE TABLE NIMBO.CONFIG_NIMBO (CONTA_MOEDA_INTERNACIONAL NUMBER(1), MOEDA_NACIONAL NUMBER(3), "
     "MOEDA_ESTRANGEIRA1 NUMBER(3), MOEDA_ESTRANGEIRA2 NUMBER(3));\n"
     "CREATE TABLE NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR NUMBER PRIMARY KEY, CODIGO_INDICE "
     "NUMBER(3));\n"
     "CREATE TABLE NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_TITULO_PAGAR NUMBER, MOEDA_PAGAMENTO NUMBER(3), "
     "VALOR NUMBER(15,2));\n"
     "CREATE TABLE NIMBO_FIN.PAGAMENTO_FATURA (SEQUENCIAL_TITULO_PAGAR NUMBER, VALOR NUMBER(15,2));\n"
     "INSERT INTO NIMBO.CONFIG_NIMBO VALUES (0, 1, 2, 3);\n"
     "INSERT INTO NIMBO_FIN.TITULO_PAGAR VALUES (5, 1);\n"
     "INSERT INTO NIMBO_FIN.TITULO_PAGAR VALUES (6, 2);\n"
     "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO VALUES (5, NULL, 100.25);\n"
     "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO VALUES (5, 2, 40);\n"
     "INSERT INTO NIMBO_FIN.PAGAMENTO_FATURA VALUES (5, 9.5);\n"
     "INSERT INTO NIMBO_FIN.PAGAMENTO_FATURA VALUES (6, 1);\n",
     R"(SELECT /*PRG #4044*/ S.N VALOR_LIQUIDADO_N,
       CASE WHEN S.CONTA = 0 AND S.E1 <> 0 THEN S.E1 ELSE S.I1 END VALOR_LIQUIDADO1_E,
       CASE WHEN S.CONTA = 0 AND S.E2 <> 0 THEN S.E2 ELSE S.I2 END VALOR_LIQUIDADO2_E
  FROM (SELECT MAX(C.CONTA_MOEDA_INTERNACIONAL) CONTA,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = C.MOEDA_NACIONAL THEN P.VALOR END), 0) N,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = C.MOEDA_ESTRANGEIRA1 THEN P.VALOR END), 0) E1,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = C.MOEDA_ESTRANGEIRA2 THEN P.VALOR END), 0) E2,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = :MOEDA_INTERNACIONAL1 THEN P.VALOR END), 0) I1,
               NVL(SUM(CASE WHEN NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = :MOEDA_INTERNACIONAL2 THEN P.VALOR END), 0) I2
          FROM NIMBO.CONFIG_NIMBO C, NIMBO_FIN.TITULO_PAGAR T,
               (SELECT SEQUENCIAL_TITULO_PAGAR, MOEDA_PAGAMENTO, VALOR FROM NIMBO_FIN.PAGAMENTO_TITULO
                 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
                UNION ALL
                SELECT SEQUENCIAL_TITULO_PAGAR, NULL, VALOR FROM NIMBO_FIN.PAGAMENTO_FATURA
                 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
                UNION ALL
                SELECT :SEQUENCIAL, NULL, 0 FROM DUAL) P
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL
           AND P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) S)",
     {{"SEQUENCIAL", Value(5)}, {"MOEDA_INTERNACIONAL1", Value(3)}, {"MOEDA_INTERNACIONAL2", Value()}},
     {{"109.75", "40", "0"}},
     nullptr},
    {"a bound key compared in one arm and standing alone in another",
     nullptr,
     "SELECT X FROM (SELECT SEQUENCIAL_TITULO_RECEBER X FROM NIMBO_FIN.TITULO_RECEBER WHERE "
     "SEQUENCIAL_TITULO_RECEBER = :S UNION SELECT :S FROM DUAL UNION SELECT :S + 1 FROM DUAL) ORDER BY X",
     {{"S", Value(2)}},
     {{"2"}, {"3"}},
     nullptr},
    // GREATEST and LEAST of a bind first: the bind's own type
    {"GREATEST and LEAST whose first argument is a bound number",
     nullptr,
     "SELECT GREATEST(:N, 10), LEAST(:N, 10), GREATEST(:N, VALOR), LEAST(:M, 2, 3) FROM "
     "NIMBO_FIN.TITULO_RECEBER "
     "WHERE SEQUENCIAL_TITULO_RECEBER = 1",
     {{"N", Value(9)}, {"M", Value(1.5)}},
     {{"10", "9", "100.5", "1.5"}},
     nullptr},
    {"GREATEST and LEAST whose first argument is a bound text",
     nullptr,
     "SELECT GREATEST(:T, 'B'), LEAST(:T, 'B'), GREATEST(:T, 10) FROM DUAL",
     {{"T", Value("9")}},
     {{"B", "9", "10"}},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(ScreenStatements, Dialect, ::testing::ValuesIn(kScreenStatementCases), caseName);
INSTANTIATE_TEST_SUITE_P(ScreenStatements, DialectOnPostgreSql, ::testing::ValuesIn(kScreenStatementCases),
                         caseName);

} // namespace
