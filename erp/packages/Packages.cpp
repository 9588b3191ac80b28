#include "erp/packages/Packages.h"

#include "erp/packages/PackagesInternal.h"

#include <cmath>

namespace erp::packages {

using dbserver::Session;
using dbserver::Value;

void registerPackages(Session& session)
{
    registerPkgNimbo(session);
    registerPkgErro(session);
    registerPkgInconsistenciaContabil(session);
    registerTripFunctions(session);
    registerPkgViagemTransportadora(session);
    registerPkgFinanceiro(session);
    registerPayablesFunctions(session);
    registerPkgTituloReceber(session);
    registerPkgTipoBaixa(session);
    registerPkgTabelaRateio(session);
    registerPkgNotaEntradaCusto(session);
    registerSlipFunctions(session);
    registerPkgDevolucaoPedido(session);
    registerPkgTabelaPreco(session);
    registerPkgFreteCtrc(session);
    registerPkgChequePre(session);
    registerPkgSerasaPefinItem(session);
    registerPkgItemPedidoLote(session);
}

std::optional<std::int64_t> wholeNumber(Session& session, const Value& v, const std::string& what)
{
    if (v.isNull()) return std::nullopt;
    double d = dbserver::toNumber(v, session.nls()).toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15)
        dbserver::raiseApplicationError(20001,
                                        what + " inválido: " + dbserver::toText(v, session.nls()) + "!");
    return std::int64_t(d);
}

} // namespace erp::packages
