// The freight documents' package: invoicing posts the freight's invoice and titles once, computed
// from the document, and cancelling or undoing the invoicing takes back exactly what it posted.

#include "ErpTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace erptest;

namespace {

// Drives the freight package through the same PL/SQL blocks for invoicing, undoing and cancelling,
// on an in-memory database filled with demo data. SetUp picks one pending document and gives it a
// consistent total; the helpers then act on whichever document ctrc holds. postings() condenses
// the invoices, costs, titles and the document's state into one line of text, and the tests
// compare such lines taken before and after a call. A refusal must leave that line unchanged, and
// undoing must bring the earlier one back.
struct FreteCtrc : ::testing::Test
{
    ErpTestDatabase db{ErpTestDatabase::Kind::Memory};
    // Declared after db, so it is destroyed first, while the database it was opened from still
    // exists.
    std::unique_ptr<Session> s;
    // The document that run, q, geraNota and chama bind. A test assigns another id here to turn
    // all of them to another document.
    std::int64_t ctrc = 0;

    void SetUp() override
    {
        FV_NEEDS_DATABASE(db);
        s = db.open();
        erp::demo::addDemoData(*s);
        // a pending document of company 1, paid by the sender: company 1 itself, of the group
        ctrc = s->scalar("SELECT MIN(ID_FRETE_CTRC) FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = 1 "
                         "AND SITUACAO = 'P' AND QUEMPAGA = 0")
                   .integer();
        // 1200 + 48.10 = 1248.10: the total has to agree with its parts, because gera_nota refuses
        // a document where they differ.
        run("UPDATE NIMBO_PEC.FRETE_CTRC SET VALOR_SUBTOTAL = 1200, VALOR_PEDAGIO = 48.1, "
            "VALOR_TOTAL = 1248.1 WHERE ID_FRETE_CTRC = :ID");
    }

    void run(const char* sql)
    {
        Binds b{{"ID", Value(ctrc)}};
        s->execute(sql, b);
    }
    // Binds ID even when the statement has no :ID, as with the whole-table counts in postings().
    std::string q(const char* sql) { return text(s->scalar(sql, Binds{{"ID", Value(ctrc)}})); }

    // Everything an invoicing may leave behind, in one line.
    std::string postings()
    {
        // Counts and sums cover whole tables, not just this document's rows, so a row posted or
        // removed elsewhere shows as well. Only the last part belongs to ctrc: a pending document
        // without a freight invoice ends the line with "P:-". No generated key appears, so two
        // invoicings of the same document give equal lines.
        return "nota " + q("SELECT COUNT(*) || ':' || MAX(VALOR_TOTAL) FROM NIMBO_MAT.NOTA_SAIDA") +
               " entrada " + q("SELECT COUNT(*) || ':' || MAX(VALOR_TOTAL) FROM NIMBO_MAT.NOTA_ENTRADA") +
               " custo " + q("SELECT COUNT(*) || ':' || SUM(VALOR) FROM NIMBO_MAT.NOTA_ENTRADA_CUSTO") +
               " receber " + q("SELECT COUNT(*) || ':' || SUM(VALOR) FROM NIMBO_FIN.TITULO_RECEBER") +
               " pagar " + q("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR") + " ctrc " +
               q("SELECT SITUACAO || ':' || NVL2(SEQUENCIAL_NOTA_SAIDA_FRETE, 'faturado', '-') FROM "
                 "NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID");
    }

