// The trip road's tables: what they refuse, the expense entry the database makes for each trip, and
// the functions the trip statements call.

#include "TripFixture.h"

#include <gtest/gtest.h>

using namespace erptest;

namespace {

// Runs SQL against a memory database and checks what the trip tables refuse, which rows appear or
// vanish with a trip, and what the item view and the stored functions return. GoogleTest builds a
// new fixture for each test, and SetUp opens the session and adds the registers that later rows
// refer to, such as company 7, carrier 70 and truck 9. A typical test stores a trip with addTrip,
// uses the returned key to find its expense entry through headerOf, and reads results back as
// text. Refusals are told apart by the numeric code of DatabaseError.
struct TripSchema : ::testing::Test
{
    // Declared before the session because members are destroyed in reverse order: the session goes
    // first, while its database still exists.
    ErpTestDatabase db{ErpTestDatabase::Kind::Memory};
    std::unique_ptr<Session> s;
    void SetUp() override
    {
        FV_NEEDS_DATABASE(db);
        s = db.open();
        addTripRegisters(*s);
    }
    // Takes any one-value query, not only COUNT(*): the value comes back as text, so numbers are
    // compared as strings and a database null reads "NULL".
    std::string count(const char* sql, Binds b = {}) { return text(s->scalar(sql, b)); }
};

// The trip rows each differ in one value from (900, 7, SYSDATE, 70, 9, 5, 1), so the error can be
// traced to that value. A new case should keep the rest of its row acceptable, or another
// constraint may answer first.
TEST_F(TripSchema, BadRowsAreRefusedWithTheServersError)
{
    // The one good row of the test. Its key serves the duplicate case, and the entry made with it
    // gives the item cases a real parent.
    const std::int64_t trip = addTrip(*s);
    struct Bad
    {
        const char* what;
        std::string sql;
        // The Oracle error number without its prefix: 1 for a duplicate key, 1400 for a null in a
        // required column, 2290 for a failed check and 2291 for a missing parent row.
        int code;
    };
    const std::string t = std::to_string(trip);
    const std::string header = std::to_string(headerOf(*s, trip));
    const std::string tripColumns =
        "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, "
        "CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA, "
        "ID_CATEGORIA_VIAGEM) VALUES ";
    const std::string item =
        "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, "
        "SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, ID_GRUPO_DESPESA) VALUES ";
    const Bad bad[] = {
        {"same trip key", tripColumns + "(" + t + ", 7, SYSDATE, 70, 9, 5, 1)", 1},
        {"no settlement date", tripColumns + "(900, 7, NULL, 70, 9, 5, 1)", 1400},
        {"no carrier", tripColumns + "(900, 7, SYSDATE, NULL, 9, 5, 1)", 1400},
        {"unknown company", tripColumns + "(900, 8, SYSDATE, 70, 9, 5, 1)", 2291},
        {"unknown carrier", tripColumns + "(900, 7, SYSDATE, 99, 9, 5, 1)", 2291},
        {"unknown truck", tripColumns + "(900, 7, SYSDATE, 70, 99, 5, 1)", 2291},
        {"unknown driver", tripColumns + "(900, 7, SYSDATE, 70, 9, 99, 1)", 2291},
        {"unknown category", tripColumns + "(900, 7, SYSDATE, 70, 9, 5, 99)", 2291},
        {"a second expense entry",
         "INSERT INTO NIMBO_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, "
         "ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, DATA_LANCAMENTO, USUARIO_CRIACAO) VALUES "
         "(900, " +
             t + ", 7, SYSDATE, USER)",
         1},
        {"item of no entry", item + "(900, 999, 1, 80, 1)", 2291},
        {"item of an unknown type", item + "(900, " + header + ", 99, 80, 1)", 2291},
        {"item of an unknown supplier", item + "(900, " + header + ", 1, 0, 1)", 2291},
        {"item without a group", item + "(900, " + header + ", 1, 80, NULL)", 1400},
        {"expense type of no kind",
         "INSERT INTO NIMBO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, "
         "DESCRICAO, TIPO_DESPESA) VALUES (9, 999, 'X', 'X')",
         2290},
        {"expense type code twice",
         "INSERT INTO NIMBO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, "
         "DESCRICAO, TIPO_DESPESA) VALUES (9, 101, 'X', 'D')",
         1},
        {"category code twice",
         "INSERT INTO NIMBO_FRO.CATEGORIA_VIAGEM (ID_CATEGORIA_VIAGEM, CODIGO, DESCRICAO) "
         "VALUES (2, 10, 'X')",
         1},
        {"plate twice",
         "INSERT INTO NIMBO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_EMPRESA, "
         "CODIGO_TIPO_EQUIPAMENTO, NUMERO_PLACA) VALUES (11, 7, 1, 'RTA4B21')",
         1},
        {"truck of no state",
         "UPDATE NIMBO_FRO.EQUIPAMENTO SET ATIVO_INATIVO = 'X' WHERE CODIGO_EQUIPAMENTO = 9", 2290},
        {"revenue of no direction",
         "INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
         "SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM) VALUES (1, " +
             t + ", 1, 'X')",
         2290},
        {"advance of no supplier",
         "INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
         "CODIGO_EMPRESA, CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO) "
         "VALUES (1, 7, 99, SYSDATE, USER, 10)",
         2291},
        {"category reserved by an unknown company",
         "INSERT INTO NIMBO_VEN.PARAMETROS (CODIGO_EMPRESA, "
         "ID_CATEGORIA_VIAGEM) VALUES (8, 1)",
         2291},
        {"freight document on an unknown trip",
         "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, "
         "NUMERO_CTRC, DATA_EMISSAO, TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, "
         "ID_VIAGEM_TRANSPORTADORA) VALUES (1, 7, 1, SYSDATE, 'I', 1, 999)",
         2291},
    };
    // The freight row names entity 1, so that entity has to exist. Otherwise a 2291 could come
    // from the entity and the case would pass without testing trip 999.
    s->execute("INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'CLIENTE')");
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        try {
            s->execute(c.sql);
            // Records the failure without leaving the loop, so one accepted row does not hide the
            // results of the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
        }
    }
    // Only the trip stored at the start is left, so none of the refused inserts kept a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA"), "1");
}

