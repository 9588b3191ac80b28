// The slip of a Serasa PEFIN item (NIMBO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN).
//
// A communication of type 'B' of a closed remittance goes to the debtor with a payment slip of the
// item's own number, nosso número, dates, value, collection species and account. The slip producer
// works on receivable titles, so the routine makes a temporary title from the item, records its
// key on the item (SEQUENCIAL_TITULO_GERADO) and gives it back; the caller produces the slip onto the
// item, then deletes the title and clears the key in the same transaction. The temporary title is a
// copy of the first title the item includes (client, entity, species, commitment, index, agent,
// fine and interest) with the item's slip data and the bank of the item's account (the included
// title's account when the item names none). The item's row is taken first, so that two
// workstations make its title once; an item that already has one is refused.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

[[noreturn]] void recusa(const std::string& texto)
{
    dbserver::raiseApplicationError(20001, texto);
}

Value geraBoletoPefin(Session& s, Args& a)
{
    const auto id = wholeNumber(s, a[0], "Item do Serasa PEFIN");
    if (!id) recusa("Item do Serasa PEFIN não informado!");
    Binds b{{"ITEM", Value(double(*id))}};
    if (s.execute("UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET ID_SERASA_PEFIN_ITEM = ID_SERASA_PEFIN_ITEM "
                  "WHERE ID_SERASA_PEFIN_ITEM = :ITEM",
                  b) == 0)
        recusa("Item do Serasa PEFIN não encontrado!");
    auto c =
        s.query("SELECT I.INDICADOR_TIPO_COMUNICADO, P.ID_SERASA_PEFIN, P.NUMERO_REMESSA, P.DATA_FECHAMENTO, "
                "P.USUARIO_FECHAMENTO, I.SEQUENCIAL_TITULO_GERADO, I.VALOR_BOLETO, I.DATA_VENCIMENTO, "
                "I.ID_ESPECIE_COBRANCA, I.SEQUENCIAL_CONTA_CORRENTE "
                "FROM NIMBO_FIN.SERASA_PEFIN_ITEM I, NIMBO_FIN.SERASA_PEFIN P "
                "WHERE P.ID_SERASA_PEFIN(+) = I.ID_SERASA_PEFIN AND I.ID_SERASA_PEFIN_ITEM = :ITEM",
                b);
    c->next();
    const auto texto = [&](int i) {
        return c->value(i).isNull() ? std::string() : dbserver::toText(c->value(i), s.nls());
    };
    if (texto(0) != "B") recusa("O item do Serasa PEFIN não é um comunicado com boleto!");
    if (c->value(1).isNull()) recusa("O item do Serasa PEFIN não pertence a uma remessa!");
    if (c->value(3).isNull() && c->value(4).isNull())
        recusa("A remessa " + texto(2) + " do Serasa PEFIN ainda não foi fechada!");
    if (!c->value(5).isNull())
        recusa("O boleto do item do Serasa PEFIN já está sendo gerado pelo título " + texto(5) + "!");
    if (c->value(6).isNull() || c->value(6).toDouble() <= 0)
        recusa("O item do Serasa PEFIN não possui valor de boleto!");
    if (c->value(7).isNull()) recusa("O item do Serasa PEFIN não possui data de vencimento!");
    if (c->value(8).isNull()) recusa("O item do Serasa PEFIN não possui espécie de cobrança!");
    const Value contaItem = c->value(9);
    c.reset();
    const Value origem = s.scalar("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM "
                                  "NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO WHERE ID_SERASA_PEFIN_ITEM = :ITEM",
                                  b);
    if (origem.isNull()) recusa("O item do Serasa PEFIN não possui títulos!");
    Binds ob{{"ORIGEM", origem}};
    const Value conta = contaItem.isNull()
                            ? s.scalar("SELECT SEQUENCIAL_CONTA_CORRENTE FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                                       "SEQUENCIAL_TITULO_RECEBER = :ORIGEM",
                                       ob)
                            : contaItem;
    if (conta.isNull()) recusa("Não foi informada a conta corrente do boleto do item do Serasa PEFIN!");
    Binds cb{{"CONTA", conta}};
    const Value banco = s.scalar("SELECT A.CODIGO_BANCO FROM NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A "
                                 "WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                                 "AND C.SEQUENCIAL_CONTA_CORRENTE = :CONTA",
                                 cb);
    if (banco.isNull()) recusa("Conta corrente do boleto do item do Serasa PEFIN inválida!");

    const Value novo = s.scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
    Binds ib{
        {"NOVO", novo}, {"ITEM", Value(double(*id))}, {"ORIGEM", origem}, {"BANCO", banco}, {"CONTA", conta}};
    s.execute(R"(INSERT INTO NIMBO_FIN.TITULO_RECEBER
  (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, NUMERO_TITULO_BANCO, ID_ENTIDADE,
   SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_RECEBIDO,
   CODIGO_EMPENHO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, MULTA, MORA_DIARIA, ORIGEM, CODIGO_INDICE, CODIGO_BANCO,
   SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, CODIGO_CLIENTE_EMITENTE, MANUAL, USUARIO_CRIACAO, DATA_CRIACAO)
SELECT :NOVO, NVL(I.CODIGO_EMPRESA, T.CODIGO_EMPRESA), NVL(I.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL),
       NVL(I.NUMERO_TITULO, 'PEFIN-' || TO_CHAR(I.ID_SERASA_PEFIN_ITEM)), I.NUMERO_TITULO_BANCO, T.ID_ENTIDADE,
       T.SEQUENCIAL_ESPECIE_TITULO, NVL(I.DATA_EMISSAO, TRUNC(SYSDATE)), I.DATA_VENCIMENTO, I.DATA_VENCIMENTO,
       I.VALOR_BOLETO, 0, T.CODIGO_EMPENHO, T.CODIGO_CLIENTE, T.CODIGO_REPRESENTANTE, T.MULTA, T.MORA_DIARIA, 'M',
       T.CODIGO_INDICE, :BANCO, :CONTA, I.ID_ESPECIE_COBRANCA, T.CODIGO_CLIENTE_EMITENTE, 0, USER, SYSDATE
  FROM NIMBO_FIN.SERASA_PEFIN_ITEM I, NIMBO_FIN.TITULO_RECEBER T
 WHERE I.ID_SERASA_PEFIN_ITEM = :ITEM AND T.SEQUENCIAL_TITULO_RECEBER = :ORIGEM)",
              ib);
    Binds ub{{"NOVO", novo}, {"ITEM", Value(double(*id))}};
    s.execute("UPDATE NIMBO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = :NOVO "
              "WHERE ID_SERASA_PEFIN_ITEM = :ITEM",
              ub);
    a[1] = novo;
    return Value();
}

} // namespace

void registerPkgSerasaPefinItem(Session& session)
{
    // A procedure that gives the key back in its second parameter: a block's assignment is worked
    // out as a query, inside which a routine may not write.
    session.routines().addProcedure("NIMBO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN",
                                    {{"P_ID_SERASA_PEFIN_ITEM", ParamMode::In, {}, ArgType::Number},
                                     {"P_SEQUENCIAL_TITULO_GERADO", ParamMode::Out, {}, ArgType::Number}},
                                    geraBoletoPefin);
}

} // namespace erp::packages
