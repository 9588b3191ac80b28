#pragma once
// A demo database of the ERP: a meat-processing group with its own fleet, enough to walk the screens.

#include <functional>
#include <string>

namespace dbserver {
class Session;
}

namespace erp::demo {

// Creates the demo database file at `path` when there is none: the schema, then the demo rows, and
// the demo users known to the server. An existing file is left as it is, unless the schema loader
// refuses it (built from other scripts of a step, or before the steps' checksums were recorded): a
// demo holds nothing of the user's, so it is built anew. The file is built under a temporary name
// and renamed when complete, so that a failure never leaves half a database behind. The rows' dates
// follow `clock` (the server's day number) when one is given, the machine's otherwise. `path` may be
// a shared server's connection string (postgresql://...): its database is built in place, and left
// as it is when it holds the ERP's schema already; one the loader refuses is refused, never dropped.
// Returns whether it built the database.
bool buildDemoDatabase(const std::string& path, const std::function<double()>& clock = {});

// The demo rows, on a session whose database has the schema and no rows of its own yet (an
// in-memory database of a test, for instance).
void addDemoData(dbserver::Session& session);

// The sequences that the demo draws from, each with the table and key column it numbers. Some of the
// demo's rows have fixed keys (the settlement trip's, its payable's, its goods invoices'); once the
// rows are in, each sequence is made again past every key its table holds where it would reach one,
// so that no later draw collides with a demo row.
struct DemoSequence
{
    const char* sequence;
    const char* table;
    const char* key;
};
inline constexpr DemoSequence kDemoSequences[] = {
    {"NIMBO_VEN.SQ_PEDIDO", "NIMBO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO"},
    {"NIMBO_VEN.SQ_ITEM_PEDIDO", "NIMBO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"},
    {"NIMBO_VEN.SQ_ITEM_PEDIDO_LOTE", "NIMBO_VEN.ITEM_PEDIDO_LOTE", "ID_ITEM_PEDIDO_LOTE"},
    {"NIMBO_VEN.SQ_MOTIVO_DEVOLUCAO_VENDA", "NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA",
     "CODIGO_MOTIVO_DEVOLUCAO_VENDA"},
    {"NIMBO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE", "NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
     "ID_HISTORICO_BLOQUEIO_CLIENTE"},
    {"NIMBO.SQ_NOTIFICACAO", "NIMBO.NOTIFICACAO", "ID_NOTIFICACAO"},
    {"NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR", "NIMBO_FIN.ADIANTAMENTO_FORNECEDOR",
     "ID_ADIANTAMENTO_FORNECEDOR"},
    {"NIMBO_FIN.SQ_ADIANTAMENTO_RESARCIMENTO", "NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO",
     "ID_ADIANTAMENTO_RESARCIMENTO"},
    {"NIMBO_FIN.SQ_AGENCIA", "NIMBO_FIN.AGENCIA", "SEQUENCIAL_AGENCIA"},
    {"NIMBO_FIN.SQ_CONTA_CORRENTE", "NIMBO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE"},
    {"NIMBO_FIN.SQ_CONTA_CORRENTE_ENTIDADE", "NIMBO_FIN.CONTA_CORRENTE_ENTIDADE",
     "ID_CONTA_CORRENTE_ENTIDADE"},
    {"NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR", "NIMBO_FIN.CUSTO_TITULO_PAGAR", "ID_CUSTO_TITULO_PAGAR"},
    {"NIMBO_FIN.SQ_ESPECIE_TITULO", "NIMBO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO"},
    {"NIMBO_FIN.SQ_ESTORNO_PAGAMENTO", "NIMBO_FIN.ESTORNO_PAGAMENTO", "ID_ESTORNO_PAGAMENTO"},
    {"NIMBO_FIN.SQ_ESTORNO_PAGAMENTO_TITULO", "NIMBO_FIN.ESTORNO_PAGAMENTO_TITULO",
     "ID_ESTORNO_PAGAMENTO_TITULO"},
    {"NIMBO_FIN.SQ_HISTORICO_CANCELAMENTO_LIQ", "NIMBO_FIN.HISTORICO_CANCELAMENTO_LIQUIDA",
     "ID_HISTORICO_CANCELAMENTO"},
    {"NIMBO_FIN.SQ_INSTRUCAO_TITULO", "NIMBO_FIN.INSTRUCAO_TITULO", "SEQUENCIAL_INSTRUCAO_RECEBER"},
    {"NIMBO_FIN.SQ_ITEM_PAGAMENTO_ELETRONICO", "NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO",
     "ID_ITEM_PAGAMENTO_ELETRONICO"},
    {"NIMBO_FIN.SQ_MOVIMENTO_BANCARIO", "NIMBO_FIN.MOVIMENTO_BANCARIO", "SEQUENCIAL_MOVIMENTO"},
    {"NIMBO_FIN.SQ_PAGAMENTO_FATURA", "NIMBO_FIN.PAGAMENTO_FATURA", "SEQUENCIAL_PAGAMENTO_FATURA"},
    {"NIMBO_FIN.SQ_PAGAMENTO_TITULO", "NIMBO_FIN.PAGAMENTO_TITULO", "SEQUENCIAL_PAGAMENTO"},
    {"NIMBO_FIN.SQ_PAGAMENTO_TIT_COM_ADIANT", "NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO",
     "SEQUENCIAL_PAGAMENTO"},
    {"NIMBO_FIN.SQ_TITULO_PAGAR", "NIMBO_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR"},
    {"NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE", "NIMBO_FIN.TITULO_PAGAR_MODALIDADE",
     "ID_TITULO_PAGAR_MODALIDADE"},
    {"NIMBO_FIN.SQ_TITULO_RECEBER", "NIMBO_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER"},
    {"NIMBO_FRO.SQ_CATEGORIA_VIAGEM", "NIMBO_FRO.CATEGORIA_VIAGEM", "ID_CATEGORIA_VIAGEM"},
    {"NIMBO_FRO.SQ_GRUPO_DESPESA", "NIMBO_FRO.GRUPO_DESPESA", "ID_GRUPO_DESPESA"},
    {"NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA", "NIMBO_FRO.ITEM_LANCAMENTO_DESPESA",
     "SEQUENCIAL_ITEM_LANCAMENTO"},
    {"NIMBO_FRO.SQ_TIPO_DESPESA", "NIMBO_FRO.TIPO_DESPESA", "SEQUENCIAL_TIPO_DESPESA"},
    {"NIMBO_GER.SQ_PAGAMENTO_FATURA_WF", "NIMBO_GER.PAGAMENTO_FATURA_WF", "ID_PAGAMENTO_FATURA_WF"},
    {"NIMBO_GER.SQ_TABELA_RATEIO_ITEM", "NIMBO_GER.TABELA_RATEIO_ITEM", "ID_TABELA_RATEIO_ITEM"},
    {"NIMBO_MAT.SQ_NOTA_DEVOLUCAO", "NIMBO_MAT.NOTA_DEVOLUCAO", "ID_NOTA_DEVOLUCAO"},
    {"NIMBO_MAT.SQ_NOTA_SAIDA", "NIMBO_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA"},
    {"NIMBO_MAT.SQ_VENCIMENTOS_NOTA", "NIMBO_MAT.VENCIMENTOS_NOTA", "SEQUENCIAL_VENCIMENTO"},
    {"NIMBO_PEC.SQ_FRETE_CTRC", "NIMBO_PEC.FRETE_CTRC", "ID_FRETE_CTRC"},
    {"NIMBO_PEC.SQ_FRETE_CTRC_NOTA", "NIMBO_PEC.FRETE_CTRC_NOTA", "ID_FRETE_CTRC_NOTA"},
    {"NIMBO_PEC.SQ_ITEM_MANIFESTO_CARGA", "NIMBO_PEC.ITEM_MANIFESTO_CARGA", "ID_ITEM_MANIFESTO_CARGA"},
    {"NIMBO_PEC.SQ_MANIFESTO_CARGA", "NIMBO_PEC.MANIFESTO_CARGA", "ID_MANIFESTO_CARGA"},
    {"NIMBO_PEC.SQ_PRECO_FRETE", "NIMBO_PEC.PRECO_FRETE", "ID_PRECO_FRETE"},
    {"NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM", "NIMBO_VEN.ADIANTAMENTO_VIAGEM", "ID_ADIANTAMENTO_VIAGEM"},
    {"NIMBO_VEN.SQ_RECEITA_VIAGEM", "NIMBO_VEN.RECEITA_VIAGEM", "ID_RECEITA_VIAGEM"},
    {"NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA", "NIMBO_VEN.VIAGEM_TRANSPORTADORA", "ID_VIAGEM_TRANSPORTADORA"},
};

// The database users of the demo, the ERP's owner first.
const char* const kDemoUsers[] = {"NIMBO", "MSANTOS", "JFERREIRA"};

} // namespace erp::demo