    // The list's block, with the title values of a group document whose receivable is generated.
    void geraNota()
    {
        // The tests read these values back from the posted rows: 41101 on the receivable, 31101 on
        // the entry invoice's cost, and a receivable due 28 days after the fixed clock. The two
        // due dates differ, so swapping them would show.
        Binds b{{"id_frete_ctrc", Value(ctrc)},
                {"objeto_custo_pagar", Value()},
                {"observacao", Value("FRETE ENTRE EMPRESAS")},
                {"vencimento_pagar", Value::date(fixedNow() + 30)},
                {"objeto_custo_receber", Value()},
                {"especie_cobranca_receber", Value("1")},
                {"vencimento_receber", Value::date(fixedNow() + 28)},
                {"observacao_receber", Value()},
                {"empenho_receber", Value("41101")},
                {"empenho_pagar", Value(31101)}};
        // The commit stands after the call inside the block, so an error raised by gera_nota skips
        // it.
        s->execute(
            "begin\n  nimbo_pec.pkg_frete_ctrc.gera_nota(:id_frete_ctrc, :objeto_custo_pagar, :observacao, "
            ":vencimento_pagar, :objeto_custo_receber, :especie_cobranca_receber,:vencimento_receber,"
            ":observacao_receber, :empenho_receber, :empenho_pagar);\ncommit;\nend;",
            b);
    }
    // Runs a package routine that takes only the document's id. The routine's name is joined into
    // the text because a bind can carry a value but not an identifier.
    void chama(const char* rotina)
    {
        Binds b{{"id_frete_ctrc", Value(ctrc)}};
        s->execute(std::string(" begin \n nimbo_pec.pkg_frete_ctrc.") + rotina +
                       "(:id_frete_ctrc); \n commit; \n end; ",
                   b);
    }
    // Passes when acao raises a DatabaseError whose text contains message and postings() is the
    // same before and after. The search is for a part of the text, so a code or prefix around the
    // message does not matter. An exception of another type is not caught here and fails the test.
    void expectRefused(const std::function<void()>& acao, const std::string& message)
    {
        const std::string before = postings();
        try {
            acao();
            // Records the failure without leaving the function, so the comparison of postings
            // below still runs and shows what the accepted call posted.
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(postings(), before);
    }
};

TEST_F(FreteCtrc, InvoicesOnceFromTheDocumentsOwnValues)
{
    const std::string antes = postings();
    // 1300.00 against parts of 1248.10 must be refused; the right total is put back before the
    // real invoicing.
    run("UPDATE NIMBO_PEC.FRETE_CTRC SET VALOR_TOTAL = 1300 WHERE ID_FRETE_CTRC = :ID");
    expectRefused([this] { geraNota(); },
                  "tem valor total 1.300,00 diferente da soma dos seus valores (1.248,10)");
    run("UPDATE NIMBO_PEC.FRETE_CTRC SET VALOR_TOTAL = 1248.1 WHERE ID_FRETE_CTRC = :ID");

    geraNota();
    const std::string depois = postings();
    // Proves that postings() notices an invoicing at all; otherwise the equalities further down
    // would hold for nothing.
    EXPECT_NE(depois, antes);
    // the freight's invoice, the paying company's entry invoice with its cost, the payer's receivable
    EXPECT_EQ(
        q("SELECT V.VALOR || ' ' || NVL2(V.SEQUENCIAL_NOTA_ENTRADA, 'entrada', '-') || ' ' || "
          "NVL2(V.SEQUENCIAL_TITULO_RECEBER, 'receber', '-') || ' ' || N.VALOR_TOTAL || ' ' || N.ESPECIE "
          "FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO V, NIMBO_MAT.NOTA_SAIDA N WHERE V.ID_FRETE_CTRC = :ID "
          "AND N.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA"),
        "1248,1 entrada receber 1248,1 CTRC");
    // The due date 12/01/2027 is the clock's 15/12/2026 plus the 28 days of vencimento_receber,
    // not the 30 of vencimento_pagar.
    EXPECT_EQ(
        q("SELECT R.VALOR || ' ' || R.ID_ENTIDADE || ' ' || R.ID_ESPECIE_COBRANCA || ' ' || "
          "R.CODIGO_EMPENHO || ' ' || TO_CHAR(R.DATA_VENCIMENTO, 'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER "
          "R, "
          "NIMBO_PEC.FRETE_CTRC_FATURAMENTO V WHERE V.ID_FRETE_CTRC = :ID AND R.SEQUENCIAL_TITULO_RECEBER = "
          "V.SEQUENCIAL_TITULO_RECEBER"),
        "1248,1 201 1 41101 12/01/2027");
    // the paying group company is the receivable's client
    EXPECT_EQ(
        q("SELECT R.CODIGO_CLIENTE FROM NIMBO_FIN.TITULO_RECEBER R, NIMBO_PEC.FRETE_CTRC_FATURAMENTO V WHERE "
          "V.ID_FRETE_CTRC = :ID AND R.SEQUENCIAL_TITULO_RECEBER = V.SEQUENCIAL_TITULO_RECEBER"),
        q("SELECT CODIGO_CLIENTE FROM NIMBO_FIN.CLIENTE WHERE ID_ENTIDADE = 201"));
    EXPECT_EQ(q("SELECT E.CODIGO_EMPRESA || ' ' || E.CODIGO_FORNECEDOR || ' ' || C.CODIGO_EMPENHO || ' ' || "
                "C.VALOR "
                "FROM NIMBO_MAT.NOTA_ENTRADA E, NIMBO_MAT.NOTA_ENTRADA_CUSTO C, NIMBO_PEC.FRETE_CTRC F WHERE "
                "F.ID_FRETE_CTRC = :ID AND E.SEQUENCIAL_NOTA_ENTRADA = F.SEQUENCIAL_NOTA_ENTRADA AND "
                "C.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA"),
              "1 1 31101 1248,1");

    // The document is still pending here, so it is the earlier invoicing, not the situation, that
    // causes the refusal.
    expectRefused([this] { geraNota(); }, "já foi faturado");
    // back to pending takes the invoicing back, and the document can be invoiced anew
    chama("desfazer_nota");
    EXPECT_EQ(postings(), antes);
    geraNota();
    EXPECT_EQ(postings(), depois);
}

// The total is the parts' sum, plus the ICMS where the company's payer bears it (company 3); what
// is posted is that total.
TEST_F(FreteCtrc, TheTotalIsCheckedByTheCompanysIcmsRule)
{
    // Kept apart because the loop below overwrites ctrc.
    const std::int64_t empresa1 = ctrc;
    const std::int64_t empresa3 =
        s->scalar(
             "SELECT MIN(ID_FRETE_CTRC) FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = 3 AND SITUACAO = "
             "'P' AND QUEMPAGA = 0")
            .integer();
    ASSERT_NE(empresa3, 0);
    struct Caso
    {
        std::int64_t documento;
        const char* total;
        const char* recusa; // null: invoiced, for the total
    };
    // The parts are the same in each case: 4000 + 300 + 137.70 + 50 + 50 = 4537.70. With the ICMS
    // of 543.32 the sum is 5081.02. Each company accepts one of these totals and refuses the
    // other, and the message quotes the sum it expected.
    const Caso casos[] = {
        {empresa1, "4537.7", nullptr},
        {empresa1, "5081.02",
         "tem valor total 5.081,02 diferente da soma dos seus valores (4.537,70): recalcule"},
        {empresa3, "5081.02", nullptr},
        {empresa3, "4537.7",
         "tem valor total 4.537,70 diferente da soma dos seus valores (5.081,02): recalcule"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.documento) + " " + c.total);
        ctrc = c.documento;
        // Sets the situation and all the parts again in each round, so that a case does not depend
        // on the one before it.
        run("UPDATE NIMBO_PEC.FRETE_CTRC SET SITUACAO = 'P', VALOR_SUBTOTAL = 4000, VALOR_SEC_CAT = 300, "
            "VALOR_DESPESAS = 137.7, VALOR_PEDAGIO = 50, VALOR_OUTROS = 50, BASE_CALCULO = 4537.7, ALIQUOTA "
            "= 12, "
            "VALOR_ICMS = 543.32 WHERE ID_FRETE_CTRC = :ID");
        run((std::string("UPDATE NIMBO_PEC.FRETE_CTRC SET VALOR_TOTAL = ") + c.total +
             " WHERE ID_FRETE_CTRC = :ID")
                .c_str());
        if (c.recusa) {
            expectRefused([this] { geraNota(); }, c.recusa);
            continue;
        }
        geraNota();
        // The join gives a row only if the link, the outgoing invoice and the receivable all
        // exist, so one comparison checks their presence and that the three amounts agree.
        EXPECT_EQ(q("SELECT V.VALOR || ' ' || N.VALOR_TOTAL || ' ' || R.VALOR FROM "
                    "NIMBO_PEC.FRETE_CTRC_FATURAMENTO V, "
                    "NIMBO_MAT.NOTA_SAIDA N, NIMBO_FIN.TITULO_RECEBER R WHERE V.ID_FRETE_CTRC = :ID AND "
                    "N.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA AND R.SEQUENCIAL_TITULO_RECEBER = "
                    "V.SEQUENCIAL_TITULO_RECEBER"),
                  std::string(c.total == std::string("4537.7") ? "4537,7 4537,7 4537,7"
                                                               : "5081,02 5081,02 5081,02"));
        // Takes the invoicing back so that the same document can serve the next case.
        chama("desfazer_nota");
    }
}

// The demo's documents hold totals as their company computes them, and its group companies are
// clients, so that each can be invoiced as it stands.
TEST_F(FreteCtrc, TheDemosDocumentsCanBeInvoicedAsTheyStand)
{
    // Counts documents whose total is half a cent or more away from their parts. The ICMS is added
    // only where the company's ICMS_PAGO_TOMADOR is not 0, the same rule the previous test checks.
    // Documents without a total are left out.
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_VEN.PARAMETROS P WHERE "
                             "P.CODIGO_EMPRESA = F.CODIGO_EMPRESA AND F.VALOR_TOTAL IS NOT NULL AND "
                             "ABS(F.VALOR_TOTAL - NVL(F.VALOR_SUBTOTAL, 0) - NVL(F.VALOR_SEC_CAT, 0) - "
                             "NVL(F.VALOR_DESPESAS, 0) - NVL(F.VALOR_PEDAGIO, 0) - NVL(F.VALOR_OUTROS, 0) - "
                             "DECODE(NVL(P.ICMS_PAGO_TOMADOR, 0), 0, 0, NVL(F.VALOR_ICMS, 0))) >= 0.005")),
              "0");
    EXPECT_EQ(text(s->scalar("SELECT VALOR_TOTAL || ' ' || BASE_CALCULO || ' ' || VALOR_ICMS FROM "
                             "NIMBO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = 19001")),
              "6982,5 6234,38 748,12"); // 6234,38 + 12% = 6982,50
    // DISTINCT makes 4 mean that each entity from 201 to 204 is a client, even if one of them had
    // two client rows.
    EXPECT_EQ(
        text(s->scalar("SELECT COUNT(DISTINCT C.ID_ENTIDADE) FROM NIMBO_FIN.CLIENTE C WHERE C.ID_ENTIDADE "
                       "BETWEEN 201 AND 204")),
        "4");
    ctrc = s->scalar(
                "SELECT MIN(ID_FRETE_CTRC) FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = 3 AND SITUACAO = "
                "'P' AND QUEMPAGA = 0")
               .integer();
    // SetUp changed only a document of company 1, so this one is invoiced with the demo's own
    // values.
    geraNota();
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO WHERE ID_FRETE_CTRC = :ID"), "1");
}

