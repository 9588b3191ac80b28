// Goods returns over the demo's orders: the return reasons; the wizard walked from the reason to a
// registered return for each kind of return, whose rows are read back (the return, its items, the
// order's items), with its refusals and its cancel; the new order of a return, numbered per company
// from the sequence its parameters name, with its first occurrence; and the header lookups of the
// return order entry refusing what does not belong to the agent, the client or the user; the return
// order's items added, exploded into their compositions, edited and totalled, the price check of
// each item, and the closing rules of the order; the detail of a registered return, from the
// payables approval and from a client history's order.

#include "platform/db/Database.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/returns/U_AprovacaoTituloPagar.h"
#include "src/returns/U_AprovacaoTituloPagarDetalhe.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_MotivoDevolucao.h"
#include "src/returns/U_MotivoDevolucaoDetalhe.h"
#include "src/returns/U_OrigemDevolucao.h"
#include "tests/src/returns/AssistenteDevolucaoTest.h"

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;
using vcl::testing::Click;

namespace {

using testsupport::kDevolucoesNovas;
const char* const kItensDevolucoesNovas =
    "SELECT COUNT(*) FROM NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO <> 9001";

class Devolucoes : public testsupport::AssistenteDevolucaoTest
{
protected:
    // The reason, then page 0's registration answered Yes.
    void registra(int codigo = 1)
    {
        motivo(codigo);
        Click(assistente->SpeedButton14);
        ASSERT_EQ(pagina(), 0);
        Script.Expect(mtConfirmation, u"Confirma atualização do pedido? "_s).Answer(mrYes);
        Script.Expect(mtInformation, u"Processamento Concluído!"_s);
        Click(assistente->B_GerarPedido);
        Script.Verify();
    }
};

// A new reason starts active, confirmed at receipt and no weight loss; a saved weight-loss reason
// keeps its flag; one saved inactive leaves the list of the active ones.
TEST_F(Devolucoes, ReturnReasonsStartActiveAndLeaveTheListWhenInactive)
{
    TF_MotivoDevolucao* lista = Create<TF_MotivoDevolucao>(Application);
    F_MotivoDevolucao = lista;
    vcl::testing::ShowAndActivate(lista);
    EXPECT_EQ(lista->Q_MotivoDevolucao->RecordCount(), 4);
    db::TQuery& q = *lista->Q_MotivoDevolucao;
    Script.WhenModal(u"F_MotivoDevolucaoDetalhe"_s, [&](TForm&) {
        EXPECT_EQ(q.FieldByName(u"ATIVO"_s).AsInteger(), 1);
        EXPECT_EQ(q.FieldByName(u"CONFIRMAR_MOTIVO"_s).AsInteger(), 1);
        EXPECT_EQ(q.FieldByName(u"QUEBRA_PESO"_s).AsInteger(), 0);
        EXPECT_FALSE(F_MotivoDevolucaoDetalhe->ckbQuebraPeso->ReadOnly);
        q.FieldByName(u"DESCRICAO"_s).SetAsString(u"EMBALAGEM VIOLADA"_s);
        q.FieldByName(u"ATIVO"_s).SetAsInteger(0);
        Click(F_MotivoDevolucaoDetalhe->B_Grava);
    });
    Click(lista->B_Novo);
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE DESCRICAO = 'EMBALAGEM VIOLADA' "
              "AND ATIVO = 0 AND CONFIRMAR_MOTIVO = 1 AND QUEBRA_PESO = 0"),
        1);
    EXPECT_EQ(lista->Q_MotivoDevolucao->RecordCount(), 4);
    EXPECT_FALSE(lista->Q_MotivoDevolucao->Locate(u"DESCRICAO"_s, u"EMBALAGEM VIOLADA"_s));

    ASSERT_TRUE(q.Locate(u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s, 2));
    Script.WhenModal(u"F_MotivoDevolucaoDetalhe"_s, [&](TForm&) {
        EXPECT_TRUE(F_MotivoDevolucaoDetalhe->ckbQuebraPeso->ReadOnly);
        EXPECT_EQ(q.FieldByName(u"DESCRICAO_QUEBRA_PESO"_s).AsString(), u"Sim"_s);
        Click(F_MotivoDevolucaoDetalhe->B_Sair);
    });
    Click(lista->B_Altera);
    Script.Verify();
    lista->rdgAtivos->SetItemIndex(1);
    lista->rdgAtivosClick(lista->rdgAtivos);
    EXPECT_EQ(lista->Q_MotivoDevolucao->RecordCount(), 2);
    lista->Free();
}

// A reason changed in its dialog is written; an inactive one deleted from the list goes, after the
// question.
TEST_F(Devolucoes, AReasonIsChangedAndAnInactiveOneDeleted)
{
    TF_MotivoDevolucao* lista = Create<TF_MotivoDevolucao>(Application);
    F_MotivoDevolucao = lista;
    vcl::testing::ShowAndActivate(lista);
    db::TQuery& q = *lista->Q_MotivoDevolucao;
    ASSERT_TRUE(q.Locate(u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s, 4));
    Script.WhenModal(u"F_MotivoDevolucaoDetalhe"_s, [&](TForm&) {
        q.FieldByName(u"DESCRICAO"_s).SetAsString(u"PEDIDO DIGITADO EM DUPLICIDADE"_s);
        q.FieldByName(u"ID_SETOR_OCORRENCIA_DEVOLUCAO"_s).SetAsInteger(1);
        Click(F_MotivoDevolucaoDetalhe->B_Grava);
    });
    Click(lista->B_Altera);
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 4 "
              "AND DESCRICAO = 'PEDIDO DIGITADO EM DUPLICIDADE' AND ID_SETOR_OCORRENCIA_DEVOLUCAO = 1 "
              "AND ATIVO = 1 AND QUEBRA_PESO = 0 AND CONFIRMAR_MOTIVO = 0"),
        1);

    lista->rdgAtivos->SetItemIndex(1);
    lista->rdgAtivosClick(lista->rdgAtivos);
    ASSERT_TRUE(q.Locate(u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s, 5));
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    Click(lista->B_Exclui);
    Script.Verify();
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 5"),
        0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA"), 4);
    lista->Free();
}

// The reason's search offers every reason, the inactive one too, and its choice names the reason.
TEST_F(Devolucoes, TheReasonSearchOffersEveryReason)
{
    abre(41001, 0);
    std::vector<int> codigos;
    Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm&) {
        db::TQuery& q = *F_PesquisaGlobal2->Query;
        for (q.First(); !q.Eof(); q.Next())
            codigos.push_back(int(q.FieldByName(u"Código"_s).AsInteger()));
        ASSERT_TRUE(q.Locate(u"Código"_s, 3));
        Click(F_PesquisaGlobal2->B_OK);
    });
    Click(assistente->SpeedButton17);
    Script.Verify();
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(assistente->CurrencyEdit1->AsInteger(), 3);
    EXPECT_EQ(assistente->Label16->Caption(), u"PRODUTO FORA DA TEMPERATURA"_s);
}

