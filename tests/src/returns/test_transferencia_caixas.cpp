// The transfer of shipped boxes between orders over a replicated pair: the workstation's demo
// database with its master (another demo database, with orders only it has) behind the link MASTER.
// Boxes moved between local and master orders in each of the four directions, read back on both
// sides with the items' recomputed quantities and the label-transfer log; a move that fails on the
// master halfway leaving both sides as they were; the refusals of the screen and the resolution of
// an order to its side.

#include "erp/demo/DemoReplicacao.h"
#include "platform/db/Database.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/returns/U_ExportacaoProdutosExpedidos.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;
using vcl::testing::Click;

namespace {

const QString kTodas =
    u"Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?"_s;
const QString kSelecionadas =
    u"Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido origem/destino ?"_s;

class Transferencia : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        master_ =
            std::make_unique<testsupport::ErpTestDatabase>(testsupport::ErpTestDatabase::Kind::DemoCopy);
        FV_NEEDS_DATABASE(*master_);
        master = master_->open("NIMBO", false);
        erp::demo::addDemoMasterOrders(*master);
        // the workstation connects first, while the master is free to keep a rollback journal
        master.reset();
        CloseSession();
        OpenSession({}, master_->where());
        master = master_->open("NIMBO", false);
        tela = Create<TF_ExportacaoProdutosExpedidos>(Application);
        vcl::testing::ShowAndActivate(tela);
    }
    void TearDown() override
    {
        if (tela) tela->Free();
        master.reset();
        PluginScreenTest::TearDown();
        master_.reset();
    }

    // The two orders and their items (product codes, 0 for every product), as the user leaves each
    // field.
    void escolhe(double origem, int itemOrigem, double destino, int itemDestino)
    {
        tela->nedtPedOrigem->SetValue(origem);
        tela->nedtPedOrigemExit(tela->nedtPedOrigem);
        tela->Edt_ItemOrigem->SetValue(itemOrigem);
        tela->Edt_ItemOrigemExit(tela->Edt_ItemOrigem);
        tela->nedtPedDestino->SetValue(destino);
        tela->nedtPedDestinoExit(tela->nedtPedDestino);
        tela->Edt_ItemDestino->SetValue(itemDestino);
        tela->Edt_ItemDestinoExit(tela->Edt_ItemDestino);
    }
    void todasParaODestino()
    {
        Script.Expect(mtConfirmation, kTodas).Answer(mrYes);
        Click(tela->btnOrigemDestinoTodos);
        Script.Verify();
    }
    static std::string lado(dbserver::Session& s, const std::string& sql, const Binds& b = {})
    {
        std::string r;
        auto c = s.query(sql, b);
        while (c->next()) {
            for (int i = 0; i < c->columnCount(); ++i) {
                const Value v = c->value(i);
                char n[64];
                std::snprintf(n, sizeof n, "%.10g", v.isNumber() ? v.toDouble() : 0.0);
                r += (i ? "|" : "") + (v.isNull() ? std::string() : v.isText() ? v.text() : std::string(n));
            }
            r += ";";
        }
        return r;
    }
    // The boxes of an order on one side: label and item.
    static std::string caixas(dbserver::Session& s, double pedido)
    {
        return lado(s,
                    "SELECT L.NUMERO_CAIXA, L.SEQUENCIAL_ITEM_PEDIDO FROM NIMBO_VEN.ITEM_PEDIDO_LOTE L,"
                    " NIMBO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO"
                    " AND I.SEQUENCIAL_PEDIDO = :P ORDER BY 1",
                    Binds{{"P", Value(pedido)}});
    }
    // An item's shipped quantity, weight, boxes and whether it shipped.
    static std::string item(dbserver::Session& s, double item)
    {
        return lado(
            s,
            "SELECT QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_FATURAR, QUANTIDADE_CAIXAS, EXPEDIDO"
            " FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
            Binds{{"I", Value(item)}});
    }
    std::string log()
    {
        return lado(*session, "SELECT NUMERO_CAIXA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO,"
                              " USUARIO_TRANSFERENCIA FROM NIMBO_VEN.CONTROLE_ETIQUETA ORDER BY 1");
    }

    std::unique_ptr<testsupport::ErpTestDatabase> master_;
    std::unique_ptr<dbserver::Session> master;
    TF_ExportacaoProdutosExpedidos* tela = nullptr;
};

