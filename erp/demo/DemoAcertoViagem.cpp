/*
 * Writes one finished trip of company 3 into the demo database, with the records its settlement
 * draws on: freight documents and their invoices, receivable titles, expenses and a cash advance.
 * All dates are counted back from the session's current day, so the trip stays recent. The trip
 * row goes in first, and the later statements find it, its documents and its expense control
 * through kViagemAcerto. Keys needed by a later row are taken from their sequence beforehand and
 * passed on as values. No transaction is started or committed here; that is left to the caller.
 */
#include "erp/demo/DemoAcertoViagem.h"

#include "platform/dbserver/Session.h"

#include <cmath>
#include <string>

namespace erp::demo {

using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

namespace {

// One expense of the trip, turned into a row of ITEM_LANCAMENTO_DESPESA by the loop near the end.
struct Item
{
    // Also the index into kGroupOfType, so it must stay between 0 and 13.
    int type;
    int supplier;
    int day; // from the departure
    // Zero means no quantity: the column is left null and the unit value becomes the whole value.
    double quantity;
    double value;
    // A null pointer leaves OBSERVACAO null.
    const char* note;
};

// Diesel in cash at two stations and once on the fleet's agreement, tolls, meals, a night's stay,
// and on term a toll voucher and a tyre.
constexpr Item kItems[] = {
    {1, 101, 0, 310, 1825.90, nullptr},
    {1, 103, 2, 290, 1754.50, nullptr},
    {3, 102, 3, 180, 1078.20, "Abastecimento no convênio da frota."},
    {4, 104, 0, 0, 58.40, nullptr},
    {4, 104, 0, 0, 43.80, nullptr},
    {4, 104, 3, 0, 21.90, nullptr},
    {5, 104, 2, 0, 87.60, nullptr},
    {6, 105, 0, 8, 272.00, nullptr},
    {11, 109, 1, 1, 150.00, "Pernoite com estacionamento."},
    {8, 107, 4, 2, 5980.00, "Troca de dois pneus de tração."},
};
// Expense group by type, the type being the index: type 8 gives group 4 and type 11 gives group 6.
// Entry 0 only fills the place before type 1. A new type above 13 needs an entry here before an
// item may use it.
constexpr int kGroupOfType[] = {0, 1, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7, 7};

void run(Session& s, const char* sql, Binds b)
{
    s.execute(sql, b);
}

} // namespace

// The trip and the payable of the advance have fixed keys, unlike the other rows, whose keys come
// from sequences; it is therefore meant to run once on a database. Vehicle 101 and the entities,
// suppliers and cities named by number have to be there already.
void addDemoSettlementTrip(Session& s)
{
    // The time of day is cut off, so that the dates below are whole days and a fraction added to
    // one is an hour of that day.
    const double today = std::floor(s.now());
    // The trip lasts four days, so the day of an item in kItems may run from 0 to 4, day 4 being
    // the return.
    const double departure = today - 6, back = today - 2;
    const int company = 3, driver = 1;
    const Value truck =
        s.scalar("SELECT CODIGO_EQUIPAMENTO FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 101");
    // Read from the vehicle's record and written to the trip and its documents, so that the plate
    // agrees in all of them.
    const Value plate =
        s.scalar("SELECT NUMERO_PLACA FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 101");

    // outbound 6.982,50 + 532,00, return 1.710,00 in documents and 840,00 in a receivable title
    const double freight = 6982.50 + 532.00 + 1710.00 + 840.00;
    // VALOR_FRETE gets 10064.50, which is the three documents (9224.50) plus the 840.00 title; a
    // change to one of those amounts has to be made in the sum above too. The hours are fractions
    // of a day: 6.5 / 24 is 06:30 and 18 / 24 is 18:00. This row must precede the lookup of the
    // expense control by trip further down.
    run(s,
        "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, PLACA_VEICULO, "
        "CODIGO_MOTORISTA, KM_INICIAL, KM_FINAL, DATA_SAIDA, HORA_SAIDA, DATA_RETORNO, HORA_RETORNO, "
        "VALOR_FRETE, ID_CATEGORIA_VIAGEM, NUMERO_VALE, OBSERVACOES) VALUES (:ID, :EMPRESA, :EMPRESA, "
        ":DATA, :EMPRESA, :VEICULO, :PLACA, :MOTORISTA, 412350, 414210, :SAIDA, :HORA_SAIDA, :RETORNO, "
        ":HORA_RETORNO, :FRETE, 1, '39001', 'Viagem de demonstração do relatório de acerto.')",
        Binds{{"ID", Value(kViagemAcerto)},
              {"EMPRESA", Value(company)},
              {"DATA", Value::date(today - 1)},
              {"VEICULO", truck},
              {"PLACA", plate},
              {"MOTORISTA", Value(driver)},
              {"SAIDA", Value::date(departure)},
              {"HORA_SAIDA", Value::date(departure + 6.5 / 24.0)},
              {"RETORNO", Value::date(back)},
              {"HORA_RETORNO", Value::date(back + 18.0 / 24.0)},
              {"FRETE", Value(freight)}});

    // Inserts an outgoing invoice and returns its key, ready to be bound. The key is drawn before
    // the insert because the freight document or the title link has to refer to it. Goods are
    // invoiced in series 1 and freight in series 2.
    auto invoice = [&](const char* serie, int number, double day, double value) {
        const std::int64_t key = s.nextValue("NIMBO_MAT.SQ_NOTA_SAIDA");
        run(s,
            "INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
            "DATA_EMISSAO, VALOR_TOTAL) VALUES (:SEQ, :EMPRESA, :NUMERO, :SERIE, :DATA, :VALOR)",
            Binds{{"SEQ", Value(key)},
                  {"EMPRESA", Value(company)},
                  {"NUMERO", Value(number)},
                  {"SERIE", Value(serie)},
                  {"DATA", Value::date(day)},
                  {"VALOR", Value(value)}});
        return Value(key);
    };
    // Inserts a receivable title issued on the day of return and gives back its key. The client
    // fills both the entity and the client code, and the due date is also the original due date.
    auto receivable = [&](const std::string& number, int client, int species, double due, double value) {
        const std::int64_t key = s.nextValue("NIMBO_FIN.SQ_TITULO_RECEBER");
        run(s,
            "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, ID_ENTIDADE, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, "
            "DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, ORIGEM, MANUAL, CODIGO_EMPENHO, "
            "CODIGO_INDICE, NUMERO_TITULO_BANCO, MULTA, MORA_DIARIA, DESCONTO, DESPESAS, ABATIMENTO, "
            "USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:SEQ, :EMPRESA, :EMPRESA, :NUMERO, :ENTIDADE, :ENTIDADE, "
            ":ESPECIE, :EMISSAO, :VENCIMENTO, :VENCIMENTO, :VALOR, 'F', 0, 41101, 1, '.', 2, 0.0333, 0, 0, "
            "0, "
            "'NIMBO', :EMISSAO)",
            Binds{{"SEQ", Value(key)},
                  {"EMPRESA", Value(company)},
                  {"NUMERO", Value(number)},
                  {"ENTIDADE", Value(client)},
                  {"ESPECIE", Value(species)},
                  {"EMISSAO", Value::date(back)},
                  {"VENCIMENTO", Value::date(due)},
                  {"VALOR", Value(value)}});
        return Value(key);
    };

    // The meat to São Paulo is invoiced and its freight collected by a title; the small load to
    // Brasília and the meal brought back from Ribeirão Preto are not invoiced yet.
    struct Doc
    {
        // Also the number of the freight invoice, and after the letters CT that of the title, when
        // the document is invoiced.
        int number;
        const char* dir;
        // The kind is stored as TIPO_PRECO, and the UPDATE after the loop derives the cargo from
        // it. Kind 1 gives boxes of 25 at 21.4, so a weight of 24500 makes 980 volumes; kind 2
        // gives sacks of 50 at 3.1, so 18000 makes 360 volumes and a total of 55800.
        int consignee, from, to, kind;
        int price; // 0: agreed for the load
        double weight, value;
        int goodsInvoice; // 0: none
        // When false, the document gets neither freight invoice nor title, and its
        // SEQUENCIAL_NOTA_SAIDA_FRETE stays null.
        bool invoiced;
    };
    const Doc docs[] = {
        {19001, "I", 102, 1, 9, 1, 1, 24500, 6982.50, 90001, true},
        {19002, "I", 101, 1, 6, 1, 2, 2800, 532.00, 90002, false},
        {19003, "V", 107, 11, 1, 2, 0, 18000, 1710.00, 0, false},
    };
    for (const Doc& d : docs) {
        const bool outbound = d.dir[0] == 'I';
        // Outbound documents carry the departure date and the return one the day before arrival.
        const double issued = outbound ? departure : back - 1;
        // The goods are worth 21.4 per unit of weight, rounded to cents: 24500 gives 524300.00.
        // Both documents with a goods invoice are of kind 1, for which the UPDATE below computes
        // TOTAL_FATURA with the same 21.4, so the two amounts agree; keep the factors equal.
        const Value goods =
            d.goodsInvoice ? invoice("1", d.goodsInvoice, issued, std::round(d.weight * 21.4 * 100) / 100)
                           : Value();
        // Starts as null, which is what the insert binds for a document not invoiced yet.
        Value freightInvoice;
        if (d.invoiced) {
            freightInvoice = invoice("2", d.number, back, d.value);
            // The title is for the full freight value and falls due 28 days after the return.
            const Value title =
                receivable("CT" + std::to_string(d.number), d.consignee, 6, back + 28, d.value);
            // Ties the title to the freight invoice, so both keys must exist by now.
            run(s,
                "INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                "SEQUENCIAL_NOTA_SAIDA) VALUES (:TITULO, :NOTA)",
                Binds{{"TITULO", title}, {"NOTA", freightInvoice}});
        }
        // The document's own key is drawn inside the statement, as nothing below needs it by
        // value: the following statements reach the documents through the trip. A price of 0 is
        // written as null.
        run(s,
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO, "
            "TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, TIPO_PRECO, "
            "ID_PRECO_FRETE, PESO_FRETE, PESO_FATURA, VALOR_TOTAL, PLACA, CODIGO_MOTORISTA, "
            "ID_VIAGEM_TRANSPORTADORA, SITUACAO, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_NOTA_SAIDA_FRETE) "
            "VALUES (NIMBO_PEC.SQ_FRETE_CTRC.NEXTVAL, :EMPRESA, :NUMERO, :EMISSAO, :TIPO, :DESTINATARIO, "
            ":COLETA, :ENTREGA, :TIPO_PRECO, :PRECO, :PESO, :PESO, :VALOR, :PLACA, :MOTORISTA, :VIAGEM, "
            "'I', :NOTA, :NOTA_FRETE)",
            Binds{{"EMPRESA", Value(company)},
                  {"NUMERO", Value(d.number)},
                  {"EMISSAO", Value::date(issued)},
                  {"TIPO", Value(d.dir)},
                  {"DESTINATARIO", Value(d.consignee)},
                  {"COLETA", Value(d.from)},
                  {"ENTREGA", Value(d.to)},
                  {"TIPO_PRECO", Value(d.kind)},
                  {"PRECO", d.price ? Value(d.price) : Value()},
                  {"PESO", Value(d.weight)},
                  {"VALOR", Value(d.value)},
                  {"PLACA", plate},
                  {"MOTORISTA", Value(driver)},
                  {"VIAGEM", Value(kViagemAcerto)},
                  {"NOTA", goods},
                  {"NOTA_FRETE", freightInvoice}});
    }
    // The documents in full, as the freight screens open them: the company's own entity ships
    // them, the cargo is the kind of the price, and the vehicle, taxes, insurance and the invoice
    // carried are filled as on the other demo documents.
    run(s,
        "UPDATE NIMBO_PEC.FRETE_CTRC F SET ID_ENTIDADE_REMETENTE = 200 + CODIGO_EMPRESA, "
        "ID_NATUREZA_CARGA = TIPO_PRECO, QUEMPAGA = 0, TIPO_SERVICO = 0, TIPO_FRETE = 'P', "
        "TIPO_CONHECIMENTO = 'N', SITUACAO_CTE = 'D', NOTA_PROPRIA = 1, SERIE = '1', "
        "DATA_RETORNO = DATA_EMISSAO, "
        "ENDERECO_DESTINATARIO = (SELECT E.ENDERECO || ' ' || E.NUMERO FROM NIMBO_VEN.ENTIDADE E "
        "WHERE E.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO), "
        "CIDADE_DESTINATARIO = (SELECT E.CIDADE FROM NIMBO_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = "
        "F.ID_ENTIDADE_DESTINATARIO), "
        "UF_DESTINATARIO = (SELECT E.UF FROM NIMBO_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = "
        "F.ID_ENTIDADE_DESTINATARIO), "
        "CODIGO_VEICULO = :VEICULO, UF_PLACA = 'GO', ID_CIDADE_PLACA = 1, TRANSPORTADORA = CODIGO_EMPRESA, "
        "ESPECIE = DECODE(TIPO_PRECO, 1, 'CAIXAS', 'SACOS'), "
        "QTDE_VOLUMES = ROUND(PESO_FATURA / DECODE(TIPO_PRECO, 1, 25, 50)), UNIDADE_MEDIDA = 1, "
        "TOTAL_FATURA = ROUND(PESO_FATURA * DECODE(TIPO_PRECO, 1, 21.4, 3.1), 2), "
        "VALOR_SUBTOTAL = VALOR_TOTAL, VALOR_SEC_CAT = 0, VALOR_DESPESAS = 0, VALOR_PEDAGIO = 0, "
        "VALOR_OUTROS = 0, BASE_CALCULO = VALOR_TOTAL, ALIQUOTA = 12, "
        "VALOR_ICMS = ROUND(VALOR_TOTAL * 0.12, 2), SITUACAO_TRIBUTACAO_ICMS = '00', CODIGO_FRETE = 0, "
        "PROPRIEDADE_RURAL_REMETENTE = 0, PROPRIEDADE_RURAL_DESTINATARIO = 0, RESPONSAVEL_SEGURO = 0, "
        "SEGURADORA = 'SEGURADORA RODOVIÁRIA DO CERRADO S.A.', NUMERO_APOLICE = '77.001.2026', "
        "CODIGO_NATUREZA_OPERACAO = 6353, "
        "PLACA_CARRETA = (SELECT Q.PLACA_CARRETA FROM NIMBO_FRO.EQUIPAMENTO Q WHERE "
        "Q.CODIGO_EQUIPAMENTO = :VEICULO), "
        "MARCA_VEICULO = (SELECT SUBSTR(M.DESCRICAO, 1, 15) FROM NIMBO_FRO.EQUIPAMENTO Q, NIMBO_FRO.MARCA M "
        "WHERE Q.CODIGO_EQUIPAMENTO = :VEICULO AND M.CODIGO_MARCA = Q.CODIGO_MARCA) "
        "WHERE ID_VIAGEM_TRANSPORTADORA = :VIAGEM",
        Binds{{"VEICULO", truck}, {"VIAGEM", Value(kViagemAcerto)}});
    // Lists the goods invoice carried by each document, its amounts copied from the invoice. The
    // join drops documents whose SEQUENCIAL_NOTA_SAIDA is null, so 19001 and 19002 get a row and
    // 19003 gets none.
    run(s,
        "INSERT INTO NIMBO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA, "
        "NOTA_FISCAL_PROPRIA, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO, VALOR_PRODUTOS, VALOR_TOTAL_NF, "
        "BASE_CALCULO_ICMS, CODIGO_NATUREZA_OPERACAO, MODELO_NF) "
        "SELECT NIMBO_PEC.SQ_FRETE_CTRC_NOTA.NEXTVAL, F.ID_FRETE_CTRC, N.SEQUENCIAL_NOTA_SAIDA, 1, N.SERIE, "
        "N.NOTA_SAIDA, N.DATA_EMISSAO, N.VALOR_TOTAL, N.VALOR_TOTAL, N.VALOR_TOTAL, 6101, '55' "
        "FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_NOTA_SAIDA = "
        "F.SEQUENCIAL_NOTA_SAIDA AND F.ID_VIAGEM_TRANSPORTADORA = :VIAGEM",
        Binds{{"VIAGEM", Value(kViagemAcerto)}});

