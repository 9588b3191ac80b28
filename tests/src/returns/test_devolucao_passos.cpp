// The goods-return wizard's steps behind its page buttons, over the demo's orders: the
// collection-instruction list opened in returns mode on the titles of the returned order (or of the
// abatement order) with the return's instruction chosen, the abatement order's check, and the
// receivable and payable titles of a return, the payable linked to the return.

#include "platform/db/Database.h"
#include "src/data/FuncoesSQL.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/receivables/U_Instrucao_Titulo.h"
#include "src/returns/U_DevolucaoExportacaoProdutosManual.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_OrigemDevolucao.h"
#include "tests/support/PluginScreen.h"

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;
using vcl::testing::Click;

namespace {

class Passos : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // the return instructions of company 1: each kind of return its own code
        session->executeScript(R"(
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (901, 'DEVOLUÇÃO PARCIAL', 1, 'N', 1, 0, NULL, 0);
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (902, 'CLASSIFICAÇÃO SEM ENVIO', 1, 'N', 1, 0, NULL, 0);
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (903, 'BONIFICAÇÃO', 1, 'N', 1, 0, NULL, 0);
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (904, 'OUTRA VENDA SEM ENVIO', 1, 'N', 1, 0, NULL, 0);
UPDATE NIMBO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_PARCIAL = 901, CODIGO_INSTRUCAO_INTEGRAL = 901, CLASSIFICACAO_SEM_ENVIO = 902,
  CODIGO_BONIFICACAO = 903, DEVOLUCAO_OUTRA_VENDA_S_ENVIO = 904 WHERE CODIGO_EMPRESA = 1;
)");
        origem = Create<TF_OrigemDevolucao>(Application);
    }
    void TearDown() override
    {
        if (assistente) assistente->Free();
        FreeAndNil(origem);
        PluginScreenTest::TearDown();
    }
    double conta(const std::string& sql, const Binds& b = {}) { return session->scalar(sql, b).toDouble(); }
    void abre(double pedido, int tipo, bool classificacao = false)
    {
        ASSERT_TRUE(origem->CarregaPedido(pedido));
        origem->rgTipoDevolucao->SetItemIndex(tipo);
        origem->rgAbrangenciaDevolucao->SetItemIndex(0);
        origem->cbDevolucaoQ->setChecked(classificacao);
        assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
        vcl::testing::ShowAndActivate(assistente);
    }
    int pagina() const { return assistente->Notebook1->PageIndex(); }
    void motivo()
    {
        assistente->CurrencyEdit1->SetValue(1);
        assistente->CurrencyEdit1Exit(assistente->CurrencyEdit1);
    }
    void registra()
    {
        Script.Expect(mtConfirmation, u"Confirma atualização do pedido? "_s).Answer(mrYes);
        Script.Expect(mtInformation, u"Processamento Concluído!"_s);
        Click(assistente->B_GerarPedido);
        Script.Verify();
    }
    // What the instruction list showed when the step opened it.
    struct Lista
    {
        QString codigo, descricao;
        QStringList titulos;
        bool pesquisa = true;
        bool devolucao = false;
    };
    Lista instrucao(TSpeedButton* botao)
    {
        Lista visto;
        Script.WhenModal(u"F_Instrucao_Titulo"_s, [&](TForm&) {
            TF_Instrucao_Titulo& l = *F_Instrucao_Titulo;
            visto.codigo = l.Edit_Instrucao->Text();
            visto.descricao = l.Lb_Instrucao->Caption();
            visto.pesquisa = l.B_Pesquisa->Enabled();
            visto.devolucao = l.devolucao;
            for (l.Q_Titulo->First(); !l.Q_Titulo->Eof(); l.Q_Titulo->Next())
                visto.titulos << l.Q_Titulo->FieldByName(u"Numero"_s).AsString();
            l.Close();
        });
        Click(botao);
        Script.Verify();
        return visto;
    }

    TF_OrigemDevolucao* origem = nullptr;
    TF_DevolucaoMercadoriaAssistente* assistente = nullptr;
};

struct Instrucao
{
    const char* nome;
    int tipo;
    bool classificacao;
    const char* codigo;
    const char* descricao;
};

class Instrucoes : public Passos, public ::testing::WithParamInterface<Instrucao>
{
};

