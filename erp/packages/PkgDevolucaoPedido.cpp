// The goods returns of a sales order as the server keeps them: the return registered against the
// order with its reason and type (INCLUI_DEVOLUCAO), each returned product written into the order's
// item and the return's items (ATUALIZA_PEDIDO), and the collection instructions the return gave
// its titles (RELACIONA_INSTRUCAO): the return order and the instruction, once. Each call checks what
// it is given against what the order holds; nothing a call refuses is half written.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"

#include <cctype>
#include <string>

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

void registerPkgDevolucaoPedido(Session& session)
{
    session.routines().addProcedure(
        "NIMBO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO",
        {{"P_ID_DEVOLUCAO_PEDIDO", ParamMode::In, {}, ArgType::Number},
         {"P_SEQUENCIAL_INSTRUCAO_RECEBER", ParamMode::In, {}, ArgType::Number}},
        [](Session& s, Args& a) {
            if (a[0].isNull() || a[1].isNull())
                dbserver::raiseApplicationError(20001, "Devolução e instrução devem ser informadas!");
            Binds b{{"DEVOLUCAO", a[0]}, {"INSTRUCAO", a[1]}};
            s.execute(
                "INSERT INTO NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO (ID_DEVOLUCAO_PEDIDO, "
                "SEQUENCIAL_INSTRUCAO_RECEBER) SELECT :DEVOLUCAO, :INSTRUCAO FROM DUAL WHERE NOT EXISTS "
                "(SELECT 1 FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE ID_DEVOLUCAO_PEDIDO = "
                ":DEVOLUCAO AND SEQUENCIAL_INSTRUCAO_RECEBER = :INSTRUCAO)",
                b);
            return Value();
        });

    session.routines().addProcedure(
        "NIMBO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO",
        {{"P_SEQUENCIAL_PEDIDO", ParamMode::In, {}, ArgType::Number},
         {"P_SEQUENCIAL_NOTA_SAIDA", ParamMode::In, {}, ArgType::Number},
         {"P_CODIGO_MOTIVO_DEVOLUCAO", ParamMode::In, {}, ArgType::Number},
         {"P_TIPO_DEVOLUCAO", ParamMode::In, {}, ArgType::Text},
         {"P_SEQUENCIAL_PEDIDO_ABATIMENTO", ParamMode::In, {}, ArgType::Number},
         {"P_ID_DEVOLUCAO_PEDIDO", ParamMode::Out, {}, ArgType::Number}},
        [](Session& s, Args& a) {
            Binds b{{"PEDIDO", a[0]}, {"NOTA", a[1]}, {"MOTIVO", a[2]}, {"TIPO", a[3]}, {"ABATIMENTO", a[4]}};
            if (a[0].isNull() || s.scalar("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                                          ":PEDIDO",
                                          b)
                                         .toDouble() == 0)
                dbserver::raiseApplicationError(20001, "Pedido devolvido não existe!");
            if (a[2].isNull() || s.scalar("SELECT COUNT(*) FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE "
                                          "CODIGO_MOTIVO_DEVOLUCAO_VENDA = :MOTIVO AND ATIVO = 1",
                                          b)
                                         .toDouble() == 0)
                dbserver::raiseApplicationError(20002, "Motivo de devolução inexistente ou inativo!");
            const std::string tipo = a[3].isText() ? a[3].text() : std::string();
            if (tipo.size() != 1 || std::string_view("QRBOD").find(tipo[0]) == std::string_view::npos)
                dbserver::raiseApplicationError(20003, "Tipo de devolução inválido!");
            if (!a[1].isNull() && s.scalar("SELECT COUNT(*) FROM NIMBO_MAT.NOTA_SAIDA WHERE "
                                           "SEQUENCIAL_NOTA_SAIDA = :NOTA",
                                           b)
                                          .toDouble() == 0)
                dbserver::raiseApplicationError(20004, "Nota de saída devolvida não existe!");
            if (!a[4].isNull() && s.scalar("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                                           ":ABATIMENTO",
                                           b)
                                          .toDouble() == 0)
                dbserver::raiseApplicationError(20005, "Pedido para abatimento não existe!");
            const std::int64_t id = s.nextValue("NIMBO_VEN.SQ_DEVOLUCAO_PEDIDO");
            b.set("ID", Value(id));
            s.execute("INSERT INTO NIMBO_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, "
                      "SEQUENCIAL_NOTA_SAIDA, CODIGO_MOTIVO_DEVOLUCAO, TIPO_DEVOLUCAO, "
                      "SEQUENCIAL_PEDIDO_ABATIMENTO, DATA_DEVOLUCAO, USUARIO) VALUES (:ID, :PEDIDO, :NOTA, "
                      ":MOTIVO, :TIPO, :ABATIMENTO, SYSDATE, USER)",
                      b);
            a[5] = Value(id);
            return Value();
        });

    // One returned product: the order's item of that product takes the returned quantity and the
    // discount, which may not exceed what the item still holds, and the return lists the item.
    session.routines().addProcedure(
        "NIMBO_VEN.PKG_DEVOLUCAO_PEDIDO.ATUALIZA_PEDIDO",
        {{"P_ID_DEVOLUCAO_PEDIDO", ParamMode::In, {}, ArgType::Number},
         {"P_SEQUENCIAL_PEDIDO", ParamMode::In, {}, ArgType::Number},
         {"P_CODIGO_MOTIVO_DEVOLUCAO", ParamMode::In, {}, ArgType::Number},
         {"P_SEQUENCIAL_PRODUTO", ParamMode::In, {}, ArgType::Number},
         {"P_TIPO_DEVOLUCAO", ParamMode::In, {}, ArgType::Text},
         {"P_DESCONTO", ParamMode::In, {}, ArgType::Number},
         {"P_QUANTIDADE_DEVOLVIDA", ParamMode::In, {}, ArgType::Number},
         {"P_SEQUENCIAL_PEDIDO_ABATIMENTO", ParamMode::In, {}, ArgType::Number}},
        [](Session& s, Args& a) {
            Binds b{{"DEVOLUCAO", a[0]}, {"PEDIDO", a[1]}, {"PRODUTO", a[3]}};
            if (a[0].isNull() || s.scalar("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO WHERE "
                                          "ID_DEVOLUCAO_PEDIDO = :DEVOLUCAO AND SEQUENCIAL_PEDIDO = :PEDIDO",
                                          b)
                                         .toDouble() == 0)
                dbserver::raiseApplicationError(20011, "Devolução não pertence ao pedido informado!");
            const Value item = s.scalar("SELECT MIN(SEQUENCIAL_ITEM_PEDIDO) FROM NIMBO_VEN.ITEM_PEDIDO "
                                        "WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_PRODUTO = :PRODUTO",
                                        b);
            if (item.isNull())
                dbserver::raiseApplicationError(20012, "Produto devolvido não pertence ao pedido!");
            const double quantidade = a[6].toDouble();
            const double desconto = a[5].isNull() ? 0.0 : a[5].toDouble();
            if (a[6].isNull() || quantidade < 0 || desconto < 0)
                dbserver::raiseApplicationError(20013, "Quantidade ou desconto devolvido inválido!");
            b.set("ITEM", item);
            b.set("QUANTIDADE", Value(quantidade));
            b.set("DESCONTO", Value(desconto));
            b.set("MOTIVO", a[2]);
            b.set("TIPO", a[4]);
            const double resta =
                s.scalar(
                     "SELECT NVL(QUANTIDADE, 0) - NVL(QUANTIDADE_DEVOLVIDA, 0) FROM NIMBO_VEN.ITEM_PEDIDO "
                     "WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM",
                     b)
                    .toDouble();
            if (quantidade > resta + 1e-9)
                dbserver::raiseApplicationError(20014, "Quantidade devolvida maior que a do pedido!");
            s.execute(
                "UPDATE NIMBO_VEN.ITEM_PEDIDO SET QUANTIDADE_DEVOLVIDA = NVL(QUANTIDADE_DEVOLVIDA, 0) + "
                ":QUANTIDADE, DESCONTO_DEVOLUCAO = NVL(DESCONTO_DEVOLUCAO, 0) + :DESCONTO, "
                "CODIGO_MOTIVO_DEVOLUCAO = :MOTIVO, TIPO_DEVOLUCAO = :TIPO WHERE SEQUENCIAL_ITEM_PEDIDO = "
                ":ITEM",
                b);
            if (s.execute("UPDATE NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO SET QUANTIDADE_DEVOLVIDA = "
                          "QUANTIDADE_DEVOLVIDA + :QUANTIDADE, DESCONTO = NVL(DESCONTO, 0) + :DESCONTO WHERE "
                          "ID_DEVOLUCAO_PEDIDO = :DEVOLUCAO AND SEQUENCIAL_ITEM_PEDIDO = :ITEM",
                          b) == 0)
                s.execute(
                    "INSERT INTO NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, "
                    "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE_DEVOLVIDA, DESCONTO) VALUES "
                    "(:DEVOLUCAO, :ITEM, :PRODUTO, :QUANTIDADE, :DESCONTO)",
                    b);
            return Value();
        });

    // The invoice numbers of an order as its headers show them: the first and, when there are more,
    // the last, empty for an order not invoiced.
    session.routines().addSqlFunction("NIMBO_VEN.NOTAS_PEDIDO",
                                      {{"P_SEQUENCIAL_PEDIDO", ParamMode::In, {}, ArgType::Number}},
                                      ArgType::Text,
                                      R"(SELECT TO_CHAR(MIN(NOTA_SAIDA)) ||
       DECODE(COUNT(DISTINCT NOTA_SAIDA), 0, NULL, 1, NULL, 2, ', ', ' ... ') ||
       DECODE(COUNT(DISTINCT NOTA_SAIDA), 0, NULL, 1, NULL, TO_CHAR(MAX(NOTA_SAIDA)))
  FROM NIMBO_MAT.NOTA_SAIDA
 WHERE SEQUENCIAL_PEDIDO = :P_SEQUENCIAL_PEDIDO)");

    // The next number of the sequence that a company's sales parameters name for its orders. The name
    // is data: it is looked up among the server's sequences and never becomes statement text, so a
    // name of anything else (a table, a typing error) is refused.
    session.routines().addFunction(
        "NIMBO_VEN.PKG_DEVOLUCAO_PEDIDO.PROXIMA_SEQUENCIA_PEDIDO",
        {{"P_NOME_SEQUENCIA", ParamMode::In, {}, ArgType::Text}},
        [](Session& s, Args& a) {
            const std::string nome = a[0].isText() ? a[0].text() : std::string();
            auto refusa = [&nome] {
                dbserver::raiseApplicationError(20021,
                                                "A sequência de pedidos \"" + nome +
                                                    "\" informada nos parâmetros da empresa não existe!");
            };
            bool valido = !nome.empty() && nome.size() <= 61;
            for (std::size_t i = 0, parte = 0; valido && i < nome.size(); ++i, ++parte) {
                const unsigned char c = static_cast<unsigned char>(nome[i]);
                if (c == '.' && parte > 0 && i + 1 < nome.size()) {
                    parte = std::size_t(-1);
                    continue;
                }
                valido =
                    std::isalpha(c) || c == '_' || (parte > 0 && (std::isdigit(c) || c == '$' || c == '#'));
            }
            if (!valido) refusa();
            try {
                return Value(s.nextValue(nome));
            } catch (const dbserver::DatabaseError&) {
                refusa();
            }
            return Value();
        },
        ArgType::Number);

    // The value of the client's other orders still open (not cancelled, not invoiced), which the
    // client's credit has yet to carry.
    session.routines().addSqlFunction(
        "NIMBO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES",
        {{"P_CODIGO_CLIENTE", ParamMode::In, {}, ArgType::Number},
         {"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number},
         {"P_SEQUENCIAL_PEDIDO", ParamMode::In, {}, ArgType::Number}},
        ArgType::Number,
        R"(SELECT NVL(SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE * NVL(P.PESO_LIQUIDO, 0), I.QUANTIDADE)
                       * I.VALOR_UNITARIO), 0)
  FROM NIMBO_VEN.PEDIDO D, NIMBO_VEN.ITEM_PEDIDO I, NIMBO_VEN.PRODUTO P
 WHERE I.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO
   AND P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
   AND D.CODIGO_CLIENTE = :P_CODIGO_CLIENTE
   AND D.CODIGO_EMPRESA = :P_CODIGO_EMPRESA
   AND D.SEQUENCIAL_PEDIDO <> NVL(:P_SEQUENCIAL_PEDIDO, 0)
   AND NVL(D.SITUACAO, 'A') <> 'C'
   AND NOT EXISTS (SELECT 1 FROM NIMBO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO))");
}

} // namespace erp::packages