// A receivable names its client: a payer that is no client is refused, naming it.
TEST_F(FreteCtrc, AReceivableOfAPayerThatIsNoClientIsRefused)
{
    // 201 is the entity that pays the document chosen in SetUp. The client row stays, but no
    // longer leads to it.
    s->execute("UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = NULL WHERE ID_ENTIDADE = 201");
    expectRefused(
        [this] { geraNota(); },
        "não pode gerar o título a receber: o pagador FRIGORÍFICO SERRA AZUL S.A. não está cadastrado "
        "como cliente!");
}

// Released for emission, a document is invoiced and stays pending: printing it posts nothing more.
TEST_F(FreteCtrc, ADocumentReleasedForEmissionStaysPrintable)
{
    geraNota();
    const std::string faturado = postings();
    // Without this release a second call is refused as already invoiced; with it the call succeeds
    // and adds nothing.
    run("UPDATE NIMBO_PEC.FRETE_CTRC SET LIBERADO = 1, SITUACAO_CTE = 'D' WHERE ID_FRETE_CTRC = :ID");
    geraNota();
    EXPECT_EQ(postings(), faturado);
    // The release alone does not allow the repeat: once the situation leaves 'P', the refusal is
    // back.
    run("UPDATE NIMBO_PEC.FRETE_CTRC SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :ID");
    expectRefused([this] { geraNota(); }, "já foi faturado");
}

