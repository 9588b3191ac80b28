// NIMBO_GER.PKG_TABELA_RATEIO_ITEM: a payable's cost split written from a split table of the cost
// module. The table's percentages share out, in cents, what the payable's lines do not split yet (the
// whole value when it has none), keeping the lines it has; what rounding leaves over goes to the
// table's last line, so that the lines always add up to the value exactly.

#include "erp/packages/PackagesInternal.h"

#include <cmath>
#include <vector>

namespace erp::packages {

using dbserver::Args;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

struct ItemRateio
{
    Value empenho;
    Value objeto;
    std::int64_t milionesimos = 0; // the percentage in millionths of a percent
};

// The percentage of a line in millionths, as NUMBER(9,6) holds it.
std::int64_t milionesimos(const Value& v)
{
    return std::llround(v.toDouble() * 1e6);
}

} // namespace

// The cents of each line: every line but the last its rounded share (halves up), the last what is
// left, so that their sum is the value's cents.
std::vector<std::int64_t> divideEmCentavos(std::int64_t centavos, const std::vector<std::int64_t>& partes)
{
    std::vector<std::int64_t> linhas;
    std::int64_t distribuido = 0;
    for (std::size_t i = 0; i + 1 < partes.size(); ++i) {
        const __int128 produto = __int128(centavos) * partes[i];
        const std::int64_t parte = std::int64_t((produto + 50'000'000) / 100'000'000);
        linhas.push_back(parte);
        distribuido += parte;
    }
    if (!partes.empty()) linhas.push_back(centavos - distribuido);
    return linhas;
}

void registerPkgTabelaRateio(Session& session)
{
    auto& r = session.routines();
    r.addProcedure(
        "NIMBO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
        {{"P_ID_TABELA_RATEIO"}, {"P_SEQUENCIAL_TITULO_PAGAR"}}, [](Session& s, Args& a) {
            const auto tabela = wholeNumber(s, a[0], "Tabela de rateio");
            const auto titulo = wholeNumber(s, a[1], "Título a pagar");
            if (!tabela || !titulo)
                dbserver::raiseApplicationError(20001, "Tabela de rateio ou título não informado!");
            Binds chave{{"TABELA", Value(*tabela)}, {"TITULO", Value(*titulo)}};
            const Value valor = s.scalar(
                "SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :TITULO", chave);
            if (valor.isNull()) dbserver::raiseApplicationError(20001, "Título a pagar inexistente!");
            std::vector<ItemRateio> itens;
            std::int64_t total = 0;
            for (auto c = s.query(R"(SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL
  FROM NIMBO_GER.TABELA_RATEIO_ITEM WHERE ID_TABELA_RATEIO = :TABELA ORDER BY ID_TABELA_RATEIO_ITEM)",
                                  chave);
                 c->next();) {
                itens.push_back({c->value(0), c->value(1), milionesimos(c->value(2))});
                total += itens.back().milionesimos;
            }
            if (itens.empty())
                dbserver::raiseApplicationError(20001, "Tabela de rateio " + std::to_string(*tabela) +
                                                           " inexistente ou sem itens!");
            if (total != 100'000'000)
                dbserver::raiseApplicationError(20001, "Os percentuais da tabela de rateio " +
                                                           std::to_string(*tabela) + " não somam 100%!");
            std::vector<std::int64_t> partes;
            for (const ItemRateio& i : itens)
                partes.push_back(i.milionesimos);
            // the lines the payable has stay: the table splits what they leave
            const std::int64_t distribuido =
                std::llround(s.scalar("SELECT NVL(SUM(VALOR), 0) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR "
                                      "WHERE SEQUENCIAL_TITULO_PAGAR = :TITULO",
                                      chave)
                                 .toDouble() *
                             100);
            const std::int64_t resto = std::llround(valor.toDouble() * 100) - distribuido;
            if (resto <= 0)
                dbserver::raiseApplicationError(
                    20001, "Não há valor a distribuir: a Distribuição Financeira do título já soma o seu "
                           "valor!");
            const std::vector<std::int64_t> centavos = divideEmCentavos(resto, partes);

            for (std::size_t i = 0; i < itens.size(); ++i) {
                Binds e{{"EMPENHO", itens[i].empenho}};
                if (s.scalar(R"(SELECT COUNT(*) FROM NIMBO_GER.EMPENHO
 WHERE CODIGO_EMPENHO = :EMPENHO AND ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1)",
                             e)
                        .toDouble() == 0)
                    dbserver::raiseApplicationError(20001,
                                                    "Empenho " + dbserver::toText(itens[i].empenho, s.nls()) +
                                                        " da tabela de rateio inativo ou não financeiro!");
                // a share that rounds to nothing makes no line
                if (centavos[i] == 0) continue;
                Binds l{{"ID", Value(s.nextValue("NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"))},
                        {"TITULO", Value(*titulo)},
                        {"EMPENHO", itens[i].empenho},
                        {"OBJETO", itens[i].objeto},
                        {"VALOR", Value(double(centavos[i]) / 100)}};
                s.execute(R"(INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR,
  SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR)
VALUES (:ID, :TITULO, :EMPENHO, :OBJETO, :VALOR))",
                          l);
            }
            return Value();
        });
}

} // namespace erp::packages