// Each kind of return that registers: the reason page, page 0's registration, the return with its
// type letter and items read back, the order's items charged with what came back, and the page that
// page 0's "Avançar" leads to.
TEST_F(Devolucoes, EachKindOfReturnRegistersTheReturnWithItsItems)
{
    struct Caso
    {
        int tipo;
        bool classificacao;
        const char* letra;
        int paginaSeguinte;
    };
    const Caso casos[] = {{0, false, "D", 1}, {1, false, "R", 4}, {3, false, "B", 1}, {4, false, "B", 1},
                          {6, false, "D", 9}, {7, false, "D", 0}, {0, true, "Q", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE("tipo " + std::to_string(c.tipo) + (c.classificacao ? " Q" : ""));
        session->execute("DELETE FROM NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO");
        session->execute("DELETE FROM NIMBO_VEN.DEVOLUCAO_PEDIDO");
        session->execute("UPDATE NIMBO_VEN.ITEM_PEDIDO SET QUANTIDADE_DEVOLVIDA = 0, DESCONTO_DEVOLUCAO = 0");
        abre(41001, c.tipo);
        origem->cbDevolucaoQ->setChecked(c.classificacao);
        ASSERT_EQ(pagina(), 6);
        EXPECT_FALSE(assistente->SpeedButton14->isEnabled());
        EXPECT_EQ(origem->assistente_em_uso, 1);
        // a partial return: one item less, another with part of its quantity and a discount
        ASSERT_TRUE(origem->Q_ItensDevolucao->Locate(u"SEQUENCIAL_PRODUTO"_s, 23));
        origem->b_ExcluiItem->Click();
        ASSERT_TRUE(origem->Q_ItensDevolucao->Locate(u"SEQUENCIAL_PRODUTO"_s, 21));
        origem->Q_ItensDevolucao->Edit();
        origem->Q_ItensDevolucao->FieldByName(u"QUANTIDADE"_s).SetAsFloat(125.5);
        origem->Q_ItensDevolucao->FieldByName(u"DESCONTO"_s).SetAsFloat(80.25);
        origem->Q_ItensDevolucao->Post();
        registra(3);
        EXPECT_EQ(assistente->tipo_devolucao, QString::fromLatin1(c.letra));
        EXPECT_TRUE(assistente->atualiza_item);
        EXPECT_FALSE(assistente->B_GerarPedido->isEnabled());
        EXPECT_TRUE(assistente->SpeedButton2->isEnabled());
        EXPECT_FALSE(assistente->SpeedButton1->isEnabled());
        const Binds id{{"ID", Value(origem->id_devolucao_pedido)}};
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :ID AND "
                        "SEQUENCIAL_PEDIDO = 41001 AND CODIGO_MOTIVO_DEVOLUCAO = 3 AND TIPO_DEVOLUCAO = '" +
                            std::string(c.letra) +
                            "' AND SEQUENCIAL_PEDIDO_ABATIMENTO IS NULL AND "
                            "SEQUENCIAL_NOTA_SAIDA = (SELECT SEQUENCIAL_NOTA_SAIDA FROM NIMBO_MAT.NOTA_SAIDA "
                            "WHERE NOTA_SAIDA = 60101)",
                        id),
                  1);
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :ID", id),
            2);
        EXPECT_EQ(conta("SELECT QUANTIDADE_DEVOLVIDA FROM NIMBO_VEN.ITEM_DEVOLUCAO_PEDIDO WHERE "
                        "ID_DEVOLUCAO_PEDIDO = "
                        ":ID AND SEQUENCIAL_PRODUTO = 21",
                        id),
                  125.5);
        EXPECT_EQ(conta("SELECT QUANTIDADE_DEVOLVIDA + DESCONTO_DEVOLUCAO FROM NIMBO_VEN.ITEM_PEDIDO WHERE "
                        "SEQUENCIAL_ITEM_PEDIDO = 410011"),
                  205.75);
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 410011 AND "
                  "CODIGO_MOTIVO_DEVOLUCAO = 3 AND TIPO_DEVOLUCAO = '" +
                  std::string(c.letra) + "'"),
            1);
        EXPECT_EQ(conta("SELECT QUANTIDADE_DEVOLVIDA FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO "
                        "= 410012"),
                  800);
        EXPECT_EQ(conta("SELECT QUANTIDADE_DEVOLVIDA FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO "
                        "= 410013"),
                  0);
        // type 7 enters the return's payable from page 0: left with nothing typed, it asks nothing
        // and the page stays
        if (c.tipo == 7) Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [](TForm& f) { f.Close(); });
        Click(assistente->SpeedButton2);
        Script.Verify();
        EXPECT_EQ(pagina(), c.paginaSeguinte);
        assistente->Free();
        assistente = nullptr;
    }
}

// Type 8 asks for the abatement order first; type 2 opens on the instruction page and registers
// nothing; type 5 stays on the reason page.
TEST_F(Devolucoes, AbatementOnlyInstructionAndNoMovementReturnsTakeTheirOwnRoads)
{
    abre(41001, 8);
    motivo(1);
    Click(assistente->SpeedButton14);
    EXPECT_EQ(pagina(), 10);
    EXPECT_FALSE(assistente->SpeedButton40->isEnabled());
    assistente->SpeedButton40->SetEnabled(true);
    Click(assistente->SpeedButton40);
    EXPECT_EQ(pagina(), 0);
    assistente->Free();

    abre(41003, 2);
    EXPECT_EQ(pagina(), 5);
    EXPECT_FALSE(assistente->SpeedButton11->isEnabled());
    EXPECT_EQ(assistente->SpeedButton8->Caption(), u"&Concluir"_s);
    EXPECT_FALSE(assistente->SpeedButton8->isEnabled());
    assistente->Free();

    abre(41003, 5);
    motivo(1);
    Click(assistente->SpeedButton14);
    EXPECT_EQ(pagina(), 6);
    EXPECT_EQ(conta(kDevolucoesNovas), 0);
    // without a reason the page says so and keeps the focus
    assistente->CurrencyEdit1->SetValue(0);
    Script.Expect(mtInformation, u"É necessário informar o motivo da Devolução! "_s);
    EXPECT_THROW(assistente->CurrencyEdit1Exit(assistente->CurrencyEdit1), EAbort);
    Script.Verify();
    // "Cancelar" of the reason page asks nothing
    Click(assistente->SpeedButton13);
    EXPECT_FALSE(origem->devolucao_concluida);
    EXPECT_TRUE(origem->Q_ItensDevolucao->IsEmpty());
}

// A return refused by the server on its last item leaves nothing registered: the return and its
// first items go with it, the message says why, and the wizard stays on page 0 to try again.
TEST_F(Devolucoes, ARefusedItemLeavesNoReturnHalfRegistered)
{
    abre(41001, 0);
    ASSERT_TRUE(origem->Q_ItensDevolucao->Locate(u"SEQUENCIAL_PRODUTO"_s, 23));
    origem->Q_ItensDevolucao->Edit();
    origem->Q_ItensDevolucao->FieldByName(u"QUANTIDADE"_s).SetAsFloat(121);
    origem->Q_ItensDevolucao->Post();
    motivo(1);
    Click(assistente->SpeedButton14);
    Script.Expect(mtConfirmation, u"Confirma atualização do pedido? "_s).Answer(mrYes);
    Script.ExpectContaining(mtError, u"Quantidade devolvida maior que a do pedido!"_s);
    Click(assistente->B_GerarPedido);
    Script.Verify();
    EXPECT_EQ(conta(kDevolucoesNovas), 0);
    EXPECT_EQ(conta(kItensDevolucoesNovas), 0);
    EXPECT_EQ(
        conta("SELECT SUM(QUANTIDADE_DEVOLVIDA) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 41001"),
        0);
    EXPECT_FALSE(assistente->atualiza_item);
    EXPECT_TRUE(assistente->B_GerarPedido->isEnabled());
    EXPECT_FALSE(assistente->SpeedButton2->isEnabled());
    EXPECT_TRUE(assistente->SpeedButton1->isEnabled());
    // declining the question changes nothing
    Script.Expect(mtConfirmation, u"Confirma atualização do pedido? "_s).Answer(mrNo);
    Click(assistente->B_GerarPedido);
    Script.Verify();
    EXPECT_TRUE(assistente->B_GerarPedido->isEnabled());
    EXPECT_EQ(conta(kDevolucoesNovas), 0);
}

// An order invoiced through a distribution returns the distribution's invoice; a bonus order of
// type 4 finishes from page 0; the cancel question empties the returned items on Yes.
TEST_F(Devolucoes, DistributedOrdersBonusOrdersAndTheCancelQuestion)
{
    abre(41006, 0);
    EXPECT_EQ(origem->pedido_agrupado, 1);
    EXPECT_EQ(origem->sequencial_nota_saida_devolvida, 0);
    registra();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO D, NIMBO_MAT.NOTA_SAIDA N WHERE "
                    "N.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA AND N.NOTA_SAIDA = 60095 AND "
                    "D.SEQUENCIAL_PEDIDO = 41006"),
              1);
    assistente->Free();

    abre(41004, 4);
    registra();
    Click(assistente->SpeedButton2);
    EXPECT_TRUE(origem->devolucao_concluida);
    assistente->Free();

    abre(41002, 0);
    origem->devolucao_concluida = true;
    motivo(1);
    Click(assistente->SpeedButton14);
    Script.Expect(mtWarning, u"Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? "_s)
        .Answer(mrNo);
    Click(assistente->SpeedButton25);
    Script.Verify();
    EXPECT_EQ(origem->Q_ItensDevolucao->RecordCount(), 2);
    Script.Expect(mtWarning, u"Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? "_s)
        .Answer(mrYes);
    Click(assistente->SpeedButton25);
    Script.Verify();
    EXPECT_TRUE(origem->Q_ItensDevolucao->IsEmpty());
    EXPECT_FALSE(origem->devolucao_concluida);
}

