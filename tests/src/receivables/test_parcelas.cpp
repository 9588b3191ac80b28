// The instalment generator opened as the receivable title detail opens it, over a title of its own:
// the numbers and due dates of the copies (days projected and fixed, across month ends), contract
// mode with its total to the cent, the answers that create nothing, and a series that stops
// (a number already used, a failing insert) leaving no instalment behind.

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "src/forms/base/U_Erro.h"
#include "src/receivables/U_GerarParcelasContasReceber.h"
#include "tests/support/PluginScreen.h"

#include <QTest>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::Click;

namespace {

// Runs the generator's modal form over one source title, key 9001, and compares what is left in
// the database with what a case expects. The fixture inserts that title and opens it in a query
// shared with the form, and gera() then plays the user inside the modal loop. Message boxes are
// scripted before the call that raises them. Results are read back by geradas(), through the keys
// recorded in CLAUSULA_IN, and by copias(), through the OBSERVACAO text that copies inherit. The
// splitting of a title number is tested at the end without form or database.
struct Parcela
{
    QString numero;
    // Dates are kept as DD/MM/YYYY text, the form TO_CHAR returns in geradas(), so they compare
    // without any conversion.
    QString vencimento;
    QString original;
    double valor;
    // The amounts are compared exactly as doubles, which suits whole values such as the 100 used
    // in the expected lists.
    bool operator==(const Parcela&) const = default;
};

// GoogleTest finds this by argument lookup and prints a readable row when a comparison of lists
// fails, so it has to stay in the namespace of Parcela.
void PrintTo(const Parcela& p, std::ostream* os)
{
    *os << p.numero.toStdString() << " " << p.vencimento.toStdString() << " " << p.original.toStdString()
        << " " << p.valor;
}

class Parcelas : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // The row must exist before the query below opens. It falls due on 12/01/2027 and has
        // 10/01/2027 as its original due date.
        criaTitulo(u"500/1"_s, u"10/01/2027"_s, 100);
        titulo = new db::TQuery();
        titulo->DatabaseName = u"Data_Base"_s;
        titulo->SetSQLText(
            uR"(SELECT SEQUENCIAL_TITULO_RECEBER CHAVE, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO,
       CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, NUMERO_TITULO
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = 9001)"_s);
        titulo->Open();
        gerador = Create<TF_GerarParcelasContasReceber>(Application);
        // The form only borrows the query; the fixture keeps ownership and deletes it in TearDown.
        gerador->Q_Titulo_Receber = titulo;
    }
    // The form goes before the query it points to. GoogleTest also calls this after a skipped or
    // failed SetUp, when both pointers may still be null.
    void TearDown() override
    {
        FreeAndNil(gerador);
        delete titulo;
        PluginScreenTest::TearDown();
    }

    // A title due on vencimento, its due date moved two days on (as past a weekend): the series
    // starts from the original due date.
    void criaTitulo(const QString& numero, const QString& vencimento, double valor, int chave = 9001)
    {
        // The columns that are not parameters are fixed. MULTA, customer and issue date are
        // checked on a copy later, and OBSERVACAO 'VENDA 500' is the mark copias() counts by, so a
        // title created here under another key is counted too.
        dbserver::Binds b{{"CHAVE", dbserver::Value(chave)},
                          {"NUMERO", dbserver::Value(numero.toStdString())},
                          {"VENCIMENTO", dbserver::Value(vencimento.toStdString())},
                          {"VALOR", dbserver::Value(valor)}};
        session->execute(
            "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
            "NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, "
            "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, MULTA, OBSERVACAO) VALUES (:CHAVE, 1, "
            ":NUMERO, 101, 1, TO_DATE('05/01/2027', 'DD/MM/YYYY'), TO_DATE(:VENCIMENTO, "
            "'DD/MM/YYYY') + 2, TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), :VALOR, 2.5, 'VENDA 500')",
            b);
    }
    // Rewrites the source in place, keeping key 9001 and the two days between the original and the
    // current due date.
    void mudaTitulo(const QString& numero, const QString& vencimento, double valor)
    {
        dbserver::Binds b{{"NUMERO", dbserver::Value(numero.toStdString())},
                          {"VENCIMENTO", dbserver::Value(vencimento.toStdString())},
                          {"VALOR", dbserver::Value(valor)}};
        session->execute(
            "UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO = :NUMERO, VALOR = :VALOR, "
            "DATA_VENCIMENTO_ORIGINAL = TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), "
            "DATA_VENCIMENTO = TO_DATE(:VENCIMENTO, 'DD/MM/YYYY') + 2 WHERE SEQUENCIAL_TITULO_RECEBER = 9001",
            b);
        // The query is reopened so that the form and the captions set in gera() work from the new
        // row, not the one fetched earlier.
        titulo->Close();
        titulo->Open();
    }

    // What the detail does on "Gerar Parcelas" in plain mode, then the user's count, mode and days,
    // and OK; the boxes the test expects come before.
    void gera(int parcelas, int modo, const QString& dias = u"30"_s,
              const std::function<void()>& antesDoOK = {})
    {
        // The caption takes the original due date, not the one moved two days on.
        gerador->Label3->SetCaption(
            titulo->FieldByName(u"DATA_VENCIMENTO_ORIGINAL"_s).AsDateTime().date().toString(u"dd/MM/yyyy"_s));
        gerador->Label7->SetCaption(
            db::FormatFloat(u"##,###,##0.00"_s, titulo->FieldByName(u"VALOR"_s).AsFloat()));
        gerador->Edit1->SetText(u"1"_s);
        // These four controls are visible in contract mode only, so modoContrato must be set
        // before gera() is called.
        for (TControl* c : std::initializer_list<TControl*>{gerador->Label5, gerador->Label8, gerador->Label6,
                                                            gerador->DBText1})
            c->SetVisible(modoContrato);
        gerador->AdrockRadioGroup1->SetItemIndex(modoContrato ? 0 : 1);
        // The handler is registered first because ShowModal does not return until the form is
        // closed.
        Script.WhenModal(u"F_GerarParcelasContasReceber"_s, [&](TForm& f) {
            // A test may run the same form several times, so this also shows that the key left by
            // an earlier run is back to 0 on opening.
            EXPECT_EQ(gerador->v_new_sequencial, 0);
            gerador->Edit1->SetText(QString::number(parcelas));
            gerador->AdrockRadioGroup1->SetItemIndex(modo);
            gerador->Edit2->SetText(dias);
            // Runs with the form already modal and filled in, which lets a test register a handler
            // for a second form that the OK will open.
            if (antesDoOK) antesDoOK();
            Click(gerador->B_OK);
            f.Close();
        });
        gerador->ShowModal();
    }
    // Queues the question with its two buttons; a test must also queue the box that follows the
    // answer, if one does.
    void esperaConfirmacao(TModalResult resposta = mrYes)
    {
        Script.Expect(mtInformation, u"Confirma a criação das parcelas?"_s)
            .Buttons({mbYes, mbNo})
            .Answer(resposta);
    }
    void esperaSucesso() { Script.Expect(mtWarning, u"Parcelas geradas com sucesso !"_s); }

    // The titles recorded under key 33, in key order.
    std::vector<Parcela> geradas()
    {
        std::vector<Parcela> r;
        auto c = session->query(
            "SELECT NUMERO_TITULO, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), "
            "TO_CHAR(DATA_VENCIMENTO_ORIGINAL, 'DD/MM/YYYY'), VALOR FROM NIMBO_FIN.TITULO_RECEBER "
            "WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 33) "
            "ORDER BY SEQUENCIAL_TITULO_RECEBER");
        while (c->next())
            r.push_back({QString::fromStdString(c->value(0).text()),
                         QString::fromStdString(c->value(1).text()),
                         QString::fromStdString(c->value(2).text()), c->value(3).toDouble()});
        return r;
    }
    double contagem(const char* sql) { return session->scalar(sql).toDouble(); }
    // Counts by the inherited text and not by key 33, so a copy that was inserted but never
    // recorded would still show up here.
    double copias()
    {
        return contagem("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE OBSERVACAO = 'VENDA 500' "
                        "AND SEQUENCIAL_TITULO_RECEBER <> 9001");
    }

    db::TQuery* titulo = nullptr;
    TF_GerarParcelasContasReceber* gerador = nullptr;
    bool modoContrato = false;
};

