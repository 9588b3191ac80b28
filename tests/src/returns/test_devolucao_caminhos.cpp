// Roads of the goods-return wizard that its other tests leave aside: the sales-team check of the
// new order's save for a company that enters orders by sales team; a registration that an abort
// interrupts, undone whole; the returned quantity of a unit product giving its boxes; the wizard's
// own layout; the receivable step opening the receivable detail in return-title mode as the host
// registers the wizard; and the re-invoicing road walked through the wizard's buttons, from the
// registration to the new order, the transfer of its shipped boxes and the finish.

#include "platform/db/Database.h"
#include "src/data/U_DataModule_Library.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/returns/RegistroAssistente.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_OrigemDevolucao.h"
#include "tests/src/returns/AssistenteDevolucaoTest.h"

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;
using vcl::testing::Click;

namespace {

using testsupport::kDevolucoesNovas;

class Caminhos : public testsupport::AssistenteDevolucaoTest
{
protected:
    void SetUp() override
    {
        // as the plug-in does when the host loads it
        RegistraDevolucoes();
        AssistenteDevolucaoTest::SetUp();
    }
    void TearDown() override
    {
        if (entrada) entrada->Free();
        F_DevolucaoDigitacaoPedido = nullptr;
        AssistenteDevolucaoTest::TearDown();
    }
    db::TField& campo(const QString& nome) { return assistente->Q_Pedido->FieldByName(nome); }
    // A new order of client 106 for the returned order, its header complete, in the entry dialog.
    void novoPedido()
    {
        db::TQuery& pedido = *assistente->Q_Pedido;
        pedido.ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(origem->sequencial_pedido_devolvido);
        pedido.Open();
        pedido.Append();
        entrada = Create<TF_DevolucaoDigitacaoPedido>(assistente);
        F_DevolucaoDigitacaoPedido = entrada;
        vcl::testing::ShowAndActivate(entrada);
        cabecalho();
    }
    void cabecalho()
    {
        campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(141);
        entrada->DBEdit1Exit(nullptr);
        campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(106);
        entrada->DBEdit4Exit(nullptr);
        campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(3);
        campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
        campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
        campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    }

