/*
 * Turns a small fixed table of supplier advances into linked finance rows, with dates counted back
 * from the database's current day. A script first ties three suppliers to entities and makes two
 * of them clients. Then each table entry becomes an advance and, unless it has no payable, a
 * payable that points back to it. The cost split, invoice instalments, compensation and
 * reimbursement hang on that pair, so the keys drawn for the advance and its payable are carried
 * through the whole loop pass. Nothing is committed here; the caller's transaction keeps or drops
 * the rows together.
 */
#include "erp/demo/DemoAdiantamentos.h"

#include "platform/dbserver/Session.h"

#include <cmath>

namespace erp::demo {

using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

namespace {

// The suppliers must already exist, since an UPDATE that matches no code changes nothing. Clients
// 131 and 132 have the same number as their entities, which lets the reimbursement insert use one
// bind for both columns. Supplier 101 gets an entity but no client, so its advances can't carry a
// reimbursement.
const char* const kEntidades = R"(
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ID_CIDADE) VALUES (131, 'EMBALAGENS CENTRO-OESTE LTDA', 'EMBALAGENS CO', '77452931000108', 1);
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ID_CIDADE) VALUES (132, 'SAL E CONDIMENTOS DO BRASIL LTDA', 'SAL BRASIL', '88563042000107', 1);
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ID_CIDADE) VALUES (133, 'AUTO POSTO TREVÃO RIO VERDE LTDA', 'POSTO TREVÃO', '45239817000155', 1);
UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 131 WHERE CODIGO_FORNECEDOR = 113;
UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 132 WHERE CODIGO_FORNECEDOR = 114;
UPDATE NIMBO_MAT.FORNECEDOR SET ID_ENTIDADE = 133 WHERE CODIGO_FORNECEDOR = 101;
INSERT INTO NIMBO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, ID_ENTIDADE) VALUES (131, 'EMBALAGENS CENTRO-OESTE LTDA', 'EMBALAGENS CO', '77452931000108', 131);
INSERT INTO NIMBO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, ID_ENTIDADE) VALUES (132, 'SAL E CONDIMENTOS DO BRASIL LTDA', 'SAL BRASIL', '88563042000107', 132);
)";

// One advance and how it was settled. A zero amount means that kind of settlement is left out, and
// the three amounts may be combined.
struct Adiantamento
{
    int empresa;
    int fornecedor;
    // Days before the current day. The later dates are offsets from it, so it must be large enough
    // to keep them in the past: with 45, the instalments fall 30 and 15 days ago.
    int diasAtras;
    double valor;
    // When false, the fields for split, settlements and payment have no effect, because the loop
    // goes on to the next entry before reading them.
    bool comTitulo;       // paid out through its payable
    bool comRateio;       // the payable's value split over a commitment
    double notaEntrada;   // settled by entry-invoice instalments
    double compensacao;   // settled through the advance compensation
    double ressarcimento; // paid back by the supplier through a receivable title
    bool baixado;         // the payable itself settled
    // May be null, and the advance then has no observation.
    const char* observacao;
};

// The settlement amounts decide how much of an advance remains: 5000 less 1200 leaves 3800, while
// 3000 in instalments, or 1500 plus 500 against 2000, leaves nothing. Nothing checks that they
// stay within the advance's value, so keep the sums right when editing.
const Adiantamento kAdiantamentos[] = {
    // pending: paid out, partly paid back
    {1, 113, 20, 5000.00, true, true, 0, 0, 1200.00, true, "Adiantamento para compra de bobinas."},
    // compensated by the entry invoice's instalments
    {1, 114, 45, 3000.00, true, true, 3000.00, 0, 0, true, "Sal grosso, pedido 4471."},
    // compensated by the advance compensation and a reimbursement
    {2, 113, 60, 2000.00, true, true, 0, 1500.00, 500.00, true, "Caixas de papelão, entrega parcial."},
    // incomplete: no payable yet
    {1, 101, 3, 1200.00, false, false, 0, 0, 0, false, "Combustível da frota, a pagar."},
    // pending and incomplete: payable without cost split
    {3, 114, 10, 800.00, true, false, 0, 0, 0, false, nullptr},
    // pending, payable still open
    {4, 101, 1, 2500.00, true, true, 0, 0, 0, false, "Convênio de abastecimento."},
};

} // namespace