TEST_F(Parcelas, CopiesTheTitleWithTheNextNumbersAndTheirDueDates)
{
    struct Caso
    {
        const char* caso;
        QString numero;
        QString vencimento;
        int parcelas;
        // 0 keeps the source's original due date for all copies; 1 adds the days once more for
        // each copy.
        int modo;
        QString dias;
        std::vector<std::pair<QString, QString>> esperadas; // number, due date
    };
    // With 30 days, 10/01/2027 gives 09/02, 11/03 and 10/04; counting from the moved date 12/01
    // would give 11/02 first. The copies are joined with a hyphen even when the source has a
    // slash, and a suffix is dropped: 12-1-A is followed by 12-2.
    const Caso casos[] = {
        {"30 days apart",
         u"500/1"_s,
         u"10/01/2027"_s,
         3,
         1,
         u"30"_s,
         {{u"500-2"_s, u"09/02/2027"_s}, {u"500-3"_s, u"11/03/2027"_s}, {u"500-4"_s, u"10/04/2027"_s}}},
        {"fixed",
         u"500/1"_s,
         u"10/01/2027"_s,
         3,
         0,
         u"30"_s,
         {{u"500-2"_s, u"10/01/2027"_s}, {u"500-3"_s, u"10/01/2027"_s}, {u"500-4"_s, u"10/01/2027"_s}}},
        {"from a month's end, over February of a leap year",
         u"77-4"_s,
         u"31/01/2028"_s,
         2,
         1,
         u"29"_s,
         {{u"77-5"_s, u"29/02/2028"_s}, {u"77-6"_s, u"29/03/2028"_s}}},
        {"over the year's end", u"12-1-A"_s, u"31/12/2026"_s, 1, 1, u"31"_s, {{u"12-2"_s, u"31/01/2027"_s}}},
        {"an instalment that is no number starts at 1",
         u"500/A"_s,
         u"10/01/2027"_s,
         2,
         1,
         u"10"_s,
         {{u"500-1"_s, u"20/01/2027"_s}, {u"500-2"_s, u"30/01/2027"_s}}},
        {"a number without separator has no prefix",
         u"41"_s,
         u"10/01/2027"_s,
         1,
         1,
         u"1"_s,
         {{u"42"_s, u"11/01/2027"_s}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // The first two cases both create 500-2 to 500-4 for the same customer and issue date, so
        // copies left by one would stop the next as numbers already used.
        session->execute("DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER <> 9001 "
                         "AND OBSERVACAO = 'VENDA 500'");
        // Emptied so that geradas() and the MAX below see the keys of this case alone.
        session->execute("DELETE FROM NIMBO.CLAUSULA_IN");
        mudaTitulo(c.numero, c.vencimento, 100);
        esperaConfirmacao();
        esperaSucesso();
        gera(c.parcelas, c.modo, c.dias);
        Script.Verify();
        std::vector<Parcela> esperadas;
        // Both dates of a copy are the same: the two days between the source's dates are not
        // carried over.
        for (const auto& [numero, vencimento] : c.esperadas)
            esperadas.push_back({numero, vencimento, vencimento, 100});
        EXPECT_EQ(geradas(), esperadas);
        // After a run the form holds the number and the key of the last copy.
        EXPECT_EQ(gerador->v_numero_titulo, c.esperadas.back().first);
        EXPECT_EQ(gerador->v_new_sequencial,
                  contagem("SELECT MAX(NUMERO) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 33"));
    }
    // the source stays as it was, and the copies carry its other columns
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9001 "
                       "AND NUMERO_TITULO = '41' AND VALOR = 100"),
              1);
    // This check and the one before it rest on the last case, number 41, so a case added after it
    // would need both changed.
    EXPECT_EQ(
        contagem("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '42' AND MULTA = 2.5 "
                 "AND CODIGO_CLIENTE = 101 AND TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') = '05/01/2027'"),
        1);
    EXPECT_FALSE(database().InTransaction());
}