    TF_DevolucaoDigitacaoPedido* entrada = nullptr;
};

// The user's sales teams: two ask for one to be chosen, one is taken silently, a team typed must
// be one of the user's, and a user of none is told so; each refusal keeps the order in edit.
TEST_F(Caminhos, TheSalesTeamOfANewOrderIsTheUsersOwn)
{
    abre(41001, 1);
    novoPedido();
    entrada->vFiltro_digitacao_pedido = u"E"_s;
    db::TQuery& pedido = *assistente->Q_Pedido;
    const QString usuario = u"O usuário \"NIMBO\""_s;
    const QString varias = usuario +
                           u" possui permissão de cadastro de pedidos \rem várias Equipes de Vendas."
                           u" Informe a Equipe de Vendas para continuar."_s;
    const QString outra =
        usuario + u" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a equipe de"
                  u" venda não existe.\r\rInforme uma Equipe de Venda válida!"_s;
    const QString nenhuma = usuario + u" não possui permissão de cadastro de pedidos\rem nenhuma Equipe de"
                                      u" Venda. Complemente o cadastro de Equipe de Vendas por usuários."_s;
    auto recusa = [&](const QString& texto) {
        Script.Expect(mtInformation, texto);
        EXPECT_THROW(pedido.Post(), EAbort);
        Script.Verify();
        EXPECT_NE(pedido.State(), db::dsBrowse);
    };
    // teams 1 and 2 are the user's
    recusa(varias);
    campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(20);
    pedido.Post();
    EXPECT_EQ(campo(u"ID_EQUIPE_VENDA"_s).AsInteger(), 2);
    EXPECT_EQ(campo(u"DESCRICAO_EQUIPE_VENDA"_s).AsString(), u"EQUIPE ATACADO SÃO PAULO"_s);

    session->execute(
        "DELETE FROM NIMBO_VEN.EQUIPE_VENDA_USUARIO WHERE ID_EQUIPE_VENDA = 2 AND USERNAME = 'NIMBO'");
    pedido.Edit();
    recusa(outra);
    campo(u"CODIGO_EQUIPE_VENDA"_s).Clear();
    pedido.Post();
    EXPECT_EQ(campo(u"ID_EQUIPE_VENDA"_s).AsInteger(), 1);
    EXPECT_EQ(campo(u"CODIGO_EQUIPE_VENDA"_s).AsInteger(), 10);
    EXPECT_EQ(campo(u"DESCRICAO_EQUIPE_VENDA"_s).AsString(), u"EQUIPE VAREJO MINAS"_s);

    session->execute("DELETE FROM NIMBO_VEN.EQUIPE_VENDA_USUARIO WHERE USERNAME = 'NIMBO'");
    pedido.Edit();
    campo(u"CODIGO_EQUIPE_VENDA"_s).Clear();
    recusa(nenhuma);
    pedido.Cancel();
}

// An abort in the middle of the registration leaves no return and no open transaction.
TEST_F(Caminhos, ARegistrationThatAnAbortInterruptsIsUndoneWhole)
{
    abre(41001, 0);
    db::TQuery& itens = *origem->Q_ItensDevolucao;
    ASSERT_GE(itens.RecordCount(), 2);
    int rolagens = 0;
    itens.AfterScroll = [&](db::TDataSet& d) {
        if (d.RecNo() == 2 && ++rolagens == 1) Abort();
    };
    motivo();
    Click(assistente->SpeedButton14);
    Script.Expect(mtConfirmation, u"Confirma atualização do pedido? "_s).Answer(mrYes);
    Click(assistente->B_GerarPedido);
    Script.Verify();
    itens.AfterScroll = nullptr;
    EXPECT_EQ(rolagens, 1);
    EXPECT_FALSE(DataModule_Library->Database1.InTransaction());
    EXPECT_EQ(conta(kDevolucoesNovas), 0);
    EXPECT_EQ(
        conta("SELECT SUM(QUANTIDADE_DEVOLVIDA) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 41001"),
        0);
    EXPECT_FALSE(assistente->atualiza_item);
    EXPECT_TRUE(assistente->B_GerarPedido->isEnabled());
}

// A unit product's returned quantity gives its boxes, in the proportion the order shipped them,
// a box begun counting whole; a weight product keeps its own. The new order of a re-invoicing
// takes the boxes returned.
TEST_F(Caminhos, TheBoxesOfAReturnedUnitProductFollowTheQuantityTyped)
{
    struct Caso
    {
        double caixasPedido, digitado, caixas;
    };
    const Caso casos[] = {{120, 60, 60}, {120, 1, 1}, {10, 60, 5}, {10, 61, 6}, {10, 120, 10}};
    db::TQuery& itens = *origem->Q_ItensDevolucao;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.caixasPedido) + " " + std::to_string(c.digitado));
        Binds b{{"C", Value(c.caixasPedido)}};
        session->execute(
            "UPDATE NIMBO_VEN.ITEM_PEDIDO SET QUANTIDADE_CAIXAS = :C WHERE SEQUENCIAL_ITEM_PEDIDO = 410013",
            b);
        ASSERT_TRUE(origem->CarregaPedido(41001));
        ASSERT_TRUE(itens.Locate(u"SEQUENCIAL_PRODUTO"_s, 23));
        EXPECT_EQ(itens.FieldByName(u"QUANTIDADE_CAIXAS"_s).AsFloat(), c.caixasPedido);
        itens.Edit();
        itens.FieldByName(u"QUANTIDADE"_s).SetAsFloat(c.digitado);
        itens.Post();
        EXPECT_EQ(itens.FieldByName(u"QUANTIDADE_CAIXAS"_s).AsFloat(), c.caixas);
    }
    // what an earlier return took back is left out of the boxes too: 60 units in 60 boxes, 12 returned
    ASSERT_TRUE(origem->CarregaPedido(41008));
    ASSERT_TRUE(itens.Locate(u"SEQUENCIAL_PRODUTO"_s, 23));
    EXPECT_EQ(itens.FieldByName(u"QUANTIDADE"_s).AsFloat(), 48);
    EXPECT_EQ(itens.FieldByName(u"QUANTIDADE_CAIXAS"_s).AsFloat(), 48);

    // 60 of the 120 units of 41001, re-invoiced
    session->execute(
        "UPDATE NIMBO_VEN.ITEM_PEDIDO SET QUANTIDADE_CAIXAS = 120 WHERE SEQUENCIAL_ITEM_PEDIDO = 410013");
    abre(41001, 1);
    ASSERT_TRUE(itens.Locate(u"SEQUENCIAL_PRODUTO"_s, 23));
    itens.Edit();
    itens.FieldByName(u"QUANTIDADE"_s).SetAsFloat(60);
    itens.Post();
    origem->id_devolucao_pedido = 9001;
    novoPedido();
    Click(entrada->b_adiciona);
    Binds p{{"P", Value(assistente->pedido)}};
    EXPECT_EQ(conta("SELECT QUANTIDADE FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND "
                    "SEQUENCIAL_PRODUTO = 23",
                    p),
              60);
}