// The new order takes its number from the sequence its company's parameters name (the common one
// when none), its first occurrence when the numbering is controlled, and a parameter naming
// anything but a sequence is refused before any number is drawn.
TEST_F(Devolucoes, TheNewOrderIsNumberedPerCompanyWithItsOccurrence)
{
    abre(41001, 1);
    db::TQuery& pedido = *assistente->Q_Pedido;
    pedido.ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(41001);
    pedido.Open();
    ASSERT_EQ(pedido.RecordCount(), 1);
    EXPECT_EQ(pedido.FieldByName(u"CONDICAO_PEDIDO"_s).AsString(), u"FATURADO"_s);
    EXPECT_EQ(pedido.FieldByName(u"NOME_FANTASIA_CLIENTE"_s).AsString(), u"BOM PREÇO"_s);
    EXPECT_EQ(pedido.FieldByName(u"QUANTIA_ITENS"_s).AsInteger(), 3);
    const double proximo = conta("SELECT MAX(SEQUENCIAL_PEDIDO) FROM NIMBO_VEN.PEDIDO") + 1;
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CONTROLA_NUMERACAO_PEDIDO = 0");
    pedido.Append();
    EXPECT_EQ(assistente->pedido, proximo);
    EXPECT_EQ(pedido.FieldByName(u"NUMERO_PEDIDO"_s).AsString(), QString::number(proximo, 'f', 0));
    EXPECT_EQ(pedido.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(), 1);
    EXPECT_EQ(pedido.FieldByName(u"SITUACAO"_s).AsString(), u"A"_s);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.OCORRENCIA_PEDIDO"), 0);
    pedido.Cancel();

    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CONTROLA_NUMERACAO_PEDIDO = 1");
    origem->cbEmpresaDevolucao->SetKeyValue(2);
    pedido.Append();
    EXPECT_EQ(assistente->pedido, 200001);
    pedido.Cancel();
    // the occurrence stays when the new order is abandoned
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.OCORRENCIA_PEDIDO WHERE SEQUENCIAL_PEDIDO = 200001 AND "
                    "CODIGO_EMPRESA = 2 AND USUARIO_ULT_ALT_PEDIDO = USER AND STATUS_PEDIDO = 0"),
              1);

    origem->cbEmpresaDevolucao->SetKeyValue(3);
    EXPECT_EQ(TF_DevolucaoMercadoriaAssistente::SequenciaPedido(3), u"NIMBO_VEN.PEDIDO"_s);
    try {
        pedido.Append();
        ADD_FAILURE() << "a table taken for the order sequence";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("A sequência de pedidos \"NIMBO_VEN.PEDIDO\" informada nos "
                                             "parâmetros da empresa não existe!"),
                  std::string::npos)
            << e.what();
    }
    if (pedido.State() == db::dsInsert) pedido.Cancel();
    session->execute("UPDATE NIMBO_VEN.PARAMETROS SET SQ_PEDIDO = 'NIMBO_VEN.SQ_PEDIDO; DROP TABLE X' WHERE "
                     "CODIGO_EMPRESA = 3");
    EXPECT_THROW(pedido.Append(), std::exception);
    if (pedido.State() == db::dsInsert) pedido.Cancel();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.OCORRENCIA_PEDIDO"), 1);
}

// The order entry's header on a new order of company 1 (filtered by region): each lookup refuses
// a code that does not belong to the agent, the client or the user, and a released client is taken
// with the defaults it brings.
class Cabecalho : public Devolucoes
{
protected:
    void SetUp() override
    {
        Devolucoes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        abre(41001, 1);
        db::TQuery& pedido = *assistente->Q_Pedido;
        pedido.ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(41001);
        pedido.Open();
        pedido.Append();
        entrada = Create<TF_DevolucaoDigitacaoPedido>(assistente);
        F_DevolucaoDigitacaoPedido = entrada;
        vcl::testing::ShowAndActivate(entrada);
        campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(141);
        entrada->DBEdit1Exit(nullptr);
    }
    void TearDown() override
    {
        if (entrada) entrada->Free();
        F_DevolucaoDigitacaoPedido = nullptr;
        Devolucoes::TearDown();
    }
    db::TField& campo(const QString& nome) { return assistente->Q_Pedido->FieldByName(nome); }
    void recusa(void (TF_DevolucaoDigitacaoPedido::*saida)(QObject*), TMsgDlgType tipo, const QString& texto)
    {
        Script.Expect(tipo, texto);
        EXPECT_THROW((entrada->*saida)(nullptr), EAbort);
        Script.Verify();
    }
    // The entry shown again, as after a change of the company's sales settings.
    void reabre()
    {
        entrada->Free();
        entrada = Create<TF_DevolucaoDigitacaoPedido>(assistente);
        F_DevolucaoDigitacaoPedido = entrada;
        vcl::testing::ShowAndActivate(entrada);
    }
    // The values of a column of the rows that a search button offers, in its order (with a second
    // column after a "/"); the search is left without a choice.
    std::vector<QString> oferece(QWidget* botao, const QString& coluna, const QString& outra = {})
    {
        std::vector<QString> r;
        bool aberta = false;
        Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm& p) {
            aberta = true;
            db::TQuery& q = *F_PesquisaGlobal2->Query;
            for (q.First(); !q.Eof(); q.Next())
                r.push_back(q.FieldByName(coluna).AsString() +
                            (outra.isEmpty() ? QString() : u"/"_s + q.FieldByName(outra).AsString()));
            p.Close();
        });
        EXPECT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->objectName().toStdString();
        Click(botao);
        Script.Verify();
        EXPECT_TRUE(aberta) << botao->objectName().toStdString();
        return r;
    }
    static std::vector<QString> emOrdem(std::vector<QString> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    TF_DevolucaoDigitacaoPedido* entrada = nullptr;
};

using Lista = std::vector<QString>;

// Each search of the header offers what its field may take on a company that filters by region and
// takes the agent's categories: the user's regions, the agent's clients in the region, the client's
// sections, conditions and species, the agent's tables, categories and species.
TEST_F(Cabecalho, EachSearchOffersWhatTheFieldMayTake)
{
    // the companies the user may use, each with its code in two digits
    session->execute("DELETE FROM NIMBO.USUARIO_EMPRESA WHERE USUARIO = 'NIMBO' AND CODIGO_EMPRESA = 2");
    Lista empresas;
    for (const auto& [codigo, nome] :
         {std::pair{1, "( 01) "}, std::pair{3, "( 03) "}, std::pair{4, "( 04) "}})
        empresas.push_back(
            QString::number(codigo) + u"/"_s + QString::fromUtf8(nome) +
            session
                ->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :C",
                         Binds{{"C", Value(codigo)}})
                .text()
                .c_str());
    EXPECT_EQ(emOrdem(oferece(entrada->SpeedButton1, u"Código Empresa"_s, u"Razão Social"_s)), empresas);
    EXPECT_EQ(emOrdem(oferece(entrada->SpeedButton2, u"Código"_s)), (Lista{u"1"_s, u"2"_s, u"3"_s}));
    campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(1);
    // agent 141 is region 1's; of its clients 101, 104 and 105 are in region 1 (102 in 2, 106 in 3)
    EXPECT_EQ(oferece(entrada->b_representante, u"Código"_s), (Lista{u"141"_s}));
    // by name: BOM PREÇO, CARNES TRIÂNGULO, REDE MINEIRA
    EXPECT_EQ(oferece(entrada->b_Cliente, u"Código"_s), (Lista{u"101"_s, u"104"_s, u"105"_s}));
    EXPECT_EQ(emOrdem(oferece(entrada->B_TabelaPreco, u"Número"_s)), (Lista{u"10"_s, u"20"_s, u"30"_s}));
    // the categories that company 1 allows: 13 is of company 1 only
    EXPECT_EQ(oferece(entrada->B_Categoria, u"Código"_s), (Lista{u"11"_s, u"12"_s, u"13"_s}));
    EXPECT_EQ(emOrdem(oferece(entrada->B_EspeciePagamento, u"Código"_s)), (Lista{u"1"_s, u"3"_s}));

    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(105);
    entrada->DBEdit4Exit(nullptr);
    EXPECT_EQ(emOrdem(oferece(entrada->b_secao, u"Código"_s)), (Lista{u"1"_s, u"2"_s}));
    EXPECT_EQ(emOrdem(oferece(entrada->B_CondicaoPagamento, u"Código"_s)),
              (Lista{u"0"_s, u"28"_s, u"2835"_s}));

    // a client with species of its own offers those, and takes no other
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(102);
    entrada->DBEdit4Exit(nullptr);
    ASSERT_EQ(entrada->especie_pagamento_cliente, 1);
    EXPECT_EQ(emOrdem(oferece(entrada->B_EspeciePagamento, u"Código"_s)), (Lista{u"2"_s, u"3"_s}));
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit11Exit, mtError,
           u"Essa Espécie de Pagamento não é autorizada para este Cliente!"_s);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(3);
    entrada->DBEdit11Exit(nullptr);
    EXPECT_EQ(campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).AsString(), u"CARTEIRA"_s);
}

