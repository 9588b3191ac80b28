// The title data of a freight document as the list asks for it: the defaults of the company's
// parameters and of the sender's region, the values the cargo nature fixes, the panels shown, the
// cost object an account of the unified chart fixes, the warnings and due dates, and what OK and
// Cancel leave in the list.

#include "platform/dbserver/Functions.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "tests/support/PluginScreen.h"

#include <QTest>

#include <functional>

using namespace vcl;
using namespace vcl::testing;
using dbserver::Binds;
using dbserver::Value;

namespace {

class Titulo : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // the receivables of other regions take an account of their own
        session->execute(
            "UPDATE NIMBO_VEN.PARAMETROS SET EMPENHO_RECEBER_FE_FRETE = 31104 WHERE CODIGO_EMPRESA = 1");
    }
    void TearDown() override
    {
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // The list on one document of company 1 from `remetente` of the cargo nature given.
    TF_Fretes_CTRC& lista_em(int remetente, int natureza)
    {
        session->execute("DELETE FROM NIMBO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = 990001");
        if (!unificado) session->execute("UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 0");
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC");
        const double d = dbserver::daysFromCivil(2020, 3, 10, 0, 0, 0);
        Binds b{
            {"ID", Value(id)}, {"DIA", Value::date(d)}, {"REM", Value(remetente)}, {"NAT", Value(natureza)}};
        session->execute(
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO, "
            "TIPO_VIAGEM, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, ID_NATUREZA_CARGA, "
            "ID_CIDADE_COLETA, "
            "ID_CIDADE_ENTREGA, QUEMPAGA, SITUACAO) VALUES (:ID, 1, 990001, :DIA, 'I', :REM, 101, :NAT, 1, "
            "6, 1, "
            "'P')",
            b);
        lista = Create<TF_Fretes_CTRC>(Application);
        ShowAndActivate(lista);
        lista->AdrockDateTimeEdit1->SetDate(QDate(2020, 3, 10));
        lista->AdrockDateTimeEdit2->SetDate(QDate(2020, 3, 10));
        lista->FiltrarTipo();
        EXPECT_EQ(lista->Q_Fretes->RecordCount(), 1);
        lista->VerificaPagador();
        lista->vencimento_pagar = QDate(2027, 1, 10);
        lista->vencimento_receber = QDate(2027, 1, 20);
        return *lista;
    }

    // Shows the dialog modally, runs `passo` in it and returns its result.
    TModalResult mostra(const std::function<void(TF_Fretes_CTRC_Titulo&)>& passo)
    {
        auto* d = new TF_Fretes_CTRC_Titulo(lista);
        Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Titulo"), [&](TForm&) { passo(*d); });
        const TModalResult r = d->ShowModal();
        d->Free();
        return r;
    }

    TF_Fretes_CTRC* lista = nullptr;
    // The demo's chart is unified; the tests read commitments unless they say otherwise.
    bool unificado = false;
};

TEST_F(Titulo, DefaultsComeFromTheParametersTheRegionAndTheCargoNature)
{
    struct Caso
    {
        int remetente;
        int natureza;
        const char* receber; // the receivable ledger code
        bool receberFixo;
    };
    const Caso casos[] = {
        {201, 2, "41101", false}, // Goiás, the company's own region
        {104, 2, "31104", false}, // Minas Gerais
        {104, 1, "41101", true},  // the cargo nature fixes it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.remetente << "/" << c.natureza);
        lista_em(c.remetente, c.natureza);
        mostra([&](TF_Fretes_CTRC_Titulo& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Informações para o Título"));
            EXPECT_EQ(d.Label11->Caption(), QStringLiteral("Empenho"));
            EXPECT_EQ(d.Edit4->Text(), QString::fromLatin1(c.receber));
            EXPECT_EQ(d.Edit4->isEnabled(), !c.receberFixo);
            EXPECT_EQ(d.Edit5->Text(), QStringLiteral("31101"));
            EXPECT_EQ(d.Label13->Caption(), QStringLiteral("DESPESAS COM VIAGENS"));
            EXPECT_EQ(d.Edit3->Text(), QStringLiteral("1"));
            EXPECT_EQ(d.Label6->Caption(), QStringLiteral("BOLETO BANCÁRIO"));
            EXPECT_EQ(d.Vencimento_Receber->Date(), QDate(2027, 1, 20));
            EXPECT_TRUE(d.Edit1->isEnabled());
            // without the configuration or a group payer both panels stay
            EXPECT_TRUE(d.Panel1->isVisible());
            EXPECT_TRUE(d.Panel2->isVisible());
            Click(d.B_Cancela);
        });
        lista->Free();
        lista = nullptr;
    }
}

