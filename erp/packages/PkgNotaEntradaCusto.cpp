// NIMBO_MAT.PKG_NOTA_ENTRADA_CUSTO: the cost lines of an entry invoice's payable, written from the
// invoice's own cost distribution. Each line of the invoice takes its share of the payable's value in
// cents; what rounding leaves over goes to the last line, so that the lines add up to the value
// exactly. An invoice without a distribution leaves the payable's lines as they are.

#include "erp/packages/PackagesInternal.h"

#include <cmath>
#include <vector>

namespace erp::packages {

using dbserver::Args;
using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

std::vector<std::int64_t> divideNaProporcao(std::int64_t centavos, const std::vector<std::int64_t>& pesos)
{
    std::vector<std::int64_t> linhas;
    __int128 total = 0;
    for (std::int64_t p : pesos)
        total += p;
    if (pesos.empty()) return linhas;
    std::int64_t distribuido = 0;
    for (std::size_t i = 0; i + 1 < pesos.size(); ++i) {
        std::int64_t parte = 0;
        if (total != 0) {
            // half up, away from zero for a negative value
            const __int128 produto = __int128(centavos) * pesos[i] * 2;
            const __int128 q = produto / total;
            parte = std::int64_t(q >= 0 ? (q + 1) / 2 : (q - 1) / 2);
        }
        linhas.push_back(parte);
        distribuido += parte;
    }
    linhas.push_back(centavos - distribuido);
    return linhas;
}

void registerPkgNotaEntradaCusto(Session& session)
{
    session.routines().addProcedure(
        "NIMBO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR",
        {{"P_SEQUENCIAL_NOTA_ENTRADA"}, {"P_SEQUENCIAL_TITULO_PAGAR"}, {"P_DATA_VENCIMENTO"}},
        [](Session& s, Args& a) {
            const auto nota = wholeNumber(s, a[0], "Nota de entrada");
            const auto titulo = wholeNumber(s, a[1], "Título a pagar");
            if (!nota || !titulo)
                dbserver::raiseApplicationError(20001, "Nota de entrada ou título não informado!");
            Binds chave{{"NOTA", Value(*nota)}, {"TITULO", Value(*titulo)}};
            auto t = s.query(R"(SELECT VALOR, SEQUENCIAL_NOTA_ENTRADA FROM NIMBO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :TITULO)",
                             chave);
            if (!t->next()) dbserver::raiseApplicationError(20001, "Título a pagar inexistente!");
            const Value valor = t->value(0);
            const Value notaDoTitulo = t->value(1);
            t.reset();
            // a payable of another invoice (or of none) is not given this invoice's costs
            if (notaDoTitulo.isNull() || std::llround(notaDoTitulo.toDouble()) != *nota)
                dbserver::raiseApplicationError(20001, "O título " + std::to_string(*titulo) +
                                                           " não pertence à nota de entrada " +
                                                           std::to_string(*nota) + "!");
            struct Linha
            {
                Value empenho, objeto;
                std::int64_t centavos = 0;
            };
            std::vector<Linha> linhasNota;
            for (auto c = s.query(R"(SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR
  FROM NIMBO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA ORDER BY ID_NOTA_ENTRADA_CUSTO)",
                                  chave);
                 c->next();)
                linhasNota.push_back({c->value(0), c->value(1), std::llround(c->value(2).toDouble() * 100)});
            if (linhasNota.empty()) return Value();
            std::vector<std::int64_t> pesos;
            for (const Linha& l : linhasNota)
                pesos.push_back(l.centavos);
            const std::int64_t centavos = valor.isNull() ? 0 : std::llround(valor.toDouble() * 100);
            const std::vector<std::int64_t> partes = divideNaProporcao(centavos, pesos);

            // the invoice's distribution takes the place of the payable's lines; the due date of
            // the instalment changes nothing in it
            s.execute("DELETE FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :TITULO",
                      chave);
            for (std::size_t i = 0; i < linhasNota.size(); ++i) {
                Binds l{{"ID", Value(s.nextValue("NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"))},
                        {"TITULO", Value(*titulo)},
                        {"EMPENHO", linhasNota[i].empenho},
                        {"OBJETO", linhasNota[i].objeto},
                        {"VALOR", Value(double(partes[i]) / 100)}};
                s.execute(R"(INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR,
  SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR)
VALUES (:ID, :TITULO, :EMPENHO, :OBJETO, :VALOR))",
                          l);
            }
            return Value();
        });
}

} // namespace erp::packages