// The typed count includes the source title, so 3 creates two copies, and count times value must
// equal the contract's VALOR: 3 x 100 passes against 300 and is refused against 299.99.
TEST_F(Parcelas, ContractModeCountsTheTitleAsTheFirstAndWantsTheContractsTotalToTheCent)
{
    modoContrato = true;
    db::TQuery contrato;
    contrato.DatabaseName = u"Data_Base"_s;
    gerador->DS_Contrato->SetDataSet(&contrato);
    // Selecting a constant from DUAL gives a one-row contract, so no contract has to be stored.
    const auto abreContrato = [&](const char* valor) {
        contrato.Close();
        contrato.SetSQLText(u"SELECT %1 VALOR FROM DUAL"_s.arg(QLatin1String(valor)));
        contrato.Open();
    };

    abreContrato("299.99");
    esperaConfirmacao();
    Script.Expect(mtError, u"Valor total parcelas diferente do valor do contrato !"_s);
    gera(3, 0);
    // Answering Yes is not enough: with the total one cent off, no copy is made and no key is
    // kept.
    EXPECT_EQ(copias(), 0);
    EXPECT_EQ(gerador->v_new_sequencial, 0);

    abreContrato("300");
    esperaConfirmacao();
    esperaSucesso();
    gera(3, 0);
    EXPECT_EQ(geradas(), (std::vector<Parcela>{{u"500-2"_s, u"10/01/2027"_s, u"10/01/2027"_s, 100},
                                               {u"500-3"_s, u"10/01/2027"_s, u"10/01/2027"_s, 100}}));

    // three times 33.33 is 99.99 on paper, whatever the floating point makes of it
    session->execute("DELETE FROM NIMBO.CLAUSULA_IN");
    // The number changes to 600 because 500-2 and 500-3 from the previous step are still in the
    // table and would clash.
    mudaTitulo(u"600/1"_s, u"10/01/2027"_s, 33.33);
    abreContrato("99.99");
    esperaConfirmacao();
    esperaSucesso();
    gera(3, 0);
    EXPECT_EQ(geradas().size(), 2u);

    // the title alone is the whole contract: nothing to copy
    session->execute("DELETE FROM NIMBO.CLAUSULA_IN");
    abreContrato("33.33");
    esperaConfirmacao();
    esperaSucesso();
    // The success box appears although no copy is made, and the key stays 0.
    gera(1, 0);
    EXPECT_TRUE(geradas().empty());
    EXPECT_EQ(gerador->v_new_sequencial, 0);
}