// A company that filters by sales team: the user's teams, the team's agents, an agent of another
// team refused; and the categories by client, and by agent and client in either order.
TEST_F(Cabecalho, ASalesTeamCompanyAndTheCategoryFilters)
{
    session->execute(
        "UPDATE NIMBO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E', FILTRO_CATEGORIA_PEDIDO = 1 "
        "WHERE CODIGO_EMPRESA = 1");
    reabre();
    ASSERT_TRUE(entrada->Panel_EquipeVenda->isVisible());
    EXPECT_EQ(emOrdem(oferece(entrada->b_EquipeVenda, u"Código"_s)), (Lista{u"10"_s, u"20"_s}));
    EXPECT_EQ(emOrdem(oferece(entrada->b_representante, u"Código"_s)), (Lista{u"141"_s, u"142"_s}));
    campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(99);
    entrada->dbEquipeVendaExit(nullptr);
    EXPECT_TRUE(campo(u"ID_EQUIPE_VENDA"_s).IsNull());
    campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(10);
    entrada->dbEquipeVendaExit(nullptr);
    EXPECT_EQ(campo(u"ID_EQUIPE_VENDA"_s).AsInteger(), 1);
    EXPECT_EQ(campo(u"DESCRICAO_EQUIPE_VENDA"_s).AsString(), u"EQUIPE VAREJO MINAS"_s);
    EXPECT_EQ(oferece(entrada->b_representante, u"Código"_s), (Lista{u"141"_s}));
    campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(142);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit1Exit, mtWarning,
           u"Este representante não existe ou não está relacionado\r\ncom a Equipe de Venda informada !"_s);
    campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(20);
    entrada->dbEquipeVendaExit(nullptr);
    entrada->DBEdit1Exit(nullptr);
    EXPECT_EQ(campo(u"CODIGO_REPRESENTANTE"_s).AsInteger(), 142);
    EXPECT_EQ(campo(u"NOME_FANTASIA_REPRESENTANTE"_s).AsString(), u"AP RIBEIRO"_s);

    // by client: client 105 has category 11 only. A user who is no agent types the agent of a new
    // order each time the entry is shown.
    auto agente141 = [this] {
        campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(10);
        entrada->dbEquipeVendaExit(nullptr);
        campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(141);
        entrada->DBEdit1Exit(nullptr);
        ASSERT_EQ(campo(u"CODIGO_REPRESENTANTE"_s).AsInteger(), 141);
    };
    agente141();
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(105);
    entrada->DBEdit4Exit(nullptr);
    EXPECT_EQ(oferece(entrada->B_Categoria, u"Código"_s), (Lista{u"11"_s}));
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(13);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit3Exit, mtWarning,
           u"Essa Categoria não pertence a este Cliente ou Representante!"_s);
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
    entrada->DBEdit3Exit(nullptr);
    EXPECT_EQ(campo(u"DESCRICAO_CATEGORIA"_s).AsString(), u"VENDA MERCADO INTERNO"_s);

    // by both: the agent's (R) and the client's (C), the agent's first (2) or the client's (3), the
    // default category first (2) or last (3), codes downwards
    struct Caso
    {
        int filtro;
        Lista linhas;
    };
    const Caso casos[] = {
        {2, {u"11/R"_s, u"13/R"_s, u"12/R"_s, u"11/C"_s}},
        {3, {u"11/C"_s, u"13/R"_s, u"12/R"_s, u"11/R"_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        Binds filtro{{"F", Value(c.filtro)}};
        session->execute(
            "UPDATE NIMBO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = :F WHERE CODIGO_EMPRESA = 1", filtro);
        reabre();
        agente141();
        EXPECT_EQ(oferece(entrada->B_Categoria, u"Código"_s, u"TIPO"_s), c.linhas);
    }
}

// The save of the order refuses a price table that is not the agent's when the client brings none,
// a species that is not the client's when it has its own, a category that is not the client's when
// the company takes the client's, and a section that is not the client's.
TEST_F(Cabecalho, TheSaveRefusesATableSpeciesCategoryOrSectionNotTheirs)
{
    db::TQuery& pedido = *assistente->Q_Pedido;
    auto grava = [&](TMsgDlgType tipo, const QString& texto) {
        SCOPED_TRACE(texto.toStdString());
        Script.Expect(tipo, texto);
        EXPECT_THROW(pedido.Post(), EAbort);
        Script.Verify();
    };
    auto cliente = [&](int codigo) {
        campo(u"ID_ESPECIE_COBRANCA"_s).Clear();
        entrada->especie_pagamento_cliente = 0;
        campo(u"NUMERO_TABELA"_s).Clear();
        campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(codigo);
        entrada->DBEdit4Exit(nullptr);
        campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(1);
        campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
        campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
    };
    // client 101 brings no table: table 90 (cancelled) is not agent 141's, table 10 is
    cliente(101);
    ASSERT_TRUE(entrada->B_TabelaPreco->isEnabled());
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    campo(u"NUMERO_TABELA"_s).SetAsFloat(90);
    grava(mtError, u"Essa Tabela de Preço não pertence a este Representante!"_s);
    campo(u"NUMERO_TABELA"_s).SetAsFloat(10);
    pedido.Post();
    EXPECT_EQ(campo(u"SEQUENCIAL_TABELA_PRECO"_s).AsInteger(), 1);

    // client 102 has species 2 and 3 of its own: the agent's species 1 is refused
    pedido.Edit();
    cliente(102);
    ASSERT_EQ(entrada->especie_pagamento_cliente, 1);
    campo(u"NUMERO_TABELA"_s).SetAsFloat(10);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    grava(mtError, u"Essa Espécie de Pagamento não é autorizada para este Cliente!"_s);

    // the company takes the client's categories: client 105 has 11, not 13; and sections 1 and 2
    session->execute("UPDATE NIMBO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1");
    cliente(105);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    campo(u"NUMERO_TABELA"_s).SetAsFloat(20);
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(13);
    grava(mtInformation,
          u"Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!"_s);
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
    campo(u"ID_SECAO_COMERCIAL"_s).SetAsFloat(3);
    grava(mtError, u"Seção inválida para o cliente informado !"_s);
    campo(u"ID_SECAO_COMERCIAL"_s).SetAsFloat(2);
    pedido.Post();
    EXPECT_EQ(campo(u"ID_SECAO_COMERCIAL"_s).AsInteger(), 2);

    // the order's query deletes the order it saved
    const Binds chave{{"P", Value(campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat())}};
    pedido.ApplyUpdates();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_CLIENTE = 105",
              chave),
        1);
    entrada->Free();
    entrada = nullptr;
    F_DevolucaoDigitacaoPedido = nullptr;
    pedido.Close();
    pedido.ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(chave.entries().front().value.toDouble());
    pedido.Open();
    ASSERT_EQ(pedido.RecordCount(), 1);
    pedido.Delete();
    pedido.ApplyUpdates();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", chave), 0);
}