struct Direcao
{
    const char* nome;
    double origem, destino;
    const char *linkOrigem, *linkDestino;
    double itemOrigem, itemDestino;
    const char *primeira, *segunda;
};

class Direcoes : public Transferencia, public ::testing::WithParamInterface<Direcao>
{
};

// Each direction: the boxes of product 21 go to the destination's item of that product, on its
// side, and are read back there; the items of both sides are recomputed from the boxes they hold;
// the log names each box once.
TEST_P(Direcoes, BoxesMoveWithTheirQuantitiesAndLog)
{
    const Direcao& c = GetParam();
    escolhe(c.origem, 21, c.destino, 21);
    EXPECT_EQ(tela->LinkPedidoOrigem(), QString::fromLatin1(c.linkOrigem));
    EXPECT_EQ(tela->LinkPedidoDestino(), QString::fromLatin1(c.linkDestino));
    ASSERT_EQ(tela->Q_Origem->RecordCount(), 2);
    EXPECT_EQ(tela->Q_Origem->FieldByName(u"TIPO"_s).AsString(), QString::fromLatin1(c.linkOrigem));
    todasParaODestino();

    dbserver::Session& de = std::string(c.linkOrigem) == "LOCAL" ? *session : *master;
    dbserver::Session& para = std::string(c.linkDestino) == "LOCAL" ? *session : *master;
    const std::string itemDestino = std::to_string(qint64(c.itemDestino));
    EXPECT_EQ(caixas(para, c.destino),
              std::string(c.primeira) + "|" + itemDestino + ";" + c.segunda + "|" + itemDestino + ";");
    if (&de != &para) {
        EXPECT_EQ(caixas(de, c.origem).find(c.primeira), std::string::npos);
    }
    // one each, 50 kg between the local ones, 50.5 between the master's
    const bool doMaster = std::string(c.primeira).front() == 'M';
    EXPECT_EQ(item(para, c.itemDestino), doMaster ? "2|50.5|2|2|1;" : "2|50|2|2|1;");
    EXPECT_EQ(item(de, c.itemOrigem), "0|0|0|0|0;");
    const std::string o = std::to_string(qint64(c.origem)), d = std::to_string(qint64(c.destino));
    EXPECT_EQ(log(), std::string(c.primeira) + "|" + o + "|" + d + "|NIMBO;" + c.segunda + "|" + o + "|" + d +
                         "|NIMBO;");
    // the lists read both sides again: the boxes stand on the destination now
    EXPECT_TRUE(tela->Q_Origem->IsEmpty());
    EXPECT_EQ(tela->Q_Destino->RecordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    LocalEMaster, Direcoes,
    ::testing::Values(
        Direcao{"LocalParaLocal", erp::demo::kPedidoCaixasLocal, erp::demo::kPedidoDestinoLocal, "LOCAL",
                "LOCAL", 411011, 411021, "0000811011", "0000811012"},
        Direcao{"LocalParaMaster", erp::demo::kPedidoCaixasLocal, erp::demo::kPedidoDestinoMaster, "LOCAL",
                "REMOTO", 411011, 520021, "0000811011", "0000811012"},
        Direcao{"MasterParaLocal", erp::demo::kPedidoCaixasMaster, erp::demo::kPedidoDestinoLocal, "REMOTO",
                "LOCAL", 520011, 411021, "M000520011", "M000520012"},
        Direcao{"MasterParaMaster", erp::demo::kPedidoCaixasMaster, erp::demo::kPedidoDestinoMaster, "REMOTO",
                "REMOTO", 520011, 520021, "M000520011", "M000520012"}),
    [](const ::testing::TestParamInfo<Direcao>& i) { return std::string(i.param.nome); });

// A box copied to the master is a new row there, released, created by the user; what tied it to
// the workstation's side stays behind. Moving it back deletes the log row instead of writing one.
TEST_F(Transferencia, ABoxMovedBackLosesItsLogRowAndACopyStartsReleased)
{
    using namespace erp::demo;
    escolhe(kPedidoCaixasLocal, 21, kPedidoDestinoMaster, 21);
    todasParaODestino();
    EXPECT_EQ(lado(*master, "SELECT LIBERADO, USUARIO_CRIACAO, ID_LOTE, PESO, SEQUENCIAL_CONTA_CORRENTE"
                            " FROM NIMBO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = '0000811011'"
                            " AND SEQUENCIAL_ITEM_PEDIDO = 520021"),
              "1|NIMBO|7101|25.3|;");
    // one box back, chosen in the destination's list
    ASSERT_TRUE(tela->Q_Destino->Locate(u"NUMERO_CAIXA"_s, u"0000811012"_s));
    tela->cxGridDestino->SelectedRows.SetCurrentRowSelected(true);
    Script.Expect(mtConfirmation, kSelecionadas).Answer(mrYes);
    Click(tela->btnDestinoOrigem);
    Script.Verify();
    EXPECT_EQ(caixas(*session, kPedidoCaixasLocal), "0000811012|411011;0000811021|411012;");
    EXPECT_EQ(caixas(*master, kPedidoDestinoMaster), "0000811011|520021;");
    EXPECT_EQ(log(), "0000811011|41101|52002|NIMBO;");
    EXPECT_EQ(item(*session, 411011), "1|24.7|1|1|1;");
    EXPECT_EQ(item(*master, 520021), "1|25.3|1|1|1;");
}

// The second box of a move to the master collides there with a row that holds the key the master
// draws for it: the first box's move is undone too, on both sides, and the error is shown.
TEST_F(Transferencia, AMoveThatFailsOnTheMasterLeavesBothSidesAsTheyWere)
{
    using namespace erp::demo;
    Binds sem;
    master->execute(
        "INSERT INTO NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " QUANTIDADE, TIPO_UNIDADE_MEDIDA) VALUES (520022, 52002, 26, 10, 'P')",
        sem);
    // one box first, to learn the key the master draws
    escolhe(kPedidoCaixasLocal, 0, kPedidoDestinoMaster, 0);
    ASSERT_TRUE(tela->Q_Origem->Locate(u"NUMERO_CAIXA"_s, u"0000811011"_s));
    tela->cxGridOrigem->SelectedRows.SetCurrentRowSelected(true);
    Script.Expect(mtConfirmation, kSelecionadas).Answer(mrYes);
    Click(tela->btnOrigemDestino);
    Script.Verify();
    const double chave =
        master
            ->scalar(
                "SELECT ID_ITEM_PEDIDO_LOTE FROM NIMBO_VEN.ITEM_PEDIDO_LOTE WHERE NUMERO_CAIXA = '0000811011'"
                " AND SEQUENCIAL_ITEM_PEDIDO = 520021")
            .toDouble();
    ASSERT_GT(chave, 0);
    Binds b{{"ID", Value(chave + 2)}};
    master->execute(
        "INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO,"
        " NUMERO_CAIXA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (:ID, 520011, 'OCUPA', 21, 1, 1)",
        b);
    const std::string localAntes = caixas(*session, kPedidoCaixasLocal);
    const std::string masterAntes = caixas(*master, kPedidoDestinoMaster);
    const std::string logAntes = log();
    const std::string itensAntes =
        item(*session, 411011) + item(*session, 411012) + item(*master, 520021) + item(*master, 520022);
    // the other two: the first takes chave + 1, the second meets the row at chave + 2
    Script.Expect(mtConfirmation, kTodas).Answer(mrYes);
    QString erro;
    Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
        erro = e.Find<TMemo>(u"Memo1"_s)->Text();
        e.SetModalResult(mrOk);
    });
    Click(tela->btnOrigemDestinoTodos);
    Script.Verify();
    EXPECT_EQ(erro, u"Registro duplicado! Já existe um registro com esta mesma identificação."_s);
    EXPECT_EQ(localAntes, "0000811012|411011;0000811021|411012;");
    EXPECT_EQ(caixas(*session, kPedidoCaixasLocal), localAntes);
    EXPECT_EQ(caixas(*master, kPedidoDestinoMaster), masterAntes);
    EXPECT_EQ(log(), logAntes);
    EXPECT_EQ(item(*session, 411011) + item(*session, 411012) + item(*master, 520021) + item(*master, 520022),
              itensAntes);
    EXPECT_FALSE(database().InTransaction());
    EXPECT_EQ(tela->Q_Origem->RecordCount(), 2);
}