TEST_F(Parcelas, NoOrNothingToCopyCreatesNothing)
{
    esperaConfirmacao(mrNo);
    gera(3, 1);
    EXPECT_EQ(copias(), 0);

    esperaConfirmacao();
    esperaSucesso();
    // A count of zero is accepted in plain mode: the question and the success box both appear,
    // with nothing created.
    gera(0, 1);
    EXPECT_EQ(copias(), 0);
    EXPECT_EQ(gerador->v_new_sequencial, 0);
}

TEST_F(Parcelas, AnEmptyCountIsAskedFor)
{
    // plain mode, as the detail opens it
    gerador->Label6->SetVisible(false);
    gerador->DBText1->SetVisible(false);
    Script.WhenModal(u"F_GerarParcelasContasReceber"_s, [&](TForm& f) {
        // Moving the focus between the edits needs an active window, so the test waits for it
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        gerador->Edit1->SetFocus();
        gerador->Edit1->SetText(QString());
        Script.Expect(mtError, u"Digite a quantidade de parcelas !"_s);
        // Leaving the empty count shows the error and aborts the move, so the focus stays where it
        // was; with 2 typed in, the same move succeeds.
        EXPECT_THROW(gerador->Edit2->SetFocus(), EAbort);
        EXPECT_TRUE(gerador->Edit1->Focused());
        gerador->Edit1->SetText(u"2"_s);
        gerador->Edit2->SetFocus();
        EXPECT_TRUE(gerador->Label4->Visible());
        f.Close();
    });
    gerador->ShowModal();
    EXPECT_EQ(copias(), 0);
}