// A company that orders by sales team: the save of an order without a team is stopped for a user of
// two teams and takes the one team of a user of one; a team code that is not the user's is refused.
TEST_F(Cabecalho, TheSaveTakesTheUsersOneSalesTeam)
{
    session->execute(
        "UPDATE NIMBO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1");
    reabre();
    db::TQuery& pedido = *assistente->Q_Pedido;
    campo(u"CODIGO_ENTIDADE_REPRESENTANTE"_s).SetAsFloat(141);
    entrada->DBEdit1Exit(nullptr);
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(105);
    entrada->DBEdit4Exit(nullptr);
    campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(1);
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
    campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    auto grava = [&](const QString& texto) {
        Script.Expect(mtInformation, texto);
        EXPECT_THROW(pedido.Post(), EAbort);
        Script.Verify();
    };
    grava(u"O usuário \"NIMBO\" possui permissão de cadastro de pedidos \rem várias Equipes de Vendas. "
          u"Informe a Equipe de Vendas para continuar."_s);
    campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(99);
    grava(u"O usuário \"NIMBO\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou "
          u"a equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!"_s);
    campo(u"CODIGO_EQUIPE_VENDA"_s).SetAsFloat(20);
    pedido.Post();
    EXPECT_EQ(campo(u"ID_EQUIPE_VENDA"_s).AsInteger(), 2);
    EXPECT_EQ(campo(u"DESCRICAO_EQUIPE_VENDA"_s).AsString(), u"EQUIPE ATACADO SÃO PAULO"_s);

    session->execute(
        "DELETE FROM NIMBO_VEN.EQUIPE_VENDA_USUARIO WHERE USERNAME = 'NIMBO' AND ID_EQUIPE_VENDA = 2");
    pedido.Edit();
    campo(u"CODIGO_EQUIPE_VENDA"_s).Clear();
    pedido.Post();
    EXPECT_EQ(campo(u"ID_EQUIPE_VENDA"_s).AsInteger(), 1);
    EXPECT_EQ(campo(u"CODIGO_EQUIPE_VENDA"_s).AsInteger(), 10);
    EXPECT_EQ(campo(u"DESCRICAO_EQUIPE_VENDA"_s).AsString(), u"EQUIPE VAREJO MINAS"_s);
}

TEST_F(Cabecalho, EachLookupRefusesWhatIsNotTheAgentsOrTheClients)
{
    EXPECT_EQ(entrada->vFiltro_digitacao_pedido, u"R"_s);
    EXPECT_TRUE(entrada->Panel_RegiaoVenda->isVisible());
    EXPECT_FALSE(entrada->Panel_EquipeVenda->isVisible());
    EXPECT_EQ(campo(u"CODIGO_REPRESENTANTE"_s).AsInteger(), 141);
    EXPECT_EQ(campo(u"NOME_FANTASIA_REPRESENTANTE"_s).AsString(), u"JC PEREIRA"_s);

    // a blocked client, a client of another agent, an unknown client
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(104);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit4Exit, mtError,
           u"Não é possível realizar esta operação com um Cliente Bloqueado!"_s);
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(103);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit4Exit, mtError, u"Esse Cliente não é desse Representante!"_s);
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(9999);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit4Exit, mtError, u"Esse Cliente não é desse Representante!"_s);

    // released since its block: taken, with its one payment condition... none here (three allowed)
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(105);
    entrada->DBEdit4Exit(nullptr);
    EXPECT_EQ(campo(u"CODIGO_CLIENTE"_s).AsInteger(), 105);
    EXPECT_EQ(campo(u"NOME_FANTASIA_CLIENTE"_s).AsString(), u"REDE MINEIRA"_s);
    EXPECT_TRUE(entrada->Panel_Secao->isVisible());
    EXPECT_TRUE(campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).IsNull());
    // its sections decide the price table
    campo(u"ID_SECAO_COMERCIAL"_s).SetAsFloat(2);
    entrada->DBEdit9Exit(nullptr);
    EXPECT_EQ(campo(u"NUMERO_TABELA"_s).AsInteger(), 20);
    EXPECT_EQ(campo(u"DESCRICAO_SECAO_COMERCIAL"_s).AsString(), u"FRIOS E CONGELADOS"_s);

    // a category of no one, a price table of no one, a condition not allowed, a species of no one
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(1);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit3Exit, mtWarning,
           u"Essa Categoria não pertence a este Cliente ou Representante!"_s);
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(13);
    entrada->DBEdit3Exit(nullptr);
    EXPECT_EQ(campo(u"DESCRICAO_CATEGORIA"_s).AsString(), u"REFATURAMENTO DE DEVOLUÇÃO"_s);
    campo(u"NUMERO_TABELA"_s).SetAsFloat(77);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit5Exit, mtError,
           u"Essa Tabela de Preço não pertence a este Representante!"_s);
    campo(u"NUMERO_TABELA"_s).SetAsFloat(30);
    entrada->DBEdit5Exit(nullptr);
    EXPECT_EQ(campo(u"DESCRICAO_TABELA_PRECO"_s).AsString(), u"TABELA SUPERMERCADOS MG"_s);
    campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"XX"_s);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit6Exit, mtError,
           u"Esta Condição de Pagamento não é autorizada para este Cliente!"_s);
    campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"2835"_s);
    entrada->DBEdit6Exit(nullptr);
    EXPECT_EQ(campo(u"DESCRICAO_CONDICAO_PAGAMENTO"_s).AsString(), u"28/35 DIAS"_s);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(2);
    recusa(&TF_DevolucaoDigitacaoPedido::DBEdit11Exit, mtError,
           u"Essa Espécie de Pagamento não é desse Representante!"_s);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    entrada->DBEdit11Exit(nullptr);
    EXPECT_EQ(campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).AsString(), u"BOLETO BANCÁRIO"_s);

    // a region that is not the user's is emptied without a message
    campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(99);
    entrada->DBEdit7Exit(nullptr);
    EXPECT_TRUE(campo(u"REGIAO_VENDA"_s).IsNull());
    campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(1);
    entrada->DBEdit7Exit(nullptr);
    EXPECT_EQ(campo(u"REGIAO_VENDA"_s).AsString(), u"TRIÂNGULO MINEIRO"_s);
}

// A client with its own species takes its default one; a client with its own price table brings
// it and locks the table; the save then passes its checks and writes the order, its key in key 0.
TEST_F(Cabecalho, AClientsDefaultsAndTheSaveOfTheNewOrder)
{
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(102);
    entrada->DBEdit4Exit(nullptr);
    EXPECT_EQ(entrada->especie_pagamento_cliente, 1);
    EXPECT_EQ(campo(u"ID_ESPECIE_COBRANCA"_s).AsInteger(), 2);
    EXPECT_EQ(campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).AsString(), u"DEPÓSITO EM CONTA"_s);
    // three conditions allowed: none taken
    EXPECT_TRUE(campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).IsNull());

    campo(u"ID_ESPECIE_COBRANCA"_s).Clear();
    entrada->especie_pagamento_cliente = 0;
    campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(106);
    entrada->DBEdit4Exit(nullptr);
    EXPECT_EQ(entrada->especie_pagamento_cliente, 0);
    EXPECT_EQ(campo(u"NUMERO_TABELA"_s).AsInteger(), 20);
    EXPECT_EQ(campo(u"DESCRICAO_TABELA_PRECO"_s).AsString(), u"TABELA ATACADO"_s);
    EXPECT_FALSE(entrada->B_TabelaPreco->isEnabled());
    campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(3);
    campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
    campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
    campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    const double chave = assistente->pedido;
    // an order closed without items would leave
    Click(entrada->b_adiciona);
    Click(entrada->B_Grava);
    Script.Verify();
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_CLIENTE = 106 AND "
            "CODIGO_REPRESENTANTE = 141 AND SEQUENCIAL_TABELA_PRECO = 2 AND SEQUENCIAL_CONDICAO_PAGAMENTO = "
            "1 "
            "AND FORMA_PEDIDO = 'N' AND PEDIDO_CLIENTE = 'S/N' AND CODIGO_EMPRESA = 1",
            {{"P", Value(chave)}}),
        1);
    // each save of the order lists it again
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMERO) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = :P",
                    {{"P", Value(chave)}}),
              1);
    EXPECT_TRUE(entrada->efetivado);
}

