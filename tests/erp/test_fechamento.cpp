// The closing of a trip and its undoing, through the block the trip detail sends, on the
// workstation's file, and on the shared server in the run under FV_TEST_ENGINE=postgresql
// (test_erp_trips_postgresql, skipped without a test server).

#include "TripFixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace erptest;

namespace {

// The arguments of a closing besides the trip itself. The two builders below fill the fields by
// position, so the order here is part of their meaning; a default-constructed Value stands for an
// absent argument, and Params{} leaves out all seven.
struct Params
{
    Value vencimento, empenho, objeto, especie, historico, conta, data;
};

// Parameters for a trip whose advances exceed its cash expenses: history 10, account 3 and today's
// date, which the bank movement then carries. The four title parameters stay absent.
Params cash()
{
    return {Value(), Value(), Value(), Value(), Value(10), Value(3), Value::date(fixedNow())};
}

// Parameters for a trip whose cash expenses exceed its advances: a title due ten days after the
// fixed clock (25/12/2026 against 15/12/2026), with commitment 31101, cost object 10 and title
// kind 4. The account, history and date stay absent.
Params reimbursement()
{
    return {Value::date(fixedNow() + 10), Value(31101), Value(10), Value(4), Value(), Value(), Value()};
}

// The closing block as the trip detail sends it, absent arguments bound as typed NULLs; without its
// COMMIT where `commit` is unset (the caller's transaction then holds what it posted).
void closeTrip(Session& s, std::int64_t trip, const Params& p, bool commit = true)
{
    // The names must match the placeholders of the block below, as the arguments are bound by name
    // and not by position.
    Binds b{{"id_viagem_transportadora", Value(trip)},
            {"data_vencimento", p.vencimento},
            {"codigo_empenho", p.empenho},
            {"codigo_objeto_custo", p.objeto},
            {"sequencial_especie_titulo", p.especie},
            {"codigo_historico", p.historico},
            {"sequencial_conta_corrente", p.conta},
            {"data", p.data}};
    // When the package raises an error, the block ends before its Commit, so a refused closing
    // commits nothing.
    s.execute(std::string(
                  "Begin \n  nimbo_ven.pkg_viagem_transportadora.fechar_viagem(:id_viagem_transportadora,  \n"
                  ":data_vencimento,\n:codigo_empenho,\n:codigo_objeto_custo,\n:sequencial_especie_titulo,\n"
                  ":codigo_historico,\n:sequencial_conta_corrente,\n:data);\n") +
                  (commit ? "Commit; \n" : "") + "End; ",
              b);
}

// On the workstation's file, or on a database of its own on the shared server.
struct Fechamento : ::testing::Test
{
    // Declared before the session, so that C++ destroys it after the session that uses it.
    ErpTestDatabase db{ErpTestDatabase::Kind::File};
    std::unique_ptr<Session> s;
    void SetUp() override
    {
        FV_NEEDS_DATABASE(db);
        s = db.open();
        addTripRegisters(*s);
    }
    // Closes the session while its database still exists. A test may already have reset it, which
    // makes this a no-op.
    void TearDown() override { s.reset(); }
    std::string where() const { return db.where(); }
    // another workstation's session on the same database
    std::unique_ptr<Session> another() const { return openErp(where(), "NIMBO", false); }

