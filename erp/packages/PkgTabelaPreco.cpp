// The price levels of a price table (NIMBO_VEN.PKG_TABELA_PRECO): for a product of a table, its
// minimum price and negotiated minimum weight and, for a table derived from a base table, the base
// table, whether the base holds the product, the base price, the price released to the agent and
// client and the promotional price. A product not in the table gives no row. The table value of an
// item is the product's minimum price in the table.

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

dbserver::Param numero(const char* nome)
{
    return {nome, ParamMode::In, {}, ArgType::Number};
}

} // namespace

void registerPkgTabelaPreco(Session& session)
{
    const std::string pkg = "NIMBO_VEN.PKG_TABELA_PRECO.";
    session.routines().addPipelined(
        pkg + "PPL_TABELA_PRECO",
        {numero("P_SEQ_TABELA_PRECO"),
         numero("P_SEQ_PRODUTO"),
         numero("P_CODIGO_EMPRESA"),
         numero("P_CODIGO_CLIENTE"),
         numero("P_SEQ_CONDICAO_PAGAMENTO"),
         {"P_DATA"},
         numero("P_SEQUENCIAL_LINHA"),
         numero("P_SEQUENCIAL_REGIAO_VENDA"),
         numero("P_CODIGO_REPRESENTANTE"),
         numero("P_SEQ_ESPECIE_COBRANCA"),
         numero("P_ID_SECAO_COMERCIAL"),
         numero("P_PESO")},
        {"PRECO_MINIMO", "TABELA_PRECO_BASE", "SEQUENCIAL_PRODUTO_BASE", "NUMERO_TABELA_BASE", "PRECO_BASE",
         "PRECO_LIBERADO", "PRECO_PROMOCAO", "PESO_MINIMO_NEGOCIADO"},
        [](Session& s, const Args& a) {
            std::vector<std::vector<Value>> linhas;
            Binds b{{"TABELA", a[0]}, {"PRODUTO", a[1]}};
            if (s.scalar("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :TABELA "
                         "AND SEQUENCIAL_PRODUTO = :PRODUTO",
                         b)
                    .toDouble() == 0)
                return linhas;
            auto item = [&](const char* coluna) {
                return s.scalar(std::string("SELECT NVL(") + coluna +
                                    ", 0) FROM NIMBO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :TABELA "
                                    "AND SEQUENCIAL_PRODUTO = :PRODUTO",
                                b);
            };
            const Value base =
                s.scalar("SELECT NVL(MAX(SEQUENCIAL_TABELA_BASE), 0) FROM NIMBO_VEN.TABELA_PRECO "
                         "WHERE SEQUENCIAL_TABELA_PRECO = :TABELA",
                         b);
            Value produtoBase, numeroBase, precoBase(0.0);
            if (base.toDouble() != 0) {
                Binds bb{{"BASE", base}, {"PRODUTO", a[1]}};
                numeroBase = s.scalar(
                    "SELECT NUMERO_TABELA FROM NIMBO_VEN.TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :BASE",
                    bb);
                produtoBase = s.scalar("SELECT MAX(SEQUENCIAL_PRODUTO) FROM NIMBO_VEN.ITEM_PRECO WHERE "
                                       "SEQUENCIAL_TABELA_PRECO = :BASE AND SEQUENCIAL_PRODUTO = :PRODUTO",
                                       bb);
                precoBase = s.scalar("SELECT NVL(MAX(PRECO_MINIMO), 0) FROM NIMBO_VEN.ITEM_PRECO WHERE "
                                     "SEQUENCIAL_TABELA_PRECO = :BASE AND SEQUENCIAL_PRODUTO = :PRODUTO",
                                     bb);
            }
            linhas.push_back({item("PRECO_MINIMO"), base, produtoBase, numeroBase, precoBase,
                              item("PRECO_LIBERADO"), item("PRECO_PROMOCAO"), item("PESO_MINIMO_NEGOCIADO")});
            return linhas;
        },
        {ArgType::Number, ArgType::Number, ArgType::Number, ArgType::Number, ArgType::Number, ArgType::Number,
         ArgType::Number, ArgType::Number});

    session.routines().addSqlFunction(
        pkg + "VALOR_UNITARIO_TABELA",
        {numero("P_SEQUENCIAL_TABELA_PRECO"), numero("P_SEQUENCIAL_PRODUTO"), numero("P_SEQUENCIAL_LINHA"),
         numero("P_SEQ_CONDICAO_PAGAMENTO"), numero("P_CODIGO_CLIENTE"), numero("P_SEQUENCIAL_REGIAO_VENDA")},
        ArgType::Number,
        "SELECT NVL(MAX(PRECO_MINIMO), 0) FROM NIMBO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = "
        ":P_SEQUENCIAL_TABELA_PRECO AND SEQUENCIAL_PRODUTO = :P_SEQUENCIAL_PRODUTO");
}

} // namespace erp::packages