// The wizard as it is laid out: its client area, and the abatement order's field by its name.
TEST_F(Caminhos, TheWizardsClientAreaAndTheAbatementOrdersField)
{
    abre(41001, 8);
    EXPECT_EQ(assistente->width(), 498);
    EXPECT_EQ(assistente->height(), 307);
    auto* campo = assistente->findChild<TCurrencyEdit*>(u"CurrencyEdit2"_s);
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo, assistente->CurrencyEdit2);
    EXPECT_TRUE(campo->ReadOnly());
    EXPECT_EQ(campo->DecimalPlaces(), 0);
    campo->SetValue(41005);
    EXPECT_EQ(campo->Text(), u"41005"_s);
    EXPECT_EQ(assistente->findChild<QObject*>(u"nedtPedidoAbatimento"_s), nullptr);
}

// Page 7's receivable, with the wizard registered as the plug-in registers it: the receivable detail
// that the list's new action opens works in return-title mode, found through the registration,
// and closes without the question of the ordinary detail.
TEST_F(Caminhos, TheReceivableDetailOpensInReturnTitleMode)
{
    abre(41001, 4);
    motivo();
    assistente->Notebook1->SetPageIndex(7);
    assistente->SpeedButton18->SetEnabled(false);
    bool modo = false, visto = false;
    Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& f) {
        visto = true;
        modo = TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao();
        f.Close();
    });
    Click(assistente->B_TituloReceber);
    Script.Verify();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(modo);
    EXPECT_TRUE(assistente->SpeedButton18->isEnabled());
}