// A new return order of client 106 (wholesale table, derived from retail) for the barbecue-kit order
// 41007, its header complete.
class Itens : public Cabecalho
{
protected:
    void SetUp() override
    {
        Cabecalho::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(origem->CarregaPedido(41007));
        origem->rgTipoDevolucao->SetItemIndex(1);
        origem->id_devolucao_pedido = 9001;
        campo(u"CODIGO_ENTIDADE_CLIENTE"_s).SetAsFloat(106);
        entrada->DBEdit4Exit(nullptr);
        campo(u"SEQUENCIAL_REGIAO_VENDA"_s).SetAsFloat(3);
        campo(u"SEQUENCIAL_CATEGORIA_PEDIDO"_s).SetAsFloat(11);
        campo(u"CODIGO_CONDICAO_PAGAMENTO"_s).SetAsString(u"28"_s);
        campo(u"ID_ESPECIE_COBRANCA"_s).SetAsFloat(1);
    }
    db::TQuery& itens() { return *entrada->Q_Item_Pedido; }
    double chave() { return campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat(); }
    void vai(int produto) { ASSERT_TRUE(itens().Locate(u"SEQUENCIAL_PRODUTO"_s, produto)); }
    std::vector<int> produtos()
    {
        std::vector<int> r;
        for (itens().First(); !itens().Eof(); itens().Next())
            r.push_back(int(itens().FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsInteger()));
        return r;
    }
    // The current item with a quantity and a unit value, posted.
    void lanca(int produto, double quantidade, double unitario)
    {
        vai(produto);
        if (itens().State() == db::dsBrowse) itens().Edit();
        itens().FieldByName(u"QUANTIDADE"_s).SetAsFloat(quantidade);
        itens().FieldByName(u"VALOR_UNITARIO"_s).SetAsFloat(unitario);
        itens().Post();
    }
    void recusaPost(TMsgDlgType tipo, const QString& texto)
    {
        Script.Expect(tipo, texto);
        EXPECT_THROW(itens().Post(), EAbort);
        Script.Verify();
        EXPECT_EQ(itens().State(), db::dsEdit);
    }
};

// The returned kit explodes into a picanha and a kit of sausages, which explodes into two sausages;
// the quantities typed to the gram give each item's total and the order's total to the cent and
// its weight to the gram. A product without composition stays; a deleted product comes back alone.
TEST_F(Itens, AReturnedKitExplodesTwoLevelsAndTotalsToTheGramAndCent)
{
    Click(entrada->b_adiciona);
    EXPECT_EQ(produtos(), (std::vector<int>{24, 22}));
    EXPECT_FALSE(entrada->b_adiciona->isEnabled());
    EXPECT_TRUE(entrada->b_Composicao->isEnabled());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :P "
                    "AND ID_DEVOLUCAO_PEDIDO = 9001",
                    {{"P", Value(chave())}}),
              1);
    // a unit item takes its boxes, a weight item its kilograms; the unit is shown long
    vai(24);
    EXPECT_EQ(itens().FieldByName(u"QUANTIDADE"_s).AsFloat(), 10);
    EXPECT_EQ(itens().FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).AsString(), u"UN"_s);
    EXPECT_EQ(itens().FieldByName(u"VALOR_UNITARIO_TABELA"_s).AsFloat(), 39.90);
    vai(22);
    EXPECT_EQ(itens().FieldByName(u"QUANTIDADE"_s).DisplayText(), u"300,255"_s);

    vai(24);
    Click(entrada->b_Composicao);
    EXPECT_EQ(produtos(), (std::vector<int>{22, 21, 25}));
    vai(25);
    Click(entrada->b_Composicao);
    EXPECT_EQ(produtos(), (std::vector<int>{22, 21, 26, 27}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND "
                    "SEQUENCIAL_PRODUTO IN (21, 26, 27) AND QUANTIDADE = 0 AND VALOR_UNITARIO = 0 AND "
                    "TIPO_UNIDADE_MEDIDA = 'U' AND MODO_EMBARQUE = 'B'",
                    {{"P", Value(chave())}}),
              3);
    vai(22);
    Script.Expect(mtInformation, u"Este produto não possui composição!"_s);
    Click(entrada->b_Composicao);
    Script.Verify();
    EXPECT_EQ(produtos().size(), 4u);

    // the picanha at its released price by unit, a sausage by weight to the gram
    lanca(21, 2, 51.00);
    vai(26);
    itens().Edit();
    entrada->DBGrid1->SetSelectedIndex(4);
    QChar k = u'k';
    entrada->DBGrid1KeyPress(nullptr, k);
    EXPECT_EQ(itens().FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).AsString(), u"KG"_s);
    lanca(26, 12.345, 19.99);
    EXPECT_EQ(session
                  ->scalar("SELECT TIPO_UNIDADE_MEDIDA || '/' || TO_CHAR(QUANTIDADE, 'FM990.000') FROM "
                           "NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_PRODUTO = 26",
                           {{"P", Value(chave())}})
                  .text(),
              "P/12.345");
    struct
    {
        int produto;
        const char* total;
    } totais[] = {{22, "5.554,72"}, {21, "102,00"}, {26, "246,78"}, {27, "0,00"}};
    for (const auto& t : totais) {
        vai(t.produto);
        EXPECT_EQ(itens().FieldByName(u"VALOR_TOTAL"_s).DisplayText(), QString::fromUtf8(t.total))
            << t.produto;
        // the order's total is the same on every row
        EXPECT_EQ(itens().FieldByName(u"VALOR_TOTAL_GERAL"_s).DisplayText(), u"5.903,49"_s);
    }
    EXPECT_EQ(entrada->Q_Peso->FieldByName(u"PESO_BRUTO"_s).DisplayText(), u"314,600"_s);

    // a deleted product comes back alone, with a second link to the return
    vai(27);
    Click(entrada->SpeedButton4);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"P", Value(chave())}}),
              3);
    EXPECT_TRUE(entrada->b_adiciona->isEnabled());
    Click(entrada->b_adiciona);
    EXPECT_EQ(produtos(), (std::vector<int>{22, 21, 26, 24}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"P", Value(chave())}}),
              2);
}