TEST_F(TripSchema, StoringATripMakesItsOneExpenseEntry)
{
    // Shows that the registers bring no entries of their own, so the ones counted later come from
    // storing trips.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NIMBO_FRO.LANCAMENTO_DESPESA"), "0");
    const std::int64_t a = addTrip(*s), b = addTrip(*s);
    Binds ta{{"ID", Value(a)}};
    // MAX lets the columns stand beside COUNT(*) without a GROUP BY. The leading 1 proves that a
    // single row was read, so the maxima are that entry's own values: company 7, truck 9, user
    // NIMBO.
    EXPECT_EQ(
        count("SELECT COUNT(*) || '/' || MAX(CODIGO_EMPRESA) || '/' || MAX(CODIGO_EQUIPAMENTO) || '/' || "
              "MAX(USUARIO_CRIACAO) FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
              ta),
        "1/7/9/NIMBO");
    EXPECT_NE(headerOf(*s, a), headerOf(*s, b));
    Value made = s->scalar(
        "SELECT DATA_LANCAMENTO FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID", ta);
    // Stops the test here if the value is no date, since days() below would have nothing
    // meaningful to read.
    ASSERT_TRUE(made.isDate()) << text(made);
    // The entry's date must equal the fixture's fixed time, so the result does not depend on the
    // machine's clock.
    EXPECT_DOUBLE_EQ(made.days(), fixedNow());

    // the trip list's update writes every column: the entry follows the truck, and keeps its key
    const std::int64_t header = headerOf(*s, a);
    // The key is set to the value it already has, and both uses of :ID take the one bound value.
    // Only the truck really changes, from 9 to 10.
    s->execute(
        "UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET ID_VIAGEM_TRANSPORTADORA = :ID, CODIGO_VEICULO = 10 "
        "WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
        ta);
    EXPECT_EQ(count("SELECT CODIGO_EQUIPAMENTO FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE "
                    "ID_VIAGEM_TRANSPORTADORA = :ID",
                    ta),
              "10");
    // The key has to survive the update because expense items refer to the entry by it; deleting
    // and remaking the entry would show up here as a new key.
    EXPECT_EQ(headerOf(*s, a), header);

    // a trip that failed to store leaves no entry behind
    EXPECT_THROW(
        s->execute("INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
                   "DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO) VALUES (500, 7, SYSDATE, 70, 99)"),
        DatabaseError);
    // Truck 99 does not exist, so the insert above fails, and the two entries left are those of
    // trips a and b.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NIMBO_FRO.LANCAMENTO_DESPESA"), "2");
}