// A full re-invoicing return of the shipped order 41101 walked through the wizard's buttons: the
// reason, the registration, the new order typed and saved on page 4, every shipped box moved to it
// from page 8, the instruction chosen on page 11, and the finish; then the return, its items, the
// new order with its items and link, the boxes and the label-transfer log are read back.
TEST_F(Caminhos, TheReinvoicingRoadThroughTheWizardsButtons)
{
    abre(41101, 1, 1);
    motivo();
    Click(assistente->SpeedButton14);
    ASSERT_EQ(pagina(), 0);
    Script.Expect(mtConfirmation, u"Confirma atualização do pedido? "_s).Answer(mrYes);
    Script.Expect(mtInformation, u"Processamento Concluído!"_s);
    Click(assistente->B_GerarPedido);
    Script.Verify();
    const double devolucao = origem->id_devolucao_pedido;
    ASSERT_GT(devolucao, 0);
    Click(assistente->SpeedButton2);
    ASSERT_EQ(pagina(), 4);
    EXPECT_FALSE(assistente->SpeedButton16->isEnabled());

    // page 4: the new order of client 106, its returned items added, saved
    Script.WhenModal(u"F_DevolucaoDigitacaoPedido"_s, [&](TForm&) {
        entrada = F_DevolucaoDigitacaoPedido;
        cabecalho();
        Click(entrada->b_adiciona);
        entrada = nullptr;
        Click(F_DevolucaoDigitacaoPedido->B_Grava);
    });
    Click(assistente->b_Pedido);
    Script.Verify();
    const double novo = assistente->pedido;
    ASSERT_GT(novo, 0);
    EXPECT_TRUE(assistente->SpeedButton16->isEnabled());
    Click(assistente->SpeedButton16);
    ASSERT_EQ(pagina(), 8);

    // page 8: every box of the returned order to the new one
    const QString n = QString::number(novo, 'f', 0);
    Script
        .Expect(mtConfirmation,
                u"Deseja exportar todas as caixas do pedido origem (41101) para o pedido destino ("_s + n +
                    u") gerado?"_s)
        .Answer(mrYes);
    Script
        .Expect(
            mtConfirmation,
            u"Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?"_s)
        .Answer(mrYes);
    Click(assistente->b_ExpExpedidos);
    Script.Verify();
    Click(assistente->SpeedButton23);
    ASSERT_EQ(pagina(), 11);

    // page 11: the instruction, on page 1, then the finish
    assistente->cxRadioGroup1->SetItemIndex(0);
    Click(assistente->SpeedButton42);
    ASSERT_EQ(pagina(), 1);
    EXPECT_FALSE(assistente->SpeedButton3->isEnabled());
    Script.WhenModal(u"F_Instrucao_Titulo"_s, [&](TForm& f) {
        // 50 kg at 54,90 and 10 kg at 19,90 returned, no instruction given
        Script
            .Expect(mtInformation, u"Valor da Instrução (R$ 0,00) não confere com o Valor Total da Devolução"
                                   u" (R$ 2.944,00). Deseja Continuar!"_s)
            .Answer(mrYes);
        f.Close();
    });
    Click(assistente->B_Instrucao);
    Script.Verify();
    EXPECT_TRUE(assistente->SpeedButton3->isEnabled());
    Click(assistente->SpeedButton3);
    EXPECT_TRUE(origem->devolucao_concluida);

    Binds d{{"D", Value(devolucao)}}, p{{"P", Value(novo)}};
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :D AND"
                    " SEQUENCIAL_PEDIDO = 41101 AND TIPO_DEVOLUCAO = 'R'",
                    d),
              1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :D", d),
              2);
    EXPECT_EQ(
        conta("SELECT SUM(QUANTIDADE_DEVOLVIDA) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 41101"),
        60);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_CLIENTE = 106"
              " AND CODIGO_REPRESENTANTE = 141",
              p),
        1);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE ID_DEVOLUCAO_PEDIDO = :D", d),
        1);
    auto linhas = [&](const std::string& sql, const Binds& b) {
        std::string r;
        auto c = session->query(sql, b);
        while (c->next()) {
            for (int i = 0; i < c->columnCount(); ++i) {
                const Value v = c->value(i);
                r += (i ? "|" : "") +
                     (v.isText() ? v.text() : QString::number(v.toDouble(), 'g', 12).toStdString());
            }
            r += ";";
        }
        return r;
    };
    EXPECT_EQ(
        linhas("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"
               " ORDER BY 1",
               p),
        "21|50;26|10;");
    EXPECT_EQ(linhas("SELECT L.NUMERO_CAIXA, I.SEQUENCIAL_PRODUTO FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L,"
                     " NIMBO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO"
                     " AND I.SEQUENCIAL_PEDIDO = :P ORDER BY 1",
                     p),
              "0000811011|21;0000811012|21;0000811021|26;");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L, NIMBO_VEN.ITEM_PEDIDO I WHERE"
                    " I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO AND I.SEQUENCIAL_PEDIDO = 41101"),
              0);
    EXPECT_EQ(linhas("SELECT NUMERO_CAIXA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO - :P"
                     " FROM NIMBO_VEN.CONTROLE_ETIQUETA ORDER BY 1",
                     p),
              "0000811011|41101|0;0000811012|41101|0;0000811021|41101|0;");
}

} // namespace
