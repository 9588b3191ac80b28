// The values of a receivable title as the server works them out (NIMBO_FIN.PKG_TITULO_RECEBER:
// VALOR_LIQUIDADO, VALOR_ABERTO, VALOR_ATUALIZADO, VALOR_CANCELADO), its nosso número
// (GERANOSSONUMERO) and the due date a company's calendar moves a title to
// (NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO). An index's value on a day (NIMBO_FIN.VALOR_INDICE)
// is the payables' function, shared by both.
//
// A title's settled value is its VALOR_RECEBIDO; its open value the value less the abatement and what
// was settled, never below 0. Its updated value on a day is the open value with, after the due
// date, the fine (MULTA, percent of the open value) and the daily interest (MORA_DIARIA: an amount
// a day, or under the configuration's CALCULO_MORA "METODO_C" a percent of the open value a day),
// and, up to the discount date, less the discount (DESCONTO, percent). Amounts are rounded to cents.
//
// A substitute or complementary slip's title (GERA_TITULO_COMPLEMENTAR) is a copy of the title it
// starts from, with the number, account, species, bank, account and due date given and the origin's
// open or updated value. It is a conversion as the settlement's (NIMBO_FIN.CONVERSAO_TITULO_RECEBER
// with an origin item and a destination item, both of ORIGEM 'B'), whose origin item's trigger
// settles the origin by a receipt of its open value; the conversion has no type of settlement, so
// the settled movements, which list conversions by a type of conversion, leave it out. Its undo
// (EXCLUI_TITULO_COMPLEMENTAR) removes the conversion, whose items' trigger removes the receipt and
// gives the origin its value back, and the new title; refused once the new title has a slip or a
// receipt. Both take the origin's row first, so that two workstations converting one title do it
// once.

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

std::string textoDe(Session& s, const Value& v)
{
    return v.isNull() ? std::string() : dbserver::toText(v, s.nls());
}

// The origin's row taken for this transaction; raises when there is none.
void tomaTitulo(Session& s, const Value& chave)
{
    Binds b{{"CHAVE", chave}};
    if (chave.isNull() ||
        s.execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET SEQUENCIAL_TITULO_RECEBER = SEQUENCIAL_TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                  b) == 0)
        dbserver::raiseApplicationError(20001, "Título a receber não encontrado!");
}