// The price check of each posted item: a product out of the table, own prices compared at the cent,
// a derived table's released price, promotion and base price, a product missing from the base
// table; then the table value the agent's commission type and the kind of return give.
TEST_F(Itens, EachItemIsCheckedAgainstThePriceLevels)
{
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET UTILIZA_TABELA_PRECO = 1");
    Click(entrada->b_adiciona);
    vai(24);
    Click(entrada->b_Composicao);
    vai(25);
    Click(entrada->b_Composicao);
    // the wholesale table has no price of the sausage 27
    vai(27);
    itens().Edit();
    itens().FieldByName(u"QUANTIDADE"_s).SetAsFloat(1);
    recusaPost(mtError, u"Este produto não pertence à esta tabela! "_s);
    itens().Cancel();

    // derived: the released price rules, the promotion is not looked at
    struct Caso
    {
        int produto;
        double unitario;
        const char* recusa; // null: passes
    } casos[] = {
        {21, 53.00, nullptr}, // at or above the base price 52.90
        {21, 51.00, nullptr}, // released 51.00
        {21, 50.99, "51,00"}, // below the released price
        {26, 18.50, nullptr}, // the promotion 18.50 under the base 19.90
        {26, 18.49, "18,50"}, // below the promotion
        {22, 17.89, "17,90"}, // no release, no promotion: the base price
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        vai(c.produto);
        if (itens().State() == db::dsBrowse) itens().Edit();
        itens().FieldByName(u"QUANTIDADE"_s).SetAsFloat(1);
        itens().FieldByName(u"VALOR_UNITARIO"_s).SetAsFloat(c.unitario);
        if (c.recusa) {
            recusaPost(mtWarning,
                       u"Valor unitário não pode ser menor que "_s + QString::fromUtf8(c.recusa) + u" !"_s);
            itens().Cancel();
        } else {
            itens().Post();
        }
    }
    // the minimum price filled, the previous table value kept by a re-invoicing
    vai(21);
    EXPECT_EQ(itens().FieldByName(u"VALOR_UNITARIO_MINIMO"_s).AsFloat(), 50.00);
    EXPECT_EQ(itens().FieldByName(u"VALOR_UNITARIO_TABELA"_s).AsFloat(), 0);
    // a product missing from the base table is refused before any price
    session->execute(
        "DELETE FROM NIMBO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = 1 AND SEQUENCIAL_PRODUTO = 26");
    vai(26);
    itens().Edit();
    itens().FieldByName(u"VALOR_UNITARIO"_s).SetAsFloat(999);
    recusaPost(mtWarning, u"O Produto 26 não está informado na Tabela Base 10 .Verifique!"_s);
    itens().Cancel();

    // own prices, compared at the cent; a plain return takes the minimum as table value (agent 141,
    // composition "O")
    origem->rgTipoDevolucao->SetItemIndex(0);
    session->execute(
        "UPDATE NIMBO_VEN.TABELA_PRECO SET SEQUENCIAL_TABELA_BASE = 0 WHERE SEQUENCIAL_TABELA_PRECO = 2");
    session->execute("UPDATE NIMBO_VEN.ITEM_PRECO SET PRECO_MINIMO = 10.004 WHERE SEQUENCIAL_TABELA_PRECO = "
                     "2 AND SEQUENCIAL_PRODUTO = 22");
    lanca(22, 1, 10.00);
    vai(22);
    EXPECT_EQ(itens().FieldByName(u"VALOR_UNITARIO_TABELA"_s).AsFloat(), 10.004);
    session->execute("UPDATE NIMBO_VEN.ITEM_PRECO SET PRECO_MINIMO = 10.006 WHERE SEQUENCIAL_TABELA_PRECO = "
                     "2 AND SEQUENCIAL_PRODUTO = 22");
    if (itens().State() == db::dsBrowse) itens().Edit();
    itens().FieldByName(u"VALOR_UNITARIO"_s).SetAsFloat(10.00);
    recusaPost(mtWarning, u"Valor unitário não pode ser menor que 10,01 !"_s);
    itens().Cancel();
    // the table value taken from the table: the server's table value of the product (its minimum
    // in the stand-in)
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET VALOR_UNITARIO_TABELA_PRECO = 'T'");
    lanca(22, 1, 10.01);
    vai(22);
    EXPECT_EQ(itens().FieldByName(u"VALOR_UNITARIO_TABELA"_s).AsFloat(), 10.006);
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET VALOR_UNITARIO_TABELA_PRECO = NULL");

    // without the price control nothing is refused and the table value is 0
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET UTILIZA_TABELA_PRECO = 0");
    lanca(22, 1, 1.00);
    vai(22);
    EXPECT_EQ(itens().FieldByName(u"VALOR_UNITARIO_TABELA"_s).AsFloat(), 0);
}

// Closing: an order left without items leaves with its link and no question; zero-priced items ask
// once, "Não" keeps the form open and "Sim" removes the order; a saved order goes on a new load list
// with the return's truck.
TEST_F(Itens, ClosingRemovesAnEmptyOrderAndPutsASavedOneOnALoadList)
{
    Click(entrada->b_adiciona);
    const double pedido = chave();
    // the items at zero: one question
    vai(24);
    Click(entrada->SpeedButton4);
    vai(22);
    if (itens().State() == db::dsBrowse) itens().Edit();
    itens().FieldByName(u"VALOR_UNITARIO"_s).SetAsFloat(0);
    itens().Post();
    Script
        .Expect(mtConfirmation,
                u"Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será "
                u"excluído. Deseja continuar?"_s)
        .Answer(mrNo);
    EXPECT_FALSE(entrada->RegrasFechamento());
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", Value(pedido)}}),
        1);

    // saved, then closed with Yes: the order leaves, the load list is still made
    origem->placa_veiculo = u"HGT-4J21"_s;
    origem->numero_lacre = u"778812"_s;
    entrada->efetivado = true;
    entrada->MemoRomaneio->SetText(u"Refaturamento da devolução"_s);
    const double romaneios = conta("SELECT COUNT(*) FROM NIMBO_VEN.ROMANEIO");
    Script
        .Expect(mtConfirmation,
                u"Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será "
                u"excluído. Deseja continuar?"_s)
        .Answer(mrYes);
    EXPECT_TRUE(entrada->RegrasFechamento());
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", Value(pedido)}}),
        0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"P", Value(pedido)}}),
              0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.ROMANEIO WHERE PLACA_VEICULO = 'HGT-4J21' AND NUMERO_LACRE = "
              "'778812' AND LIBERADO = 1 AND OBSERVACOES = 'Refaturamento da devolução' AND USUARIO_VISTO = "
              "USER"),
        1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ROMANEIO"), romaneios + 1);
}

TEST_F(Itens, AnOrderClosedWithoutItemsLeavesWithItsLink)
{
    Click(entrada->b_adiciona);
    const double pedido = chave();
    while (!itens().IsEmpty())
        Click(entrada->SpeedButton4);
    EXPECT_TRUE(entrada->RegrasFechamento());
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", Value(pedido)}}),
        0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"P", Value(pedido)}}),
              0);
    // no load list without "Grava"
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.ROMANEIO WHERE PLACA_VEICULO IS NOT NULL"), 0);
}

// The detail of the demo's registered return (order 41008, title 60108/1): the payables approval's
// current title, or a client history's title with the order entry's order.
class Detalhe : public Devolucoes
{
protected:
    void TearDown() override
    {
        FreeAndNil(aprovacao);
        Devolucoes::TearDown();
    }
    double titulo(const char* numero)
    {
        return conta(
            "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
            Binds{{"N", Value(numero)}});
    }
    // The rows of a query as its fields show them, "a | b" a row.
    static QStringList linhas(db::TQuery& q, const QStringList& campos)
    {
        QStringList r;
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList l;
            for (const QString& c : campos)
                l << q.FieldByName(c).DisplayText();
            r << l.join(u" | "_s);
        }
        q.First();
        return r;
    }
    // The payables approval standing on a title, and the detail it shows, driven by `olha`.
    void abreAprovacao(double chave, const std::function<void(TF_AprovacaoTituloPagarDetalhe&)>& olha)
    {
        aprovacao = Create<TF_AprovacaoTituloPagar>(Application);
        vcl::testing::ShowAndActivate(aprovacao);
        ASSERT_TRUE(aprovacao->Q_Titulo->Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, chave));
        bool mostrou = false;
        Script.WhenModal(u"F_AprovacaoTituloPagarDetalhe"_s, [&](TForm& f) {
            mostrou = true;
            olha(static_cast<TF_AprovacaoTituloPagarDetalhe&>(f));
            f.Close();
        });
        Click(aprovacao->b_Detalhe);
        EXPECT_TRUE(mostrou);
    }
    TF_AprovacaoTituloPagar* aprovacao = nullptr;
};

