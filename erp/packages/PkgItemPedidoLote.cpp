// The shipped boxes of the order items as the server keeps them: an item's shipped quantity,
// weight and box count recomputed from its boxes (ATUALIZA_ITEM_PEDIDO), and the
// reception-consistency records of a box following the order its item belongs to
// (ATUALIZA_CONSIST_ITEM_RECEPCAO). The replication switches of a replicated installation
// (NIMBO.PKG_RPL) and whether a material is shipped by a virtual composition
// (NIMBO_MAT.COMPOSICAO_VIRTUAL) stand beside them.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Error.h"
#include "platform/dbserver/Functions.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

void registerPkgItemPedidoLote(Session& session)
{
    session.routines().addProcedure(
        "NIMBO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO",
        {{"P_SEQUENCIAL_ITEM_PEDIDO", ParamMode::In, {}, ArgType::Number}}, [](Session& s, Args& a) {
            if (a[0].isNull()) dbserver::raiseApplicationError(20001, "Item do pedido deve ser informado!");
            Binds b{{"ITEM", a[0]}};
            s.execute("UPDATE NIMBO_VEN.ITEM_PEDIDO I SET"
                      " QUANTIDADE_EXPEDIDO = NVL((SELECT SUM(L.QUANTIDADE) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L"
                      " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO), 0),"
                      " QUANTIDADE_PESO = NVL((SELECT SUM(L.PESO) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L"
                      " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO), 0),"
                      " QUANTIDADE_FATURAR = NVL((SELECT SUM(L.QUANTIDADE) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L"
                      " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO), 0),"
                      " QUANTIDADE_CAIXAS = (SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L"
                      " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)"
                      " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :ITEM",
                      b);
            return Value();
        });

    session.routines().addProcedure(
        "NIMBO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO",
        {{"P_ID_ITEM_PEDIDO_LOTE", ParamMode::In, {}, ArgType::Number}}, [](Session& s, Args& a) {
            if (a[0].isNull()) dbserver::raiseApplicationError(20002, "Caixa do pedido deve ser informada!");
            Binds b{{"LOTE", a[0]}};
            s.execute(
                "UPDATE NIMBO_VEN.CONSISTENCIA_ITEM_RECEPCAO C SET SEQUENCIAL_PEDIDO ="
                " (SELECT I.SEQUENCIAL_PEDIDO FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L, NIMBO_VEN.ITEM_PEDIDO I"
                " WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO"
                " AND L.ID_ITEM_PEDIDO_LOTE = C.ID_ITEM_PEDIDO_LOTE)"
                " WHERE C.ID_ITEM_PEDIDO_LOTE = :LOTE"
                " AND EXISTS (SELECT 1 FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L WHERE L.ID_ITEM_PEDIDO_LOTE = "
                ":LOTE)",
                b);
            return Value();
        });

    // The stand-in replicates nothing between its databases: the switches that keep a move between
    // the local and the master database from being replicated back have nothing to switch here.
    for (const char* nome :
         {"NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE", "NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE"})
        session.routines().addProcedure(nome, {}, [](Session&, Args&) { return Value(); });

    // 1 when a product of the material is made of others (a kit shipped by its parts), else 0.
    session.routines().addSqlFunction(
        "NIMBO_MAT.COMPOSICAO_VIRTUAL", {{"P_CODIGO_MATERIAL", ParamMode::In, {}, ArgType::Number}},
        ArgType::Number,
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM NIMBO_VEN.PRODUTO P, NIMBO_VEN.COMPOSICAO C"
        " WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND P.CODIGO_MATERIAL = :P_CODIGO_MATERIAL)"
        " THEN 1 ELSE 0 END FROM DUAL");
}

} // namespace erp::packages