void addDemoAdvances(Session& session)
{
    session.executeScript(kEntidades);
    // Whole days, so that subtracting or adding days gives dates without a time of day.
    const double today = std::floor(session.scalar("SELECT TRUNC(SYSDATE) FROM DUAL").toDouble());
    for (const Adiantamento& a : kAdiantamentos) {
        const double id = session.nextValue("NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR");
        const double data = today - a.diasAtras;
        Binds b{{"ID", Value(id)},
                {"EMPRESA", Value(a.empresa)},
                {"FORNECEDOR", Value(a.fornecedor)},
                {"DATA", Value::date(data)},
                {"VALOR", Value(a.valor)},
                {"OBS", a.observacao ? Value(a.observacao) : Value()}};
        session.execute(
            R"(INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA,
  CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO, OBSERVACAO, ORIGEM)
VALUES (:ID, :EMPRESA, :FORNECEDOR, :DATA, 'NIMBO', :VALOR, :OBS, 'A'))",
            b);
        // An advance without a payable ends here, with its payable column unset; the rows below
        // all need the payable's key.
        if (!a.comTitulo) continue;
        const double seq = session.nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
        // Amount paid and settlement date go together: the full value one day after the advance,
        // or zero and no date while open. The key comes as a double, and the integer cast keeps
        // decimals out of the title number.
        Binds p{{"SEQ", Value(seq)},
                {"EMPRESA", Value(a.empresa)},
                {"FORNECEDOR", Value(a.fornecedor)},
                {"NUMERO", Value(std::to_string(std::int64_t(seq)))},
                {"DATA", Value::date(data)},
                {"VALOR", Value(a.valor)},
                {"PAGO", Value(a.baixado ? a.valor : 0.0)},
                {"BAIXA", a.baixado ? Value::date(data + 1) : Value()},
                {"ADIANTAMENTO", Value(id)}};
        session.execute(
            R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,
  CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO,
  DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_PAGO, DATA_BAIXA, ID_ADIANTAMENTO_FORNECEDOR, CODIGO_INDICE,
  SITUACAO_APROVACAO, NUMERO_TITULO_BANCO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, USUARIO_CRIACAO, DATA_CRIACAO,
  CODIGO_USUARIO)