TEST_F(Titulo, OkWritesTheChoicesBackAndCancelNothing)
{
    TF_Fretes_CTRC& f = lista_em(201, 2);
    EXPECT_EQ(mostra([](TF_Fretes_CTRC_Titulo& d) {
                  d.Edit1->SetText(QStringLiteral("12"));
                  d.Memo1->SetText(QStringLiteral("frete de farinha"));
                  d.Memo2->SetText(QStringLiteral("cobrar do destinatário"));
                  d.Vencimento_Receber->SetDate(QDate(2027, 2, 1));
                  Click(d.B_Cancela);
              }),
              mrCancel);
    EXPECT_EQ(f.objeto_custo, QString());
    EXPECT_EQ(f.vencimento_receber, QDate(2027, 1, 20));
    EXPECT_EQ(mostra([](TF_Fretes_CTRC_Titulo& d) {
                  d.Edit1->SetText(QStringLiteral("12"));
                  d.Memo1->SetText(QStringLiteral("frete de farinha"));
                  d.Memo2->SetText(QStringLiteral("cobrar do destinatário"));
                  d.Vencimento_Receber->SetDate(QDate(2027, 2, 1));
                  Click(d.B_OK);
              }),
              mrOk);
    EXPECT_EQ(f.objeto_custo, QStringLiteral("12"));
    EXPECT_EQ(f.observacao, QStringLiteral("frete de farinha"));
    EXPECT_EQ(f.observacao_receber, QStringLiteral("cobrar do destinatário"));
    EXPECT_EQ(f.vencimento_receber, QDate(2027, 2, 1));
    EXPECT_EQ(f.empenho_pagar, QStringLiteral("31101"));
    EXPECT_EQ(f.empenho_receber, QStringLiteral("41101"));
    EXPECT_EQ(f.especie_cobranca_receber, QStringLiteral("1"));
}

TEST_F(Titulo, TheConfigurationShowsThePayableOfANatureThatIncludesIt)
{
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET GERAR_TITULO_FRETE_CTRC = 1");
    struct Caso
    {
        int natureza;
        bool pagar;
        int altura;
    };
    for (const Caso& c : {Caso{2, true, 399}, Caso{1, false, 242}}) {
        SCOPED_TRACE(c.natureza);
        lista_em(201, c.natureza);
        mostra([&](TF_Fretes_CTRC_Titulo& d) {
            EXPECT_EQ(d.Panel1->isVisible(), c.pagar);
            EXPECT_TRUE(d.Panel2->isVisible());
            EXPECT_EQ(d.height(), c.altura);
            EXPECT_EQ(d.GroupBox1->Caption(), QStringLiteral("Título a Pagar"));
            EXPECT_EQ(d.Vencimento_Pagar->Date(), QDate(2027, 1, 10));
            Click(d.B_Cancela);
        });
        lista->Free();
        lista = nullptr;
    }
    // an outside payer of a company that generates their receivables: the receivable only
    session->execute(
        "UPDATE NIMBO_VEN.PARAMETROS SET GERAR_RECEBER_FRETE_TERCEIRO = 1 WHERE CODIGO_EMPRESA = 1");
    lista_em(104, 2); // QUEMPAGA 1: the recipient pays, who is no company of the group
    EXPECT_FALSE(lista->Q_Terceiros->IsEmpty());
    mostra([](TF_Fretes_CTRC_Titulo& d) {
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_TRUE(d.Panel2->isVisible());
        EXPECT_EQ(d.height(), 239);
        Click(d.B_Cancela);
    });
}