    // Commits on success, so other sessions see the result at once; tests that need an open
    // transaction call closeTrip with `commit` false instead.
    void close(std::int64_t trip, const Params& p) { closeTrip(*s, trip, p); }
    void undo(std::int64_t trip)
    {
        Binds b{{"id_viagem_transportadora", Value(trip)}};
        s->execute(
            "Begin "
            "\nNimbo_Ven.Pkg_viagem_transportadora.defazer_fechamento_viagem(:id_viagem_transportadora); "
            "\nCommit; \nEnd; ",
            b);
    }
    // Runs a query for one value and returns it as text. The trip is bound as :ID for every
    // statement, also for those that don't mention it, which is why it may be left at 0.
    std::string q(const char* sql, std::int64_t trip = 0)
    {
        return text(s->scalar(sql, Binds{{"ID", Value(trip)}}));
    }
    // Everything that a closing may leave behind, in one line.
    std::string postings(std::int64_t trip)
    {
        // Just the closing date belongs to the given trip; the counts and sums run over whole
        // tables, so another trip's postings show up too. A SUM or MAX over no rows is NULL and
        // joins as empty text: nothing posted reads "pendente mov 0:: pag 0: custo 0: reg 0:",
        // while one credit of 300 reads "mov 1:300:C".
        return q("SELECT NVL(TO_CHAR(DATA_FECHAMENTO_FRETE, 'DD/MM/YYYY'), 'pendente') FROM "
                 "NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                 trip) +
               " mov " +
               q("SELECT COUNT(*) || ':' || SUM(VALOR) || ':' || MAX(TIPO_MOVIMENTO) FROM "
                 "NIMBO_FIN.MOVIMENTO_BANCARIO") +
               " pag " + q("SELECT COUNT(*) || ':' || SUM(VALOR) FROM NIMBO_FIN.TITULO_PAGAR") + " custo " +
               q("SELECT COUNT(*) || ':' || SUM(VALOR) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR") + " reg " +
               q("SELECT COUNT(*) || ':' || MAX(TOTAL) FROM NIMBO_VEN.FECHAMENTO_VIAGEM");
    }
    // Expects the closing to fail with an error that contains the message, and the postings to
    // read the same before and after. The comparison also runs when the closing wrongly succeeds,
    // so the failure then shows what was posted.
    void expectRefused(std::int64_t trip, const Params& p, const std::string& message)
    {
        const std::string before = postings(trip);
        try {
            close(trip, p);
            ADD_FAILURE() << "closed";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(postings(trip), before);
    }
};

// Advances against cash expenses; expenses on term never count.
TEST_F(Fechamento, PostsTheBalanceOfAdvancesAndCashExpensesAndUndoesExactlyThat)
{
    // One balance to close: the amounts to enter, the parameters to close with, and in `closed`
    // the text that postings() must give afterwards. An advance or term expense of 0 adds no row.
    struct Case
    {
        const char* what;
        double advance, cashExpense, termExpense;
        Params params;
        const char* closed;
    };
    // The balance is advances minus cash expenses: 800 - 500 = 300 is a credit in the account, and
    // the 300 on term doesn't change it. 0 - 250 = -250 becomes a title of 250, positive, while
    // the closing's own record keeps the sign. 400 - 400 = 0 needs no parameters at all. 100 - 0.1
    // = 99.9 is read back with a decimal comma.
    const Case cases[] = {
        {"advances exceed: the balance comes back into the account", 800.0, 500.0, 300.0, cash(),
         "15/12/2026 mov 1:300:C pag 0: custo 0: reg 1:300"},
        {"expenses exceed: the carrier is reimbursed", 0.0, 250.0, 0.0, reimbursement(),
         "15/12/2026 mov 0:: pag 1:250 custo 1:250 reg 1:-250"},
        {"even: nothing is posted", 400.0, 400.0, 99.9, Params{},
         "15/12/2026 mov 0:: pag 0: custo 0: reg 1:0"},
        {"cents are kept", 100.0, 0.1, 0.0, cash(), "15/12/2026 mov 1:99,9:C pag 0: custo 0: reg 1:99,9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t trip = addTrip(*s);
        if (c.advance > 0) addAdvance(*s, trip, c.advance);
        // Added in every case, since a trip without any expense item is refused whatever its
        // advances.
        addItem(*s, trip, 1, c.cashExpense);
        if (c.termExpense > 0) addItem(*s, trip, 2, c.termExpense);
        // The trips of earlier cases still exist, but their closings were undone, so the
        // table-wide counts start from zero again here.
        const std::string pending = postings(trip);
        close(trip, c.params);
        EXPECT_EQ(postings(trip), c.closed);
        undo(trip);
        EXPECT_EQ(postings(trip), pending);
        // and it closes again
        close(trip, c.params);
        EXPECT_EQ(postings(trip), c.closed);
        // Clears the postings for the next case; left in place, the first case's movement would
        // appear in the second, which expects "mov 0::".
        undo(trip);
    }
}

// Closes one trip each way, so that each posting table holds a single row and can be read without
// a condition: trip a has 1000 - 400 = 600 to give back, trip b has 0 - 650 to be reimbursed.
TEST_F(Fechamento, WhatIsPostedNamesTheTripAndItsParameters)
{
    const std::int64_t a = addTrip(*s), b = addTrip(*s);
    addAdvance(*s, a, 1000.0);
    addItem(*s, a, 1, 400.0);
    addItem(*s, b, 1, 650.0);
    close(a, cash());
    close(b, reimbursement());
    // Account, company, movement date, history and trip, in that order. Account, history and date
    // are those of cash(); the company is the trip's.
    EXPECT_EQ(q("SELECT SEQUENCIAL_CONTA_CORRENTE || '/' || CODIGO_EMPRESA || '/' || TO_CHAR(DATA_MOVIMENTO, "
                "'DD/MM/YYYY') || '/' || CODIGO_HISTORICO_BANCARIO || '/' || ID_VIAGEM_TRANSPORTADORA FROM "
                "NIMBO_FIN.MOVIMENTO_BANCARIO"),
              "3/7/15/12/2026/10/" + std::to_string(a));
    // The due date is the clock plus ten days, and the title number is "VG" followed by the trip's
    // id. The trip's carrier, 70, appears here as the title's supplier.
    EXPECT_EQ(q("SELECT CODIGO_EMPRESA || '/' || CODIGO_FORNECEDOR || '/' || ORIGEM || '/' || "
                "TO_CHAR(DATA_VENCIMENTO, "
                "'DD/MM/YYYY') || '/' || CODIGO_EMPENHO || '/' || CODIGO_OBJETO_CUSTO || '/' || "
                "SEQUENCIAL_ESPECIE_TITULO || '/' || ID_VIAGEM_TRANSPORTADORA || '/' || NUMERO_TITULO FROM "
                "NIMBO_FIN.TITULO_PAGAR"),
              "7/70/D/25/12/2026/31101/10/4/" + std::to_string(b) + "/VG" + std::to_string(b));
    // undoing one closing leaves the other's postings alone
    undo(a);
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_FIN.MOVIMENTO_BANCARIO"), "0");
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR"), "1");
}

// Each refusal starts from a full set of parameters and spoils one of them, so that the message
// can be traced to that one. The trips stay pending through the refusals, which lets one trip
// serve several attempts.
TEST_F(Fechamento, RefusesWhatCannotBeClosedAndLeavesNothingBehind)
{
    // An advance alone is not enough to close a trip: the missing expense items are reported even
    // though the cash parameters are complete.
    const std::int64_t noItems = addTrip(*s);
    addAdvance(*s, noItems, 500.0);
    expectRefused(noItems, cash(), "Não existe nenhum lançamento de despesa");

    // Balance 500 - 100 = 400, so the account and history are checked: first a missing account,
    // then an inactive one, then an unknown history.
    const std::int64_t positive = addTrip(*s);
    addAdvance(*s, positive, 500.0);
    addItem(*s, positive, 1, 100.0);
    Params p = cash();
    p.conta = Value();
    expectRefused(positive, p, "Parâmetros do Caixa");
    p = cash();
    p.conta = Value(4); // an account no longer in use
    expectRefused(positive, p, "inválida ou inativa");
    p = cash();
    p.historico = Value(77);
    expectRefused(positive, p, "Histórico bancário 77");

    // Balance 0 - 100 = -100, so the title's parameters are checked: first a missing due date,
    // then a disabled cost object, then an unknown commitment, which the message must name.
    const std::int64_t negative = addTrip(*s);
    addItem(*s, negative, 1, 100.0);
    p = reimbursement();
    p.vencimento = Value();
    expectRefused(negative, p, "Parâmetros para o Reembolso");
    p = reimbursement();
    p.objeto = Value(19);
    expectRefused(negative, p, "Objeto de Custo Desativado");
    p = reimbursement();
    p.empenho = Value(99999);
    expectRefused(negative, p, "99999");

    // the carrier that must be paid back is no supplier
    const std::int64_t stranger = addTrip(*s, 71);
    addItem(*s, stranger, 1, 100.0);
    expectRefused(stranger, reimbursement(), "não está cadastrada como fornecedor");

    // The same trip closes once its parameters are right, which shows that the refusals above came
    // from the parameters; a second closing is then refused.
    close(negative, reimbursement());
    expectRefused(negative, reimbursement(), "já está fechada");
    // No trip has this id, and undoing its closing must raise an error instead of passing
    // silently.
    Binds unknown{{"ID", Value(4242)}};
    EXPECT_THROW(
        s->execute("BEGIN NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA.DEFAZER_FECHAMENTO_VIAGEM(:ID); END;", unknown),
        DatabaseError);
    // Each closing of this trip was refused above, so it is still pending and there is nothing to
    // undo.
    try {
        undo(positive);
        ADD_FAILURE() << "undid a pending trip";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("não está fechada"), std::string::npos) << e.what();
    }
}

// A closed trip stands as its closing counted it, whatever program writes: a change of its header,
// its expense items, its advances (link or value), its freight documents (link or value) or its
// title revenues is refused naming the trip, and leaves the rows as they were; what the closing
// did not count (a document's state, the closing's own date, a write of the same values) goes on.
// After the undo, the same changes go through.
TEST_F(Fechamento, AClosedTripRefusesEveryChangeOfWhatItsClosingCounted)
{
    // Title 500 will be linked to the trip before its closing; title 501 stays unlinked, to be
    // offered to the closed trip later.
    s->executeScript(R"(
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (300, 'FRIGORÍFICO CLIENTE');
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (500, 7, 'REC-1', SYSDATE, SYSDATE + 30, 120);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (501, 7, 'REC-2', SYSDATE, SYSDATE + 30, 80);
)");
    const std::int64_t trip = addTrip(*s);
    addAdvance(*s, trip, 100.0);
    addItem(*s, trip, 1, 158.3);
    const std::string id = std::to_string(trip);
    // The key of the trip's expense entry, through which its expense items are reached.
    const std::string controle = std::to_string(headerOf(*s, trip));
    const std::string adiantamento =
        q("SELECT ID_ADIANTAMENTO_FORNECEDOR FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM WHERE "
          "ID_VIAGEM_TRANSPORTADORA = :ID",
          trip);
    // Document 900 belongs to the trip when it closes. Document 901, added next without a trip,
    // serves to test that a closed trip takes in no further document.
    s->execute(
        "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO, "
        "TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, VALOR_TOTAL, ID_VIAGEM_TRANSPORTADORA) VALUES (900, 7, "
        "1, SYSDATE, 'I', 300, 250, " +
        id + ")");
    s->execute(
        "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO, "
        "TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, VALOR_TOTAL) VALUES (901, 7, 2, SYSDATE, 'V', 300, 90)");
    s->execute("INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
               "SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM) VALUES (1, " +
               id + ", 500, 'I')");
    // The balance is 100 - 158.3 = -58.3, hence the reimbursement parameters. The freight of 250
    // and the title of 120 don't enter into it.
    close(trip, reimbursement());
    // rfind with position 0 gives 0 exactly when the text starts with "pendente". The refusals
    // below prove nothing unless the trip is closed, so the test stops here otherwise.
    ASSERT_NE(postings(trip).rfind("pendente", 0), 0u);

    const std::string viagem = "UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET ";
    const std::string daViagem = " WHERE ID_VIAGEM_TRANSPORTADORA = " + id;
    // These run twice: first each must be refused, then after the undo all must pass, in this
    // order. The final text of the test depends on that order, as later statements work on what
    // earlier ones left.
    const std::string changes[] = {
        viagem + "KM_FINAL = 120500" + daViagem,
        viagem + "VALOR_FRETE = 999" + daViagem,
        viagem + "OBSERVACOES = 'outra'" + daViagem,
        "UPDATE NIMBO_FRO.ITEM_LANCAMENTO_DESPESA SET VALOR_DESPESA = 10 WHERE SEQUENCIAL_CONTROLE = " +
            controle,
        "DELETE FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA WHERE SEQUENCIAL_CONTROLE = " + controle,
        "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
        "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, QUANTIDADE, VALOR_DESPESA, ID_GRUPO_DESPESA) VALUES "
        "(777, " +
            controle + ", 1, 80, 1, 5, 1)",
        "DELETE FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = " + id,
        "UPDATE NIMBO_FIN.ADIANTAMENTO_FORNECEDOR SET VALOR_ADIANTAMENTO = 1000 WHERE "
        "ID_ADIANTAMENTO_FORNECEDOR = " +
            adiantamento,
        "UPDATE NIMBO_PEC.FRETE_CTRC SET ID_VIAGEM_TRANSPORTADORA = NULL WHERE ID_FRETE_CTRC = 900",
        "UPDATE NIMBO_PEC.FRETE_CTRC SET VALOR_TOTAL = 1 WHERE ID_FRETE_CTRC = 900",
        "UPDATE NIMBO_PEC.FRETE_CTRC SET ID_VIAGEM_TRANSPORTADORA = " + id + " WHERE ID_FRETE_CTRC = 901",
        "INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
        "SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM) VALUES (2, " +
            id + ", 501, 'V')",
        "DELETE FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = " + id,
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 1 WHERE SEQUENCIAL_TITULO_RECEBER = 500",
    };
    // everything the closing counted, in one text
    const auto counted = [&] {
        // Items, advances and revenues are read over the whole table, which works because this
        // test has a single trip; the documents are filtered by trip, so linking 901 or unlinking
        // 900 shows in their count.
        return q("SELECT KM_FINAL || '|' || VALOR_FRETE || '|' || OBSERVACOES FROM "
                 "NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                 trip) +
               " itens " +
               q("SELECT COUNT(*) || ':' || SUM(VALOR_DESPESA) FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA") +
               " adiant " +
               q("SELECT COUNT(*) || ':' || SUM(F.VALOR_ADIANTAMENTO) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM A, "
                 "NIMBO_FIN.ADIANTAMENTO_FORNECEDOR F WHERE A.ID_ADIANTAMENTO_FORNECEDOR = "
                 "F.ID_ADIANTAMENTO_FORNECEDOR") +
               " fretes " +
               q("SELECT COUNT(*) || ':' || SUM(VALOR_TOTAL) FROM NIMBO_PEC.FRETE_CTRC WHERE "
                 "ID_VIAGEM_TRANSPORTADORA = :ID",
                 trip) +
               " receitas " +
               q("SELECT COUNT(*) || ':' || SUM(T.VALOR) FROM NIMBO_VEN.RECEITA_VIAGEM R, "
                 "NIMBO_FIN.TITULO_RECEBER T WHERE R.SEQUENCIAL_TITULO_RECEBER = "
                 "T.SEQUENCIAL_TITULO_RECEBER");
    };
    const std::string asClosed = counted();
    // The leading "|0|" is an empty final odometer, a freight value of 0 and empty remarks. The
    // rest is one item of 158.3, one advance of 100, document 900 and title 500.
    EXPECT_EQ(asClosed, "|0| itens 1:158,3 adiant 1:100 fretes 1:250 receitas 1:120");
    for (const std::string& sql : changes) {
        SCOPED_TRACE(sql);
        try {
            s->execute(sql);
            ADD_FAILURE() << "a closed trip changed";
        } catch (const DatabaseError& e) {
            // The whole message is compared, not a part of it: the tables must all refuse with the
            // same words and the trip's number.
            EXPECT_EQ(std::string(e.what()), "ORA-20001: A viagem " + id +
                                                 " está fechada: desfaça o fechamento antes de alterá-la!");
        }
        // Checked after each statement, so a change that slipped through is reported under the
        // statement that made it.
        EXPECT_EQ(counted(), asClosed);
    }
    // Deleting the trip has its own wording, "excluí-la" in place of "alterá-la", so it stands
    // outside the list.
    try {
        s->execute("DELETE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA" + daViagem);
        ADD_FAILURE() << "a closed trip deleted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "ORA-20001: A viagem " + id + " está fechada: desfaça o fechamento antes de excluí-la!");
    }
    // what the closing did not count
    for (const std::string& sql :
         {viagem + "DATA_FECHAMENTO_FRETE = DATA_FECHAMENTO_FRETE - 1, KM_FINAL = KM_FINAL" + daViagem,
          std::string("UPDATE NIMBO_PEC.FRETE_CTRC SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = 900"),
          std::string("UPDATE NIMBO_FIN.TITULO_RECEBER SET OBSERVACAO = 'cobrado' WHERE "
                      "SEQUENCIAL_TITULO_RECEBER = 500")})
        EXPECT_NO_THROW(s->execute(sql)) << sql;
    // Moving the closing date and setting KM_FINAL to itself were accepted, and neither shows in
    // what was counted.
    EXPECT_EQ(counted(), asClosed);

    undo(trip);
    for (const std::string& sql : changes)
        EXPECT_NO_THROW(s->execute(sql)) << sql;
    // The items were set to 10, deleted, and replaced by one of 5. The advance's link is gone, so
    // its new value of 1000 isn't summed. Document 900 left and 901 came in with 90. Revenue 2 was
    // added and then removed together with revenue 1, so the sum is empty.
    EXPECT_EQ(counted(), "120500|999|outra itens 1:5 adiant 0: fretes 1:90 receitas 0:");
}

TEST_F(Fechamento, APaidReimbursementKeepsTheClosing)
{
    const std::int64_t trip = addTrip(*s);
    addItem(*s, trip, 1, 320.0);
    close(trip, reimbursement());
    // No condition is needed, as the trip's title is the sole row. A part payment, 100 of 320, is
    // already enough to block the undo.
    s->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR_PAGO = 100, DATA_BAIXA = SYSDATE");
    const std::string closed = postings(trip);
    try {
        undo(trip);
        ADD_FAILURE() << "undone";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("já foi pago"), std::string::npos) << e.what();
    }
    // The refused undo must leave the date, the title, its cost and the closing's record in place,
    // not remove a part of them.
    EXPECT_EQ(postings(trip), closed);
}

// The trip list reads the closing date that the package stored; the list's own update never writes it.
TEST_F(Fechamento, TheClosingDateIsThePackagesOwn)
{
    // Advance and expense are both 10, so the trip closes with no parameters. The stored closing
    // date therefore can't come from the `data` argument.
    const std::int64_t trip = addTrip(*s);
    addItem(*s, trip, 1, 10.0);
    addAdvance(*s, trip, 10.0);
    close(trip, Params{});
    // the list's update of a closed trip, which never writes the date, is refused as well
    Binds b{{"OLD_ID_VIAGEM_TRANSPORTADORA", Value(trip)}, {"NUMERO_VALE", Value("123")}};
    EXPECT_THROW(s->execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET NUMERO_VALE = :NUMERO_VALE "
                            "WHERE ID_VIAGEM_TRANSPORTADORA = :OLD_ID_VIAGEM_TRANSPORTADORA",
                            b),
                 DatabaseError);
    // The list's filter for closed trips: the last 30 days up to the clock's date, company 7 and
    // situation 'F', which selects rows with a closing date.
    Binds list{{"DATA_INICIAL", Value::date(fixedNow() - 30)},
               {"DATA_FINAL", Value::date(fixedNow())},
               {"EMPRESA", Value(7)},
               {"SITUACAO", Value("F")}};
    auto c = s->query(
        "SELECT ID_VIAGEM_TRANSPORTADORA, DATA_FECHAMENTO_FRETE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V "
        "WHERE V.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND V.CODIGO_EMPRESA = :EMPRESA AND "
        "(:SITUACAO = 'A' OR (:SITUACAO = 'P' AND V.DATA_FECHAMENTO_FRETE IS NULL) OR "
        "(:SITUACAO = 'F' AND V.DATA_FECHAMENTO_FRETE IS NOT NULL))",
        list);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->asInteger(0), trip);
    // The stored date must equal the fixed clock, compared as a number of days.
    EXPECT_DOUBLE_EQ(c->value(1).days(), fixedNow());
}

// Two workstations close the same trip at once: the first holds the trip while its closing is not
// committed, the second waits for it and is then told that the trip is closed; one posting stays.
TEST_F(Fechamento, TwoSessionsClosingOneTripAtOnceCloseItOnce)
{
    const std::int64_t trip = addTrip(*s);
    addAdvance(*s, trip, 800.0);
    addItem(*s, trip, 1, 500.0);
    // A session of its own whose transaction stays open: the block is sent without its Commit, so
    // the trip remains held until the commit further down.
    auto first = another();
    first->startTransaction();
    closeTrip(*first, trip, cash(), false);
    std::string secondError;
    // The thread opens its own session and catches the refusal itself, since an exception leaving
    // a thread's function ends the whole program. Its message is read after the join, when the
    // thread can no longer write it.
    std::thread second([&] {
        auto other = another();
        try {
            closeTrip(*other, trip, cash());
        } catch (const DatabaseError& e) {
            secondError = e.what();
        }
    });
    // the second waits on the first's row (or file) lock; its commit lets it go on
    EXPECT_TRUE(dbtest::waitForABlockedSession(where())) << "the second did not wait for the first";
    first->commit();
    second.join();
    // If the second closing had succeeded, the text would be empty and this check would fail.
    EXPECT_NE(secondError.find("A viagem " + std::to_string(trip) + " já está fechada!"), std::string::npos)
        << secondError;
    EXPECT_EQ(postings(trip), "15/12/2026 mov 1:300:C pag 0: custo 0: reg 1:300");
}

// A workstation's process dies inside the closing's transaction, after the package posted: the
// trip stays pending with nothing posted, and it closes afterwards as ever.
TEST_F(Fechamento, AClosingKilledMidwayLeavesTheTripPendingWithNothingPosted)
{
    const std::int64_t trip = addTrip(*s);
    addItem(*s, trip, 1, 250.0);
    const std::string pending = postings(trip);
    const std::string at = where();
    // Closed before the fork, so that the child doesn't inherit an open session of its parent;
    // each process then opens its own.
    s.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto dying = openErp(at, "NIMBO", false);
        dying->startTransaction();
        // Posts the title for the balance of -250 but leaves it uncommitted. The SIGKILL that
        // follows can't be handled, so no destructor runs and the client gets no chance to roll
        // back or disconnect in order.
        closeTrip(*dying, trip, reimbursement(), false);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that exited normally was not killed inside its transaction, and the checks below
    // would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    s = another();
    // Read through a new session: whatever the killed process had posted must be gone, including
    // the closing date on the trip.
    EXPECT_EQ(postings(trip), pending);
    close(trip, reimbursement());
    EXPECT_EQ(postings(trip), "15/12/2026 mov 0:: pag 1:250 custo 1:250 reg 1:-250");
}

// Two workstations undo the same closing at once: the second waits for the first and is told that
// the trip is pending, and nothing is removed twice.
TEST_F(Fechamento, TwoSessionsUndoingOneClosingAtOnceUndoItOnce)
{
    const std::int64_t trip = addTrip(*s);
    addAdvance(*s, trip, 800.0);
    addItem(*s, trip, 1, 500.0);
    close(trip, cash());
    auto first = another();
    first->startTransaction();
    Binds id{{"ID", Value(trip)}};
    // This block has no COMMIT, so the undo stays in the open transaction and keeps the trip held;
    // the second session's block below ends with one.
    first->execute("BEGIN NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA.DEFAZER_FECHAMENTO_VIAGEM(:ID); END;", id);
    std::string secondError;
    std::thread second([&] {
        auto other = another();
        Binds mine{{"ID", Value(trip)}};
        try {
            other->execute(
                "BEGIN NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA.DEFAZER_FECHAMENTO_VIAGEM(:ID); COMMIT; END;",
                mine);
        } catch (const DatabaseError& e) {
            secondError = e.what();
        }
    });
    // As with the two closings, the first commits once the other is seen waiting, so that the two
    // undos really overlap.
    EXPECT_TRUE(dbtest::waitForABlockedSession(where())) << "the second did not wait for the first";
    first->commit();
    second.join();
    EXPECT_NE(secondError.find("não está fechada"), std::string::npos) << secondError;
    // The end state is that of one undo: the trip is pending, and the movement of 300 and the
    // closing's record are gone.
    EXPECT_EQ(postings(trip), "pendente mov 0:: pag 0: custo 0: reg 0:");
}

} // namespace
