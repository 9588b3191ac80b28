// Server functions of accounts payable: NIMBO_FIN.PROCURA_CONTA_EMPENHO, the ledger account that a
// cost line's commitment and cost object lead to.

#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

void registerPayablesFunctions(Session& session)
{
    auto& r = session.routines();
    // The CONTA of the company's ledger account (or its head office's) whose number is the
    // commitment and which takes the cost object: linked to it, or linked to none; null when none.
    r.addFunction("NIMBO_FIN.PROCURA_CONTA_EMPENHO",
                  {{"P_CODIGO_EMPENHO", ParamMode::In, {}, ArgType::Number},
                   {"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number},
                   {"P_CODIGO_OBJETO_CUSTO", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"EMPENHO", a[0]}, {"EMPRESA", a[1]}, {"OBJETO", a[2]}};
                      return s.scalar(R"(SELECT MIN(C.CONTA) FROM NIMBO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = :EMPENHO
   AND (C.CODIGO_EMPRESA = :EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))
   AND (NOT EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
                     WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)
        OR EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
                    WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
                      AND O.CODIGO_OBJETO_CUSTO = :OBJETO)))",
                                      b);
                  });
}

} // namespace erp::packages