// A box whose product the destination neither has nor holds in a kit stays, named once; nothing is
// logged. A part of a kit goes to the kit's item.
TEST_F(Transferencia, ABoxWithoutAMatchingItemStaysAndAKitsPartFindsTheKit)
{
    using namespace erp::demo;
    // two boxes of the Tuscan sausage, which the master's order lacks: the product is named once
    session->execute(
        "INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, ID_LOTE, PESO,"
        " NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, QUANTIDADE, DATA_MOVIMENTACAO, PESO_EMBALAGEM)"
        " VALUES (14, 411012, 7102, 10.500, '0000811022', TRUNC(SYSDATE) - 3, 26, 1, TRUNC(SYSDATE) - 2, "
        "0.200)");
    escolhe(kPedidoCaixasLocal, 0, kPedidoDestinoMaster, 0);
    Script.Expect(mtConfirmation, kTodas).Answer(mrYes);
    Script.Expect(mtInformation,
                  u"Os seguintes produtos não estão cadastrados no pedido destino e não puderam "
                  "ser transferidos.\r 00000026 - LINGUIÇA TOSCANA"_s);
    Click(tela->btnOrigemDestinoTodos);
    Script.Verify();
    EXPECT_EQ(caixas(*session, kPedidoCaixasLocal), "0000811021|411012;0000811022|411012;");
    EXPECT_EQ(log(), "");
    // locally the destination's kit of sausages takes the Tuscan sausage
    tela->Free();
    tela = Create<TF_ExportacaoProdutosExpedidos>(Application);
    vcl::testing::ShowAndActivate(tela);
    escolhe(kPedidoCaixasLocal, 26, kPedidoDestinoLocal, 25);
    todasParaODestino();
    EXPECT_EQ(caixas(*session, kPedidoDestinoLocal), "0000811021|411022;0000811022|411022;");
}

