// Conformance of the statements of the settlement, collection-instruction and goods-return screens
// on both engines: the binds, set operations and forms those screens' statements are written in.

#include "DialectCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace dbtest;
using dbtest::PgTestDatabase;

namespace {

// Runs the screens' queries as data: a row pairs a statement and its binds with the rows expected,
// and both engines must agree on them. Empty rows with no error mean that the query succeeds and
// finds nothing, as with '%RET%' against 'Frete', where the case differs. In the payable's
// summary, payments without a currency take the title's index 1, so 100.25 + 9.5 + 0 gives 109.75;
// currency 2 gives 40, and the NULL bind matches nothing and gives 0. The DISTINCT case carries
// one more field, the expected column labels.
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
    {"simple CASE of a bound text beside numbers and of a date with a bound text",
     nullptr,
     "SELECT CASE :T WHEN 1 THEN 'um' ELSE 'outro' END, CASE DATA_VENCIMENTO WHEN :D THEN 'sim' ELSE 'nao' "
     "END "
     "FROM NIMBO_FIN.TITULO_RECEBER ORDER BY SEQUENCIAL_TITULO_RECEBER",
     {{"T", Value("1")}, {"D", Value("10/12/2026")}},
     {{"um", "sim"}, {"um", "nao"}},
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

    // the search grids wrap their statement and filter on a column by its label, the value bound
    {"a filter on a quoted label of the wrapped statement",
     nullptr,
     "SELECT * FROM (SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.HISTORICO \"Favorecido\", "
     "T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\" FROM NIMBO_FIN.TITULO_RECEBER T "
     "WHERE NVL(T.CODIGO_BANCO, 0) = DECODE(:EMPRESA, 0, NVL(T.CODIGO_BANCO, 0), :EMPRESA))\n"
     "/* Clausula WHERE */\nWHERE \"Favorecido\" LIKE :VALOR\n/* Clausula ORDER BY */",
     {{"EMPRESA", Value(0)}, {"VALOR", Value("%RET%")}},
     {},
     nullptr},
    {"a filter on a quoted label matching a text",
     nullptr,
     "SELECT \"Chave\", \"Favorecido\" FROM (SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.HISTORICO "
     "\"Favorecido\" FROM NIMBO_FIN.TITULO_RECEBER T)\n/* Clausula WHERE */\nWHERE \"Favorecido\" LIKE "
     ":VALOR\n"
     "/* Clausula ORDER BY */",
     {{"VALOR", Value("%ret%")}},
     {{"1", "Frete"}},
     nullptr},
    {"a bound text compared with a wrapped date, number and key by their labels",
     nullptr,
     "SELECT (SELECT MAX(\"Chave\") FROM (SELECT SEQUENCIAL_TITULO_RECEBER \"Chave\", DATA_VENCIMENTO "
     "\"Vencimento\" FROM NIMBO_FIN.TITULO_RECEBER) WHERE \"Vencimento\" >= :D), (SELECT MIN(\"Chave\") FROM "
     "(SELECT SEQUENCIAL_TITULO_RECEBER \"Chave\", VALOR \"Valor\" FROM NIMBO_FIN.TITULO_RECEBER) WHERE "
     "\"Valor\" > :V), (SELECT COUNT(*) FROM (SELECT SEQUENCIAL_TITULO_RECEBER \"Chave\" FROM "
     "NIMBO_FIN.TITULO_RECEBER) WHERE \"Chave\" LIKE :K) FROM DUAL",
     {{"D", Value("15/12/2026")}, {"V", Value("150,5")}, {"K", Value("%2%")}},
     {{"2", "2", "1"}},
     nullptr},
    {"the sort of a wrapped statement by a label with an accent and a blank",
     nullptr,
     "SELECT * FROM (SELECT SEQUENCIAL_TITULO_RECEBER \"Chave\", DATA_VENCIMENTO \"Data Emissão\" FROM "
     "NIMBO_FIN.TITULO_RECEBER) X\n/* Clausula ORDER BY T */\nORDER BY \"Data Emissão\" DESC",
     {},
     {{"2", "D:20/12/2026 00:00:00"}, {"1", "D:10/12/2026 00:00:00"}},
     nullptr},
    {"titles listed before and keys kept in the clause table",
     "CREATE TABLE NIMBO.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER);\n"
     "INSERT INTO NIMBO.CLAUSULA_IN VALUES (0, 2);\nINSERT INTO NIMBO.CLAUSULA_IN VALUES (5, 1);\n",
     "SELECT * FROM ( SELECT * FROM (SELECT SEQUENCIAL_TITULO_RECEBER \"Chave\", VALOR \"Valor\" FROM "
     "NIMBO_FIN.TITULO_RECEBER) WHERE \"Chave\" IN (SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 0) "
     "UNION SELECT * FROM (SELECT SEQUENCIAL_TITULO_RECEBER \"Chave\", VALOR \"Valor\" FROM "
     "NIMBO_FIN.TITULO_RECEBER) WHERE \"Chave\" not In ( 2 ) ) ORDER BY 1",
     {},
     {{"1", "100.5"}, {"2", "200"}},
     nullptr},
    // the settlement's filters
    {"a month bound as text against the due date's month, 00 for any",
     "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_VENCIMENTO) "
     "VALUES (3, 5, TO_DATE('05/05/2026', 'DD/MM/YYYY'));\n",
     "SELECT (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE TO_CHAR(DATA_VENCIMENTO, 'MM') = "
     "DECODE( :MES, 0, TO_CHAR(DATA_VENCIMENTO, 'MM'), :MES )), (SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM "
     "NIMBO_FIN.TITULO_RECEBER WHERE TO_CHAR(Data_Vencimento, 'MM') = DECODE( :MES2, 0, "
     "TO_CHAR(Data_Vencimento, 'MM'), :MES2 )) FROM DUAL",
     {{"MES", Value("00")}, {"MES2", Value("05")}},
     {{"3", "3"}},
     nullptr},
    {"totals over a union of distinct branches, filtered by a bound type",
     nullptr,
     "SELECT V.*, SUM( V.VALOR ) OVER() VALOR_TOTAL, COUNT( 1 )     OVER() QUANTIDADE_TOTAL FROM ("
     "SELECT DISTINCT 'B' TIPO, 1 CODIGO_TIPO_BAIXA, T.DATA_VENCIMENTO DATA, T.VALOR FROM "
     "NIMBO_FIN.TITULO_RECEBER T WHERE NVL(T.CODIGO_BANCO, 0) = decode(:EMPRESA, 0, NVL(T.CODIGO_BANCO, 0), "
     ":EMPRESA) AND (T.VALOR <> 0 OR T.VALOR IS NOT NULL) UNION SELECT DISTINCT 'C', 2, T.DATA_VENCIMENTO, "
     "T.VALOR FROM NIMBO_FIN.TITULO_RECEBER T WHERE NVL(T.CODIGO_BANCO, 0) = decode(:EMPRESA, 0, "
     "NVL(T.CODIGO_BANCO, 0), :EMPRESA)) V WHERE CODIGO_TIPO_BAIXA = "
     "DECODE(:TIPO_BAIXA,0,CODIGO_TIPO_BAIXA,:TIPO_BAIXA) ORDER BY DATA, TIPO",
     {{"EMPRESA", Value(0)}, {"TIPO_BAIXA", Value(0)}},
     {{"B", "1", "D:10/12/2026 00:00:00", "100.5", "601", "4"},
      {"C", "2", "D:10/12/2026 00:00:00", "100.5", "601", "4"},
      {"B", "1", "D:20/12/2026 00:00:00", "200", "601", "4"},
      {"C", "2", "D:20/12/2026 00:00:00", "200", "601", "4"}},
     nullptr},
    {"an arm of empty texts and NULLs beside numbers, totalled around the union",
     nullptr,
     "SELECT X.*, SUM(X.VALOR) OVER () TOTAL, COUNT(*) OVER () QUANTOS FROM (SELECT CODIGO_BANCO CODIGO, "
     "NOME, 10.5 VALOR, 'A' SITUACAO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :C UNION ALL SELECT '', '', "
     "NULL, 'A' FROM DUAL UNION ALL SELECT NULL, NULL, 1, 'C' FROM DUAL) X WHERE SITUACAO <> 'C' "
     "ORDER BY 1",
     {{"C", Value(1)}},
     {{"1", "BANCO UM", "10.5", "A", "10.5", "2"}, {"NULL", "NULL", "NULL", "A", "10.5", "2"}},
     nullptr},
    {"a union ordered by its quoted labels",
     nullptr,
     "SELECT CODIGO_BANCO \"Código\", NOME \"Nome\", 'R' TIPO, 1 \"Default\" FROM NIMBO_FIN.BANCO WHERE "
     "CODIGO_BANCO < 3 UNION SELECT SEQUENCIAL_TITULO_RECEBER, HISTORICO, 'C', 0 FROM "
     "NIMBO_FIN.TITULO_RECEBER ORDER BY TIPO DESC, \"Default\" DESC, \"Código\" DESC",
     {},
     {{"2", "BANCO DOIS", "R", "1"},
      {"1", "BANCO UM", "R", "1"},
      {"2", "NULL", "C", "0"},
      {"1", "Frete", "C", "0"}},
     nullptr},
    {"DISTINCT ordered by a selected column under its qualified name",
     nullptr,
     "SELECT DISTINCT /*PRG#270*/ B.CODIGO_BANCO \"Código\", B.NOME \"Descrição\" FROM NIMBO_FIN.BANCO B, "
     "NIMBO_FIN.TITULO_RECEBER T WHERE B.CODIGO_BANCO = NVL(T.CODIGO_BANCO, 3) ORDER BY B.NOME",
     {},
     {{"1", "BANCO UM"}, {"3", "CAIXA"}},
     nullptr,
     {"Código", "Descrição"}},
    {"an outer join whose optional side is matched through NVL",
     nullptr,
     "SELECT P.CODIGO_BANCO, I.SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.BANCO P, NIMBO_FIN.TITULO_RECEBER I "
     "WHERE I.CODIGO_BANCO(+) = P.CODIGO_BANCO AND NVL(I.CODIGO_BANCO, P.CODIGO_BANCO) = P.CODIGO_BANCO "
     "ORDER BY 1",
     {},
     {{"1", "1"}, {"2", "NULL"}, {"3", "NULL"}},
     nullptr},
    {"the latest row of a client, the client bound as text",
     "CREATE TABLE NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE (CODIGO_CLIENTE NUMBER, DATA DATE, TIPO CHAR(1));\n"
     "INSERT INTO NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES (7, SYSDATE - 2, 'B');\n"
     "INSERT INTO NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES (7, SYSDATE - 1, 'L');\n"
     "INSERT INTO NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES (8, SYSDATE, 'B');\n",
     "SELECT /*PRG #5122*/ TIPO FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C1 WHERE C1.DATA = (SELECT "
     "MAX(C2.DATA) FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C2 WHERE C2.CODIGO_CLIENTE = C1.CODIGO_CLIENTE) "
     "AND C1.CODIGO_CLIENTE = :CLIENTE",
     {{"CLIENTE", Value("7")}},
     {{"L"}},
     nullptr},
    {"an order of the same day as the server's clock",
     "CREATE TABLE NIMBO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER PRIMARY KEY, CODIGO_CLIENTE NUMBER, "
     "DATA_EMISSAO DATE);\n"
     "INSERT INTO NIMBO_VEN.PEDIDO VALUES (1, 7, SYSDATE - 1);\n"
     "INSERT INTO NIMBO_VEN.PEDIDO VALUES (2, 7, TRUNC(SYSDATE) + 0.9);\n"
     "INSERT INTO NIMBO_VEN.PEDIDO VALUES (3, 8, SYSDATE);\n",
     "SELECT /*PRG #5122*/ * FROM NIMBO_VEN.PEDIDO WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND "
     "TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)",
     {{"CODIGO_CLIENTE", Value("7")}},
     {{"2", "7", "D:15/12/2026 21:36:00"}},
     nullptr},
    {"a weight summed from weight items and unit items to the gram",
     "CREATE TABLE NIMBO_VEN.PRODUTO (SEQUENCIAL_PRODUTO NUMBER PRIMARY KEY, PESO_LIQUIDO NUMBER(15,3));\n"
     "CREATE TABLE NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO NUMBER PRIMARY KEY, SEQUENCIAL_PEDIDO "
     "NUMBER, "
     "SEQUENCIAL_PRODUTO NUMBER, TIPO_UNIDADE_MEDIDA CHAR(1), QUANTIDADE NUMBER(15,3));\n"
     "INSERT INTO NIMBO_VEN.PRODUTO VALUES (1, 0.333);\nINSERT INTO NIMBO_VEN.PRODUTO VALUES (2, 1.1);\n"
     "INSERT INTO NIMBO_VEN.ITEM_PEDIDO VALUES (1, 9, 1, 'U', 3);\n"
     "INSERT INTO NIMBO_VEN.ITEM_PEDIDO VALUES (2, 9, 2, 'P', 12.347);\n"
     "INSERT INTO NIMBO_VEN.ITEM_PEDIDO VALUES (3, 9, 2, 'U', 0.1);\n",
     "select /*PRG #5122*/ sum(decode(i.tipo_unidade_medida, 'P', i.quantidade, p.peso_liquido * "
     "i.quantidade)) "
     "PESO_BRUTO, DECODE(MAX(TIPO_UNIDADE_MEDIDA), 'U','UN','P','KG') UNIDADE from NIMBO_VEN.ITEM_PEDIDO i, "
     "NIMBO_VEN.PRODUTO p where p.sequencial_produto = i.sequencial_produto and i.sequencial_pedido = "
     ":sequencial_pedido",
     {{"sequencial_pedido", Value(9.0)}},
     {{"13.456", "UN"}},
     nullptr},
    {"companies labelled by their code in two digits",
     nullptr,
     "select /*PRG #5122*/ CODIGO_BANCO \"Código Empresa\", '('||to_char(CODIGO_BANCO,'09')||') '||NOME "
     "\"Razão Social\" from NIMBO_FIN.BANCO where CODIGO_BANCO <> 2 ORDER BY 2",
     {},
     {{"1", "( 01) BANCO UM"}, {"3", "( 03) CAIXA"}},
     nullptr},
    {"a block's loop over the keys kept in the clause table",
     "CREATE TABLE NIMBO.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER);\n"
     "INSERT INTO NIMBO.CLAUSULA_IN VALUES (1, 2);\nINSERT INTO NIMBO.CLAUSULA_IN VALUES (1, 2);\n"
     "INSERT INTO NIMBO.CLAUSULA_IN VALUES (2, 1);\n"
     "BEGIN\n  for reg in (select sequencial_titulo_receber\n  from nimbo_fin.titulo_receber\n"
     "  where sequencial_titulo_receber in (select distinct numero from nimbo.clausula_in where chave = 1) "
     ")\n"
     "  loop\n    update nimbo_fin.titulo_receber set valor = valor + 1 where sequencial_titulo_receber = "
     "reg.sequencial_titulo_receber;\n  end loop;\nEND;\n/\n",
     "SELECT SEQUENCIAL_TITULO_RECEBER, VALOR FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1",
     {},
     {{"1", "100.5"}, {"2", "201"}},
     nullptr},
    {"the empty one-row template of a list kept in memory",
     nullptr,
     "SELECT 0 SEQUENCIAL_TITULO_RECEBER, RPAD(' ', 30) NUMERO_TITULO, SYSDATE DATA_VENCIMENTO, 0.00 VALOR, "
     "RPAD(' ', 40) FAVORECIDO, 0 CODIGO_INSTRUCAO_COBRANCA, UID USUARIO, RPAD(' ', 1024) OBSERVACAO FROM "
     "DUAL",
     {},
     {{"0", std::string(30, ' '), "D:15/12/2026 10:30:00", "0", std::string(40, ' '), "0", "101",
       std::string(1024, ' ')}},
     nullptr},
    {"a bound company 0 for any, as a number and as a text",
     nullptr,
     "SELECT (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER T WHERE (:EMPRESA = 0 OR T.CODIGO_BANCO = "
     ":EMPRESA)), "
     "(SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER T WHERE (:E2 = 0 OR T.CODIGO_BANCO = :E2)) FROM DUAL",
     {{"EMPRESA", Value(0)}, {"E2", Value("1")}},
     {{"2", "1"}},
     nullptr},
    {"days late and the interest of a bound base date",
     nullptr,
     "SELECT :DATA_BASE - DATA_VENCIMENTO, CASE WHEN :DATA_BASE > DATA_VENCIMENTO THEN (:DATA_BASE - "
     "DATA_VENCIMENTO) * VALOR * :PERC / 100 ELSE 0 END FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1",
     {{"DATA_BASE", Value::date(46386)}, {"PERC", Value(0.5)}},
     {{"10", "10"}, {"20", "10.05"}},
     nullptr},
    // a bind alone in the select list gives the value as bound, its kind too
    {"binds alone in the select list",
     nullptr,
     "SELECT :X, :Y, :D FROM DUAL",
     {{"X", Value(2.5)}, {"Y", Value(3)}, {"D", Value::date(46011)}},
     {{"2.5", "3", "D:20/12/2025 00:00:00"}},
     nullptr},
    {"bound texts, dates and numbers in DECODE, date functions, an IN list and beside a total",
     nullptr,
     "SELECT DECODE(:TIPO, 'N', VALOR, 'D', -VALOR), TRUNC(:DATA), ADD_MONTHS(:DATA, 1), NVL(SUM(VALOR) OVER "
     "(), 0) - :PAGO "
     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (:A, :B) ORDER BY 1",
     {{"TIPO", Value("D")},
      {"DATA", Value::date(46011.5)},
      {"PAGO", Value(0.5)},
      {"A", Value(1)},
      {"B", Value("2")}},
     {{"-200", "D:20/12/2025 00:00:00", "D:20/01/2026 12:00:00", "300"},
      {"-100.5", "D:20/12/2025 00:00:00", "D:20/01/2026 12:00:00", "300"}},
     nullptr},
    {"totals per month of the due date above a bound value",
     nullptr,
     "SELECT TO_CHAR(DATA_VENCIMENTO, 'MM/YYYY') MES, SUM(VALOR), COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER "
     "GROUP BY TO_CHAR(DATA_VENCIMENTO, 'MM/YYYY') HAVING SUM(VALOR) > :V",
     {{"V", Value(1)}},
     {{"12/2026", "300.5", "2"}},
     nullptr},
    {"NULL binds under NVL and a bound number joined to a text",
     nullptr,
     "SELECT NVL(:X, 0) + 1, NVL(:T, 'x'), :N || 'a' FROM DUAL",
     {{"X", Value()}, {"T", Value()}, {"N", Value(1.5)}},
     {{"1", "x", "1,5a"}},
     nullptr},
    {"the work rows with the columns of their titles",
     "CREATE TABLE WORK_RECEBIMENTO (SEQUENCIAL_TITULO_RECEBER NUMBER, VALOR_LIQUIDO NUMBER(15,2));\n"
     "INSERT INTO WORK_RECEBIMENTO VALUES (1, 90.25);\n",
     "SELECT WORK_RECEBIMENTO.*, T.HISTORICO FROM WORK_RECEBIMENTO, NIMBO_FIN.TITULO_RECEBER T WHERE "
     "T.SEQUENCIAL_TITULO_RECEBER = WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER",
     {},
     {{"1", "90.25", "Frete"}},
     nullptr},
    {"a document, a search word, a date as text and a date bound beside trimmed and truncated columns",
     nullptr,
     "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE TRIM(HISTORICO) = TRIM(:DOC) AND UPPER(HISTORICO) "
     "LIKE "
     "UPPER(:P) || '%' AND TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') = :D AND TRUNC(DATA_VENCIMENTO) = :DD AND "
     "SEQUENCIAL_TITULO_RECEBER > :ULTIMA",
     {{"DOC", Value(" Frete ")},
      {"P", Value("fr")},
      {"D", Value("10/12/2026")},
      {"DD", Value::date(46366)},
      {"ULTIMA", Value(0)}},
     {{"1"}},
     nullptr},
    {"the titles of a settlement locked by their keys",
     nullptr,
     "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (1, "
     ":B) "
     "FOR UPDATE NOWAIT",
     {{"B", Value(2)}},
     {{"1"}, {"2"}},
     nullptr},
    {"TRIM LTRIM and RTRIM of bound numbers, texts and dates",
     nullptr,
     "SELECT TRIM(:N), LTRIM(:T, '0'), RTRIM(:T), TRIM(:D) FROM DUAL",
     {{"N", Value(1.5)}, {"T", Value("0012 ")}, {"D", Value::date(46366)}},
     {{"1,5", "12 ", "0012", "10/12/2026"}},
     nullptr},
};

// Each row becomes one test of the Dialect suite. Several expected values rest on a fixed server
// clock of 15/12/2026 10:30:00: SYSDATE must give exactly that in the one-row template, and
// TRUNC(SYSDATE) + 0.9 must give 21:36 of the same day in the order case. A change to the clock or
// to the fixture's titles and banks therefore shows up here as changed rows.
INSTANTIATE_TEST_SUITE_P(ScreenStatements, Dialect, ::testing::ValuesIn(kScreenStatementCases), caseName);
// Uses the same rows against PostgreSQL, with no separate expectations: numbers turned into text
// must have the decimal comma there too, as in '1,5a' from 1.5 joined to 'a', while a value that
// stays a number is written 2.5. An expectation that suits one engine alone cannot be put in this
// table.
INSTANTIATE_TEST_SUITE_P(ScreenStatements, DialectOnPostgreSql, ::testing::ValuesIn(kScreenStatementCases),
                         caseName);

// The screens' writes, with their binds, on both engines: `sql` runs after `setup` (each statement
// in turn, with the row's binds), then `check` reads what stands.
struct ScreenWrite
{
    // States what the row proves. The run itself does not read it; keep it distinct from the other
    // rows' rules, since a parameterized test needs a name of its own.
    const char* rule;
    // Script that builds the tables and rows the writes need, run without binds. It may be null,
    // in which case the writes meet the fixture as it was opened.
    const char* setup;
    // Statements executed one by one in this order, and a later one may depend on an earlier one:
    // the copy of the work rows finds them by the date that the update before it has stamped. A
    // BEGIN ... END block is a single entry, semicolons included.
    std::vector<const char*> sql;
    // Names without the colon, with their values, shared by the whole list of statements in the
    // row. A name used twice, in one statement or in two, gets the same value, and Value() binds
    // NULL.
    std::vector<std::pair<std::string, Value>> binds;
    // Query that reads the result back. It gets no binds, so a key it needs is written as a
    // literal, such as movement 12, and must be kept equal to the bound value. Where it returns
    // several rows it has an ORDER BY, because the comparison depends on their order.
    const char* check;
    // Expected result of the check as text, one inner list per row: NULL for a null, and D: before
    // a date.
    Rows rows;
};

// Movement 10 holds titles 1 and 2, and title 1 is also in movement 11, so a delete that lost
// either of its two conditions would remove a row too many. The work rows start with a null
// movement and date, which the update fills in. Movement 12 does not occur here, so whatever the
// check finds under it was put there by the copy. WORK_RECEBIMENTO is created without a schema and
// is written the same way by the statements.
const char* kSettlementTables =
    "CREATE TABLE NIMBO_FIN.RECEBIMENTO_TITULO (SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER, "
    "SEQUENCIAL_TITULO_RECEBER NUMBER, VALOR_LIQUIDO NUMBER(15,2));\n"
    "CREATE TABLE WORK_RECEBIMENTO (SEQUENCIAL_TITULO_RECEBER NUMBER, VALOR_LIQUIDO NUMBER(15,2), "
    "SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER, DATA DATE);\n"
    "INSERT INTO WORK_RECEBIMENTO (SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO) VALUES (1, 90.25);\n"
    "INSERT INTO WORK_RECEBIMENTO (SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO) VALUES (2, 200);\n"
    "INSERT INTO NIMBO_FIN.RECEBIMENTO_TITULO VALUES (10, 1, 5);\n"
    "INSERT INTO NIMBO_FIN.RECEBIMENTO_TITULO VALUES (10, 2, 6);\n"
    "INSERT INTO NIMBO_FIN.RECEBIMENTO_TITULO VALUES (11, 1, 7);\n";

// The sequences start at 100 and 7, far from the one item stored here under key 1, so the key read
// back shows that NEXTVAL was used: the new item must be 100 and the first occurrence 7. Item 1
// leaves its three later quantities null; after the update a NULL in QUANTIDADE_PESO comes from
// the bind, while the other two columns must have changed.
const char* kOrderTables =
    "CREATE TABLE NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO NUMBER PRIMARY KEY, SEQUENCIAL_PEDIDO "
    "NUMBER, "
    "SEQUENCIAL_PRODUTO NUMBER, QUANTIDADE NUMBER(15,3), VALOR_UNITARIO NUMBER(15,2), MODO_EMBARQUE CHAR(1), "
    "QUANTIDADE_EXPEDIDO NUMBER(15,3), QUANTIDADE_PESO NUMBER(15,3), QUANTIDADE_FATURAR NUMBER(15,3));\n"
    "CREATE SEQUENCE NIMBO_VEN.SQ_ITEM_PEDIDO START WITH 100 NOCACHE;\n"
    "CREATE TABLE NIMBO_VEN.OCORRENCIA_PEDIDO (ID_OCORRENCIA_PEDIDO NUMBER PRIMARY KEY, SEQUENCIAL_PEDIDO "
    "NUMBER, CODIGO_EMPRESA NUMBER(3), DATA_ULT_ALTERACAO DATE, STATUS_PEDIDO NUMBER(1), "
    "USUARIO_ULT_ALT_PEDIDO VARCHAR2(30), STATUS_FATURAMENTO NUMBER(1), DATA_PEDIDO DATE);\n"
    "CREATE SEQUENCE NIMBO_VEN.SQ_OCORRENCIA_PEDIDO START WITH 7 NOCACHE;\n"
    "INSERT INTO NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
    "QUANTIDADE) VALUES (1, 9, 4, 2.5);\n";

// Values are bound with kinds that do not always match their columns: the key 1.0 as a floating
// number, the product '5' and the company '3' as texts, and the date '15/12/2026' as a text that
// is both stored in a DATE column and compared with it. For the item's quantities, one bind of
// 12.345 goes into two columns, and the check multiplies the second by 1000 to get 12345, which
// shows that no decimals were lost. The occurrence must carry the fixed clock, 15/12/2026
// 10:30:00, and the user NIMBO.
const ScreenWrite kScreenWrites[] = {
    {"one title of a bank movement deleted through the table's alias",
     kSettlementTables,
     {"DELETE FROM NIMBO_FIN.RECEBIMENTO_TITULO RT WHERE RT.SEQUENCIAL_MOVIMENTO_BANCARIO = "
      ":movimento_bancario "
      "AND RT.SEQUENCIAL_TITULO_RECEBER = :titulo"},
     {{"movimento_bancario", Value(10)}, {"titulo", Value(1.0)}},
     "SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.RECEBIMENTO_TITULO "
     "ORDER BY 1, 2",
     {{"10", "2"}, {"11", "1"}}},
    {"a block of two deletes through aliases with one bind",
     "CREATE TABLE NIMBO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO NUMBER PRIMARY KEY);\n"
     "CREATE TABLE NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_CONVERSAO NUMBER, SEQUENCIAL_TITULO_DESTINO "
     "NUMBER);\n"
     "INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_RECEBER VALUES (1);\n"
     "INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_RECEBER VALUES (2);\n"
     "INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_RECEBER VALUES (1, 5);\n"
     "INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_RECEBER VALUES (2, 6);\n",
     {"BEGIN\n delete from nimbo_fin.item_conversao_receber i \n  where i.sequencial_conversao = "
      ":sequencial_conversao; \n delete from nimbo_fin.conversao_titulo_receber c \n  where "
      "c.sequencial_conversao = :sequencial_conversao; \nEND;"},
     {{"sequencial_conversao", Value(1)}},
     "SELECT (SELECT MAX(SEQUENCIAL_CONVERSAO) FROM NIMBO_FIN.CONVERSAO_TITULO_RECEBER), (SELECT "
     "COUNT(*) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER) FROM DUAL",
     {{"2", "1"}}},
    {"the work rows stamped with the movement and a bound date, then copied with a bind",
     kSettlementTables,
     {"update work_recebimento set sequencial_movimento_bancario = :mov, data = :data",
      "insert into nimbo_fin.recebimento_titulo (sequencial_movimento_bancario, sequencial_titulo_receber, "
      "valor_liquido) select :mov, w.sequencial_titulo_receber, w.valor_liquido from work_recebimento w "
      "where w.data = :data"},
     {{"mov", Value(12)}, {"data", Value("15/12/2026")}},
     "SELECT SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO FROM NIMBO_FIN.RECEBIMENTO_TITULO WHERE "
     "SEQUENCIAL_MOVIMENTO_BANCARIO = 12 ORDER BY 1",
     {{"1", "90.25"}, {"2", "200"}}},
    {"an item's quantities, one bind written into two columns, one NULL",
     kOrderTables,
     {"update /*PRG #5122*/ nimbo_ven.item_pedido set QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO, "
      "QUANTIDADE_PESO = :QUANTIDADE_PESO, QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO where "
      "SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"},
     {{"QUANTIDADE_EXPEDIDO", Value(12.345)},
      {"QUANTIDADE_PESO", Value()},
      {"OLD_SEQUENCIAL_ITEM_PEDIDO", Value(1)}},
     "SELECT QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_FATURAR * 1000 FROM NIMBO_VEN.ITEM_PEDIDO",
     {{"12.345", "NULL", "12345"}}},
    {"a component's item with the sequence's next value and literals",
     kOrderTables,
     {" INSERT INTO /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, MODO_EMBARQUE) VALUES "
      "(NIMBO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, "
      ":SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO_FILHO, 0, 0, 'B')"},
     {{"SEQUENCIAL_PEDIDO", Value(9)}, {"SEQUENCIAL_PRODUTO_FILHO", Value("5")}},
     "SELECT SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, MODO_EMBARQUE FROM "
     "NIMBO_VEN.ITEM_PEDIDO "
     "WHERE SEQUENCIAL_ITEM_PEDIDO > 1",
     {{"100", "5", "0", "B"}}},
    {"an order's first occurrence written by a block with the clock and the user",
     kOrderTables,
     {"BEGIN\n insert into nimbo_ven.ocorrencia_pedido (id_ocorrencia_pedido, sequencial_pedido, "
      "codigo_empresa, data_ult_alteracao, status_pedido, usuario_ult_alt_pedido, status_faturamento, "
      "DATA_PEDIDO)\n values (nimbo_ven.sq_ocorrencia_pedido.nextval, :sequencial_pedido, :codigo_empresa, "
      "SysDate, 0, USER, 0, SysDate);\nEND;"},
     {{"sequencial_pedido", Value(9)}, {"codigo_empresa", Value("3")}},
     "SELECT ID_OCORRENCIA_PEDIDO, CODIGO_EMPRESA, DATA_PEDIDO, USUARIO_ULT_ALT_PEDIDO, STATUS_PEDIDO "
     "FROM NIMBO_VEN.OCORRENCIA_PEDIDO",
     {{"7", "3", "D:15/12/2026 10:30:00", "NIMBO", "0"}}},
};

// Carries out one row on a session that the caller has opened and keeps alive: setup, writes, then
// the check. It works through the Session interface alone, so both tests below share it and an
// engine cannot get steps of its own. It returns nothing; failures are recorded with GoogleTest,
// which attributes them to the running test.
void runScreenWrite(const ScreenWrite& c, Session& s)
{
    // Stays outside the try block below: a broken setup makes the writes meaningless, so its
    // exception leaves the function and ends the test at once. The null check is needed because a
    // row may come without a setup.
    if (c.setup) s.executeScript(c.setup);
    // Built once and reused, since the binds belong to the row and not to one of its statements.
    Binds b;
    // The row is const, so the pairs are read through references to const and the table stays
    // unchanged for the other engine's run.
    for (auto& [n, v] : c.binds)
        b.set(n, v);
    // Keeps the order of the list. For the work rows, the update must stamp movement 12 and the
    // date first; with the two swapped, the insert would look for a date still null in both rows
    // and copy nothing.
    for (const char* sql : c.sql) {
        // The try covers one statement, not the loop, so an error is tied to the statement that
        // raised it and the loop goes on with the next. Exceptions of other types are not caught
        // here and end the test.
        try {
            // The full set of binds goes with the statement. A block is sent whole, as one
            // execution, so its two deletes both see the one value given for
            // :sequencial_conversao.
            s.execute(sql, b);
        } catch (const DatabaseError& e) {
            // Records the failure without leaving the function. The message adds the statement's
            // text, because a row may hold several and the server's error alone would not tell
            // which one failed; the check still runs and shows what the data looks like after the
            // error.
            ADD_FAILURE() << "unexpected error: " << e.what() << "\n" << sql;
        }
    }
    // Compares the whole result at once, so a missing, extra or misplaced row fails as well as a
    // wrong value. The cursor returned by query is a temporary that lives to the end of this
    // expression, long enough for rowsOf to read it. After a failed write this comparison usually
    // fails too; the first message is then the one to follow.
    EXPECT_EQ(rowsOf(*s.query(c.check)), c.rows);
}

// Needs no state or set-up of its own: TEST_P requires a class derived from TestWithParam, and
// this one gives it the row type that GetParam returns. Sessions are opened in the test bodies
// instead, because the two engines open them differently.
class ScreenWrites : public ::testing::TestWithParam<ScreenWrite>
{
};

// Runs the row on the fixture that the tests use without a server, so it does not depend on the
// machine's configuration and has no skip.
TEST_P(ScreenWrites, OnTheFile)
{
    // A session is opened here for this one row. The rows create tables under the same names, for
    // instance kSettlementTables in two of them, so they count on starting from a database where
    // those tables do not exist yet.
    auto s = openFixture();
    // The session is lent by reference; s owns it and closes it when the test ends, also when an
    // exception passes through.
    runScreenWrite(GetParam(), *s);
}

// The same row on the shared server. What differs from the test above is how the session is
// obtained; the steps and the expected rows are the same.
TEST_P(ScreenWrites, OnPostgreSql)
{
    // Must come before the database is made, which needs a server to connect to. Without one
    // configured the test is reported as skipped, not as passed, so a run that did not cover
    // PostgreSQL can be told apart in the results.
    if (pgFixture().empty()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    // Declared before the session on purpose of lifetime: locals are destroyed in reverse order,
    // so the session goes first and the test database after it. With the two swapped, the database
    // object would end while a session was still open on it.
    PgTestDatabase db(pgFixture());
    // Connects to the database just made, through its url, and not to the one that pgFixture
    // names.
    auto s = openTestSession(db.url);
    // Same function and same expectations as on the file; a difference between the engines appears
    // as a failure of this test alone.
    runScreenWrite(GetParam(), *s);
}

// Six rows and two TEST_P bodies make twelve tests, of which the six on PostgreSQL may be skipped.
// The prefix is the one used for the queries above; that is allowed because the suite is another
// one. A row added to kScreenWrites is picked up here without further change.
INSTANTIATE_TEST_SUITE_P(ScreenStatements, ScreenWrites, ::testing::ValuesIn(kScreenWrites),
                         ruleName<ScreenWrite>);

// The screens read a routine of each row's key inside another function (the description of a
// settled title cut to 40 characters, the invoices of an order cut to 100): a routine written in SQL
// runs there on both engines, in a query of its own and beside a query in FROM.
TEST(ScreenStatementRoutines, ARoutineOfEachRowInsideSubstr)
{
    // The body runs once for an engine with that engine's session and name, so what it registers
    // or reads must come from the session it is handed and not from outside.
    onBothEngines([](Session& s, const char* engine) {
        // Adds the engine's name to the failures reported below it, as the same line of the test
        // runs for more than one engine.
        SCOPED_TRACE(engine);
        // The routine belongs to the session's own registry, so it is added before the first query
        // that calls it. Its body is a query that names the parameter as a bind, :P_SEQUENCIAL,
        // which must match the name declared in the list. NVL covers a title without a text: title
        // 2 has none and gives 'TITULO 2 DE 20/12/2026', while title 1 gives 'Frete DE
        // 10/12/2026'.
        s.routines().addSqlFunction(
            "NIMBO_FIN.DESCRICAO_TITULO_RECEBER",
            {{"P_SEQUENCIAL", ParamMode::In, std::nullopt, ArgType::Number}}, ArgType::Text,
            "SELECT NVL(HISTORICO, 'TITULO ' || SEQUENCIAL_TITULO_RECEBER) || ' DE ' || "
            "TO_CHAR(DATA_VENCIMENTO, "
            "'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL");
        // The argument is the key of the row being read, qualified by the table's full name and
        // not by an alias, so the routine has to run once for title 1 and once for title 2. SUBSTR
        // starts at 0 here, which counts as 1, so the first character must not be lost.
        auto c = s.query(
            "SELECT TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, "
            "SUBSTR(NIMBO_FIN.DESCRICAO_TITULO_RECEBER(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER),0,40) "
            "DESCRICAO FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1");
        // Both descriptions are shorter than 40 characters and come back uncut. The parentheses
        // around Rows keep the commas inside the braces from being taken as separators of the
        // macro's arguments.
        EXPECT_EQ(rowsOf(*c), (Rows{{"1", "Frete DE 10/12/2026"}, {"2", "TITULO 2 DE 20/12/2026"}}));
        // The bind has the same name as the column it is compared with; the colon in the statement
        // is what tells them apart.
        Binds b{{"sequencial_titulo_receber", Value(2)}};
        // Here the routine's argument is a column of the query in FROM and not of a table, and
        // that query is a DISTINCT with a bind of its own. The routine must therefore see x's key
        // after the inner query has been worked out. The names are in lower case, while the
        // routine was registered in upper case, so the lookup must not depend on case.
        auto x = s.query(
            "select x.*, substr(nimbo_fin.descricao_titulo_receber(x.sequencial_titulo_receber),1,8) "
            "nota_saida from (select distinct t.sequencial_titulo_receber, "
            "to_char(t.codigo_banco,'00000000')||' - '||t.historico representante from "
            "nimbo_fin.titulo_receber t where t.sequencial_titulo_receber = :sequencial_titulo_receber) x",
            b);
        // Title 2 has no bank and no text, and a null joined to a text adds nothing, so the second
        // column is the bare separator ' - '. The routine's 'TITULO 2 DE 20/12/2026' cut to 8
        // characters is 'TITULO 2'.
        EXPECT_EQ(rowsOf(*x), (Rows{{"2", " - ", "TITULO 2"}}));
    });
}

// A bind alone in the select list is of the kind of what is bound, on both engines: the grid's
// fields take their type from the values, not from a text column of the shared server's.
TEST(ScreenStatementRoutines, ABindAloneInTheSelectListHasTheKindOfItsValue)
{
    // Checks the cursor directly instead of through rowsOf, because text such as 2.5 would look
    // the same whether the value came back as a number or as a text.
    onBothEngines([](Session& s, const char* engine) {
        // Names the engine in the failures of this run of the body.
        SCOPED_TRACE(engine);
        // One number and one text, so that a single kind applied to both lone binds would be wrong
        // for at least one of them. X is used twice in the query: alone, and inside a sum.
        Binds b{{"X", Value(2.5)}, {"T", Value("texto")}};
        auto c = s.query("SELECT :X VALOR, :T TEXTO, :X + 1 FROM DUAL", b);
        // Stops this engine's run if the count is wrong, since the lines below index the columns
        // up to 2. The ASSERT returns from the lambda, not from the test, so it does not by itself
        // keep another engine from running.
        ASSERT_EQ(c->columns().size(), 3u);
        // A lone bind has no type that the statement could declare, so the column is described as
        // Unknown and the kind has to be read from the value itself. This is looked at before the
        // first next, from the description alone.
        EXPECT_EQ(c->columns()[0].kind, ColumnKind::Unknown);
        // The sum is a number whatever is bound, so its kind is known from the expression, unlike
        // that of the bare :X in column 0.
        EXPECT_EQ(c->columns()[2].kind, ColumnKind::Number);
        // Moves to the single row that DUAL gives; the values below can be read only after this,
        // hence an ASSERT and not an EXPECT.
        ASSERT_TRUE(c->next());
        // The value must be held as a number. A server that took the lone bind for a text would
        // hand back '2.5', and the conversion on the next line could hide that.
        EXPECT_TRUE(c->value(0).isNumber());
        // 2.5 has an exact binary form, so a difference here means that the value was changed on
        // its way, not that it was rounded.
        EXPECT_DOUBLE_EQ(c->asDouble(0), 2.5);
        // The text bind in the same row keeps its own kind, which shows that the kind goes with
        // the column's value and not with the row.
        EXPECT_EQ(c->value(1).text(), "texto");
        // Read after the value itself: a column of kind Unknown that holds a value must not be
        // reported as null.
        EXPECT_FALSE(c->isNull(0));
    });
}

} // namespace
