// The instalments of a payable, made from the payable detail over payables of the test's own: the
// numbers that follow the source's, the due dates of each rule (across month ends), the rest of
// an entry invoice on the last instalment with the cost lines adjusted to the cent, a forecast's
// company and issue date, a series refused or failing with nothing written, and the detail's
// button with an empty value and after a series.

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/payables/U_GerarParcelasContasPagar.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/Accelerators.h"
#include "tests/support/vcl/VclTesting.h"

#include <functional>
#include <optional>
#include <vector>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::Click;

namespace {

// An instalment as read back from the table, with the due date as DD/MM/YYYY text. The defaulted
// comparison is exact on the value too, which suits amounts such as 250 or 120 that a double holds
// exactly.
struct Parcela
{
    std::string numero;
    std::string vencimento;
    double valor;
    bool operator==(const Parcela&) const = default;
};

// GoogleTest finds this by its name and argument type, so a failed comparison prints the
// instalment and not its bytes.
void PrintTo(const Parcela& p, std::ostream* os)
{
    *os << p.numero << " " << p.vencimento << " " << p.valor;
}

TEST(NumeroParcela, FollowsTheSourcesInstalment)
{
    // The number after the dash is counted on and a part after the slash is kept: "NF10-2/3" gives
    // "NF10-3/3". Digits without a dash are counted as the instalment with nothing before it, so
    // "123" gives "-124". Letters after the dash start at 1, while nothing after the dash starts
    // at 2.
    const struct
    {
        const char* fonte;
        const char* primeira;
        const char* segunda;
    } casos[] = {
        {"NF10-2", "NF10-3", "NF10-4"},    {"NF10-2/3", "NF10-3/3", "NF10-4/3"},
        {"123", "-124", "-125"},           {"NF10-A", "NF10-1", "NF10-2"},
        {"NF10-", "NF10-2", "NF10-3"},     {"NF10/ 7 /12", "NF10-8/12", "NF10-9/12"},
        {"A-1-2/3", "A-2/2/3", "A-3/2/3"}, // the suffix as it was written
    };
    for (const auto& c : casos) {
        const TPartesNumeroParcela p = PartesNumeroParcela(QString::fromLatin1(c.fonte));
        // The next number is worked out once from the parts, and the second one is written from
        // the same parts with n + 1, as a series does when it goes on.
        const qint64 n = ProximaParcela(p);
        EXPECT_EQ(NumeroParcela(p, n), QString::fromLatin1(c.primeira)) << c.fonte;
        EXPECT_EQ(NumeroParcela(p, n + 1), QString::fromLatin1(c.segunda)) << c.fonte;
    }
}

// Each test writes its source payable, says which boxes it expects, drives the dialogs through
// gera or altera, and then reads the instalments back from the tables. Expectations have to be set
// before the dialogs run, because the boxes appear while those calls are still under way.
class ParcelasPagar : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // The forms are not created when the base set-up skipped or failed, so both pointers stay
        // null and TearDown has to allow for that.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Pagar>(Application);
        // The detail is reached through its global pointer, read only once the list has been
        // created.
        detalhe = F_Titulo_Pagar_Detalhe;
    }
    void TearDown() override
    {
        // The list is freed before the base class takes down what the forms work on. It is null
        // when SetUp returned early.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // A payable of supplier 101 in company 1, species DUP, issued on 05/01/2027.
    double criaTitulo(const std::string& numero, double valor, const std::string& vencimento = "31/01/2027",
                      const char* origem = "D", std::optional<double> nota = {})
    {
        // The key comes from the sequence, which lets the queries below tell later payables from
        // the source by a greater key.
        const double chave = session->nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
        // VENCIMENTO is bound once but fills both the due date and the original due date. NOTA is
        // bound as null when the payable has no entry invoice.
        dbserver::Binds b{{"CHAVE", dbserver::Value(chave)},
                          {"NUMERO", dbserver::Value(numero)},
                          {"VENCIMENTO", dbserver::Value(vencimento)},
                          {"VALOR", dbserver::Value(valor)},
                          {"ORIGEM", dbserver::Value(std::string(origem))},
                          {"NOTA", nota ? dbserver::Value(*nota) : dbserver::Value()}};
        // The note 'PARCELAS' is the mark by which parcelas() and custos() find the rows, so they
        // count on an instalment keeping its source's note. Species 7 is the one whose cost rule a
        // later test switches on and off.
        session->execute(
            "INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, "
            "CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, "
            "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, MULTA, CODIGO_INDICE, SITUACAO_APROVACAO, "
            "SEQUENCIAL_NOTA_ENTRADA, OBSERVACAO, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:CHAVE, 1, 1, 101, "
            ":NUMERO, 7, :ORIGEM, TO_DATE('05/01/2027', 'DD/MM/YYYY'), TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), "
            "TO_DATE(:VENCIMENTO, 'DD/MM/YYYY'), :VALOR, 2.5, 1, 'N', :NOTA, 'PARCELAS', 'NIMBO', SYSDATE)",
            b);
        // Remembers the newest payable as the source. A test that creates another one after its
        // source has to put this back.
        fonte = chave;
        return chave;
    }
    void linhaDeCusto(double chave, double empenho, double valor)
    {
        // Line keys also come from a sequence, so ordering by them gives the lines in the order
        // they were written.
        dbserver::Binds b{{"ID", dbserver::Value(session->nextValue("NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"))},
                          {"CHAVE", dbserver::Value(chave)},
                          {"EMPENHO", dbserver::Value(empenho)},
                          {"VALOR", dbserver::Value(valor)}};
        session->execute(
            "INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
            "CODIGO_EMPENHO, VALOR, OBSERVACAO) VALUES (:ID, :CHAVE, :EMPENHO, :VALOR, 'LINHA')",
            b);
    }
    // An entry invoice of that total whose payable is entered with its first instalment.
    double notaEntrada(double total)
    {
        // The invoice key is fixed, so a test that needs a second invoice deletes the first one
        // before calling this again.
        dbserver::Binds b{{"TOTAL", dbserver::Value(total)}};
        session->execute(
            "INSERT INTO NIMBO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
            "CODIGO_FORNECEDOR, NOTA_ENTRADA, DATA_EMISSAO, ORIGEM, VALOR_TOTAL) VALUES (990001, 1, "
            "101, 7701, TO_DATE('05/01/2027', 'DD/MM/YYYY'), 'M', :TOTAL)",
            b);
        return 990001;
    }

    // The payable of that key opened in the detail as the list's change opens it; inside, the user's
    // work in the dialog, which the detail then closes.
    void altera(double chave, const std::function<void()>& f)
    {
        lista->SQL_INICIAL_Filtro = lista->Q_TituloPagar->SQL().join(QLatin1Char('\n'));
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_TituloPagar;
        // The query is closed before its parameters change and opened again with the key of the
        // one payable wanted.
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        // The handler is registered before the click, since the click returns only after the
        // dialog has closed. The work in f therefore runs with the detail open on the payable.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& d) {
            f();
            d.Close();
        });
        lista->B_Altera->Click();
        // Checked after the dialog is gone, so that a box or dialog that was expected but did not
        // appear fails the test here.
        Script.Verify();
    }
    // "Gerar Parcelas" on the payable of that key: the generator as the detail prepares it, then
    // the user's choices and OK. The boxes the test expects come before; afterwards `naTela` holds
    // the payable the detail went on with.
    void gera(double chave, const std::function<void(TF_GerarParcelasContasPagar&)>& escolhe,
              const std::function<void()>& depois = {})
    {
        // Two dialogs are nested: altera opens the detail, and inside it the button's handler
        // opens the generator. The inner script first checks the defaults (one instalment, the
        // third due date rule, Label6 hidden), then lets the test choose, and presses OK.
        altera(chave, [&] {
            Script.WhenModal(u"F_GerarParcelasContasPagar"_s, [&](TForm& f) {
                auto& g = static_cast<TF_GerarParcelasContasPagar&>(f);
                EXPECT_EQ(g.Edit1->Text(), u"1"_s);
                EXPECT_EQ(g.AdrockRadioGroup1->ItemIndex(), 2);
                EXPECT_FALSE(g.Label6->isVisible());
                escolhe(g);
                Click(g.B_OK);
                // Closed whether OK made the series or refused it, so the detail's handler can go
                // on in both cases.
                f.Close();
            });
            // The handler is called directly, which does not depend on the button being enabled.
            // The last test goes through the button itself.
            detalhe->b_parcelaClick(detalhe->b_parcela);
            // Read after the generator has closed but before the detail does, while the query
            // still stands on the payable the detail went on with.
            naTela = lista->Q_TituloPagar->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
            // Runs with the detail still open, for changes that must be in place before it closes.
            if (depois) depois();
        });
    }
    // The confirmation is expected before the success or refusal box, in the order in which they
    // appear.
    void esperaConfirmacao()
    {
        Script.Expect(mtInformation, u"Confirma a criação das parcelas?"_s)
            .Buttons({mbYes, mbNo})
            .Answer(mrYes);
    }
    void esperaSucesso() { Script.Expect(mtInformation, u"Parcelas geradas com sucesso !"_s); }

    // The instalments made from the source, in key order.
    std::vector<Parcela> parcelas()
    {
        std::vector<Parcela> r;
        dbserver::Binds b{{"FONTE", dbserver::Value(fonte)}};
        // The source carries the same note, and the greater key is what leaves it out. Instalments
        // made from an earlier source have smaller keys than the current one and drop out as well.
        auto c = session->query("SELECT NUMERO_TITULO, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), VALOR "
                                "FROM NIMBO_FIN.TITULO_PAGAR WHERE OBSERVACAO = 'PARCELAS' "
                                "AND SEQUENCIAL_TITULO_PAGAR > :FONTE ORDER BY SEQUENCIAL_TITULO_PAGAR",
                                b);
        while (c->next())
            r.push_back({c->value(0).text(), c->value(1).text(), c->value(2).toDouble()});
        return r;
    }
    // The cost lines of each instalment in the order written, as cents.
    std::vector<std::vector<qint64>> custos()
    {
        std::vector<std::vector<qint64>> r;
        dbserver::Binds b{{"FONTE", dbserver::Value(fonte)}};
        // The join gives one row for each cost line, ordered by payable and then by line. An
        // instalment without cost lines gives no row and so no group.
        auto c = session->query(
            "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.VALOR, C.VALOR FROM NIMBO_FIN.TITULO_PAGAR T, "
            "NIMBO_FIN.CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = "
            "T.SEQUENCIAL_TITULO_PAGAR AND T.OBSERVACAO = 'PARCELAS' AND "
            "T.SEQUENCIAL_TITULO_PAGAR > :FONTE ORDER BY 1, C.ID_CUSTO_TITULO_PAGAR",
            b);
        // No key is negative, so the first row always opens a group before back() is used.
        double atual = -1;
        while (c->next()) {
            if (c->value(0).toDouble() != atual) r.emplace_back();
            atual = c->value(0).toDouble();
            // Rounded and not cut off, because an amount such as 66.67 times 100 may fall just
            // under 6667 in a double.
            r.back().push_back(std::llround(c->value(2).toDouble() * 100));
        }
        return r;
    }

    // Stays null when the set-up stopped early.
    TF_Titulo_Pagar* lista = nullptr;
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
    // Key of the payable last written by criaTitulo, the lower bound for parcelas() and custos().
    double fonte = 0;
    // Key of the payable on which the detail stood after the generator closed, set by gera.
    double naTela = 0;
};