    // the return revenue of a load carried without a freight document
    const Value revenue = receivable("DP90001", 104, 1, back + 30, 840.00);
    // Hangs the 840.00 title on the trip as return revenue. The client 104 is written both here
    // and in the call that made the title, and the two must stay the same.
    run(s,
        "INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
        "ID_ENTIDADE_DESTINATARIO, SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM, PESO) VALUES "
        "(NIMBO_VEN.SQ_RECEITA_VIAGEM.NEXTVAL, :VIAGEM, 104, :TITULO, 'V', 6000)",
        Binds{{"VIAGEM", Value(kViagemAcerto)}, {"TITULO", revenue}});

    // The expense items belong to this control row and not directly to the trip, so it has to be
    // there, under the trip's id, before the loop.
    const Value control = s.scalar("SELECT SEQUENCIAL_CONTROLE FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE "
                                   "ID_VIAGEM_TRANSPORTADORA = :ID",
                                   Binds{{"ID", Value(kViagemAcerto)}});
    for (const Item& i : kItems) {
        // The unit value is the value over the quantity, rounded to four decimals: 1825.90 / 310
        // gives 5.89, and two tyres for 5980.00 give 2990. A meal of 58.40 has quantity 0, so no
        // division is made; its quantity is null and its unit value 58.40.
        run(s,
            "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
            "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, DATA_OCORRENCIA, QUANTIDADE, VALOR_DESPESA, "
            "ID_GRUPO_DESPESA, VALOR_UNITARIO, OBSERVACAO) VALUES "
            "(NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA.NEXTVAL, :CONTROLE, :TIPO, :FORNECEDOR, :DATA, "
            ":QUANTIDADE, :VALOR, :GRUPO, :UNITARIO, :OBS)",
            Binds{{"CONTROLE", control},
                  {"TIPO", Value(i.type)},
                  {"FORNECEDOR", Value(i.supplier)},
                  {"DATA", Value::date(departure + i.day)},
                  {"QUANTIDADE", i.quantity > 0 ? Value(i.quantity) : Value()},
                  {"VALOR", Value(i.value)},
                  {"GRUPO", Value(kGroupOfType[i.type])},
                  {"UNITARIO",
                   Value(i.quantity > 0 ? std::round(i.value / i.quantity * 10000) / 10000 : i.value)},
                  {"OBS", i.note ? Value(i.note) : Value()}});
    }