VALUES (:SEQ, :EMPRESA, :EMPRESA, :FORNECEDOR, :NUMERO, 1, 'A', :DATA, :DATA, :DATA, :VALOR, :PAGO, :BAIXA,
  :ADIANTAMENTO, 1, 'N', '.', '00', 'P', 'NIMBO', :DATA, 0))",
            p);
        // The two rows refer to each other. The payable carries the advance's key from its insert,
        // but its own key can only be written to the advance afterwards.
        Binds link{{"SEQ", Value(seq)}, {"ID", Value(id)}};
        session.execute("UPDATE NIMBO_FIN.ADIANTAMENTO_FORNECEDOR SET SEQUENCIAL_TITULO_PAGAR = :SEQ "
                        "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                        link);
        // The whole value goes to a single commitment, so the split adds up to the payable.
        if (a.comRateio) {
            Binds c{{"SEQ", Value(seq)}, {"VALOR", Value(a.valor)}};
            session.execute(
                R"(INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,
  CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM)
VALUES (NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :SEQ, 31101, 10, :VALOR, 'A'))",
                c);
        }
        if (a.notaEntrada > 0) {
            // Two instalments of the same paid value: the list and the detail count both.
            for (int parcela = 1; parcela <= 2; ++parcela) {
                // Each instalment is half the amount and fully paid, 15 and 30 days after the
                // advance: 3000 gives two of 1500. They refer to the advance's own payable.
                Binds v{{"SEQ", Value(seq)},
                        {"PARCELA", Value(parcela)},
                        {"DATA", Value::date(data + 15 * parcela)},
                        {"VALOR", Value(a.notaEntrada / 2)}};
                session.execute(
                    R"(INSERT INTO NIMBO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, NUMERO_PARCELA,
  DATA_VENCIMENTO, VALOR, VALOR_PAGO, SEQUENCIAL_TITULO_PAGAR)
VALUES (NIMBO_MAT.SQ_VENCIMENTOS_NOTA.NEXTVAL, :PARCELA, :DATA, :VALOR, :VALOR, :SEQ))",
                    v);
            }
        }
        if (a.compensacao > 0) {
            // The compensation needs a second payable, the debt that the advance pays off. It is
            // issued and settled on the same day, 20 days after the advance, and has no advance
            // key, which keeps it apart from the advance's own payable.
            const double outro = session.nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
            Binds o{{"SEQ", Value(outro)},
                    {"EMPRESA", Value(a.empresa)},
                    {"FORNECEDOR", Value(a.fornecedor)},
                    {"NUMERO", Value("NF" + std::to_string(std::int64_t(outro)))},
                    {"DATA", Value::date(data + 20)},
                    {"VALOR", Value(a.compensacao)}};
            session.execute(
                R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,
  CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO,
  DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_PAGO, DATA_BAIXA, CODIGO_INDICE, SITUACAO_APROVACAO,
  NUMERO_TITULO_BANCO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_USUARIO)
VALUES (:SEQ, :EMPRESA, :EMPRESA, :FORNECEDOR, :NUMERO, 7, 'D', :DATA, :DATA, :DATA, :VALOR, :VALOR, :DATA,
  1, 'N', '.', '00', 'P', 'NIMBO', :DATA, 0))",
                o);
            // ADIANT is the advance's payable and SEQ the debt it settles; swapped, the payment
            // would run the other way.
            Binds m{{"ADIANT", Value(seq)},
                    {"SEQ", Value(outro)},
                    {"FORNECEDOR", Value(a.fornecedor)},
                    {"DATA", Value::date(data + 20)},
                    {"VALOR", Value(a.compensacao)}};
            session.execute(R"(INSERT INTO NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (SEQUENCIAL_PAGAMENTO,
  SEQUENCIAL_TITULO_ADIANTAMENTO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, DATA_PAGAMENTO, VALOR_PAGO)
VALUES (NIMBO_FIN.SQ_PAGAMENTO_TIT_COM_ADIANT.NEXTVAL, :ADIANT, :SEQ, :FORNECEDOR, :DATA, :VALOR))",
                            m);
        }
        if (a.ressarcimento > 0) {
            const double rec = session.nextValue("NIMBO_FIN.SQ_TITULO_RECEBER");
            // The client is 131 for supplier 113 and 132 for any other, so only 113 and 114 may
            // have a reimbursement in the table. The receivable is entered as already received,
            // five days after the advance.
            Binds r{{"SEQ", Value(rec)},
                    {"EMPRESA", Value(a.empresa)},
                    {"NUMERO", Value("RS" + std::to_string(std::int64_t(rec)))},
                    {"CLIENTE", Value(a.fornecedor == 113 ? 131 : 132)},
                    {"DATA", Value::date(data + 5)},
                    {"VALOR", Value(a.ressarcimento)}};
            session.execute(
                R"(INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA,
  CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, ID_ENTIDADE, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO,
  DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_RECEBIDO, DATA_BAIXA, CODIGO_BANCO,
  SEQUENCIAL_CONTA_CORRENTE, ORIGEM, MANUAL, CODIGO_EMPENHO, CODIGO_INDICE, ID_ESPECIE_COBRANCA, USUARIO_CRIACAO,
  DATA_CRIACAO)
VALUES (:SEQ, :EMPRESA, :EMPRESA, :NUMERO, :CLIENTE, :CLIENTE, 1, :DATA, :DATA, :DATA, :VALOR, :VALOR, :DATA, 237, 2,
  'D', 0, 41201, 1, 1, 'NIMBO', :DATA))",
                r);
            // The reimbursement is tied to the advance's own key, not to its payable as the
            // instalments and the compensation are.
            Binds l{{"ID", Value(id)}, {"SEQ", Value(rec)}};
            session.execute(R"(INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO,
  ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER)
VALUES (NIMBO_FIN.SQ_ADIANTAMENTO_RESARCIMENTO.NEXTVAL, :ID, :SEQ))",
                            l);
        }
    }
}

} // namespace erp::demo