Value geraTituloComplementar(Session& s, Args& a)
{
    const Value& chave = a[0];
    tomaTitulo(s, chave);
    const std::string numero = textoDe(s, a[1]);
    const std::string origem = textoDe(s, a[7]);
    const std::string tipoValor = textoDe(s, a[8]);
    if (origem != "S" && origem != "C")
        dbserver::raiseApplicationError(20001, "Origem do processo inválida: informe S (substituto) ou C "
                                               "(complementar)!");
    if (tipoValor != "VA" && tipoValor != "VT")
        dbserver::raiseApplicationError(20001,
                                        "Tipo de valor inválido: informe VA (aberto) ou VT (atualizado)!");
    if (numero.find_first_not_of(' ') == std::string::npos)
        dbserver::raiseApplicationError(20001, "Informe o número do título a gerar!");
    if (a[6].isNull())
        dbserver::raiseApplicationError(20001, "Informe a data de vencimento do título a gerar!");
    Binds b{{"CHAVE", chave}};
    if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER WHERE ORIGEM = 'B' AND "
                 "(SEQUENCIAL_TITULO_ORIGEM = :CHAVE OR SEQUENCIAL_TITULO_DESTINO = :CHAVE)",
                 b)
            .toDouble() > 0)
        dbserver::raiseApplicationError(20001, "O título já foi convertido por um boleto substituto ou "
                                               "complementar!");
    const Value aberto = s.scalar("SELECT NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:CHAVE) FROM DUAL", b);
    const Value valor =
        tipoValor == "VA"
            ? aberto
            : s.scalar(
                  "SELECT NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:CHAVE, TRUNC(SYSDATE)) FROM DUAL",
                  b);
    if (aberto.isNull() || aberto.toDouble() <= 0 || valor.isNull() || valor.toDouble() <= 0)
        dbserver::raiseApplicationError(20001, "O título não possui valor em aberto a converter!");
    Binds nb{{"CHAVE", chave}, {"NUMERO", Value(numero)}};
    if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.TITULO_RECEBER O "
                 "WHERE O.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND T.NUMERO_TITULO = :NUMERO "
                 "AND T.CODIGO_EMPRESA = O.CODIGO_EMPRESA AND NVL(T.CODIGO_CLIENTE, 0) = "
                 "NVL(O.CODIGO_CLIENTE, 0) "
                 "AND NVL(T.SEQUENCIAL_ESPECIE_TITULO, 0) = NVL(O.SEQUENCIAL_ESPECIE_TITULO, 0)",
                 nb)
            .toDouble() > 0)
        dbserver::raiseApplicationError(20001,
                                        "Operação não permitida! Já existe um título a receber com este "
                                        "mesmo número, cliente, espécie e empresa!");
    if (!a[4].isNull()) {
        Binds bb{{"BANCO", a[4]}};
        if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :BANCO", bb).toDouble() == 0)
            dbserver::raiseApplicationError(20001, "Banco inválido!");
    }
    if (!a[5].isNull() && a[5].toDouble() != 0) {
        Binds cb{{"CONTA", a[5]}};
        if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
                     cb)
                .toDouble() == 0)
            dbserver::raiseApplicationError(20001, "Conta corrente inválida!");
    }
    const Value novo = s.scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
    Binds ib{{"NOVO", novo},    {"CHAVE", chave},     {"NUMERO", Value(numero)},
             {"EMPENHO", a[2]}, {"ESPECIE", a[3]},    {"BANCO", a[4]},
             {"CONTA", a[5]},   {"VENCIMENTO", a[6]}, {"VALOR", valor}};
    s.execute(R"(INSERT INTO NIMBO_FIN.TITULO_RECEBER
  (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, ID_ENTIDADE,
   SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_RECEBIDO,
   OBSERVACAO, CODIGO_EMPENHO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TITULO_ANTERIOR, MULTA,
   MORA_DIARIA, ORIGEM, CODIGO_INDICE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA,
   CODIGO_CLIENTE_EMITENTE, CODIGO_OBJETO_CUSTO, MANUAL, USUARIO_CRIACAO, DATA_CRIACAO)
SELECT :NOVO, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, :NUMERO, T.ID_ENTIDADE, T.SEQUENCIAL_ESPECIE_TITULO,
       TRUNC(SYSDATE), :VENCIMENTO, :VENCIMENTO, :VALOR, 0, T.OBSERVACAO, NVL(:EMPENHO, T.CODIGO_EMPENHO),
       T.CODIGO_CLIENTE, T.CODIGO_REPRESENTANTE, T.SEQUENCIAL_TITULO_RECEBER, T.MULTA, T.MORA_DIARIA, 'O',
       T.CODIGO_INDICE, :BANCO, :CONTA, :ESPECIE, T.CODIGO_CLIENTE_EMITENTE, T.CODIGO_OBJETO_CUSTO, 0, USER, SYSDATE
  FROM NIMBO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE)",
              ib);
    Binds rb{{"NOVO", novo}, {"CHAVE", chave}};
    s.execute("INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
              "SEQUENCIAL_NOTA_SAIDA) SELECT :NOVO, R.SEQUENCIAL_NOTA_SAIDA FROM "
              "NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
              rb);
    const Value conversao = s.scalar("SELECT NIMBO_FIN.SQ_CONVERSAO_TITULO_RECEBER.NEXTVAL FROM DUAL");
    Binds vb{{"CONVERSAO", conversao}, {"CHAVE", chave}};
    s.execute("INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, CODIGO_CLIENTE) "
              "SELECT :CONVERSAO, SYSDATE, T.CODIGO_CLIENTE FROM NIMBO_FIN.TITULO_RECEBER T "
              "WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
              vb);
    for (const char* coluna : {"SEQUENCIAL_TITULO_ORIGEM", "SEQUENCIAL_TITULO_DESTINO"}) {
        const bool doOrigem = std::string(coluna) == "SEQUENCIAL_TITULO_ORIGEM";
        Binds cb{{"CONVERSAO", conversao},
                 {"TITULO", doOrigem ? chave : novo},
                 {"PROCESSO", Value(origem)},
                 {"TIPO", Value(tipoValor)}};
        s.execute(
            std::string("INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                        "SEQUENCIAL_CONVERSAO, ") +
                coluna +
                ", ORIGEM, TIPO_PROCESSO, TIPO_VALOR) VALUES (NIMBO_FIN.SQ_ITEM_CONVERSAO_RECEBER.NEXTVAL, "
                ":CONVERSAO, :TITULO, 'B', :PROCESSO, :TIPO)",
            cb);
    }
    s.execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET USUARIO_BAIXA = USER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
        b);
    return Value();
}

