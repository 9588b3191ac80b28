#pragma once
// Registration of each package, and helpers the packages share.

#include "platform/dbserver/Session.h"

#include <optional>
#include <string>
#include <vector>

namespace erp::packages {

void registerPkgNimbo(dbserver::Session& session);
void registerPkgErro(dbserver::Session& session);
void registerPkgInconsistenciaContabil(dbserver::Session& session);
void registerTripFunctions(dbserver::Session& session);
void registerPkgViagemTransportadora(dbserver::Session& session);
void registerPkgFinanceiro(dbserver::Session& session);
void registerPayablesFunctions(dbserver::Session& session);
void registerPkgTituloReceber(dbserver::Session& session);
void registerPkgTipoBaixa(dbserver::Session& session);
void registerPkgTabelaRateio(dbserver::Session& session);
void registerPkgNotaEntradaCusto(dbserver::Session& session);
void registerSlipFunctions(dbserver::Session& session);
void registerPkgDevolucaoPedido(dbserver::Session& session);
void registerPkgTabelaPreco(dbserver::Session& session);
void registerPkgFreteCtrc(dbserver::Session& session);
void registerPkgChequePre(dbserver::Session& session);
void registerPkgSerasaPefinItem(dbserver::Session& session);
void registerPkgItemPedidoLote(dbserver::Session& session);

// A value's cents shared out by parts given in millionths of a percent (adding up to 100%): each part
// but the last rounded half up, the last taking what is left, so that the shares add up exactly.
std::vector<std::int64_t> divideEmCentavos(std::int64_t centavos, const std::vector<std::int64_t>& partes);

// A value's cents shared out in proportion to weights (an entry invoice's cost lines in cents): each
// share but the last rounded half up, the last taking what is left.
std::vector<std::int64_t> divideNaProporcao(std::int64_t centavos, const std::vector<std::int64_t>& pesos);

// A whole number from an argument as the server converts it (a text under the session's conventions);
// empty for NULL. Raises ORA-20001 with `what` named when the value is no whole number.
std::optional<std::int64_t> wholeNumber(dbserver::Session& session, const dbserver::Value& v,
                                        const std::string& what);

// In SQL over a receivable's row T: its open value (the value less the abatement and what was
// settled, never below 0, to the cent), and its daily interest as an amount a day: its MORA_DIARIA
// itself, or under the configuration's CALCULO_MORA "METODO_C", where the title holds a rate, that
// percent of the open value.
extern const char* const kAbertoReceber;
std::string moraPorDia();

} // namespace erp::packages