TEST_F(FreteCtrc, CancellingAnInvoicedDocumentPutsEverythingBack)
{
    const std::string antes = postings();
    // Cancelling needs a printed document; setting SITUACAO to 'I' below stands for the printing.
    expectRefused([this] { chama("cancela_frete"); }, "não foi impresso");
    geraNota();
    run("UPDATE NIMBO_PEC.FRETE_CTRC SET SITUACAO = 'I' WHERE ID_FRETE_CTRC = :ID");

    // a receivable already received holds the cancelling back
    run("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 10 WHERE SEQUENCIAL_TITULO_RECEBER = "
        "(SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO WHERE ID_FRETE_CTRC = :ID)");
    expectRefused([this] { chama("cancela_frete"); }, "já recebido");
    // postings() sums VALOR and not VALOR_RECEBIDO, so neither this reset nor the update above
    // enters the comparisons.
    s->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 0");

    chama("cancela_frete");
    std::string esperado = antes;
    // The document's state is the last part of the line, hence rfind. Cancelling may differ from
    // the starting line only by P turning into C. If "P:-" were absent, replace would throw and
    // the test would fail.
    esperado.replace(esperado.rfind("P:-"), 3, "C:-");
    EXPECT_EQ(postings(), esperado);
    EXPECT_EQ(q("SELECT USUARIO_CANCELAMENTO FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID"), "NIMBO");
    expectRefused([this] { chama("cancela_frete"); }, "já está cancelado");
    // Cancelling cleared the invoice link, yet the document still cannot be invoiced: its
    // situation decides.
    expectRefused([this] { geraNota(); }, "está cancelado e não pode ser faturado");
}

} // namespace