    // The cash advance to the carrier, paid through its payable.
    const std::int64_t advance = s.nextValue("NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR");
    // Goes in without its payable, since the payable refers to the advance and needs its key
    // first. The company's number serves as the supplier code too.
    run(s,
        "INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO, OBSERVACAO, ORIGEM) VALUES "
        "(:ID, :EMPRESA, :EMPRESA, :DATA, USER, 5000, 'Adiantamento de viagem ao motorista.', 'A')",
        Binds{{"ID", Value(advance)}, {"EMPRESA", Value(company)}, {"DATA", Value::date(departure - 1)}});
    // Issued, due and settled on the same day, the eve of the departure, with VALOR_PAGO equal to
    // VALOR, so nothing is left open. The 5000 appears here twice and once in the advance, and the
    // three have to agree.
    run(s,
        "INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, "
        "VALOR, VALOR_PAGO, DATA_BAIXA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, ID_ADIANTAMENTO_FORNECEDOR, "
        "USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:SEQ, :EMPRESA, :EMPRESA, :EMPRESA, :NUMERO, 5, 'A', :DATA, "
        ":DATA, 5000, 5000, :DATA, 31101, 10, :ADIANTAMENTO, USER, :DATA)",
        Binds{{"SEQ", Value(kTituloPagarAcerto)},
              {"EMPRESA", Value(company)},
              {"NUMERO", Value("AD" + std::to_string(advance))},
              {"DATA", Value::date(departure - 1)},
              {"ADIANTAMENTO", Value(advance)}});
    // Closes the circle between the two rows: the payable already names the advance, and now the
    // advance names the payable.
    run(s,
        "UPDATE NIMBO_FIN.ADIANTAMENTO_FORNECEDOR SET SEQUENCIAL_TITULO_PAGAR = :SEQ WHERE "
        "ID_ADIANTAMENTO_FORNECEDOR = :ID",
        Binds{{"SEQ", Value(kTituloPagarAcerto)}, {"ID", Value(advance)}});
    // The advance itself does not mention the trip; this row is what makes it count as the trip's.
    run(s,
        "INSERT INTO NIMBO_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
        "ID_ADIANTAMENTO_FORNECEDOR) VALUES (NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM.NEXTVAL, :VIAGEM, :ID)",
        Binds{{"VIAGEM", Value(kViagemAcerto)}, {"ID", Value(advance)}});
}

} // namespace erp::demo
