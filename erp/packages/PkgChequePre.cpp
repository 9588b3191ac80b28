// The post-dated cheques received for receivable titles (NIMBO_FIN.PKG_CHEQUE_PRE).
//
// EXCLUIR removes a cheque together with the settlement it belongs to: a settlement's receipts are
// linked to every cheque it was paid with, so removing one cheque alone would leave its titles
// settled by cheques that no longer add up. The receipts' removal gives each title back what it
// had received (their trigger); a cheque already paid in part (VALOR_BAIXADO) or returned is
// refused.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

#include <vector>

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

Value excluir(Session& s, Args& a)
{
    const auto chave = wholeNumber(s, a[0], "Cheque");
    if (!chave) dbserver::raiseApplicationError(20001, "Cheque não informado!");
    Binds b{{"CHEQUE", Value(double(*chave))}};
    if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :CHEQUE", b)
            .toDouble() == 0)
        dbserver::raiseApplicationError(20001, "Cheque pré-datado não encontrado!");
    // every cheque of the settlement: those linked to any receipt this cheque is linked to
    const char* const cheques = "SELECT L2.SEQUENCIAL_CHEQUE_PRE FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE L1, "
                                "NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE L2 "
                                "WHERE L1.SEQUENCIAL_CHEQUE_PRE = :CHEQUE "
                                "AND L2.ID_RECEBIMENTO_TITULO_CHEQUE = L1.ID_RECEBIMENTO_TITULO_CHEQUE "
                                "UNION SELECT :CHEQUE FROM DUAL";
    if (s.scalar(
             std::string("SELECT COUNT(*) FROM NIMBO_FIN.CHEQUE_PRE C WHERE C.SEQUENCIAL_CHEQUE_PRE IN (") +
                 cheques + ") AND (NVL(C.VALOR_BAIXADO, 0) <> 0 OR C.DATA_DEVOLUCAO IS NOT NULL)",
             b)
            .toDouble() > 0)
        dbserver::raiseApplicationError(20001,
                                        "Cheque já compensado ou devolvido: a baixa não pode ser cancelada!");
    std::vector<Value> recebimentos, todos;
    {
        auto c =
            s.query("SELECT DISTINCT ID_RECEBIMENTO_TITULO_CHEQUE FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE "
                    "WHERE SEQUENCIAL_CHEQUE_PRE = :CHEQUE",
                    b);
        while (c->next())
            recebimentos.push_back(c->value(0));
    }
    {
        auto c = s.query(cheques, b);
        while (c->next())
            todos.push_back(c->value(0));
    }
    for (const Value& r : recebimentos) {
        Binds rb{{"ID", r}};
        s.execute("DELETE FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :ID",
                  rb);
        s.execute("DELETE FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :ID",
                  rb);
    }
    for (const Value& c : todos) {
        Binds cb{{"ID", c}};
        s.execute("DELETE FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = :ID", cb);
        s.execute("DELETE FROM NIMBO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :ID", cb);
    }
    return Value();
}

} // namespace

void registerPkgChequePre(Session& session)
{
    session.routines().addProcedure("NIMBO_FIN.PKG_CHEQUE_PRE.EXCLUIR",
                                    {{"P_SEQUENCIAL_CHEQUE_PRE", ParamMode::In, {}, ArgType::Number}},
                                    excluir);
}

} // namespace erp::packages