TEST_F(Parcelas, ANumberAlreadyUsedStopsTheSeriesWithNothingCreated)
{
    // Shares customer, issue date, species and company with the source, so it clashes with the
    // second copy. The first one, 500-2, must not remain either.
    criaTitulo(u"500-3"_s, u"10/03/2027"_s, 100, 9002);
    esperaConfirmacao();
    Script.Expect(mtWarning, u"Operação não permitida! Já existe um título a receber com este mesmo número, "
                             u"cliente, data emissão, espécie e empresa!"_s);
    gera(3, 1);
    EXPECT_EQ(copias(), 1); // the one that was there
    EXPECT_TRUE(geradas().empty());
    EXPECT_EQ(gerador->v_new_sequencial, 0);
    EXPECT_FALSE(database().InTransaction());
}

TEST_F(Parcelas, AFailingInsertLeavesNoInstalment)
{
    // the third key the series draws is taken already
    const double proxima = session->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").toDouble();
    // If the draw above gave n, the series gets n+1, n+2 and n+3, and the last is occupied here.
    // The number OUTRO keeps the duplicate number check out of the way, so the insert itself
    // fails.
    criaTitulo(u"OUTRO"_s, u"10/03/2027"_s, 100, int(proxima) + 3);
    esperaConfirmacao();
    QString erro;
    // The error form opens from the click on OK while the generator is still modal, so its handler
    // has to be registered from inside that loop.
    gera(4, 1, u"30"_s, [&] {
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
    });
    // A text in the error form shows that the series really failed, and was not merely refused or
    // empty.
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(copias(), 1); // the title in the way
    EXPECT_TRUE(geradas().empty());
    EXPECT_EQ(gerador->v_new_sequencial, 0);
    EXPECT_FALSE(database().InTransaction());
}

TEST_F(Parcelas, ATitleWithUnsavedChangesIsSavedFirst)
{
    int gravacoes = 0;
    // Takes the place of the detail's save: it counts the call and cancels the edit, which brings
    // the query back to browse state so that the series can go on.
    gerador->GravaTitulo = [&] {
        ++gravacoes;
        titulo->Cancel();
    };
    // Puts the query in edit state, the condition under which the generator calls GravaTitulo.
    titulo->Edit();
    esperaConfirmacao();
    esperaSucesso();
    gera(1, 1);
    EXPECT_EQ(gravacoes, 1);
    EXPECT_EQ(geradas().size(), 1u);
}

TEST(NumeroTitulo, TakenApartAroundTheSeparator)
{
    struct Caso
    {
        QString numero, separador, prefixo, parcela, sufixo;
    };
    // A slash splits the number even when another separator is given, and blanks around the
    // instalment are trimmed: "123/ 7 " gives 123 and 7. Without a separator the whole text is the
    // instalment, and when nothing follows the separator, as in "123-", the instalment is 1.
    const Caso casos[] = {
        {u"123/2"_s, u"-"_s, u"123"_s, u"2"_s, QString()},   {u"123-2-A"_s, u"-"_s, u"123"_s, u"2"_s, u"A"_s},
        {u"123"_s, u"-"_s, QString(), u"123"_s, QString()},  {u"123-"_s, u"-"_s, u"123"_s, u"1"_s, QString()},
        {u"123/ 7 "_s, u"."_s, u"123"_s, u"7"_s, QString()}, {u"AB.3.X"_s, u"."_s, u"AB"_s, u"3"_s, u"X"_s},
        {u"9-8"_s, QString(), u"9"_s, u"8"_s, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        const TNumeroTituloParcela r = DecompoeNumeroTitulo(c.numero, c.separador);
        EXPECT_EQ(r.Prefixo, c.prefixo);
        EXPECT_EQ(r.Parcela, c.parcela);
        EXPECT_EQ(r.Sufixo, c.sufixo);
    }
}

} // namespace