// Approval mode: the title's order is the one its receivable links name; the instructions with their
// remittance and return files; only the items that took a discount, each with the commission taken
// back for it; the reversals count only in "Extorno Comissão"; "&Pedido" shows the order read-only.
TEST_F(Detalhe, ApprovalModeShowsTheReturnOfTheTitleAndItsOrder)
{
    abreAprovacao(titulo("60108/1"), [&](TF_AprovacaoTituloPagarDetalhe& d) {
        EXPECT_EQ(d.Caption(), u"Detalhes da Devolução"_s);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabInstrucoes);
        EXPECT_TRUE(d.b_imprime->isEnabled());
        EXPECT_EQ(d.b_detalhe->Caption(), u"&Título Receber"_s);
        EXPECT_EQ(d.b_imprime->Caption(), u"&Pedido"_s);
        EXPECT_EQ(d.DBTextPedido->text(), u"41008"_s);
        EXPECT_EQ(d.DBTextNotaFiscal->text(), u"60108"_s);
        EXPECT_EQ(d.DBTextTitulo->text(), u"60108/1"_s);
        // the number as the server's TO_CHAR gives it, after the place of its sign
        EXPECT_EQ(d.DBTextAgente->text(), u" 00000141 - JOSÉ CARLOS PEREIRA REPRESENTAÇÕES LTDA"_s);
        EXPECT_EQ(
            linhas(*d.Q_Instrucao,
                   {u"CODIGO_INSTRUCAO_COBRANCA"_s, u"DESCRICAO"_s, u"COMPLEMENTO"_s, u"USERNAME"_s,
                    u"NUMERO_REMESSA"_s, u"DATA_REMESSA"_s, u"DATA_RETORNO"_s}),
            (QStringList{
                u"2 | CONCEDER ABATIMENTO | 1569,29 | MSANTOS | 318 | 11/12/2026 | "_s,
                u"6 | MENSAGEM AO PAGADOR | ABATIMENTO POR DEVOLUÇÃO | MSANTOS | 318 | 11/12/2026 | 12/12/2026"_s}));
        EXPECT_EQ(
            linhas(*d.Q_Comissao, {u"PRODUTO"_s, u"QUANTIDADE_DEVOLVIDA"_s, u"DESCONTO"_s, u"MOTIVO"_s,
                                   u"DESCONTO_COMISSAO"_s, u"TIPO_DEVOLUCAO"_s, u"DESCONTO_TOTAL"_s}),
            (QStringList{u"PICANHA BOVINA RESFRIADA | 25,50 | 1.399,95 | AVARIA NO TRANSPORTE | 42,00 | "
                         "Devolução | 1.569,29"_s,
                         u"HAMBÚRGUER BOVINO CX 12 X 56 G | 12,00 | 169,34 | AVARIA NO TRANSPORTE | 5,08 | "
                         "Devolução | 1.569,29"_s}));
        EXPECT_EQ(d.Q_ContaCorrente->RecordCount(), 5);
        EXPECT_EQ(d.DBTextValorPedido->text(), u"28.356,72"_s);
        EXPECT_EQ(d.DBTextValorComissao->text(), u"850,70"_s);
        EXPECT_EQ(d.DBTextExtornoComissao->text(), u"47,08"_s);

        bool pedido = false;
        Script.WhenModal(u"F_DevolucaoDigitacaoPedido"_s, [&](TForm& f) {
            pedido = true;
            auto& e = static_cast<TF_DevolucaoDigitacaoPedido&>(f);
            EXPECT_TRUE(e.Visualizando());
            EXPECT_EQ(e.MainTable->FieldByName(u"SEQUENCIAL_PEDIDO"_s).AsFloat(), 41008);
            EXPECT_EQ(e.MainTable->State(), db::dsEdit);
            EXPECT_FALSE(e.B_Grava->isEnabled());
            EXPECT_FALSE(e.b_devolucao->isVisible());
            Click(e.B_Sair);
        });
        Click(d.b_imprime);
        EXPECT_TRUE(pedido);
        EXPECT_EQ(F_DevolucaoDigitacaoPedido, nullptr);
    });
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 41008 AND SITUACAO = 'A'"), 1);
}

// Approval mode's "&Título Receber" (and the grids' Ctrl+T): the approval screen shows the title
// read-only, with its timer stopped meanwhile and running again afterwards; a title linked to no
// order shows empty order fields and empty items and current account.
TEST_F(Detalhe, ApprovalModeOpensTheTitleReadOnlyAndATitleWithoutOrderShowsNoOrder)
{
    const double chave = titulo("60108/1");
    abreAprovacao(chave, [&](TF_AprovacaoTituloPagarDetalhe& d) {
        bool mostrou = false;
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& f) {
            mostrou = true;
            auto& t = static_cast<TF_Titulo_Receber_Novo_Detalhe&>(f);
            EXPECT_EQ(t.MainTable->FieldByName(u"CHAVE"_s).AsFloat(), chave);
            EXPECT_FALSE(t.Grava1->isVisible());
            EXPECT_FALSE(t.Novo1->isVisible());
            EXPECT_FALSE(t.b_parcela->isVisible());
            EXPECT_FALSE(t.b_del_instrucao->isEnabled());
            EXPECT_TRUE(t.B_Sair->isEnabled());
            EXPECT_FALSE(aprovacao->Timer1->Enabled());
            Click(t.B_Sair);
        });
        d.DBGridComissao->setFocus();
        d.TituloReceber1->Click();
        EXPECT_TRUE(mostrou);
        EXPECT_TRUE(aprovacao->Timer1->Enabled());
        EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe, nullptr);
    });

    Binds t{{"T", Value(chave)}};
    session->execute(
        "DELETE FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T", t);
    // the approval lists only the titles of returns: its title query is made to stand on this one
    aprovacao->Free();
    aprovacao = Create<TF_AprovacaoTituloPagar>(Application);
    F_AprovacaoTituloPagar = aprovacao;
    aprovacao->Q_Titulo->Close();
    aprovacao->Q_Titulo->SetSQLText(u"SELECT SEQUENCIAL_TITULO_RECEBER, VALOR FROM NIMBO_FIN.TITULO_RECEBER "
                                    "WHERE SEQUENCIAL_TITULO_RECEBER = :CODIGO_EMPRESA"_s);
    aprovacao->Q_Titulo->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(chave);
    aprovacao->Q_Titulo->Open();
    auto* d = Create<TF_AprovacaoTituloPagarDetalhe>(aprovacao);
    d->aprovacao = aprovacao;
    Script.WhenModal(u"F_AprovacaoTituloPagarDetalhe"_s, [&](TForm& f) {
        EXPECT_EQ(d->DBTextTitulo->text(), u"60108/1"_s);
        EXPECT_EQ(d->DBTextPedido->text(), QString());
        EXPECT_EQ(d->DBTextNotaFiscal->text(), QString());
        EXPECT_TRUE(d->Q_Comissao->IsEmpty());
        EXPECT_TRUE(d->Q_ContaCorrente->IsEmpty());
        EXPECT_EQ(d->Q_Instrucao->RecordCount(), 2);
        // no order to show
        Click(d->b_imprime);
        f.Close();
    });
    d->ShowModal();
    d->Free();
}

// History mode: "&Devolução" of the order entry opened from a client history shows the history's
// title with the entry's order; "&Pedido" is disabled; "Título Receber" opens the receivable list
// on that title with every situation, read-only.
TEST_F(Detalhe, HistoryModeShowsTheHistorysTitleWithTheEntrysOrder)
{
    const double chave = titulo("60108/1");
    assistente = Create<TF_DevolucaoMercadoriaAssistente>(origem);
    db::TQuery& p = *assistente->Q_Pedido;
    p.Close();
    p.ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(41008);
    p.Open();
    F_DevolucaoDigitacaoPedido = Create<TF_DevolucaoDigitacaoPedido>(assistente);
    TF_DevolucaoDigitacaoPedido* e = F_DevolucaoDigitacaoPedido;
    e->Historico_Pedido = true;
    e->TituloReceberHistorico = chave;
    bool detalhe = false, lista = false;
    Script.WhenModal(u"F_DevolucaoDigitacaoPedido"_s, [&](TForm&) {
        EXPECT_TRUE(e->b_devolucao->isVisible());
        Script.WhenModal(u"F_AprovacaoTituloPagarDetalhe"_s, [&](TForm& f) {
            detalhe = true;
            auto& d = static_cast<TF_AprovacaoTituloPagarDetalhe&>(f);
            EXPECT_TRUE(d.titulo_historico);
            EXPECT_FALSE(d.b_imprime->isEnabled());
            EXPECT_FALSE(d.Pedido1->isEnabled());
            EXPECT_EQ(d.DBTextTitulo->text(), u"60108/1"_s);
            EXPECT_EQ(d.Q_Comissao->RecordCount(), 2);
            EXPECT_EQ(d.DBTextExtornoComissao->text(), u"47,08"_s);
            Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& t) {
                lista = true;
                db::TQuery& q = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
                EXPECT_EQ(q.ParamByName(u"CHAVE"_s).AsFloat(), chave);
                EXPECT_EQ(q.ParamByName(u"EMPRESA"_s).AsFloat(), 1);
                for (const QString& s : {u"ABERTO"_s, u"LIQUIDADO"_s, u"VENCIDO"_s})
                    EXPECT_EQ(q.ParamByName(s).AsString(), u"S"_s) << s.toStdString();
                EXPECT_EQ(q.RecordCount(), 1);
                EXPECT_FALSE(static_cast<TF_Titulo_Receber_Novo_Detalhe&>(t).Grava1->isVisible());
                t.Close();
            });
            d.TituloReceber1->Click();
            f.Close();
        });
        Click(e->b_devolucao);
        Click(e->B_Sair);
    });
    e->ModoVisualizacaoPedido();
    e->AlteraRegistro(p);
    FreeAndNil(F_DevolucaoDigitacaoPedido);
    EXPECT_TRUE(detalhe);
    EXPECT_TRUE(lista);
    EXPECT_EQ(F_AprovacaoTituloPagarDetalhe, nullptr);
}

} // namespace