// Page 1's instruction on the returned order's titles, the code chosen by the kind of return; the
// list opened in returns mode and the page's buttons set for the next step.
TEST_P(Instrucoes, TheListOpensInReturnsModeWithTheReturnsInstruction)
{
    const Instrucao& c = GetParam();
    abre(41001, c.tipo, c.classificacao);
    motivo();
    Click(assistente->SpeedButton14);
    registra();
    Click(assistente->SpeedButton2);
    ASSERT_EQ(pagina(), 1);
    const Lista l = instrucao(assistente->B_Instrucao);
    EXPECT_EQ(l.codigo, QString::fromUtf8(c.codigo));
    EXPECT_EQ(l.descricao, QString::fromUtf8(c.descricao));
    EXPECT_TRUE(l.devolucao);
    EXPECT_FALSE(l.pesquisa);
    EXPECT_EQ(l.titulos, QStringList{u"60101/1"_s});
    EXPECT_TRUE(assistente->SpeedButton3->isEnabled());
    EXPECT_FALSE(assistente->SpeedButton5->isEnabled());
    EXPECT_FALSE(assistente->B_TituloPagar->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    PorTipo, Instrucoes,
    ::testing::Values(Instrucao{"Parcial", 0, false, "901", "DEVOLUÇÃO PARCIAL"},
                      Instrucao{"Classificacao", 0, true, "902", "CLASSIFICAÇÃO SEM ENVIO"},
                      Instrucao{"Bonificacao", 3, false, "903", "BONIFICAÇÃO"}),
    [](const ::testing::TestParamInfo<Instrucao>& i) { return std::string(i.param.nome); });

// A return against another sale (type 8): the abatement order must be the client's and the agent's
// with an open title; the instruction then lists that order's titles, never the returned order's.
TEST_F(Passos, AnAbatementReturnInstructsTheAbatementOrdersTitles)
{
    abre(41001, 8);
    motivo();
    Click(assistente->SpeedButton14);
    ASSERT_EQ(pagina(), 10);
    EXPECT_FALSE(assistente->SpeedButton40->isEnabled());
    // 41003 is another client's, 41101 has no title
    for (int outro : {41003, 41101}) {
        assistente->CurrencyEdit2->SetValue(outro);
        assistente->CurrencyEdit2Exit(assistente->CurrencyEdit2);
        EXPECT_FALSE(assistente->SpeedButton40->isEnabled()) << outro;
        EXPECT_EQ(assistente->sequencial_pedido_abatimento, 0);
    }
    assistente->CurrencyEdit2->SetValue(41005);
    assistente->CurrencyEdit2Exit(assistente->CurrencyEdit2);
    EXPECT_TRUE(assistente->SpeedButton40->isEnabled());
    EXPECT_EQ(assistente->sequencial_pedido_abatimento, 41005);
    Click(assistente->SpeedButton40);
    ASSERT_EQ(pagina(), 0);
    registra();
    EXPECT_EQ(conta("SELECT SEQUENCIAL_PEDIDO_ABATIMENTO FROM NIMBO_VEN.DEVOLUCAO_PEDIDO WHERE "
                    "SEQUENCIAL_PEDIDO = 41001"),
              41005);
    Click(assistente->SpeedButton2);
    ASSERT_EQ(pagina(), 5);
    const Lista l = instrucao(assistente->SpeedButton4);
    EXPECT_EQ(l.codigo, u"904"_s);
    EXPECT_EQ(l.titulos, QStringList{u"60095/1"_s});
    EXPECT_TRUE(assistente->SpeedButton8->isEnabled());
}

// Type 7: the payable of the return's value is entered from page 0; closed without saving it links
// nothing and the step may be tried again; saved, it is linked to the return and page 0 finishes.
TEST_F(Passos, APayableOfTheReturnIsLinkedToItOnceSaved)
{
    abre(41001, 7);
    motivo();
    Click(assistente->SpeedButton14);
    registra();
    const double devolucao = origem->id_devolucao_pedido;
    ASSERT_GT(devolucao, 0);
    // left with nothing typed, it asks nothing and saves nothing
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [](TForm& f) { f.Close(); });
    Click(assistente->SpeedButton2);
    Script.Verify();
    EXPECT_EQ(assistente->gerou_titulo, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_PAGAR"), 0);
    EXPECT_EQ(assistente->SpeedButton2->Caption(), u"&Avançar"_s);
    EXPECT_TRUE(assistente->SpeedButton25->isEnabled());

    double chave = 0;
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm&) {
        db::TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR"_s).AsFloat(), origem->valor_devolucao);
        EXPECT_EQ(q.FieldByName(u"CODIGO_FORNECEDOR"_s).AsFloat(), origem->codigo_cliente_devolucao);
        chave = q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
        {
            db::TUserInput digitado;
            q.FieldByName(u"NUMERO_TITULO"_s).SetAsString(u"DEV-41001"_s);
            q.FieldByName(u"DATA_VENCIMENTO_ORIGINAL"_s)
                .SetAsDateTime(QDateTime(QDate(2026, 12, 30), QTime()));
        }
        F_Titulo_Pagar_Detalhe->DBDateEdit2Exit(F_Titulo_Pagar_Detalhe->DBDateEdit2);
        // saved, the dialog closes asking nothing
        F_Titulo_Pagar_Detalhe->B_Grava->Click();
    });
    Click(assistente->SpeedButton2);
    Script.Verify();
    ASSERT_GT(chave, 0);
    EXPECT_EQ(assistente->gerou_titulo, chave);
    Binds b{{"D", Value(devolucao)}};
    EXPECT_EQ(conta("SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_PAGAR WHERE "
                    "ID_DEVOLUCAO_PEDIDO = :D",
                    b),
              chave);
    Binds t{{"T", Value(chave)}};
    EXPECT_EQ(conta("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", t),
              origem->valor_devolucao);
    EXPECT_EQ(assistente->SpeedButton2->Caption(), u"&Concluir"_s);
    EXPECT_FALSE(assistente->SpeedButton25->isEnabled());
    EXPECT_FALSE(assistente->B_GerarPedido->isEnabled());
    Click(assistente->SpeedButton2);
    EXPECT_TRUE(origem->devolucao_concluida);
}