// The screen's refusals, and an order that both databases hold resolving to the workstation's.
TEST_F(Transferencia, RefusalsAndTheResolutionOfAnOrder)
{
    using namespace erp::demo;
    // 41101 is on both sides (the master is a copy of the demo): the local one
    tela->nedtPedOrigem->SetValue(kPedidoCaixasLocal);
    tela->nedtPedOrigemExit(tela->nedtPedOrigem);
    EXPECT_EQ(tela->LinkPedidoOrigem(), u"LOCAL"_s);
    EXPECT_EQ(
        tela->lblPedidoOrigem->Caption().toStdString(),
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 101").text());
    // unknown anywhere
    tela->nedtPedDestino->SetValue(99999);
    Script.Expect(mtError, u"Pedido Inexistente, Cancelado ou já Faturado!"_s);
    EXPECT_THROW(tela->nedtPedDestinoExit(tela->nedtPedDestino), EAbort);
    Script.Verify();
    tela->nedtPedDestino->SetValue(kPedidoCaixasLocal);
    Script.Expect(mtError, u"Pedido de Origem e Destino iguais, verifique!"_s);
    EXPECT_THROW(tela->nedtPedDestinoExit(tela->nedtPedDestino), EAbort);
    Script.Verify();
    // an invoiced order is no source for the user
    session->execute("UPDATE NIMBO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 52001");
    Binds none;
    master->execute("UPDATE NIMBO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 52001", none);
    tela->nedtPedOrigem->SetValue(kPedidoCaixasMaster);
    Script.Expect(mtError, u"Pedido Inexistente ou já Faturado!"_s);
    EXPECT_THROW(tela->nedtPedOrigemExit(tela->nedtPedOrigem), EAbort);
    Script.Verify();
    // a composed first product asks for one item at a time
    session->execute("UPDATE NIMBO_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1 WHERE SEQUENCIAL_PRODUTO = 21");
    tela->nedtPedOrigem->SetValue(kPedidoCaixasLocal);
    tela->nedtPedOrigemExit(tela->nedtPedOrigem);
    tela->Edt_ItemOrigem->SetValue(0);
    Script.Expect(
        mtError,
        u"O Pedido Origem possui itens com produto composto! É necessário transferir item a item!"_s);
    EXPECT_THROW(tela->Edt_ItemOrigemExit(tela->Edt_ItemOrigem), EAbort);
    Script.Verify();
    // a source item without a destination item moves nothing
    tela->Edt_ItemOrigem->SetValue(21);
    tela->Edt_ItemOrigemExit(tela->Edt_ItemOrigem);
    tela->nedtPedDestino->SetValue(kPedidoDestinoLocal);
    tela->nedtPedDestinoExit(tela->nedtPedDestino);
    tela->Edt_ItemDestino->SetValue(0);
    tela->Edt_ItemDestinoExit(tela->Edt_ItemDestino);
    Script.Expect(mtConfirmation, kTodas).Answer(mrYes);
    Script.Expect(mtError, u"Selecione o item de destino!"_s);
    Click(tela->btnOrigemDestinoTodos);
    Script.Verify();
    EXPECT_EQ(caixas(*session, kPedidoDestinoLocal), "");
    // undoing with an order missing touches nothing
    EXPECT_TRUE(tela->DesfazerTransferenciaPedidoOrigemDestino(0, kPedidoDestinoLocal));
}

// The searches: the orders not invoiced (the destination's neither), each order's products; a choice
// names the order's client.
TEST_F(Transferencia, TheSearchesOfferTheOpenOrdersAndEachOrdersProducts)
{
    using namespace erp::demo;
    session->execute("UPDATE NIMBO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 41001");
    auto pesquisa = [this](QWidget* botao, const QString& coluna, const QVariant& escolha) {
        std::vector<double> r;
        Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm& p) {
            db::TQuery& q = *F_PesquisaGlobal2->Query;
            for (q.First(); !q.Eof(); q.Next())
                r.push_back(q.FieldByName(coluna).AsFloat());
            if (escolha.isValid() && q.Locate(coluna, escolha))
                Click(F_PesquisaGlobal2->B_OK);
            else
                p.Close();
        });
        Click(botao);
        Script.Verify();
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto tem = [](const std::vector<double>& v, double x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    const std::vector<double> origens = pesquisa(tela->btnPsqPedOrigem, u"Pedido"_s, kPedidoCaixasLocal);
    EXPECT_TRUE(tem(origens, kPedidoCaixasLocal));
    EXPECT_TRUE(tem(origens, kPedidoDestinoLocal));
    EXPECT_FALSE(tem(origens, 41001)); // invoiced
    EXPECT_EQ(tela->nedtPedOrigem->Value(), kPedidoCaixasLocal);
    EXPECT_EQ(
        tela->lblPedidoOrigem->Caption().toStdString(),
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 101").text());
    const std::vector<double> destinos = pesquisa(tela->btnPsqPedDestino, u"Pedido"_s, kPedidoDestinoLocal);
    EXPECT_EQ(destinos, origens);
    EXPECT_EQ(tela->nedtPedDestino->Value(), kPedidoDestinoLocal);
    // 41101 holds picanha (21) and Toscana sausage (26), 41102 picanha and the sausage kit (25)
    EXPECT_EQ(pesquisa(tela->b_item_origem, u"Produto"_s, 21), (std::vector<double>{21, 26}));
    EXPECT_EQ(tela->Edt_ItemOrigem->Value(), 21);
    EXPECT_EQ(tela->Q_Origem->RecordCount(), 2);
    EXPECT_EQ(pesquisa(tela->b_item_destino, u"Produto"_s, 21), (std::vector<double>{21, 25}));
    EXPECT_EQ(tela->Edt_ItemDestino->Value(), 21);
}

// From an order whose category checks what comes in, a box that leaves takes its reception checks
// with it; another box's stay.
TEST_F(Transferencia, ABoxThatLeavesTakesItsReceptionChecks)
{
    using namespace erp::demo;
    session->execute(
        "UPDATE NIMBO_VEN.CATEGORIA_PEDIDO SET GERA_CONSISTENCIA_ENTRADA = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = (SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM NIMBO_VEN.PEDIDO "
        "WHERE SEQUENCIAL_PEDIDO = 41101)");
    session->execute("INSERT INTO NIMBO_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, "
                     "SEQUENCIAL_PEDIDO, NUMERO_CAIXA) VALUES (1, 41101, '0000811011')");
    session->execute("INSERT INTO NIMBO_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, "
                     "SEQUENCIAL_PEDIDO, NUMERO_CAIXA) VALUES (2, 41101, '0000811099')");
    escolhe(kPedidoCaixasLocal, 21, kPedidoDestinoLocal, 21);
    todasParaODestino();
    EXPECT_EQ(lado(*session, "SELECT NUMERO_CAIXA FROM NIMBO_VEN.CONSISTENCIA_ITEM_RECEPCAO ORDER BY 1"),
              "0000811099;");
}

// Undoing an invoice cancellation's transfer of a composed order: refused while boxes stay on the
// destination; the screen's close then reads the source's products, the transfer done when none
// keeps a box.
TEST_F(Transferencia, UndoingAComposedOrdersTransferWaitsForTheDestinationsBoxes)
{
    using namespace erp::demo;
    escolhe(kPedidoCaixasLocal, 21, kPedidoDestinoLocal, 21);
    todasParaODestino();
    session->execute("UPDATE NIMBO_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1 WHERE SEQUENCIAL_PRODUTO = 21");
    Script.Expect(mtError,
                  u"Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra "
                  u"serem transferidos para o Pedido de Destino! Por favor, clique novamente em "
                  u"\"Transferência Expedição\" de todos os Pedidos de Destino"_s);
    EXPECT_FALSE(tela->DesfazerTransferenciaPedidoOrigemDestino(kPedidoCaixasLocal, kPedidoDestinoLocal));
    Script.Verify();
    ASSERT_TRUE(tela->SimilarComposicao());
    // the close reads the source's products: the sausage's box is still there, then it is not
    TCloseAction fecha = caFree;
    tela->FormClose(tela, fecha);
    EXPECT_FALSE(tela->vFinalizadaTransferencia);
    session->execute("DELETE FROM NIMBO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 411012");
    tela->FormClose(tela, fecha);
    EXPECT_TRUE(tela->vFinalizadaTransferencia);

    session->execute("DELETE FROM NIMBO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 411021");
    EXPECT_TRUE(tela->DesfazerTransferenciaPedidoOrigemDestino(kPedidoCaixasLocal, kPedidoDestinoLocal));
}

} // namespace

// The screen's shortcuts start the transfer as its buttons do: a refusal is shown and the screen
// stays, with every box where it was.
TEST_F(Transferencia, ARefusalReachedThroughAShortcutLeavesTheScreenRunning)
{
    using namespace erp::demo;
    escolhe(kPedidoCaixasLocal, 21, kPedidoDestinoMaster, 21);
    const std::string antes = caixas(*session, kPedidoCaixasLocal);
    ASSERT_FALSE(tela->Q_Origem->IsEmpty());
    tela->cxGridOrigem->SelectedRows.Clear();
    const QString nenhuma =
        u"Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !"_s;
    Script.Expect(mtConfirmation, kSelecionadas).Answer(mrYes);
    Script.Expect(mtError, nenhuma);
    QEventLoop laco;
    QTimer::singleShot(0, &laco, [&] {
        QTest::keyClick(tela, Qt::Key_Right, Qt::ControlModifier);
        laco.quit();
    });
    laco.exec();
    Script.Verify();
    EXPECT_EQ(caixas(*session, kPedidoCaixasLocal), antes);
    EXPECT_TRUE(tela->isVisible());
}