TEST_F(TripSchema, ATripGoesWithItsEntryButNotWithItsExpenses)
{
    // Two trips that differ only in the item added to the second, so the different outcome of the
    // same delete comes from that item.
    const std::int64_t empty = addTrip(*s), spent = addTrip(*s);
    addItem(*s, spent, 1, 120.0);
    Binds ids[] = {{{"ID", Value(empty)}}, {{"ID", Value(spent)}}};
    // the trip list's delete statement
    const char* del = "DELETE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :OLD_ID";
    // Separate from the binds above because the delete calls its parameter OLD_ID, while the
    // counting queries call it ID.
    Binds e{{"OLD_ID", Value(empty)}}, sp{{"OLD_ID", Value(spent)}};
    // The row count covers the trip alone; the entry that the database removes along with it is
    // not added to the result.
    EXPECT_EQ(s->execute(del, e), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                    ids[0]),
              "0");
    try {
        s->execute(del, sp);
        ADD_FAILURE() << "deleted a trip with expenses";
    } catch (const DatabaseError& err) {
        // 2292 means that a child row still exists: the item holds on to the entry, and so the
        // trip cannot go either.
        EXPECT_EQ(err.code(), 2292) << err.what();
    }
    // The view reaches the item by trip key, so finding it shows that the refused delete left both
    // the item and its link to the trip intact.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
              ids[1]),
        "1");
}

TEST_F(TripSchema, TheItemViewNamesTripTypeAndSupplier)
{
    const std::int64_t trip = addTrip(*s);
    addItem(*s, trip, 1, 300.5);
    addItem(*s, trip, 2, 80.0);
    Binds b{{"ID", Value(trip)}};
    // Without the ORDER BY the database could return the two items in either order, and the
    // comparison of whole rows below would be unreliable.
    auto c = s->query(
        "SELECT CODIGO_DESPESA, DESCRICAO_DESPESA, TIPO_DESPESA, COMBUSTIVEL, RAZAO_SOCIAL, VALOR_DESPESA "
        "FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID "
        "ORDER BY CODIGO_DESPESA",
        b);
    std::vector<std::string> rows;
    while (c->next()) {
        std::string r;
        // Joins the columns with a bar before each one but the first, so one string comparison
        // covers a whole row.
        for (int i = 0; i < c->columnCount(); ++i)
            r += (i ? "|" : "") + c->asText(i);
        rows.push_back(r);
    }
    // Numbers are rendered with a decimal comma and no trailing zeros: 300.5 becomes "300,5" and
    // 80.0 becomes "80". Expense type keys 1 and 2 show up as codes 101 and 402.
    EXPECT_EQ(rows, (std::vector<std::string>{"101|DIESEL|D|1|POSTO DA ESTRADA|300,5",
                                              "402|PNEU A PRAZO|M|0|POSTO DA ESTRADA|80"}));
}

TEST_F(TripSchema, EquipmentDescriptionAndTheOtherFunctionsOfTheTripStatements)
{
    struct Case
    {
        const char* sql;
        const char* expected;
    };
    // Rows come parent first: account 1 before account 2, which names it as parent; the advance
    // and the receivable before the row joining them; both payables before the payment that refers
    // to them.
    s->executeScript(R"(
INSERT INTO NIMBO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_EMPRESA, CODIGO_TIPO_EQUIPAMENTO, DESCRICAO) VALUES (11, 7, 1, 'CARRETA DO JOÃO');
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO) VALUES (1, 7, 311, 'DESPESAS');
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, CODIGO_CONTA_PAI) VALUES (2, 7, 31101, 'VIAGENS', 1);
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'FORNECEDOR QUE DEVOLVE');
INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO) VALUES (1, 7, 70, SYSDATE, USER, 500);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO) VALUES (1, 7, 'R1', SYSDATE, SYSDATE, 200, 150.25);
INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, 1);
INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (1, 7, 70, 'AD1', 'A', SYSDATE, SYSDATE, 500, USER, SYSDATE);
INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (2, 7, 70, 'NF2', 'M', SYSDATE, SYSDATE, 900, USER, SYSDATE);
INSERT INTO NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_ADIANTAMENTO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, DATA_PAGAMENTO, VALOR_PAGO) VALUES (1, 1, 2, 70, SYSDATE, 120.5);
)");
    // The refund of advance 1 is the 150.25 received, not the receivable's 200 or the advance's
    // 500. The compensation of 120.5 belongs to payable 1, the advance side of the payment;
    // payable 2, which it settles, gives 0. An unknown advance also gives 0, whereas an unknown or
    // null equipment key gives NULL.
    const Case cases[] = {
        {"SELECT NIMBO_FRO.DESCRICAO_EQUIPAMENTO(9) FROM DUAL", "SCANIA R 450 A6X2 2022"},
        {"SELECT NIMBO_FRO.DESCRICAO_EQUIPAMENTO(10) FROM DUAL", "CAVALO MECÂNICO"},
        {"SELECT NIMBO_FRO.DESCRICAO_EQUIPAMENTO(11) FROM DUAL", "CARRETA DO JOÃO"},
        {"SELECT NIMBO_FRO.DESCRICAO_EQUIPAMENTO(12345) FROM DUAL", "NULL"},
        {"SELECT NIMBO_FRO.DESCRICAO_EQUIPAMENTO(NULL) FROM DUAL", "NULL"},
        {"SELECT NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(1) FROM DUAL", "1"},
        {"SELECT NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(2) FROM DUAL", "0"},
        {"SELECT NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(1) FROM DUAL", "150,25"},
        {"SELECT NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(2) FROM DUAL", "0"},
        {"SELECT NIMBO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(1) FROM DUAL", "120,5"},
        {"SELECT NIMBO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(2) FROM DUAL", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(text(s->scalar(c.sql)), c.expected);
    }
}