// Page 7's receivable: the wizard's flag is up while the receivable list's new title dialog runs
// (what that dialog makes of it, through the plug-in's registration of the wizard, is
// test_devolucao_caminhos's); "&Concluir" is enabled whether or not the title was saved.
TEST_F(Passos, TheReceivableStepFlagsTheReturnAndEnablesFinishing)
{
    abre(41001, 4);
    motivo();
    assistente->Notebook1->SetPageIndex(7);
    assistente->SpeedButton18->SetEnabled(false);
    bool visto = false;
    Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& f) {
        visto = assistente->titulo_devolucao;
        f.Close();
    });
    Click(assistente->B_TituloReceber);
    Script.Verify();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(assistente->SpeedButton18->isEnabled());
}

// The manual export opens on the wizard's new order; a quantity typed is the shipped quantity and
// the quantity to invoice; a row inserted in the grid goes at once.
TEST_F(Passos, TheManualExportWritesTheShippedQuantityAndTheQuantityToInvoice)
{
    LimpaClausulaIn(0);
    GravaClausulaIn(0, 41102);
    auto* tela = Create<TF_DevolucaoExportacaoProdutosManual>(Application);
    vcl::testing::ShowAndActivate(tela);
    db::TQuery& itens = *tela->Q_Item_Pedido;
    EXPECT_EQ(tela->EditPedido->AsInteger(), 41102);
    ASSERT_EQ(itens.RecordCount(), 2);
    itens.Insert();
    EXPECT_EQ(itens.RecordCount(), 2);
    ASSERT_TRUE(itens.Locate(u"CODIGO_PRODUTO"_s, 21));
    itens.Edit();
    itens.FieldByName(u"QUANTIDADE_EXPEDIDO"_s).SetAsFloat(12);
    itens.FieldByName(u"QUANTIDADE_PESO"_s).SetAsFloat(300.5);
    itens.Post();
    EXPECT_EQ(conta("SELECT QUANTIDADE_EXPEDIDO + QUANTIDADE_FATURAR FROM NIMBO_VEN.ITEM_PEDIDO WHERE "
                    "SEQUENCIAL_ITEM_PEDIDO = 411021"),
              24);
    EXPECT_EQ(
        conta("SELECT QUANTIDADE_PESO FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 411021"),
        300.5);
    // an order that does not exist leaves the list as it was
    tela->EditPedido->SetValue(99999);
    tela->EditPedidoExit(tela->EditPedido);
    EXPECT_EQ(itens.RecordCount(), 2);
    // the search offers the orders of the return only
    GravaClausulaIn(0, 41101);
    std::vector<int> pedidos;
    Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm&) {
        db::TQuery& q = *F_PesquisaGlobal2->Query;
        for (q.First(); !q.Eof(); q.Next())
            pedidos.push_back(int(q.FieldByName(u"Pedido"_s).AsInteger()));
        ASSERT_TRUE(q.Locate(u"Pedido"_s, 41101));
        Click(F_PesquisaGlobal2->B_OK);
    });
    Click(tela->b_pedido);
    Script.Verify();
    std::sort(pedidos.begin(), pedidos.end());
    EXPECT_EQ(pedidos, (std::vector<int>{41101, 41102}));
    EXPECT_EQ(tela->EditPedido->AsInteger(), 41101);
    EXPECT_EQ(
        tela->Label4->Caption().toStdString(),
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 101").text());
    tela->Free();
}

} // namespace
