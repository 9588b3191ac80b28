// What a goods return keeps of the collection instructions it gave its titles
// (NIMBO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO): the return order and the instruction, once.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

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
}

} // namespace erp::packages