// The default carrier of a new trip: the carrier of the company's CNPJ, for a transport company.
TEST_F(TripSchema, ANewTripFindsTheCarrierOfItsCompanysCnpj)
{
    const char* sql = "SELECT E.CODIGO_EMPRESA, T.SEQUENCIAL_TRANSPORTADORA FROM NIMBO_FIS.EMPRESA E, "
                      "NIMBO_VEN.TRANSPORTADORA T WHERE RAMO_ATIVIDADE = 'TRAN' AND E.CGC = T.CGC "
                      "AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA";
    Binds b{{"CODIGO_EMPRESA", Value(7)}};
    auto c = s->query(sql, b);
    // Must succeed before asText is called, because that reads the current row. Columns count from
    // 0, so index 1 is the carrier.
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->asText(1), "70");
    // A second row would mean that two carriers share the company's CGC and the default would be
    // ambiguous.
    EXPECT_FALSE(c->next());
    // Changes only the line of business and leaves the CGC match alone, so the empty result comes
    // from the RAMO_ATIVIDADE condition.
    s->execute("UPDATE NIMBO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG' WHERE CODIGO_EMPRESA = 7");
    EXPECT_FALSE(s->query(sql, b)->next());
}

} // namespace

namespace {

// The trip detail removes a pending advance with its payable in one block; the payable's cost split
// goes with it.
TEST_F(TripSchema, AnAdvanceLeavesTheTripWithItsPayable)
{
    const std::int64_t trip = addTrip(*s);
    addAdvance(*s, trip, 700.0);
    // Payable and advance point at each other, so the payable goes in first with the advance's key
    // and the UPDATE then closes the circle. That UPDATE has no WHERE and relies on there being
    // just one advance.
    s->executeScript(R"(
INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, ID_ADIANTAMENTO_FORNECEDOR, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (1, 7, 70, 'AD1', 'A', SYSDATE, SYSDATE, 700, 1, USER, SYSDATE);
INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (1, 1, 31101, 10, 700);
INSERT INTO NIMBO_FIN.TITULO_PAGAR_APROVACAO (SEQUENCIAL_TITULO_PAGAR, USUARIO, DATA_APROVACAO) VALUES (1, 'NIMBO', SYSDATE);
UPDATE NIMBO_FIN.ADIANTAMENTO_FORNECEDOR SET SEQUENCIAL_TITULO_PAGAR = 1;
)");
    Binds b{{"id_adiantamento_fornecedor", Value(1)},
            {"id_viagem_transportadora", Value(trip)},
            {"id_adiantamento_viagem",
             s->scalar("SELECT ID_ADIANTAMENTO_VIAGEM FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM")},
            {"sequencial_titulo_pagar", Value(1)}};
    // Rows that depend on others go first: the trip's link before the advance, the approval before
    // the payable. The advance still holds the payable's key when the payable is deleted, and the
    // block has to get through that too.
    s->execute(
        "begin\n"
        "update nimbo_fin.adiantamento_fornecedor set origem = 'A' where id_adiantamento_fornecedor = "
        ":id_adiantamento_fornecedor;\n"
        "delete from nimbo_ven.adiantamento_viagem where id_viagem_transportadora = "
        ":id_viagem_transportadora "
        "and id_adiantamento_viagem = :id_adiantamento_viagem;\n"
        "delete from nimbo_fin.titulo_pagar_aprovacao where sequencial_titulo_pagar = "
        ":sequencial_titulo_pagar;\n"
        "delete from nimbo_fin.titulo_pagar where id_adiantamento_fornecedor = :id_adiantamento_fornecedor;\n"
        "delete from nimbo_fin.adiantamento_fornecedor where id_adiantamento_fornecedor = "
        ":id_adiantamento_fornecedor;\n"
        "commit;\nend;",
        b);
    // The block has no delete for CUSTO_TITULO_PAGAR, so the third zero shows that the database
    // removed the cost split together with its payable.
    EXPECT_EQ(
        count(
            "SELECT (SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR) || '/' || (SELECT COUNT(*) FROM "
            "NIMBO_FIN.TITULO_PAGAR) || '/' || (SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR) || '/' || "
            "(SELECT COUNT(*) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM) FROM DUAL"),
        "0/0/0/0");
}

} // namespace