TEST_F(ParcelasPagar, DueDatesByEachRuleAcrossMonthEnds)
{
    const struct
    {
        const char* numero;
        const char* base;
        // Index of the due date rule in the radio group: 0 repeats one fixed date, 1 goes month by
        // month, 2 adds a number of days.
        int prazo;
        // Typed in every case but it decides the dates only under rule 2. From 31/01/2027, 30 days
        // lead to 02/03, as February has 28 days, then to 01/04 and 01/05.
        const char* dias;
        std::vector<const char*> vencimentos;
    } casos[] = {
        {"DF-1", "31/01/2027", 0, "30", {"31/01/2027", "31/01/2027", "31/01/2027"}},
        // a month's end, or a day the month lacks, gives the month's last day
        {"DM-1", "31/01/2027", 1, "30", {"28/02/2027", "31/03/2027", "30/04/2027"}},
        {"DN-1", "28/02/2027", 1, "30", {"31/03/2027", "30/04/2027", "31/05/2027"}},
        {"DP-1", "31/01/2027", 2, "30", {"02/03/2027", "01/04/2027", "01/05/2027"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        criaTitulo(c.numero, 250, c.base);
        // The three expectations of a round are renewed here, as each one is used up by a single
        // box.
        esperaConfirmacao();
        esperaSucesso();
        gera(fonte, [&](TF_GerarParcelasContasPagar& g) {
            // "Data Fixa" starts again from the payable's original due date
            EXPECT_EQ(g.cxDateEdit1->Date(), QDate::fromString(QString::fromLatin1(c.base), u"dd/MM/yyyy"_s));
            g.Edit1->SetText(u"3"_s);
            g.AdrockRadioGroup1->SetItemIndex(c.prazo);
            EXPECT_EQ(g.cxDateEdit1->isVisible(), c.prazo == 0);
            EXPECT_EQ(g.edtDiaFixo->isVisible(), c.prazo == 1);
            EXPECT_EQ(g.Edit2->isVisible(), c.prazo == 2);
            g.Edit2->SetText(QString::fromLatin1(c.dias));
        });
        const std::vector<Parcela> p = parcelas();
        // Stops the test before p[i] could reach past the end.
        ASSERT_EQ(p.size(), 3u);
        // The sources end in -1, so instalment i is numbered i + 2: "DF-1" gives DF-2, DF-3 and
        // DF-4.
        const std::string prefixo = std::string(c.numero).substr(0, 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p[i], (Parcela{prefixo + "-" + std::to_string(i + 2), c.vencimentos[i], 250}));
    }
}

TEST_F(ParcelasPagar, TheLastInstalmentTakesTheInvoicesRestWithItsCostsToTheCent)
{
    // The source of 300 belongs to an invoice of 1000, which leaves 700. One instalment takes all
    // 700: the first line keeps 200 and the last gets 500. With three, two take 300 and the last
    // 100; its lines split 200 to 100, giving 66.67 and the remaining 33.33.
    const struct
    {
        int n;
        std::vector<double> valores;
        std::vector<std::vector<qint64>> linhas; // cents
    } casos[] = {
        // the last line takes what the instalment's value leaves
        {1, {700}, {{20000, 50000}}},
        // 1000 - 3 x 300: the last line would fall below nothing, so the lines are spread in their
        // proportions and the rounding goes to the last
        {3, {300, 300, 100}, {{20000, 10000}, {20000, 10000}, {6667, 3333}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        // Clears the previous round, the payables before the invoice they refer to, and frees the
        // fixed key for notaEntrada.
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 990001");
        session->execute("DELETE FROM NIMBO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 990001");
        // The invoice is an argument, so its row is written before the payable that points to it.
        const double chave = criaTitulo("NE7701-1", 300, "10/02/2027", "M", notaEntrada(1000));
        // The two lines add up to the payable's 300, so the source itself starts with a matching
        // split.
        linhaDeCusto(chave, 31101, 200);
        linhaDeCusto(chave, 31102, 100);
        esperaConfirmacao();
        esperaSucesso();
        gera(chave, [&](TF_GerarParcelasContasPagar& g) {
            // Before OK the label shows the source's value; after the series it shows the last
            // instalment's.
            EXPECT_EQ(g.Label7->Caption(), u"300,00"_s);
            g.Edit1->SetText(QString::number(c.n));
        });
        const std::vector<Parcela> p = parcelas();
        ASSERT_EQ(p.size(), c.valores.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_DOUBLE_EQ(p[i].valor, c.valores[i]) << i;
        EXPECT_EQ(custos(), c.linhas);
        // the dialog shows the last instalment's value
        EXPECT_EQ(F_GerarParcelasContasPagar->Label7->Caption(),
                  db::FormatFloat(u"#,##0.00"_s, c.valores.back()));
    }
    // three lines that do not divide evenly still add up to the instalment
    session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 990001");
    session->execute("DELETE FROM NIMBO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 990001");
    const double chave = criaTitulo("NE7702-1", 1000, "10/02/2027", "M", notaEntrada(1500));
    // The instalment gets 1500 - 1000 = 500, half of the source. Keeping the first two lines would
    // already take 666.66, so all three are spread: 166.67 and 166.67, and the last takes the
    // 166.66 left over.
    for (double v : {333.33, 333.33, 333.34})
        linhaDeCusto(chave, 31101, v);
    esperaConfirmacao();
    esperaSucesso();
    gera(chave, [](TF_GerarParcelasContasPagar& g) { g.Edit1->SetText(u"1"_s); });
    ASSERT_EQ(parcelas().size(), 1u);
    EXPECT_DOUBLE_EQ(parcelas()[0].valor, 500);
    EXPECT_EQ(custos(), (std::vector<std::vector<qint64>>{{16667, 16667, 16666}}));
}

TEST_F(ParcelasPagar, AForecastTakesTheDialogsCompanyAndIssueDate)
{
    criaTitulo("PV-1", 410.5);
    esperaConfirmacao();
    esperaSucesso();
    gera(fonte, [this](TF_GerarParcelasContasPagar& g) {
        g.Edit1->SetText(u"2"_s);
        // The panel belongs to the forecast choice, item 1, and must not show before it.
        EXPECT_FALSE(g.Panel2->isVisible());
        g.cxRadioGroup1->SetItemIndex(1);
        // the panel comes with the payable's own company and issue date
        EXPECT_TRUE(g.Panel2->isVisible());
        EXPECT_EQ(g.EditEmpresaLocal->Text(), u"1"_s);
        EXPECT_EQ(g.Label10->Caption(), u"FRIGORÍFICO SERRA AZUL S.A."_s);
        // one owner per Alt key whichever rule shows its box
        for (int prazo : {0, 1, 2}) {
            // The loop ends on rule 2, the default, so the instalments below are still dated by
            // that rule.
            g.AdrockRadioGroup1->SetItemIndex(prazo);
            EXPECT_EQ(vcl::testing::RepeatedAccelerators(&g), QStringList()) << prazo;
        }
        EXPECT_EQ(g.cxDateEdit2->Date(), QDate(2027, 1, 5));
        // the local company chosen in its search, among those the user may work for
        Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm&) {
            // The search must list as many companies as the permitted companies view allows; the
            // count is taken from the database and not written here as a number.
            db::TQuery& q = *F_PesquisaGlobal2->Query;
            EXPECT_EQ(q.RecordCount(),
                      session
                          ->scalar("SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN "
                                   "(SELECT CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS)")
                          .integer());
            // An absent company ends the handler here, before OK could choose some other row.
            ASSERT_TRUE(q.Locate(u"Código Empresa"_s, QVariant(3), 0));
            Click(F_PesquisaGlobal2->B_OK);
        });
        Click(g.B_Local);
        EXPECT_EQ(g.Label10->Caption(), u"SERRA AZUL TRANSPORTES LTDA"_s);
        // Setting the text does not stand for leaving the box, so the exit handler is called by
        // hand. Going to 1 and back to 3 makes the name change both ways, which shows that it
        // follows the code typed.
        g.EditEmpresaLocal->SetText(u"1"_s);
        g.EditEmpresaLocalExit(g.EditEmpresaLocal);
        EXPECT_EQ(g.Label10->Caption(), u"FRIGORÍFICO SERRA AZUL S.A."_s);
        g.EditEmpresaLocal->SetText(u"3"_s);
        g.EditEmpresaLocalExit(g.EditEmpresaLocal);
        EXPECT_EQ(g.Label10->Caption(), u"SERRA AZUL TRANSPORTES LTDA"_s);
        // Differs from the source's 05/01/2027, so the rows read below show which of the two dates
        // was used.
        g.cxDateEdit2->SetDate(QDate(2027, 1, 10));
    });
    // A second source moves `fonte` past the PV instalments, which is why the query below picks
    // its rows by number and not through parcelas().
    criaTitulo("MO-1", 410.5);
    esperaConfirmacao();
    esperaSucesso();
    gera(fonte, [](TF_GerarParcelasContasPagar& g) {
        g.Edit1->SetText(u"1"_s);
        // shown and hidden again: the origin is kept
        g.cxRadioGroup1->SetItemIndex(1);
        g.EditEmpresaLocal->SetText(u"3"_s);
        // Company 3 was typed while the panel was shown. With the choice back at 0 it must have no
        // effect: MO-2 is expected with origin D, company 1 and the source's issue date.
        g.cxRadioGroup1->SetItemIndex(0);
        EXPECT_FALSE(g.Panel2->isVisible());
    });
    auto c = session->query(
        "SELECT NUMERO_TITULO, ORIGEM, CODIGO_EMPRESA_LOCAL, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), MULTA, "
        "CODIGO_FORNECEDOR, USUARIO_CRIACAO FROM NIMBO_FIN.TITULO_PAGAR WHERE OBSERVACAO = 'PARCELAS' AND "
        "NUMERO_TITULO IN ('PV-2', 'PV-3', 'MO-2') ORDER BY SEQUENCIAL_TITULO_PAGAR");
    // Going through double gives one spelling for each number, "3" or "2.5". It reads the cursor's
    // current row, so it is of use only inside the loop.
    auto numero = [&c](int i) { return QString::number(c->value(i).toDouble()).toStdString(); };
    std::vector<std::string> linhas;
    while (c->next())
        linhas.push_back(c->value(0).text() + " " + c->value(1).text() + " " + numero(2) + " " +
                         c->value(3).text() + " " + numero(4) + " " + numero(5) + " " + c->value(6).text());
    // The forecasts differ from their source in origin (P), local company and issue date; the
    // fine, supplier and user are the same for all three rows.
    EXPECT_EQ(linhas, (std::vector<std::string>{"PV-2 P 3 10/01/2027 2.5 101 NIMBO",
                                                "PV-3 P 3 10/01/2027 2.5 101 NIMBO",
                                                "MO-2 D 1 05/01/2027 2.5 101 NIMBO"}));
}

TEST_F(ParcelasPagar, ARefusedOrFailingSeriesWritesNothing)
{
    const struct
    {
        const char* caso;
        const char* numero;
        // Runs once the source and its cost line exist and the confirmation is expected, so that
        // its own box comes second.
        std::function<void()> prepara;
        std::function<void(TF_GerarParcelasContasPagar&)> escolhe;
    } casos[] = {
        {"duplicate in the middle",
         "DU-1",
         [this] {
             // DU-3 is the second number of the series from DU-1, so the clash comes after DU-2
             // has had its turn. Creating it moves `fonte`, which is set back to the real source.
             const double antes = fonte;
             criaTitulo("DU-3", 10);
             fonte = antes;
             Script.Expect(mtWarning, u"Operação não permitida! Já existe um título a pagar com este mesmo "
                                      u"número, fornecedor, espécie e empresa!"_s);
         },
         {}},
        {"forecast without a company", "SE-1",
         [this] { Script.Expect(mtError, u"É necessário informar a Empresa Local!  "_s); },
         [](TF_GerarParcelasContasPagar& g) {
             // The forecast is chosen first, since that brings the panel with the payable's own
             // company, which is then blanked.
             g.cxRadioGroup1->SetItemIndex(1);
             g.EditEmpresaLocal->SetText(QString());
         }},
        {"forecast without an issue date", "SD-1",
         [this] { Script.Expect(mtError, u"É necessário informar data de Emissão!  "_s); },
         [](TF_GerarParcelasContasPagar& g) {
             g.cxRadioGroup1->SetItemIndex(1);
             g.cxDateEdit2->SetDate(QDate());
         }},
        {"a split that does not match",
         "RA-1",
         [this] {
             // Makes the cost split compulsory for the species that criaTitulo uses. The line is
             // then set one cent short of the 1000 to force the mismatch.
             session->execute("UPDATE NIMBO_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 1 "
                              "WHERE SEQUENCIAL_ESPECIE_TITULO = 7");
             dbserver::Binds b{{"FONTE", dbserver::Value(fonte)}};
             session->execute("UPDATE NIMBO_FIN.CUSTO_TITULO_PAGAR SET VALOR = 999.99 WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = :FONTE",
                              b);
             Script.Expect(
                 mtError,
                 u"O total do rateio custo ( 999,99 ) não confere com o \r\nvalor do título ( 1.000,00 ) !"_s);
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const double chave = criaTitulo(c.numero, 1000);
        // The split matches the value in every case; only the last case spoils it.
        linhaDeCusto(chave, 31101, 1000);
        esperaConfirmacao();
        c.prepara();
        gera(
            chave,
            [&](TF_GerarParcelasContasPagar& g) {
                g.Edit1->SetText(u"4"_s);
                // An empty function may not be called, and two of the cases make no choice of
                // their own.
                if (c.escolhe) c.escolhe(g);
            },
            [&] {
                // the close checks the split too
                session->execute("UPDATE NIMBO_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 0 "
                                 "WHERE SEQUENCIAL_ESPECIE_TITULO = 7");
            });
        // Each source ends in -1, so the first instalment would end in -2. Neither the sources nor
        // the DU-3 row match, and a single row left by any case so far would be counted.
        EXPECT_EQ(
            session
                ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE OBSERVACAO = 'PARCELAS' AND "
                         "NUMERO_TITULO LIKE '%-2'")
                .toDouble(),
            0);
        EXPECT_EQ(F_GerarParcelasContasPagar->v_new_sequencial, 0);
        EXPECT_DOUBLE_EQ(naTela, chave); // the detail stays on the source
        // A refusal must not leave a transaction open for the next case.
        EXPECT_FALSE(database().InTransaction());
    }

    // a number that no longer fits the column fails at the second insert: the first goes too
    const double chave = criaTitulo("ABCDEFGHIJKLMNOPQ-98", 50);
    esperaConfirmacao();
    QString erro;
    gera(chave, [&](TF_GerarParcelasContasPagar& g) {
        g.Edit1->SetText(u"3"_s);
        // Registered from within the choices, which gera runs just before it presses OK. The
        // handler keeps the message and closes the box, and the non-empty text afterwards proves
        // that the error was shown.
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
    });
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(parcelas().empty());
    EXPECT_EQ(F_GerarParcelasContasPagar->v_new_sequencial, 0);
    EXPECT_DOUBLE_EQ(naTela, chave);
    EXPECT_FALSE(database().InTransaction());
}

TEST_F(ParcelasPagar, TheButtonWantsAValueAndTheDetailGoesOnWithTheLastInstalment)
{
    const double chave = criaTitulo("BT-5", 120);
    altera(chave, [&] {
        // The field is emptied in the open record, so the button meets a payable without a value.
        lista->Q_TituloPagar->FieldByName(u"VALOR"_s).Clear();
        Script.Expect(mtError, u"Valor deve ser digitado !"_s);
        // enabled as the list's new payable enables it
        detalhe->b_parcela->SetEnabled(true);
        Click(detalhe->b_parcela);
        // Settles the error box before the second half sets up new expectations.
        Script.Verify();
        EXPECT_FALSE(F_GerarParcelasContasPagar->isVisible());
        // The refusal comes before the generator is prepared, so it holds no number yet.
        EXPECT_EQ(F_GerarParcelasContasPagar->v_numero_titulo, QString());
        lista->Q_TituloPagar->FieldByName(u"VALOR"_s).SetAsFloat(120);
        // Leaves the first page on purpose, so that finding it active after the series shows that
        // the detail went back to it.
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        esperaConfirmacao();
        esperaSucesso();
        Script.WhenModal(u"F_GerarParcelasContasPagar"_s, [&](TForm& f) {
            auto& g = static_cast<TF_GerarParcelasContasPagar&>(f);
            EXPECT_EQ(g.Label7->Caption(), u"120,00"_s);
            g.Edit1->SetText(u"2"_s);
            Click(g.B_OK);
            f.Close();
        });
        detalhe->b_parcelaClick(detalhe->b_parcela);
        // Two instalments from BT-5 are BT-6 and BT-7. The detail must stand on the last one, in
        // edit state, and agree with the key and number the generator kept.
        EXPECT_EQ(lista->Q_TituloPagar->FieldByName(u"NUMERO_TITULO"_s).AsString(), u"BT-7"_s);
        EXPECT_DOUBLE_EQ(lista->Q_TituloPagar->FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat(),
                         F_GerarParcelasContasPagar->v_new_sequencial);
        EXPECT_EQ(F_GerarParcelasContasPagar->v_numero_titulo, u"BT-7"_s);
        EXPECT_EQ(lista->Q_TituloPagar->State(), db::dsEdit);
        EXPECT_EQ(detalhe->PageControl1->currentWidget(), detalhe->TabSheet1);
        EXPECT_EQ(detalhe->gerou_parcela, 1);
    });
    // No rule or number of days was chosen, so this also fixes the defaults: steps of 30 days from
    // 31/01/2027.
    EXPECT_EQ(parcelas(), (std::vector<Parcela>{{"BT-6", "02/03/2027", 120}, {"BT-7", "01/04/2027", 120}}));
}

} // namespace