TEST_F(Titulo, TheUnifiedChartFixesTheOnlyCostObjectOfAnAccountAndWarnsOfInactiveCodes)
{
    unificado = true;
    lista_em(201, 2);
    mostra([this](TF_Fretes_CTRC_Titulo& d) {
        EXPECT_EQ(d.Label11->Caption(), QStringLiteral("Conta Contábil"));
        // account 3.1.1.01 needs a cost centre and has one cost object
        EXPECT_EQ(d.Edit1->Text(), QStringLiteral("10"));
        EXPECT_EQ(d.Label2->Caption(), QStringLiteral("FROTA PRÓPRIA - VIAGENS"));
        EXPECT_TRUE(d.Edit1->ReadOnly());
        // an account without a cost centre clears the side's cost object
        d.Edit5->SetText(QStringLiteral("31104"));
        d.Edit5Exit();
        EXPECT_EQ(d.Edit1->Text(), QString());
        EXPECT_TRUE(d.Edit1->ReadOnly());
        // an inactive code is warned of and kept
        Script.Expect(mtWarning, QStringLiteral("Conta Contábil Desativada!!"));
        d.Edit5->SetText(QStringLiteral("31199"));
        d.Edit5Exit();
        EXPECT_EQ(d.Edit5->Text(), QStringLiteral("31199"));
        // an unknown one is cleared
        d.Edit5->SetText(QStringLiteral("99999"));
        d.Edit5Exit();
        EXPECT_EQ(d.Edit5->Text(), QString());
        EXPECT_EQ(d.Label13->Caption(), QString());
        // a due date of today is refused, a later one passes
        Script.Expect(mtInformation, QStringLiteral("Data Inválida para o Vencimento"));
        d.Vencimento_Receber->SetDate(testsupport::defaultNow().date());
        d.VencimentoExit(d.Vencimento_Receber);
        d.Vencimento_Receber->SetDate(testsupport::defaultNow().date().addDays(1));
        d.VencimentoExit(d.Vencimento_Receber);
        Click(d.B_Cancela);
    });
}

TEST_F(Titulo, EachCodeSearchWritesItsChoiceAndDescribesIt)
{
    lista_em(201, 2); // a nature that fixes nothing
    mostra([this](TF_Fretes_CTRC_Titulo& d) {
        struct Caso
        {
            TSpeedButton* botao;
            TEdit* edit;
            TLabel* rotulo;
            int chave; // the column the search returns
            const char* rows;
        };
        const Caso casos[] = {
            {d.SpeedButton17, d.Edit1, d.Label2, 1,
             "SELECT COUNT(*) FROM NIMBO_GER.OBJETO_CUSTO WHERE ATIVO = 1"},
            {d.SpeedButton1, d.Edit2, d.Label4, 1,
             "SELECT COUNT(*) FROM NIMBO_GER.OBJETO_CUSTO WHERE ATIVO = 1"},
            {d.SpeedButton2, d.Edit3, d.Label6, 1, "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_COBRANCA"},
            // active financial commitments of revenue and investment groups
            {d.SpeedButton3, d.Edit4, d.Label10, 2,
             "SELECT COUNT(*) FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G WHERE "
             "G.CODIGO_GRUPO_EMPENHO = "
             "E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('R', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO "
             "= 1"},
            {d.SpeedButton4, d.Edit5, d.Label13, 2,
             "SELECT COUNT(*) FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G WHERE "
             "G.CODIGO_GRUPO_EMPENHO = "
             "E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('R', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO "
             "= 1"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.botao->Name().toStdString());
            ASSERT_TRUE(c.botao->isEnabled());
            EXPECT_EQ(c.edit->SearchButton, c.botao); // F3 in the edit clicks it
            QVariant escolhido;
            Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [&](TForm&) {
                db::TQuery& q = *F_PesquisaGlobal2->Query;
                EXPECT_EQ(q.RecordCount(), session->scalar(c.rows).integer());
                q.Last();
                escolhido = q.Fields(c.chave - 1).Value();
                Click(F_PesquisaGlobal2->B_OK);
            });
            Click(c.botao);
            ASSERT_FALSE(escolhido.isNull());
            EXPECT_EQ(c.edit->Text(), escolhido.toString());
            EXPECT_FALSE(c.rotulo->Caption().isEmpty());
        }
        // leaving a search without a choice keeps the edit
        const QString especie = d.Edit3->Text();
        Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [](TForm& p) { p.Close(); });
        Click(d.SpeedButton2);
        EXPECT_EQ(d.Edit3->Text(), especie);
        Click(d.B_Cancela);
    });
    // a value the cargo nature fixes has its search off
    lista->Free();
    lista = nullptr;
    lista_em(104, 1);
    mostra([](TF_Fretes_CTRC_Titulo& d) {
        EXPECT_FALSE(d.Edit4->isEnabled());
        EXPECT_FALSE(d.SpeedButton3->isEnabled());
        EXPECT_TRUE(d.SpeedButton4->isEnabled());
        Click(d.B_Cancela);
    });
}

} // namespace