Value excluiTituloComplementar(Session& s, Args& a)
{
    const Value& chave = a[0];
    tomaTitulo(s, chave);
    Binds b{{"CHAVE", chave}};
    auto c = s.query("SELECT O.SEQUENCIAL_CONVERSAO, D.SEQUENCIAL_TITULO_DESTINO "
                     "FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER O, NIMBO_FIN.ITEM_CONVERSAO_RECEBER D "
                     "WHERE O.ORIGEM = 'B' AND O.SEQUENCIAL_TITULO_ORIGEM = :CHAVE "
                     "AND D.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO "
                     "AND D.SEQUENCIAL_TITULO_DESTINO IS NOT NULL",
                     b);
    if (!c->next()) dbserver::raiseApplicationError(20001, "O título não possui conversão a desfazer!");
    const Value conversao = c->value(0);
    const Value destino = c->value(1);
    c.reset();
    Binds db{{"DESTINO", destino}};
    if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = "
                 ":DESTINO",
                 db)
            .toDouble() > 0)
        dbserver::raiseApplicationError(20001, "Operação não permitida o boleto já foi impresso!");
    if (s.scalar(
             "SELECT NVL(VALOR_RECEBIDO, 0) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
             ":DESTINO",
             db)
            .toDouble() > 0)
        dbserver::raiseApplicationError(20001,
                                        "Operação não permitida: o título gerado já possui recebimento!");
    Binds vb{{"CONVERSAO", conversao}};
    s.execute("DELETE FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :CONVERSAO", vb);
    s.execute("DELETE FROM NIMBO_FIN.CONVERSAO_TITULO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :CONVERSAO", vb);
    for (const char* tabela : {"NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER", "NIMBO_FIN.INSTRUCAO_TITULO",
                               "NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA", "NIMBO_FIN.TITULO_RECEBER"}) {
        Binds tb{{"DESTINO", destino}};
        s.execute(std::string("DELETE FROM ") + tabela + " WHERE SEQUENCIAL_TITULO_RECEBER = :DESTINO", tb);
    }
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
                     std::string(R"(SELECT CASE WHEN A.ABERTO = 0 THEN 0
            WHEN A.DIA > A.VENCIMENTO
            THEN ROUND(A.ABERTO + A.ABERTO * A.MULTA / 100 + A.MORA * FLOOR(A.DIA - A.VENCIMENTO), 2)
            WHEN A.DESCONTO > 0 AND A.DATA_DESCONTO IS NOT NULL AND A.DIA <= A.DATA_DESCONTO
            THEN ROUND(A.ABERTO - A.ABERTO * A.DESCONTO / 100, 2)
            ELSE A.ABERTO END
  FROM (SELECT GREATEST(0, ROUND(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) - NVL(T.VALOR_RECEBIDO, 0), 2)) ABERTO,
               NVL(T.MULTA, 0) MULTA, )") +
                         moraPorDia() +
                         R"( MORA, NVL(T.DESCONTO, 0) DESCONTO,
               TRUNC(T.DATA_VENCIMENTO) VENCIMENTO, TRUNC(T.DATA_DESCONTO) DATA_DESCONTO,
               TRUNC(NVL(:P_DATA, SYSDATE)) DIA
          FROM NIMBO_FIN.TITULO_RECEBER T
         WHERE T.SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER) A)");
    // No cancellation of a settlement is recorded in this ERP's stand-in.
    r.addSqlFunction(pkg + "VALOR_CANCELADO", {chave}, ArgType::Number,
                     "SELECT 0 FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
                     ":P_SEQUENCIAL_TITULO_RECEBER");
    r.addProcedure(pkg + "GERANOSSONUMERO", {chave}, geraNossoNumero);
    // 1 when the title carries its company's withdrawal instruction.
    r.addSqlFunction(pkg + "POSSUI_RETIRADA_BANCO", {chave}, ArgType::Number,
                     R"(SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END
  FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.TITULO_RECEBER T, NIMBO_VEN.PARAMETROS P
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER
   AND I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA
   AND I.CODIGO_INSTRUCAO_COBRANCA = P.CODIGO_INSTRUCAO_CANCELAMENTO)");
    const auto entrada = [](const char* nome, ArgType tipo) {
        return dbserver::Param{nome, ParamMode::In, Value(), tipo};
    };
    r.addProcedure(pkg + "GERA_TITULO_COMPLEMENTAR",
                   {chave, entrada("P_NUMERO_TITULO", ArgType::Text),
                    entrada("P_CONTA_CONTABIL", ArgType::Number),
                    entrada("P_ESPECIE_COBRANCA", ArgType::Number), entrada("P_BANCO", ArgType::Number),
                    entrada("P_CONTA_CORRENTE", ArgType::Number), entrada("P_DATA_VENCIMENTO", ArgType::Date),
                    entrada("P_ORIGEM_PROCESSO", ArgType::Text), entrada("P_TIPO_VALOR", ArgType::Text)},
                   geraTituloComplementar);
    r.addProcedure(pkg + "EXCLUI_TITULO_COMPLEMENTAR", {chave}, excluiTituloComplementar);

    r.addFunction("NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                  {{"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date}},
                  vencimentoProrrogado, ArgType::Date);
}

} // namespace erp::packages
