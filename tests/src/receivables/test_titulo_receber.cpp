// The receivable service as the other screens drive it, hidden: the query's parameters and status
// flags, a new title entered in the detail and its key read back, an existing title altered, a
// consultation that changes nothing; each rule of the save refusing with its message and leaving the
// title unsaved and editable; amounts as typed and as stored; the save's transaction.

#include "platform/db/Database.h"
#include "src/banking/U_Titulo_Receber_Inconsistencias.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/receivables/C_AssistenteDevolucao.h"
#include "src/receivables/U_GerarParcelasContasReceber.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "src/reports/U_Preview.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <tuple>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::Click;

namespace {

class Servico : public testsupport::PluginScreenTest
{
public:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Receber_Novo>(Application);
        detalhe = F_Titulo_Receber_Novo_Detalhe;
    }
    void TearDown() override
    {
        FreeAndNil(lista);
        PluginScreenTest::TearDown();
    }

    // What a caller does before it fires the list's buttons.
    void abre(double chave, double empresa = 0, const char* aberto = "S", const char* liquidado = "S",
              const char* vencido = "S")
    {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(empresa);
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        q.ParamByName(u"ABERTO"_s).SetAsString(QString::fromLatin1(aberto));
        q.ParamByName(u"LIQUIDADO"_s).SetAsString(QString::fromLatin1(liquidado));
        q.ParamByName(u"VENCIDO"_s).SetAsString(QString::fromLatin1(vencido));
        q.Open();
    }
    double chaveDe(const char* numero)
    {
        dbserver::Binds b{{"N", dbserver::Value(numero)}};
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N", b)
            .toDouble();
    }
    double conta(const std::string& sql) { return session->scalar(sql).toDouble(); }
    db::TField& campo(const char* nome)
    {
        return lista->Q_Titulo_Receber->FieldByName(QString::fromLatin1(nome));
    }

    // The user types into a field and leaves it.
    void digita(QWidget* w, const QString& texto)
    {
        EXPECT_TRUE(w->window()->isActiveWindow());
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        vcl::testing::Type(texto);
        vcl::testing::Press(Qt::Key_Tab);
    }
    // A new manual title as a user fills it: number, client, revenue account, value, due date.
    void preencheNovo()
    {
        digita(detalhe->DBEdit1, u"TST-0001"_s);
        digita(detalhe->DBEdit2, u"101"_s);
        digita(detalhe->DBEdit3, u"41201"_s);
        digita(detalhe->DBEdit4, u"1.234,56"_s);
        campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
    }
    // The same title written straight into the row, as a caller of the service fills it.
    void preencheCampos()
    {
        campo("NUMERO_TITULO").SetAsString(u"TST-0001"_s);
        campo("CODIGO_CLIENTE").SetAsInteger(101);
        campo("RAZAO_SOCIAL_CLIENTE").SetAsString(u"SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA"_s);
        campo("CODIGO_EMPENHO").SetAsInteger(41201);
        campo("VALOR").SetAsFloat(1234.56);
        campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
    }
    void quando(std::function<void(TForm&)> f)
    {
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [f](TForm& form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            // what the test writes into the row stands for what the user types
            db::TUserInput digitado;
            f(form);
        });
    }
    // A new title entered in the detail: the list opened on none, what the user does in the dialog,
    // and "Novo" pressed; every box scripted must have been shown.
    void novo(std::function<void(TForm&)> f)
    {
        abre(-1);
        quando(std::move(f));
        lista->B_Novo->Click();
        Script.Verify();
    }
    // The title of that key opened in the detail with "Altera".
    void altera(double chave, std::function<void(TForm&)> f)
    {
        abre(chave);
        quando(std::move(f));
        lista->B_Altera->Click();
        Script.Verify();
    }
    // The user leaves the detail refusing to save what was typed.
    void saiSemGravar()
    {
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        Click(detalhe->B_Sair);
    }

    TF_Titulo_Receber_Novo* lista = nullptr;
    TF_Titulo_Receber_Novo_Detalhe* detalhe = nullptr;
};

TEST_F(Servico, AKeyGivesThatTitleWhateverTheFlagsAndStillTheCompany)
{
    const double chave = chaveDe("20871/1");
    abre(chave, 0, "N", "S", "N");
    ASSERT_EQ(lista->Q_Titulo_Receber->RecordCount(), 1);
    EXPECT_EQ(campo("CHAVE").AsFloat(), chave);
    EXPECT_EQ(campo("RAZAO_SOCIAL_CLIENTE").AsString(), u"SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA"_s);
    EXPECT_EQ(campo("DESCRICAO_TITULO").AsString(), u"SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA"_s.left(40));
    EXPECT_EQ(campo("NOME_BANCO").AsString(), u"BANCO BRADESCO S.A."_s);
    EXPECT_EQ(campo("DESCRICAO_SITUACAO_APROVACAO").AsString(), u"Aprovado"_s);
    EXPECT_EQ(campo("VALOR_ATUALIZADO").AsFloat(), 4870.50);
    EXPECT_EQ(campo("VALOR").DisplayText(), u"4.870,50"_s);
    EXPECT_EQ(campo("GERADO").AsString(), u"Não"_s);
    EXPECT_EQ(campo("CHECK").AsInteger(), 0);

    abre(chave, 3);
    EXPECT_TRUE(lista->Q_Titulo_Receber->IsEmpty());
    abre(-1);
    EXPECT_TRUE(lista->Q_Titulo_Receber->IsEmpty());
}

// A caller's key with a search text the screen left behind: both blocks are compared, each with its
// operator, the search by "=" whatever operator was chosen.
TEST_F(Servico, AKeyAndASearchTextAreComparedTogether)
{
    const double chave = chaveDe("20871/1");
    const QString cliente = QString::number(
        conta("SELECT CODIGO_CLIENTE FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '20871/1'"));
    struct Caso
    {
        int campo;
        QString texto;
        int titulos;
    };
    const Caso casos[] = {
        {0, u"20871/1"_s, 1},
        {0, u"20871"_s, 0}, // "Contendo" chosen, "=" compared
        {15, cliente, 1},
        {15, u"999"_s, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        lista->ComboBox1->SetItemIndex(c.campo);
        lista->ComboBox2->SetItemIndex(lista->ComboBox2->Items().indexOf(u"Contendo"_s));
        lista->Word_Search->SetText(c.texto);
        abre(chave);
        EXPECT_EQ(lista->Q_Titulo_Receber->RecordCount(), c.titulos);
        EXPECT_EQ(lista->ComboBox2->Text(), u"="_s);
    }
}

// The row carries every column of the title, those of the later steps of the schema included, the
// approval's user and date and the collection portfolio's return among them.
TEST_F(Servico, TheRowCarriesTheApprovalAndThePortfoliosReturn)
{
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET RETORNADO_CARTEIRA_COBRANCA = 1 WHERE NUMERO_TITULO "
        "= 'SUC-0114'");
    abre(chaveDe("SUC-0114"));
    auto colunas = session->query("SELECT * FROM NIMBO_FIN.TITULO_RECEBER WHERE 1 = 0");
    QStringList faltam;
    for (int i = 0; i < colunas->columnCount(); ++i) {
        const QString c = QString::fromStdString(colunas->column(i).name);
        if (!lista->Q_Titulo_Receber->FindField(c)) faltam << c;
    }
    EXPECT_GT(colunas->columnCount(), 70);
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u", "_s).toStdString();
    EXPECT_EQ(campo("USUARIO_APROVACAO").AsString(), u"NIMBO"_s);
    EXPECT_EQ(campo("DATA_APROVACAO").AsDateTime().date(),
              QDate::fromString(QString::fromStdString(
                                    session
                                        ->scalar("SELECT TO_CHAR(DATA_APROVACAO, 'DD/MM/YYYY') FROM "
                                                 "NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'SUC-0114'")
                                        .text()),
                                u"dd/MM/yyyy"_s));
    EXPECT_EQ(campo("RETORNADO_CARTEIRA_COBRANCA").AsInteger(), 1);
    EXPECT_EQ(campo("RETORNADO_CARTEIRA_COBRANC").AsInteger(), 1);
}

// The detail's components that other code reaches bear the names the system gives them.
TEST_F(Servico, TheDetailsComponentsBearTheirNames)
{
    struct Caso
    {
        const char* nome;
        const char* legenda; // nullptr: not a label
    };
    const Caso casos[] = {
        {"Label40", "Documento Origem"}, {"DBText26", nullptr},
        {"Label45", "Cotação Dia"},      {"Panel4", nullptr},
        {"pMoedaNacional", nullptr},     {"pMoedaEstrangeira", nullptr},
        {"pCotacao", nullptr},           {"lbMoedaEstrangeira", ""},
        {"Label19", "Em Aberto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* w = detalhe->findChild<QWidget*>(QString::fromLatin1(c.nome));
        ASSERT_NE(w, nullptr);
        if (c.legenda) {
            auto* l = dynamic_cast<TLabel*>(w);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->Caption(), QString::fromUtf8(c.legenda));
        }
    }
}

// The company's parameters the detail reads carry the slip's e-mail: company 1 sends its slips with
// template 1, company 2 sends none.
TEST_F(Servico, TheCompanysParametersSayWhetherSlipsGoByEmail)
{
    struct Caso
    {
        const char* titulo;
        int envia;
        bool modelo;
    };
    for (const Caso& c : {Caso{"20871/1", 1, true}, Caso{"3310", 0, false}}) {
        SCOPED_TRACE(c.titulo);
        altera(chaveDe(c.titulo), [&](TForm&) {
            db::TQuery& p = *detalhe->Q_Parametro;
            ASSERT_NE(p.FindField(u"ENVIAR_EMAIL_BOLETO"_s), nullptr);
            ASSERT_NE(p.FindField(u"ID_AUTO_TEXTO"_s), nullptr);
            EXPECT_EQ(p.FieldByName(u"ENVIAR_EMAIL_BOLETO"_s).AsInteger(), c.envia);
            EXPECT_EQ(!p.FieldByName(u"ID_AUTO_TEXTO"_s).IsNull(), c.modelo);
            Click(detalhe->B_Sair);
        });
    }
}

// The totals panel follows the title's currency and its receipts' (captions with their symbols,
// the title's own currency and the quotations beside the national one), the same at every showing;
// a title settled in full has no quotation of today once a tab is changed.
TEST_F(Servico, TheTotalsFollowTheTitlesCurrency)
{
    struct Caso
    {
        const char* titulo;
        bool estrangeira;
        const char* cifra;
        const char* liquidado1; // nullptr: the row is hidden
        const char* liquidado2;
        bool semCotacao;
    };
    const Caso casos[] = {
        {"20871/1", false, "R$", "Liquidado (US$) ", "Liquidado (€) ", false},
        {"880-1", true, "US$", "Liquidado (US$) ", nullptr, false},
        {"20871/1", false, "R$", "Liquidado (US$) ", "Liquidado (€) ", false},
        {"3310", false, "R$", "Liquidado (US$) ", "Liquidado (€) ", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        altera(chaveDe(c.titulo), [&](TForm&) {
            EXPECT_EQ(detalhe->lbMoedaNacional->Caption(), u"Moeda Nacional (R$) "_s);
            EXPECT_EQ(detalhe->lbMoedaEstrangeira->Caption(), QString::fromUtf8(c.cifra));
            // the user clicks the tab "Histórico Recebimento"
            QTabBar* abas = detalhe->PageControl1->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {},
                              abas->tabRect(detalhe->PageControl1->indexOf(detalhe->TabSheet2)).center());
            ASSERT_EQ(detalhe->PageControl1->ActivePage(), detalhe->TabSheet2);
            EXPECT_TRUE(detalhe->pMoedaNacional->isVisible());
            EXPECT_EQ(detalhe->pMoedaEstrangeira->isVisible(), c.estrangeira);
            EXPECT_EQ(detalhe->pCotacao->isVisible(), c.estrangeira);
            for (auto [rotulo, texto, legenda] :
                 {std::tuple{detalhe->LbEstrangeira1, detalhe->DBText29, c.liquidado1},
                  std::tuple{detalhe->LbEstrangeira2, detalhe->DBText30, c.liquidado2}}) {
                EXPECT_EQ(rotulo->isVisible(), legenda != nullptr) << rotulo->objectName().toStdString();
                EXPECT_EQ(texto->isVisible(), legenda != nullptr);
                if (legenda) {
                    EXPECT_EQ(rotulo->Caption(), QString::fromUtf8(legenda));
                }
            }
            if (c.semCotacao) {
                EXPECT_EQ(campo("COTACAO_HOJE").AsFloat(), 0);
            } else {
                EXPECT_GT(campo("COTACAO_HOJE").AsFloat(), 0);
            }
            lista->Q_Titulo_Receber->Cancel();
            Click(detalhe->B_Sair);
        });
    }
}

// The list creates the slip inconsistency list with itself; shown, it lists the messages recorded
// for the list's current title, in the order they were recorded, and nothing for a title without.
TEST_F(Servico, TheInconsistencyListShowsTheCurrentTitlesMessages)
{
    TF_Titulo_Receber_Inconsistencias* inconsistencias = F_Titulo_Receber_Inconsistencias;
    ASSERT_NE(inconsistencias, nullptr);
    EXPECT_EQ(inconsistencias->Owner(), lista);
    const double chave = chaveDe("20871/1");
    lista->InsereInconsistencia(chave, u"Conta corrente sem homologação de boleto."_s);
    lista->InsereInconsistencia(chave, u"Nota fiscal do título não autorizada."_s);
    struct Caso
    {
        const char* titulo;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"20871/1",
         {u"Conta corrente sem homologação de boleto."_s, u"Nota fiscal do título não autorizada."_s}},
        {"SUC-0112", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        abre(chaveDe(c.titulo));
        QStringList lidas;
        Script.WhenModal(u"F_Titulo_Receber_Inconsistencias"_s, [&](TForm& f) {
            db::TQuery& q = *inconsistencias->Q_Inconsistencias;
            for (q.First(); !q.Eof(); q.Next())
                lidas << q.FieldByName(u"MENSAGEM"_s).AsString();
            QStringList visiveis;
            for (TcxGridDBColumn* col : inconsistencias->view_Inconsistencias->AllColumns())
                if (col->Visible) visiveis << col->Caption;
            EXPECT_EQ(visiveis, QStringList{u"Inconsistência"_s});
            EXPECT_FALSE(inconsistencias->B_Novo->isVisibleTo(&f));
            EXPECT_FALSE(inconsistencias->B_Grava->isVisibleTo(&f));
            Click(inconsistencias->B_Sair);
        });
        inconsistencias->ShowModal();
        Script.Verify();
        EXPECT_EQ(lidas, c.mensagens);
    }
    FreeAndNil(lista);
    EXPECT_EQ(F_Titulo_Receber_Inconsistencias, nullptr);
}

TEST_F(Servico, TheStatusFlagsChooseTheTitles)
{
    struct Caso
    {
        const char* aberto;
        const char* liquidado;
        const char* vencido;
        const char* condicao;
    };
    const Caso casos[] = {
        {"S", "N", "N", "DATA_BAIXA IS NULL AND DATA_VENCIMENTO >= TRUNC(SYSDATE)"},
        {"S", "S", "N", "(DATA_VENCIMENTO >= TRUNC(SYSDATE) OR DATA_BAIXA IS NOT NULL)"},
        {"S", "N", "S", "DATA_BAIXA IS NULL"},
        {"N", "S", "N", "DATA_BAIXA IS NOT NULL"},
        {"N", "S", "S", "DATA_VENCIMENTO < TRUNC(SYSDATE)"},
        {"N", "N", "S", "DATA_BAIXA IS NULL AND DATA_VENCIMENTO < TRUNC(SYSDATE)"},
        {"S", "S", "S", "1 = 1"},
        {"N", "N", "N", "1 = 1"},
        {"X", "S", "N", "1 = 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.aberto) + c.liquidado + c.vencido);
        abre(0, 0, c.aberto, c.liquidado, c.vencido);
        const double esperado =
            conta(std::string("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE ") + c.condicao);
        EXPECT_GT(esperado, 0);
        EXPECT_EQ(lista->Q_Titulo_Receber->RecordCount(), esperado);
    }
    // restricted to one company
    abre(0, 3);
    EXPECT_EQ(lista->Q_Titulo_Receber->RecordCount(),
              conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE CODIGO_EMPRESA = 3"));
    // a user without the right to see every title sees those he created
    session->execute(
        "UPDATE NIMBO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 0 WHERE USERNAME = 'NIMBO'");
    abre(0);
    EXPECT_EQ(lista->Q_Titulo_Receber->RecordCount(),
              conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE USUARIO_CRIACAO = 'NIMBO'"));
    EXPECT_LT(lista->Q_Titulo_Receber->RecordCount(), conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"));
}

TEST_F(Servico, ANewTitleEnteredInTheDetailGivesItsKeyBack)
{
    double chaveNova = 0;
    novo([&](TForm&) {
        chaveNova = campo("CHAVE").AsFloat();
        EXPECT_GT(chaveNova, 0);
        EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 1);
        EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
        EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA_ORIGEM").AsString(), u"FRIGORÍFICO SERRA AZUL S.A."_s);
        EXPECT_EQ(campo("ORIGEM").AsString(), u"D"_s);
        EXPECT_EQ(campo("DESCRICAO_SITUACAO_APROVACAO").AsString(), u"Pendente"_s);
        // the highest species code of the register (the demo's payables add "TIT" above "RE")
        EXPECT_EQ(campo("CODIGO_ESPECIE").AsString().toStdString(),
                  session->scalar("SELECT MAX(CODIGO_ESPECIE) FROM NIMBO_FIN.ESPECIE_TITULO").text());
        EXPECT_EQ(campo("NUMERO_TITULO_BANCO").AsString(), u"."_s);
        EXPECT_EQ(campo("DATA_EMISSAO").AsDateTime().date(), QDate(2026, 12, 15));
        EXPECT_TRUE(detalhe->b_parcela->Enabled());
        EXPECT_TRUE(detalhe->DBEdit11->Focused());
        preencheNovo();
        EXPECT_EQ(campo("RAZAO_SOCIAL_CLIENTE").AsString(), u"SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA"_s);
        EXPECT_EQ(detalhe->Label32->Caption(), u"66341028000109"_s);
        EXPECT_EQ(campo("VALOR").AsFloat(), 1234.56);
        Click(detalhe->B_Grava);
    });
    EXPECT_EQ(campo("CHAVE").AsFloat(), chaveNova);
    dbserver::Binds b{{"K", dbserver::Value(chaveNova)}};
    auto c = session->query(
        "SELECT VALOR, MANUAL, ORIGEM, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, "
        "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), USUARIO_CRIACAO, NVL(MULTA, -1) "
        "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K",
        b);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).toDouble(), 1234.56);
    EXPECT_EQ(c->value(1).toDouble(), 1);
    EXPECT_EQ(c->value(2).text(), "D");
    EXPECT_EQ(c->value(3).text(), "TST-0001");
    EXPECT_EQ(c->value(4).toDouble(), 101);
    EXPECT_EQ(c->value(5).toDouble(),
              conta("SELECT SEQUENCIAL_ESPECIE_TITULO FROM NIMBO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = "
                    "(SELECT MAX(CODIGO_ESPECIE) FROM NIMBO_FIN.ESPECIE_TITULO)"));
    EXPECT_EQ(c->value(6).text(), "14/01/2027");
    EXPECT_EQ(c->value(7).text(), "NIMBO");
    EXPECT_EQ(c->value(8).toDouble(), 0); // an empty fine is written as 0
    EXPECT_FALSE(database().InTransaction());
    EXPECT_EQ(lista->id_adiantamento_fornecedor, 0);
}

// Each search of a new title's detail offers its rows; the client's search is the same with an
// agent typed or not.
TEST_F(Servico, EachSearchOfTheDetailOffersItsRows)
{
    novo([&](TForm&) {
        struct Caso
        {
            TSpeedButton* botao;
            const char* linhas;
        };
        const Caso casos[] = {
            {detalhe->b_Local,
             "SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"},
            {detalhe->b_empresa,
             "SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"},
            {detalhe->B_Especie, "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_TITULO"},
            {detalhe->b_cliente, "SELECT COUNT(*) FROM NIMBO_FIN.CLIENTE C, NIMBO_VEN.V_ENTIDADE E "
                                 "WHERE C.ID_ENTIDADE = E.ID_ENTIDADE"},
            {detalhe->b_emitente, "SELECT COUNT(*) FROM NIMBO_FIN.CLIENTE C, NIMBO_VEN.V_ENTIDADE E "
                                  "WHERE C.ID_ENTIDADE = E.ID_ENTIDADE"},
            {detalhe->b_Especie_Cobranca, "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_COBRANCA"},
            {detalhe->b_indice, "SELECT COUNT(*) FROM NIMBO_FIN.INDICE"},
        };
        auto pesquisa = [&](TSpeedButton* b, const char* sql, bool nova = false) {
            SCOPED_TRACE(b->objectName().toStdString());
            int linhas = -1;
            Script.WhenModal(nova ? u"F_PesquisaGlobal5"_s : u"F_PesquisaGlobal"_s, [&](TForm& p) {
                linhas = (nova ? F_PesquisaGlobal5->Query : F_PesquisaGlobal->Query)->RecordCount();
                p.Close();
            });
            b->Click();
            Script.Verify();
            EXPECT_EQ(linhas, conta(sql));
            EXPECT_GT(linhas, 0);
        };
        for (const Caso& c : casos)
            pesquisa(c.botao, c.linhas);
        // the cost objects come in the newer search dialog
        pesquisa(detalhe->b_objeto_custo, "SELECT COUNT(*) FROM NIMBO_GER.OBJETO_CUSTO WHERE ATIVO = 1",
                 true);
        campo("CODIGO_REPRESENTANTE").SetAsInteger(1);
        ASSERT_FALSE(detalhe->DBEdit16->Text().trimmed().isEmpty());
        pesquisa(detalhe->b_cliente, casos[3].linhas);
        saiSemGravar();
    });
}

TEST_F(Servico, AnExistingTitleIsAlteredThroughTheDetail)
{
    // a contract title: a user with the right alters its amounts
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ORIGEM = 'T' WHERE NUMERO_TITULO = '20871/1'");
    const double chave = chaveDe("20871/1");
    altera(chave, [&](TForm&) {
        EXPECT_FALSE(detalhe->b_parcela->Enabled());
        EXPECT_EQ(detalhe->DBEdit4->Text(), u"4.870,50"_s);
        EXPECT_EQ(detalhe->Label32->Caption(), u"66341028000109"_s);
        EXPECT_FALSE(detalhe->TabSheet4->TabVisible()); // no bordero
        digita(detalhe->DBEdit4, u"5.010,25"_s);
        vcl::testing::Press(Qt::Key_G, Qt::AltModifier);
    });
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    EXPECT_EQ(
        session->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K", b)
            .toDouble(),
        5010.25);
    EXPECT_EQ(campo("VALOR").DisplayText(), u"5.010,25"_s);
}

// The detail fits a 1366x768 screen with a taskbar, its frame included, at the default font: every
// control is shown, with no more room than it needs.
TEST_F(Servico, TheDetailFitsAScreenOf768Lines)
{
    altera(chaveDe("20871/1"), [&](TForm& form) {
        EXPECT_LE(form.height(), 700);
        EXPECT_LE(form.minimumSizeHint().height(), 700);
        EXPECT_LE(form.minimumHeight(), 700);
        Click(detalhe->B_Sair);
    });
}

// The original due date sends a new title's keyboard to the currency index, which comes before the
// amounts, so that Enter from there goes through every amount box.
TEST_F(Servico, EnterFromANewTitlesOriginalDueDateGoesThroughTheAmounts)
{
    novo([&](TForm&) {
        detalhe->AdrockDBDateTimeEdit2->SetFocus();
        QStringList caminho;
        for (int i = 0; i < 7; ++i) {
            vcl::testing::Press(Qt::Key_Return);
            QWidget* w = QApplication::focusWidget();
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            caminho << (w ? w->objectName() : QString());
        }
        EXPECT_EQ(caminho, (QStringList{u"DBEdit13"_s, u"DBEdit4"_s, u"DBEdit5"_s, u"DBEdit6"_s, u"DBEdit7"_s,
                                        u"DBDateEdit4"_s, u"DBEdit9"_s}));
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        Click(detalhe->B_Sair);
    });
}

// The detail by the keyboard: from the header too, Ctrl+Tab and Ctrl+PgDn show the next tab,
// Ctrl+Shift+Tab and Ctrl+PgUp the one before; Alt+O goes to "Vencimento Original" and Alt+G saves.
TEST_F(Servico, TheDetailIsWalkedAndSavedByTheKeyboard)
{
    // a contract title, whose amounts a user with the right alters
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ORIGEM = 'T' WHERE NUMERO_TITULO = '20871/1'");
    const double chave = chaveDe("20871/1");
    altera(chave, [&](TForm&) {
        vcl::TPageControl* paginas = detalhe->PageControl1;
        ASSERT_EQ(paginas->ActivePage(), detalhe->TabSheet1);
        // the focus in the header, above the tabs
        ASSERT_FALSE(paginas->isAncestorOf(detalhe->DBEdit1));
        detalhe->DBEdit1->setFocus();
        const int primeira = paginas->ActivePageIndex();
        vcl::testing::Press(Qt::Key_Tab, Qt::ControlModifier);
        const int segunda = paginas->ActivePageIndex();
        EXPECT_NE(segunda, primeira);
        vcl::testing::Press(Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(paginas->ActivePageIndex(), primeira);
        vcl::testing::Press(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(paginas->ActivePageIndex(), segunda);
        vcl::testing::Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(paginas->ActivePageIndex(), primeira);
        Click(detalhe->B_Sair);
    });
    altera(chave, [&](TForm&) {
        vcl::testing::Press(Qt::Key_O, Qt::AltModifier);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && (foco == detalhe->AdrockDBDateTimeEdit2 ||
                             detalhe->AdrockDBDateTimeEdit2->isAncestorOf(foco)));
        // Enter goes on through the amounts, one box after the other
        QStringList caminho;
        for (int i = 0; i < 6; ++i) {
            vcl::testing::Press(Qt::Key_Return);
            QWidget* w = QApplication::focusWidget();
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            caminho << (w ? w->objectName() : QString());
        }
        EXPECT_EQ(caminho, (QStringList{u"AdrockDBDateTimeEdit3"_s, u"DBEdit13"_s, u"DBEdit4"_s, u"DBEdit5"_s,
                                        u"DBEdit6"_s, u"DBEdit7"_s}));
        digita(detalhe->DBEdit4, u"5.010,25"_s);
        Click(detalhe->B_Grava);
        // an accelerator clicks its button as the window system animates it, a moment later
        for (int i = 0; i < 100 && detalhe->ModalResult() == mrNone; ++i)
            QTest::qWait(20);
        EXPECT_EQ(detalhe->ModalResult(), mrOk);
    });
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    EXPECT_EQ(
        session->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K", b)
            .toDouble(),
        5010.25);
}

TEST_F(Servico, AConsultationKeepsTheEditorsDisabledAndSavesNothing)
{
    const double chave = chaveDe("21040/1");
    abre(chave);
    lista->consulta = true;
    quando([&](TForm&) {
        EXPECT_TRUE(detalhe->TabSheet4->TabVisible()); // the title is in a bordero
        for (TDBEdit* e : {detalhe->DBEdit1, detalhe->DBEdit2, detalhe->DBEdit4, detalhe->DBEdit30})
            EXPECT_TRUE(e->ReadOnly() || !e->Enabled()) << e->objectName().toStdString();
        EXPECT_FALSE(detalhe->B_Grava->Enabled());
        EXPECT_FALSE(detalhe->B_Novo->Enabled());
        EXPECT_FALSE(detalhe->b_cliente->Enabled());
        EXPECT_TRUE(detalhe->B_Sair->Enabled());
        vcl::testing::Type(u"999"_s);
        Click(detalhe->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    EXPECT_EQ(
        session->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K", b)
            .toDouble(),
        8450);
}

TEST_F(Servico, EachRuleOfTheSaveRefusesAndLeavesTheTitleUnsavedAndEditable)
{
    session->execute("INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
                     "('p$dias_emissao_titulo_avulso', 5)");
    struct Caso
    {
        const char* caso;
        std::function<void(Servico&)> altera;
        TMsgDlgType tipo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"origin invoicing", [](Servico& s) { s.campo("ORIGEM").SetAsString(u"F"_s); }, mtInformation,
         u"Não é possível incluir títulos com a Origem Faturamento!"_s},
        {"an expense account", [](Servico& s) { s.campo("CODIGO_EMPENHO").SetAsInteger(31101); }, mtError,
         u"A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"_s},
        {"another company's ledger account",
         [](Servico& s) { s.campo("CODIGO_EMPENHO").SetAsInteger(41202); }, mtError,
         u"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
         u"necessário "
         u"configurá-la no cadastro de Plano de Contas! "_s},
        {"an inactive agent",
         [](Servico& s) {
             s.campo("CODIGO_REPRESENTANTE").SetAsInteger(2);
             s.campo("RAZAO_SOCIAL_REPRESENTANTE").SetAsString(u"PAULO ROBERTO LIMA"_s);
         },
         mtError,
         u"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s},
        {"an account of another bank",
         [](Servico& s) {
             s.campo("CODIGO_BANCO").SetAsInteger(237);
             s.campo("SEQUENCIAL_CONTA_CORRENTE").SetAsInteger(1);
             s.campo("NUMERO_CONTA").SetAsString(u"45210-3"_s);
         },
         mtError, u"Conta corrente inválida ou não pertence ao banco informado!"_s},
        {"an emission date before the window",
         [](Servico& s) { s.campo("DATA_EMISSAO").SetAsDateTime(QDateTime(QDate(2026, 12, 9), QTime())); },
         mtWarning, u"Data de Emissão não permitida!\r\n Informe uma data entre 10/12/2026 e 15/12/2026"_s},
        {"an emission date after today",
         [](Servico& s) { s.campo("DATA_EMISSAO").SetAsDateTime(QDateTime(QDate(2026, 12, 16), QTime())); },
         mtWarning, u"Data de Emissão não permitida!\r\n Informe uma data entre 10/12/2026 e 15/12/2026"_s},
    };
    const double antes = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        novo([&](TForm& f) {
            preencheCampos();
            c.altera(*this);
            Script.Expect(c.tipo, c.mensagem);
            Click(detalhe->B_Grava);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsInsert);
            EXPECT_FALSE(database().InTransaction());
            // still editable: the number takes a change, and the user leaves without saving
            EXPECT_TRUE(detalhe->DBEdit1->Enabled());
            EXPECT_FALSE(detalhe->DBEdit1->ReadOnly());
            campo("NUMERO_TITULO").SetAsString(u"TST-0002"_s);
            EXPECT_EQ(detalhe->DBEdit1->Text(), u"TST-0002"_s);
            saiSemGravar();
        });
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), antes);
    }
}

TEST_F(Servico, TheEmissionWindowTakesItsLastDayAndSparesAnAlteredTitle)
{
    session->execute("INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
                     "('p$dias_emissao_titulo_avulso', 5)");
    novo([&](TForm&) {
        preencheNovo();
        campo("DATA_EMISSAO").SetAsDateTime(QDateTime(QDate(2026, 12, 10), QTime()));
        Click(detalhe->B_Grava);
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001'"), 1);
    EXPECT_TRUE(detalhe->AdrockDBDateTimeEdit1->ReadOnly());

    // an old manual title is altered: the window is for new titles only
    altera(chaveDe("SUC-0112"), [&](TForm&) {
        campo("DATA_EMISSAO").SetAsDateTime(QDateTime(QDate(2026, 11, 1), QTime()));
        Click(detalhe->B_Grava);
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'SUC-0112' "
                    "AND TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') = '01/11/2026'"),
              1);
}

// Another screen's hidden list, with its own detail, comes and goes while this list stays: this
// list's detail still edits and saves this list's row, and the list still drives its own detail.
TEST_F(Servico, TheDetailStaysWithTheListThatMadeItWhileAnotherListComesAndGoes)
{
    Create<TF_Titulo_Receber_Novo>(Application)->Free();
    altera(chaveDe("SUC-0112"), [&](TForm& f) {
        EXPECT_EQ(&f, detalhe);
        EXPECT_EQ(detalhe->DBEdit1->Text(), u"SUC-0112"_s);
        EXPECT_EQ(detalhe->DBEdit1->DataSource(), lista->DS_Titulo_Receber);
        campo("OBSERVACAO").SetAsString(u"outra lista"_s);
        Click(detalhe->B_Grava);
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'SUC-0112' "
                    "AND OBSERVACAO = 'outra lista'"),
              1);
}

TEST_F(Servico, ADueDateOnAWeekendIsSavedOnTheNextMonday)
{
    novo([&](TForm&) {
        preencheNovo();
        campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(QDate(2027, 1, 16), QTime()));
        Click(detalhe->B_Grava);
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001' "
                    "AND TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') = '18/01/2027'"),
              1);
    EXPECT_EQ(campo("DATA_VENCIMENTO").AsDateTime().date(), QDate(2027, 1, 18));
}

TEST_F(Servico, TheReimbursementOfAnAdvanceMayNotPassTheAdvance)
{
    // advance 1000.00, of which the supplier's payable paid 600.00 and another title reimburses 300.00
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, USUARIO_CRIACAO, DATA_CRIACAO)
  VALUES (9901, 1, 101, 'AD-9901', 'A', TRUNC(SYSDATE), TRUNC(SYSDATE), 1000, 'NIMBO', SYSDATE);
INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO, SEQUENCIAL_TITULO_PAGAR)
  VALUES (9901, 1, 101, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'NIMBO', 1000, 9901);
INSERT INTO NIMBO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, DATA_VENCIMENTO, VALOR, VALOR_PAGO, SEQUENCIAL_TITULO_PAGAR)
  VALUES (9901, TRUNC(SYSDATE), 1000, 600, 9901);
INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER)
  SELECT 9901, 9901, SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '7715/01';
UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 300 WHERE NUMERO_TITULO = '7715/01';
)");
    struct Caso
    {
        double valor;
        double tela;
        QString mensagem; // empty: saved
    };
    const Caso casos[] = {
        {100.01, 1,
         u"A somatória dos ressarcimentos: 400,01 com valor compensado :600,00, ultrapassa o valor do "
         u"adiantamento:1000,00. Por Favor, verifique!"_s},
        {100.01, 0,
         u"Este título pertence a um Adiantamento de Fornecedores do dia 01/12/2026.A somatória dos "
         u"ressarcimentos: "
         u"400,01 com valor compensado :600,00, ultrapassa o valor do adiantamento:1000,00. Por Favor, verifique!"_s},
        {100.00, 1, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        SCOPED_TRACE(c.tela);
        abre(-1);
        lista->telaAdiantamentoFornecedor = c.tela;
        lista->id_adiantamento_fornecedor = 9901;
        quando([&](TForm&) {
            preencheCampos();
            campo("VALOR").SetAsFloat(c.valor);
            if (!c.mensagem.isEmpty()) Script.Expect(mtCustom, c.mensagem);
            Click(detalhe->B_Grava);
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsInsert);
                saiSemGravar();
            }
        });
        lista->B_Novo->Click();
        Script.Verify();
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001'"), 1);
    EXPECT_EQ(lista->id_adiantamento_fornecedor, 0);
}

TEST_F(Servico, TheTitleAndItsDependentRowsAreOneTransaction)
{
    // a caller's commit hook writes rows of the new title; the last is refused the first time
    int linhas = 2;
    detalhe->OnCommit = [&](bool) {
        dbserver::Binds b{{"K", dbserver::Value(campo("CHAVE").AsFloat())}};
        for (int i = 0; i < linhas; ++i)
            session->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, "
                             "SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1) VALUES (9901, :K, 'DEPENDENTE')",
                             b);
    };
    abre(-1);
    QString erro;
    double chave = 0;
    quando([&](TForm& f) {
        preencheCampos();
        chave = campo("CHAVE").AsFloat();
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            erro = static_cast<TF_Erro&>(e).Memo1->Text();
            e.SetModalResult(mrOk);
        });
        Click(detalhe->B_Grava);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsEdit);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001'"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO"), 0);
        EXPECT_FALSE(database().InTransaction());
        // saved again once the way is clear: the title is inserted, not updated
        linhas = 1;
        Click(detalhe->B_Grava);
    });
    lista->B_Novo->Click();
    Script.Verify();
    EXPECT_FALSE(erro.isEmpty());
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    EXPECT_EQ(
        session
            ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K", b)
            .toDouble(),
        1);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO WHERE OBSERVACAO1 = 'DEPENDENTE'"),
        1);
    EXPECT_FALSE(database().InTransaction());
}

TEST_F(Servico, EachSearchTakesTheOperatorChosenFromTheServicesOwnStatement)
{
    for (TCheckBox* c : {lista->CheckBox1, lista->CheckBox2, lista->CheckBox3})
        c->SetChecked(true);
    struct Caso
    {
        int campo;
        const char* operador;
        const char* texto;
        const char* condicao;
    };
    const Caso casos[] = {
        {0, "Iniciado", "2104", "NUMERO_TITULO LIKE '2104%'"},
        {0, "=", "21040/1", "NUMERO_TITULO = '21040/1'"},
        {0, "Contendo", "/0", "NUMERO_TITULO LIKE '%/0%'"},
        {15, "=", "105", "CODIGO_CLIENTE = 105"},
        {11, ">=", "8.450,00", "VALOR >= 8450"},
        {8, "<", "01/12/2026", "DATA_VENCIMENTO < TO_DATE('01/12/2026', 'DD/MM/YYYY')"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.condicao);
        lista->ComboBox1->SetItemIndex(c.campo);
        lista->ComboBox2->SetItemIndex(lista->ComboBox2->Items().indexOf(QString::fromLatin1(c.operador)));
        lista->Word_Search->SetText(QString::fromUtf8(c.texto));
        lista->B_Pesquisa->Click();
        const double esperado =
            conta(std::string("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE ") + c.condicao);
        EXPECT_GT(esperado, 0);
        EXPECT_EQ(lista->Q_Titulo_Receber->RecordCount(), esperado);
    }
    // a key that is no number is refused before the query opens
    lista->ComboBox1->SetItemIndex(1);
    lista->Word_Search->SetText(u"doze"_s);
    EXPECT_THROW(lista->B_PesquisaClick(nullptr), EConvertError);
    EXPECT_FALSE(lista->Q_Titulo_Receber->Active());
}

TEST_F(Servico, AGoodsReturnWizardsTitleIsSavedInTheWizardsTransactionAndClosesUnasked)
{
    // the wizard in use, as its folder registers it
    TAssistenteDevolucao assistente;
    assistente.titulo_devolucao = true;
    RegistraAssistenteDevolucao({[&] { return &assistente; }, {}});
    struct Volta
    {
        ~Volta() { RegistraAssistenteDevolucao({}); }
    } volta;
    database().StartTransaction();
    novo([&](TForm&) {
        preencheCampos();
        Click(detalhe->B_Grava);
    });
    // written, and still the wizard's to commit or undo
    EXPECT_TRUE(database().InTransaction());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001'"), 1);
    database().Rollback();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001'"), 0);

    // "Sair" with changes typed closes without the question
    altera(chaveDe("20871/1"), [&](TForm&) {
        campo("OBSERVACAO").SetAsString(u"alterado"_s);
        Click(detalhe->B_Sair);
    });
    EXPECT_TRUE(Script.Shown().isEmpty());

    // with the wizard's flag clear the detail is in normal mode again
    assistente.titulo_devolucao = false;
    EXPECT_FALSE(TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao());
}

// The wizard's seam: nothing in use and nothing made until its folder registers; then the wizard in
// use is the one its variable names, and a new one belongs to the owner given.
TEST(AssistenteDevolucao, FoundAndCreatedOnlyThroughWhatIsRegistered)
{
    struct Volta
    {
        ~Volta() { RegistraAssistenteDevolucao({}); }
    } volta;
    TComponent* const dono = Application;
    EXPECT_EQ(AssistenteDevolucaoEmUso(), nullptr);
    EXPECT_EQ(CriaAssistenteDevolucao(dono), nullptr);
    EXPECT_FALSE(TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao());

    TAssistenteDevolucao* variavel = nullptr;
    std::vector<std::unique_ptr<TAssistenteDevolucao>> criados;
    std::vector<TComponent*> donos;
    RegistraAssistenteDevolucao({[&] { return variavel; },
                                 [&](TComponent* d) {
                                     donos.push_back(d);
                                     criados.push_back(std::make_unique<TAssistenteDevolucao>());
                                     return criados.back().get();
                                 }});
    EXPECT_EQ(AssistenteDevolucaoEmUso(), nullptr);
    TAssistenteDevolucao* novo = CriaAssistenteDevolucao(dono);
    ASSERT_EQ(criados.size(), 1u);
    EXPECT_EQ(novo, criados[0].get());
    EXPECT_EQ(donos, std::vector<TComponent*>{dono});
    // a wizard made is not the one in use, and starts with its flag clear
    EXPECT_FALSE(novo->titulo_devolucao);
    EXPECT_EQ(AssistenteDevolucaoEmUso(), nullptr);

    struct Caso
    {
        bool emUso;
        bool titulo;
        bool modo;
    };
    for (const Caso c : {Caso{false, true, false}, Caso{true, false, false}, Caso{true, true, true}}) {
        novo->titulo_devolucao = c.titulo;
        variavel = c.emUso ? novo : nullptr;
        EXPECT_EQ(AssistenteDevolucaoEmUso(), variavel);
        EXPECT_EQ(TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao(), c.modo) << c.emUso << c.titulo;
    }
}

TEST_F(Servico, TheApprovalReportIsKeptAsTheTitlesOneAttachment)
{
    const double chave = chaveDe("SUC-0112");
    lista->GeraRelatorio(chave, QDate(2026, 12, 15), 1);
    lista->GeraRelatorio(chave, QDate(2026, 12, 15), 1);
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    auto c = session->query("SELECT NOME_RELATORIO, RELATORIO_APROVACAO FROM NIMBO_FIN.TITULO_RECEBER_ANEXO "
                            "WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                            b);
    ASSERT_TRUE(c->next());
    const QString nome = QString::fromStdString(c->value(0).text());
    EXPECT_TRUE(QRegularExpression(u"^TR%1_\\d{8}_\\d{6}\\.PDF$"_s.arg(chave)).match(nome).hasMatch())
        << nome.toStdString();
    const dbserver::Value relatorio = c->value(1);
    ASSERT_TRUE(relatorio.type() == dbserver::ValueType::Blob);
    const std::vector<std::uint8_t> pdf = relatorio.blob().bytes;
    ASSERT_GT(pdf.size(), 4u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
    EXPECT_FALSE(c->next());
    EXPECT_FALSE(QFile::exists(nome));
    EXPECT_FALSE(database().InTransaction());
}

TEST_F(Servico, TheApprovalReportIsPreviewedWithTheTitleAndNothingIsStored)
{
    const double chave = chaveDe("SUC-0112");
    bool visto = false;
    Script.WhenModal(u"F_Preview"_s, [&](TForm& f) {
        visto = true;
        EXPECT_EQ(static_cast<TF_Preview&>(f).L_Status->text(), u"Página 1 de 1"_s);
        f.Close();
    });
    lista->GeraRelatorio(chave, QDate(2026, 12, 15), 2);
    Script.Verify();
    EXPECT_TRUE(visto);
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_FALSE(lista->Q_RelatorioTituloReceber->Active());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_ANEXO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    std::to_string(static_cast<long long>(chave))),
              0);
}

TEST_F(Servico, InconsistenciesAreRecordedOutsideTheCache)
{
    const double chave = chaveDe("20871/1");
    lista->InsereInconsistencia(chave, u"Espécie de cobrança sem homologação para a conta"_s);
    abre(chave);
    EXPECT_EQ(campo("QTDE_INCONSISTENCIAS").AsInteger(), 1);
    EXPECT_EQ(campo("GERADO").AsString(), u"Não"_s);
    Script.Expect(mtInformation, u"Não Existe dados para ser impresso."_s);
    lista->GeraRelatorio(-5, QDate(2026, 12, 15), 0);
    lista->GeraRelatorio(-5, QDate(2026, 12, 15), 1); // silent
    Script.Verify();
}

TEST(PkgTituloReceberValores, OpenUpdatedAndNossoNumero)
{
    auto s = testsupport::openErpSession();
    s->executeScript(R"(
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, ABATIMENTO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO)
  VALUES (9901, 1, 'PKG-1', TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026', 'DD/MM/YYYY'), 1000, 100, 50, 2, 0.1, 5, TO_DATE('05/12/2026', 'DD/MM/YYYY'), 237, 2, '.');
)");
    struct Caso
    {
        const char* expressao;
        double esperado;
    };
    const Caso casos[] = {
        {"VALOR_ABERTO(9901)", 850},
        {"VALOR_LIQUIDADO(9901, SYSDATE)", 100},
        {"VALOR_ATUALIZADO(9901, TO_DATE('10/12/2026', 'DD/MM/YYYY'))", 850},
        {"VALOR_ATUALIZADO(9901, TO_DATE('05/12/2026', 'DD/MM/YYYY'))", 807.5},
        // five days late: 2% fine and 0,10 a day (the daily interest an amount, as the demo's
        // CALCULO_MORA "METODO_A" has it)
        {"VALOR_ATUALIZADO(9901, TO_DATE('15/12/2026', 'DD/MM/YYYY'))", 867.5},
        {"VALOR_MORA(9901, TO_DATE('15/12/2026', 'DD/MM/YYYY'))", 0.5},
        {"VALOR_CANCELADO(9901)", 0},
    };
    auto confere = [&](const Caso& c) {
        SCOPED_TRACE(c.expressao);
        EXPECT_DOUBLE_EQ(
            s->scalar(std::string("SELECT NIMBO_FIN.PKG_TITULO_RECEBER.") + c.expressao + " FROM DUAL")
                .toDouble(),
            c.esperado);
    };
    for (const Caso& c : casos)
        confere(c);
    // under "METODO_C" the title holds a rate: 0.1% of the open value a day
    s->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_MORA = 'METODO_C'");
    confere({"VALOR_ATUALIZADO(9901, TO_DATE('15/12/2026', 'DD/MM/YYYY'))", 871.25});
    confere({"VALOR_MORA(9901, TO_DATE('15/12/2026', 'DD/MM/YYYY'))", 4.25});
    s->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_MORA = 'METODO_A'");
    // the account numbers its slips (Bradesco 'C'): the next of its counter, once per title
    const double antes =
        s->scalar("SELECT NUMERO_BOLETO FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 2")
            .toDouble();
    s->execute("BEGIN nimbo_fin.pkg_titulo_receber.geranossonumero(9901); END;");
    s->execute("BEGIN nimbo_fin.pkg_titulo_receber.geranossonumero(9901); END;");
    EXPECT_EQ(s->scalar("SELECT NUMERO_TITULO_BANCO FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                        "SEQUENCIAL_TITULO_RECEBER = 9901")
                  .text(),
              QString::number(antes + 1).toStdString());
    EXPECT_EQ(
        s->scalar("SELECT NUMERO_BOLETO FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 2")
            .toDouble(),
        antes + 1);
    EXPECT_EQ(
        s->scalar("SELECT TO_CHAR(NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, TO_DATE('16/01/2027', "
                  "'DD/MM/YYYY')), 'DD/MM/YYYY') FROM DUAL")
            .text(),
        "18/01/2027");
    EXPECT_EQ(s->scalar("SELECT NIMBO_FIN.VALOR_INDICE(1, SYSDATE) FROM DUAL").toDouble(), 1);
}

TEST_F(Servico, ARefusedSaveLeavesTheKeyboardWithTheDialog)
{
    novo([&](TForm& f) {
        digita(detalhe->DBEdit1, u"TST-0001"_s);
        digita(detalhe->DBEdit2, u"101"_s);
        digita(detalhe->DBEdit3, u"31101"_s); // an expense account
        digita(detalhe->DBEdit4, u"1.234,56"_s);
        campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
        Script.Expect(
            mtError,
            u"A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"_s);
        vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f.isActiveWindow());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), &f);
        // the user goes on typing without touching the mouse
        detalhe->DBEdit1->setFocus();
        detalhe->DBEdit1->selectAll();
        vcl::testing::Type(u"TST-0002"_s);
        EXPECT_EQ(detalhe->DBEdit1->Text(), u"TST-0002"_s);
        saiSemGravar();
    });
}

// What takes input in the detail, read from the controls' flags, by the title's origin, insertion,
// the user's right to alter titles and the approval state of a manual title.
TEST_F(Servico, EditabilityFollowsOriginInsertionRightsAndApproval)
{
    session->execute(
        "UPDATE NIMBO_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 1 WHERE CODIGO_EMPRESA = 1");
    struct Caso
    {
        const char* caso;
        const char* origem; // nullptr: a new title
        const char* direito;
        const char* situacao;
        bool numero, cliente, especie, valor, banco;
        const char* botao;          // empty: the approval button is hidden
        bool ressarcimento = false; // the title reimburses a supplier advance
    };
    const Caso casos[] = {
        {"a new title", nullptr, "0", "P", true, true, true, true, true, "Enviar Aprovação"},
        {"billing", "F", "1", "P", false, false, true, false, true, ""},
        {"monthly fee", "M", "1", "P", false, false, true, false, true, ""},
        {"forecast", "P", "0", "P", true, false, true, true, true, ""},
        {"a manual title, with the right", "D", "1", "P", true, true, true, true, true, "Enviar Aprovação"},
        {"a manual title, without the right", "D", "0", "P", false, false, true, false, true,
         "Enviar Aprovação"},
        {"a manual title reimbursing an advance, with the right", "D", "1", "P", true, false, true, true,
         true, "Enviar Aprovação", true},
        {"a manual title awaiting approval", "D", "1", "N", false, false, true, false, true,
         "Retornar Edição"},
        {"a manual title approved", "D", "1", "A", false, false, true, false, true, "Retornar Edição"},
        {"a manual title rejected", "D", "1", "R", false, false, true, false, true, "Retornar Edição"},
    };
    const auto editavel = [](TDBEdit* e) { return e->Enabled() && !e->ReadOnly(); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        session->execute(std::string("UPDATE NIMBO_RH.FUNCIONARIO SET ALTERAR_TITULO = '") + c.direito +
                         "' WHERE USERNAME = 'NIMBO'");
        if (c.origem) {
            session->execute(std::string("UPDATE NIMBO_FIN.TITULO_RECEBER SET ORIGEM = '") + c.origem +
                             "', MANUAL = " + (c.origem[0] == 'D' ? "1" : "0") + ", SITUACAO_APROVACAO = '" +
                             c.situacao + "' WHERE NUMERO_TITULO = 'SUC-0112'");
            session->execute(
                "DELETE FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_RESARCIMENTO "
                "= 9902");
            if (c.ressarcimento)
                session->execute(
                    "INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, "
                    "ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) SELECT 9902, "
                    "(SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR), "
                    "SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = "
                    "'SUC-0112'");
            abre(chaveDe("SUC-0112"));
        } else
            abre(-1);
        quando([&](TForm&) {
            EXPECT_EQ(editavel(detalhe->DBEdit1), c.numero);
            EXPECT_EQ(editavel(detalhe->DBEdit2), c.cliente);
            EXPECT_EQ(detalhe->b_cliente->Enabled(), c.cliente);
            EXPECT_EQ(editavel(detalhe->DBEdit12), c.especie);
            EXPECT_EQ(editavel(detalhe->DBEdit4), c.valor);
            EXPECT_EQ(editavel(detalhe->DBEdit27), c.banco);
            const QString botao = QString::fromUtf8(c.botao);
            EXPECT_EQ(detalhe->B_EnviarAprovacao->Visible(), !botao.isEmpty());
            EXPECT_EQ(detalhe->pnlSituacaoAprovacao->Visible(), !botao.isEmpty());
            if (!botao.isEmpty()) {
                EXPECT_EQ(detalhe->B_EnviarAprovacao->Caption(), botao);
            }
            // a new title left with nothing typed asks nothing
            Click(detalhe->B_Sair);
        });
        if (c.origem)
            lista->B_Altera->Click();
        else
            lista->B_Novo->Click();
        Script.Verify();
    }
}

// A title of a shipment keeps its origin, client, local company and company.
TEST_F(Servico, AShipmentsTitleKeepsItsOriginClientAndCompanies)
{
    altera(chaveDe("21102/1"), [&](TForm&) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 detalhe->AdrockDBRadioGroup1, detalhe->DBEdit2, detalhe->b_cliente, detalhe->DBEdit11,
                 detalhe->b_Local, detalhe->DBEdit30, detalhe->b_empresa})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(detalhe->DBEdit27->isEnabled() && !detalhe->DBEdit27->ReadOnly());
        Click(detalhe->B_Sair);
    });
}

TEST_F(Servico, SendingAManualTitleForApprovalLocksItAndReturningUnlocksIt)
{
    session->execute(
        "UPDATE NIMBO_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 1 WHERE CODIGO_EMPRESA = 1");
    const double chave = chaveDe("SUC-0112");
    const std::string situacao =
        "SELECT SITUACAO_APROVACAO FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'SUC-0112'";
    altera(chave, [&](TForm&) {
        Script.Expect(mtConfirmation, u"Deseja Enviar para Aprovação o Título à Receber?"_s).Answer(mrYes);
        Click(detalhe->B_EnviarAprovacao);
        EXPECT_EQ(session->scalar(situacao).text(), "N");
        EXPECT_EQ(detalhe->B_EnviarAprovacao->Caption(), u"Retornar Edição"_s);
        EXPECT_EQ(campo("DESCRICAO_SITUACAO_APROVACAO").AsString(), u"Aguardando Aprovação"_s);
        EXPECT_TRUE(detalhe->DBEdit4->ReadOnly());
        Script.Expect(mtError,
                      u"Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar "
                      u"pelo processo de Aprovação para Reabrir e realizar novas alterações!."_s);
        Click(detalhe->B_EnviarAprovacao);
        // the approval outside this system approves it; removing the approval asks once more
        session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = 'A' WHERE NUMERO_TITULO = "
                         "'SUC-0112'");
        campo("SITUACAO_APROVACAO").SetAsString(u"A"_s);
        Script.Expect(mtConfirmation, u"Título a Receber já Aprovado! Deseja Deseja remover a aprovação?"_s)
            .Answer(mrYes);
        Click(detalhe->B_EnviarAprovacao);
        EXPECT_EQ(session->scalar(situacao).text(), "P");
        EXPECT_EQ(detalhe->B_EnviarAprovacao->Caption(), u"Enviar Aprovação"_s);
        EXPECT_FALSE(detalhe->DBEdit4->ReadOnly());
        saiSemGravar();
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_ANEXO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    std::to_string(static_cast<long long>(chave))),
              1);
}

// A code typed into a field of a new title and refused on leaving it: the box, the typed code kept
// and the focus still on the field.
TEST_F(Servico, ACodeFieldRefusesAnInactiveOrUnknownCodeAndKeepsTheFocus)
{
    session->executeScript(R"(
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (4129, 'OUTRAS RECEITAS', 3, 1, 1);
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (41291, 'RECEITAS EVENTUAIS (ANTIGA)', 3, 0, 1);
INSERT INTO NIMBO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO) VALUES (41292, 'RECEITA DE AJUSTES', 3, 1, 0);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (193, 1, 4129, '4.1.2.9', 'OUTRAS RECEITAS', NULL, 0);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (194, 1, 41291, '4.1.2.9.1', 'RECEITAS EVENTUAIS (ANTIGA)', 193, 0);
INSERT INTO NIMBO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_CONTA_PAI, POSSUI_CENTRO_CUSTO) VALUES (195, 1, 41292, '4.1.2.9.2', 'RECEITA DE AJUSTES', 193, 0);
)");
    struct Caso
    {
        const char* caso;
        TDBEdit* TF_Titulo_Receber_Novo_Detalhe::*campo;
        const char* codigo;
        TMsgDlgType tipo;
        QString mensagem;
    };
    using D = TF_Titulo_Receber_Novo_Detalhe;
    const QString clienteInativo =
        u"Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s;
    const Caso casos[] = {
        {"an unknown client", &D::DBEdit2, "99999", mtError, clienteInativo},
        {"an inactive agent", &D::DBEdit16, "2", mtError,
         u"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s},
        {"an inactive ledger account", &D::DBEdit3, "41291", mtWarning, u"Conta Contábil Desativada!!"_s},
        {"an unknown ledger account", &D::DBEdit3, "49999", mtWarning, u"Conta Contábil Desativada!!"_s},
        {"another company's ledger account", &D::DBEdit3, "41202", mtWarning,
         u"Conta Contábil Desativada!!"_s},
        {"a ledger account with children", &D::DBEdit3, "4129", mtWarning,
         u"Não pode haver lançamentos para conta 4129 porque ela não é do Ultimo Nível"_s},
        {"a ledger account outside the finances", &D::DBEdit3, "41292", mtWarning,
         u"Conta Contábil não ativada para Financeiro!!"_s},
        {"an inactive cost object", &D::DBEdit15, "19", mtWarning, u"Objeto de Custo Desativado!!"_s},
        {"an unknown cost object", &D::DBEdit15, "9999", mtWarning, u"Objeto de Custo Desativado!!"_s},
        {"an unknown agent", &D::DBEdit16, "999", mtError,
         u"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s},
        {"an unknown emitter", &D::DBEdit14, "99999", mtError,
         u"Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s},
        {"an unknown company", &D::DBEdit30, "99", mtError, u"Empresa não cadastrada!"_s},
        {"an unknown local company", &D::DBEdit11, "99", mtError, u"Empresa não cadastrada!"_s},
        {"an unknown species", &D::DBEdit12, "99", mtError, u"Espécie não cadastrada!"_s},
        {"an unknown collection species", &D::DBEdit8, "99", mtError,
         u"Espécie de cobrança não cadastrada!"_s},
        {"an unknown bank", &D::DBEdit27, "998", mtError, u"Banco não cadastrado!"_s},
        {"an unknown currency", &D::DBEdit13, "99", mtError, u"Moeda não cadastrada!"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // one list and detail for all cases, shown again after each refusal
        novo([&](TForm&) {
            // a number typed first, so that leaving asks whatever the code box gives back
            campo("NUMERO_TITULO").SetAsString(u"TST-0001"_s);
            TDBEdit* e = detalhe->*c.campo;
            e->setVisible(true);
            e->SetEnabled(true);
            e->SetReadOnly(false);
            e->SetFocus();
            e->selectAll();
            vcl::testing::Type(QString::fromLatin1(c.codigo));
            Script.Expect(c.tipo, c.mensagem);
            vcl::testing::Press(Qt::Key_Tab);
            EXPECT_TRUE(e->Focused());
            EXPECT_EQ(e->Text(), QString::fromLatin1(c.codigo));
            Script.Verify();
            // the user clears the code, leaves the field and the dialog
            e->selectAll();
            vcl::testing::Press(Qt::Key_Delete);
            vcl::testing::Press(Qt::Key_Tab);
            saiSemGravar();
        });
    }
}

} // namespace

namespace {

// A new manual title's charges as the value is typed, by the collection species and the charge
// methods of the configuration.
TEST_F(Servico, TheValueGivesTheChargesOfABankCollectedSpecies)
{
    struct Caso
    {
        const char* caso;
        const char* especie;
        const char* metodoMora;
        const char* metodoMulta;
        const char* valor;
        double moraDiaria;
        double multa;
        bool travados;
    };
    // species 1 collects through a bank at 2 a day and 10 of fine; species 2 carries no charges
    session->executeScript(R"(
UPDATE NIMBO_FIN.ESPECIE_COBRANCA SET TIPO = 'CO', CODIGO_BANCO = 237, PERCENTUAL_MORA_DIARIA = 2, MULTA = 10 WHERE ID_ESPECIE_COBRANCA = 1;
UPDATE NIMBO_FIN.ESPECIE_COBRANCA SET TIPO = 'CA', CODIGO_BANCO = NULL WHERE ID_ESPECIE_COBRANCA = 2;
)");
    const Caso casos[] = {
        {"amounts per day, fine in percent", "1", "METODO_C", "metodo_c", "1.000,00", 2, 100, true},
        {"interest in percent, fine as amount", "1", "METODO_A", "METODO_A", "1.000,00", 20, 10, true},
        {"rounded to the columns' scales", "1", "METODO_A", "METODO_C", "1.234,57", 24.6914, 123.46, true},
        {"no method read as not METODO_C", "1", "", "", "1.234,56", 24.6912, 10, true},
        {"a species of another type", "2", "METODO_C", "METODO_C", "1.000,00", 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        dbserver::Binds b{{"MORA", dbserver::Value(c.metodoMora)}, {"MULTA", dbserver::Value(c.metodoMulta)}};
        session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_MORA = :MORA, CALCULO_MULTA = :MULTA", b);
        novo([&](TForm&) {
            digita(detalhe->DBEdit8, QString::fromLatin1(c.especie));
            // the locked bank passes the keyboard on to the dates, and leaving the original due date
            // of a new title goes to the index
            digita(detalhe->DBEdit13, u"1"_s);
            digita(detalhe->DBEdit4, QString::fromLatin1(c.valor));
            EXPECT_EQ(campo("MORA_DIARIA").AsFloat(), c.moraDiaria);
            EXPECT_EQ(campo("MULTA").AsFloat(), c.multa);
            EXPECT_EQ(detalhe->DBEdit6->isEnabled(), !c.travados);
            EXPECT_EQ(detalhe->DBEdit5->isEnabled(), !c.travados);
            // a bank-collected species brings its bank, which the user then cannot change
            EXPECT_EQ(detalhe->DBEdit27->isEnabled(), !c.travados);
            if (c.travados) {
                EXPECT_EQ(campo("NOME_BANCO").AsString(), u"BANCO BRADESCO S.A."_s);
            }
            EXPECT_EQ(detalhe->mora, c.travados ? 2 : 0);
            saiSemGravar();
        });
    }
}

// The converted amounts of a new title follow its index's value of the day; the national currency
// leaves the open and total converted values alone.
TEST_F(Servico, AForeignCurrencyTitleIsConvertedAtTheQuotationOfTheDay)
{
    const double dolar =
        session->scalar("SELECT NIMBO_FIN.VALOR_INDICE(2, TRUNC(SYSDATE)) FROM DUAL").toDouble();
    ASSERT_GT(dolar, 1);
    novo([&](TForm&) {
        const QVariant abertoAntes = campo("VALOR_ABERTO").Value();
        const QVariant totalAntes = campo("VALOR_TOTAL_CONVERTIDO").Value();
        digita(detalhe->DBEdit4, u"1.234,56"_s);
        EXPECT_EQ(campo("VALOR_CONVERTIDO").AsFloat(), 1234.56);
        EXPECT_EQ(campo("VALOR_ABERTO").Value(), abertoAntes);
        EXPECT_EQ(campo("VALOR_TOTAL_CONVERTIDO").Value(), totalAntes);
        EXPECT_FALSE(detalhe->DBText28->isVisibleTo(detalhe));
        EXPECT_FALSE(detalhe->pMoedaEstrangeira->Visible());

        digita(detalhe->DBEdit13, u"2"_s);
        EXPECT_TRUE(detalhe->DBText28->isVisibleTo(detalhe));
        EXPECT_TRUE(detalhe->DBTextMoeda1->isVisibleTo(detalhe));
        EXPECT_TRUE(campo("COTACAO_DIA")
                        .AsString()
                        .endsWith(u" - R$ "_s + QString::number(dolar, 'f', 5).replace(u'.', u',')))
            << campo("COTACAO_DIA").AsString().toStdString();
        digita(detalhe->DBEdit4, u"1.234,56"_s);
        const double convertido = std::round(1234.56 * dolar * 100) / 100;
        EXPECT_EQ(campo("VALOR_CONVERTIDO").AsFloat(), convertido);
        EXPECT_EQ(campo("VALOR_ATUALIZADO").AsFloat(), convertido);
        EXPECT_EQ(campo("VALOR_ABERTO").AsFloat(), convertido);
        EXPECT_EQ(campo("VALOR_TOTAL_CONVERTIDO").AsFloat(), 1234.56);
        EXPECT_DOUBLE_EQ(campo("COTACAO_HOJE").AsFloat(), dolar);
        // the totals show the title's currency and the quotations beside the national one
        EXPECT_TRUE(detalhe->pMoedaEstrangeira->Visible());
        EXPECT_TRUE(detalhe->pCotacao->Visible());
        EXPECT_EQ(detalhe->lbMoedaEstrangeira->Caption(), u"US$"_s);

        // a zero discount clears its date and locks it; a discount leaves the date open
        campo("DATA_DESCONTO").SetAsDateTime(QDateTime(QDate(2027, 1, 4), QTime()));
        digita(detalhe->DBEdit7, u"0"_s);
        EXPECT_TRUE(campo("DATA_DESCONTO").IsNull());
        EXPECT_TRUE(detalhe->DBDateEdit4->ReadOnly());
        digita(detalhe->DBEdit7, u"12,50"_s);
        EXPECT_FALSE(detalhe->DBDateEdit4->ReadOnly());

        saiSemGravar();
    });
}

} // namespace

namespace {

// The observations are written with the title: a title its rules refuse leaves none written, and
// the next save writes each once.
TEST_F(Servico, ATitleItsRulesRefuseLeavesItsObservationsUnwrittenToo)
{
    novo([&](TForm& f) {
        preencheCampos();
        const double chave = campo("CHAVE").AsFloat();
        db::TQuery& o = *detalhe->Q_Observacao;
        o.Append();
        o.FieldByName(u"ID_TITULO_RECEBER_OBSERVACAO"_s).SetAsFloat(9902);
        o.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetAsFloat(chave);
        o.FieldByName(u"DIA"_s).SetAsString(u"15"_s);
        o.FieldByName(u"VALOR"_s).SetAsString(u"1.234,56"_s);
        campo("ORIGEM").SetAsString(u"F"_s);
        Script.Expect(mtInformation, u"Não é possível incluir títulos com a Origem Faturamento!"_s);
        Click(detalhe->B_Grava);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO"), 0);
        EXPECT_FALSE(database().InTransaction());
        campo("ORIGEM").SetAsString(u"D"_s);
        Click(detalhe->B_Grava);
    });
    dbserver::Binds b{{"K", dbserver::Value(campo("CHAVE").AsFloat())}};
    EXPECT_EQ(session
                  ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO WHERE OBSERVACAO4 = "
                           "'1.234,56' AND SEQUENCIAL_TITULO_RECEBER = :K",
                           b)
                  .toDouble(),
              1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO"), 1);
}

} // namespace

namespace {

// A typed account number is the bank's account of that number; a number the bank has twice is
// chosen in the account search, and cancelling it empties number and name.
TEST_F(Servico, ATypedAccountNumberIsResolvedToTheBanksAccount)
{
    session->execute(
        "UPDATE NIMBO.CONFIG_NIMBO SET CONTA_CORRENTE_TITULO_RECEBER = 1, UTILIZA_EMPRESA_LOCAL = 0");
    // a stored title: leaving a date of a new one would send the keyboard to the index
    altera(chaveDe("20871/1"), [&](TForm&) {
        campo("CODIGO_BANCO").SetAsInteger(237);
        digita(detalhe->DBEdit17, u"78311-0"_s);
        EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 2);
        EXPECT_EQ(campo("NOME_CONTA_CORRENTE").AsString(), u"BRADESCO COBRANÇA MATRIZ"_s);

        session->execute(
            "INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
            "SEQUENCIAL_AGENCIA, "
            "NUMERO_CONTA, NOME, ATIVA) VALUES (96, 2, 2, '78311-0', 'BRADESCO COBRANÇA FILIAL', 'S')");
        for (bool escolhe : {true, false}) {
            SCOPED_TRACE(escolhe ? "chosen" : "cancelled");
            Script.Expect(mtWarning, u"Existem várias contas correntes com o número informado..\r Informe a "
                                     u"conta corrente desejada na pesquisa a seguir!"_s);
            Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
                db::TQuery& q = *pesquisa.Query;
                // the accounts of the bank
                EXPECT_EQ(q.RecordCount(), conta("SELECT COUNT(*) FROM NIMBO_FIN.CONTA_CORRENTE C, "
                                                 "NIMBO_FIN.AGENCIA A WHERE A.SEQUENCIAL_AGENCIA = "
                                                 "C.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = 237"));
                if (!escolhe) {
                    p.Close();
                    return;
                }
                ASSERT_TRUE(q.Locate(u"ID"_s, 96));
                Click(pesquisa.B_OK);
            });
            digita(detalhe->DBEdit17, u"78311-0"_s);
            Script.Verify();
            if (escolhe) {
                EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 96);
                EXPECT_EQ(campo("NOME_CONTA_CORRENTE").AsString(), u"BRADESCO COBRANÇA FILIAL"_s);
            } else {
                EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").IsNull());
                EXPECT_TRUE(campo("NUMERO_CONTA").IsNull());
                EXPECT_TRUE(campo("NOME_CONTA_CORRENTE").IsNull());
            }
        }
        saiSemGravar();
    });
}

// A stored title's codes read their registers as they are left: the revenue account of the older
// chart, the bank's own account where the configuration ties them, the open value at the quotation
// of the profit and loss currency; the billing method C reads the title's integration.
TEST_F(Servico, AStoredTitlesCodesReadTheirRegistersAsTheyAreLeft)
{
    session->execute(
        "UPDATE NIMBO.CONFIG_NIMBO SET CONTA_CORRENTE_TITULO_RECEBER = 1, UTILIZA_EMPRESA_LOCAL = 0, "
        "CALCULO_FATURAMENTO = 'METODO_C'");
    const double chave = chaveDe("20871/1");
    dbserver::Binds k{{"K", dbserver::Value(chave)}};
    const double outro = session
                             ->scalar("SELECT MIN(CODIGO_EMPENHO) FROM NIMBO_GER.EMPENHO WHERE ATIVO = 1 AND "
                                      "TIPO_EMPENHO_FINANCEIRO = 1 AND CODIGO_EMPENHO <> NVL((SELECT "
                                      "CODIGO_EMPENHO FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                                      "SEQUENCIAL_TITULO_RECEBER = :K), -1)",
                                      k)
                             .toDouble();
    ASSERT_GT(outro, 0);
    altera(chave, [&](TForm&) {
        detalhe->plano_contas_unificado = 0;
        lista->Q_Titulo_Receber->Edit();
        campo("CODIGO_EMPENHO").SetAsFloat(outro);
        EXPECT_NO_THROW(detalhe->DBEdit3Exit(detalhe->DBEdit3));
        EXPECT_FALSE(campo("DESCRICAO_EMPENHO").AsString().isEmpty());

        campo("CODIGO_BANCO").SetAsInteger(237);
        detalhe->DBEdit27Enter(detalhe->DBEdit27);
        campo("CODIGO_BANCO").SetAsInteger(341);
        detalhe->DBEdit27Exit(detalhe->DBEdit27);
        EXPECT_EQ(campo("NOME_BANCO").AsString().isEmpty(), false);

        campo("CODIGO_INDICE_LUCRO_PERDA").SetAsFloat(campo("CODIGO_INDICE").AsFloat());
        detalhe->DBLookupComboBox3Exit(detalhe->DBLookupComboBox3);
        EXPECT_FALSE(campo("VALOR_LUCRO_PERDA").IsNull());
        saiSemGravar();
    });
}

// The reopening, which the list keeps hidden, proposes a copy of the current title under its number
// with "-1", issued today by the session's user and pointing back at the title.
TEST_F(Servico, AReopeningProposesACopyOfTheTitle)
{
    const double chave = chaveDe("20871/1");
    abre(chave);
    EXPECT_FALSE(lista->b_reabertura->isVisible());
    quando([&](TForm&) {
        EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsInsert);
        EXPECT_EQ(campo("NUMERO_TITULO").AsString(), u"20871/1-1"_s);
        EXPECT_DOUBLE_EQ(campo("SEQUENCIAL_TITULO_ANTERIOR").AsFloat(), chave);
        EXPECT_EQ(campo("ORIGEM").AsString(), u"D"_s);
        EXPECT_FALSE(campo("USUARIO_REABERTURA").IsNull());
        // the proposal is the screen's, not the user's: leaving asks nothing and stores nothing
        Click(detalhe->B_Sair);
    });
    dbserver::Binds b{{"N", dbserver::Value("20871/1-1")}};
    lista->b_reaberturaClick(lista->b_reabertura);
    Script.Verify();
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N", b)
                  .toDouble(),
              0);
}

// A manual title without receipts is deleted from the list once the user confirms.
TEST_F(Servico, AManualTitleIsDeletedFromTheList)
{
    const double chave = session->scalar("SELECT NIMBO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").toDouble();
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    session->execute(
        "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, ORIGEM, MANUAL, CODIGO_EMPENHO) VALUES (:K, 1, 1, 'EXC-1', 101, 1, "
        "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('10/01/2027', 'DD/MM/YYYY'), 100, 'D', 1, 41201)",
        b);
    abre(chave);
    ASSERT_EQ(lista->Q_Titulo_Receber->RecordCount(), 1);
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    Click(lista->B_Exclui);
    Script.Verify();
    EXPECT_EQ(
        session
            ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K", b)
            .toDouble(),
        0);
}

// The account lookup reads the account with its agency and bank: an account of the register gives
// its name to the title; a key of none leaves the title as it was. Each agency carries its code.
TEST_F(Servico, TheAccountLookupReadsTheAccountWithItsAgencyAndBank)
{
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.AGENCIA WHERE CODIGO_AGENCIA IS NULL"), 0);
    EXPECT_EQ(QString::fromStdString(
                  session
                      ->scalar("SELECT A.CODIGO_AGENCIA FROM NIMBO_FIN.AGENCIA A, NIMBO_FIN.CONTA_CORRENTE C "
                               "WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND "
                               "C.SEQUENCIAL_CONTA_CORRENTE = 2")
                      .text()),
              u"1457"_s);
    abre(chaveDe("20871/1"));
    struct Caso
    {
        double conta;
        bool existe;
        QString nome;
    };
    const Caso casos[] = {
        {2, true, u"BRADESCO COBRANÇA MATRIZ"_s},
        {5, true, u"BRADESCO ANTIGA (ENCERRADA)"_s},
        {999, false, u"BRADESCO ANTIGA (ENCERRADA)"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_EQ(detalhe->BuscarDadosConta(c.conta), c.existe);
        EXPECT_EQ(campo("NOME_CONTA_CORRENTE").AsString(), c.nome);
    }
    lista->Q_Titulo_Receber->Cancel();
}

// A title collected through a correspondent whose account key alone changed, with no account
// number: the key of an active account is refused for the number it lacks; that of an inactive
// account is cleared with the correspondent.
TEST_F(Servico, AChangedAccountOfACorrespondentTitleWithoutANumber)
{
    abre(chaveDe("20871/1"));
    db::TQuery& t = *lista->Q_Titulo_Receber;
    struct Caso
    {
        int conta;
        bool recusada;
    };
    for (const Caso& c : {Caso{2, true}, Caso{5, false}}) {
        SCOPED_TRACE(c.conta);
        if (t.State() == db::dsBrowse) t.Edit();
        campo("CODIGO_BANCO").SetAsInteger(237);
        campo("BANCO_CORRESPONDENTE").SetAsInteger(237);
        campo("NUMERO_CONTA").Clear();
        detalhe->old_banco = 237;
        detalhe->old_conta = 1;
        campo("SEQUENCIAL_CONTA_CORRENTE").SetAsInteger(c.conta);
        if (c.recusada) {
            Script.Expect(mtWarning, u"Número da conta inválido! Verifique!"_s);
            EXPECT_THROW(detalhe->ValidaContaCorrente(), EAbort);
            EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").IsNull());
        } else {
            detalhe->ValidaContaCorrente();
            // without a number the account and its correspondent are cleared
            EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").IsNull());
            EXPECT_TRUE(campo("BANCO_CORRESPONDENTE").IsNull());
        }
        Script.Verify();
    }
    t.Cancel();
}

} // namespace

namespace {

// An instruction that changed the discount, or the local company, at the bank keeps that field
// locked, also after every tab change.
TEST_F(Servico, AnInstructionKeepsTheFieldItChangedLockedAtEveryTabChange)
{
    session->execute(
        "INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, "
        "VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (90, "
        "'ALTERAR LOCAL DE COBRANÇA', 0, 1, 0, 'L', 0)");
    const double chave = chaveDe("20871/1");
    struct Caso
    {
        const char* caso;
        int instrucao; // 0: none added
        bool desconto;
        bool local;
    };
    const Caso casos[] = {
        {"no such instruction", 0, true, true},
        {"a discount given", 9, false, true},
        {"the local company changed", 90, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.instrucao) {
            dbserver::Binds b{{"K", dbserver::Value(chave)}, {"I", dbserver::Value(double(c.instrucao))}};
            session->execute(
                "INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, DATA_CRIACAO, USUARIO, "
                "USUARIO_CRIACAO) VALUES (NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :K, :I, SYSDATE, "
                "SYSDATE, 0, 'NIMBO')",
                b);
        }
        altera(chave, [&](TForm&) {
            for (TTabSheet* aba : {detalhe->TabSheet1, detalhe->TabSheet5, detalhe->TabSheet1}) {
                detalhe->PageControl1->SetActivePage(aba);
                EXPECT_EQ(detalhe->DBEdit7->isEnabled(), c.desconto);
                EXPECT_EQ(detalhe->DBDateEdit4->isEnabled(), c.desconto);
                EXPECT_EQ(detalhe->DBEdit11->isEnabled(), c.local);
                EXPECT_EQ(detalhe->b_Local->isEnabled(), c.local);
            }
            Click(detalhe->B_Sair);
        });
    }
}

// Choosing "Previsões" empties the client typed; a row that arrives with that origin keeps its own.
TEST_F(Servico, ChoosingAForecastEmptiesTheClient)
{
    novo([&](TForm&) {
        preencheCampos();
        campo("ORIGEM").SetAsString(u"P"_s);
        EXPECT_EQ(detalhe->AdrockDBRadioGroup1->ItemIndex(), 1);
        EXPECT_EQ(campo("CODIGO_CLIENTE").AsInteger(), 101);
        campo("ORIGEM").SetAsString(u"D"_s);
        Click(detalhe->AdrockDBRadioGroup1->Buttons(1));
        EXPECT_EQ(campo("ORIGEM").AsString(), u"P"_s);
        EXPECT_TRUE(campo("CODIGO_CLIENTE").IsNull());
        EXPECT_FALSE(detalhe->DBText26->isVisibleTo(detalhe));
        saiSemGravar();
    });
}

} // namespace

namespace {

// The instalment button of a new title wants a value; with one it saves the title and hands it to
// the generator, and when the generator makes none the dialog goes on with the same title, in edit,
// on its original due date.
TEST_F(Servico, TheInstalmentButtonSplitsTheTitleInTheGenerator)
{
    novo([&](TForm& f) {
        preencheCampos();
        const double chave = campo("CHAVE").AsFloat();
        campo("VALOR").Clear();
        Script.Expect(mtError, u"Valor deve ser digitado !"_s);
        Click(detalhe->b_parcela);
        Script.Verify();
        EXPECT_TRUE(detalhe->DBEdit4->Focused());

        campo("VALOR").SetAsFloat(4870.50);
        Script.WhenModal(u"F_GerarParcelasContasReceber"_s, [&](TForm& g) {
            auto& gerador = static_cast<TF_GerarParcelasContasReceber&>(g);
            EXPECT_EQ(gerador.Label7->Caption(), u"4.870,50"_s);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001'"),
                      1);
            EXPECT_EQ(gerador.Edit1->Text(), u"1"_s);
            EXPECT_EQ(gerador.AdrockRadioGroup1->ItemIndex(), 1);
            EXPECT_FALSE(gerador.Label6->isVisibleTo(&g));
            g.Close();
        });
        Click(detalhe->b_parcela);
        Script.Verify();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(detalhe->gerou_parcela, 1);
        EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsEdit);
        EXPECT_EQ(campo("CHAVE").AsFloat(), chave);
        EXPECT_EQ(lista->Q_Titulo_Receber->RecordCount(), 1);
        EXPECT_EQ(detalhe->PageControl1->ActivePage(), detalhe->TabSheet1);
        EXPECT_TRUE(detalhe->AdrockDBDateTimeEdit2->Focused());
        Click(detalhe->B_Sair);
    });
}

} // namespace

namespace {

// A title saved on a Saturday is due the Monday after; its instalments count from the Saturday,
// the original due date the detail shows.
TEST_F(Servico, TheInstalmentsCountFromTheOriginalDueDate)
{
    novo([&](TForm&) {
        preencheCampos();
        for (const char* c : {"DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO"})
            campo(c).SetAsDateTime(QDateTime(QDate(2027, 1, 16), QTime()));
        Script.WhenModal(u"F_GerarParcelasContasReceber"_s, [&](TForm& g) {
            auto& gerador = static_cast<TF_GerarParcelasContasReceber&>(g);
            EXPECT_EQ(gerador.Label3->Caption(), u"16/01/2027"_s);
            EXPECT_EQ(
                conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TST-0001' AND "
                      "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') = '18/01/2027'"),
                1);
            gerador.Edit1->SetText(u"2"_s);
            gerador.Edit2->SetText(u"30"_s);
            Script.Expect(mtInformation, u"Confirma a criação das parcelas?"_s).Answer(mrYes);
            Script.Expect(mtWarning, u"Parcelas geradas com sucesso !"_s);
            Click(gerador.B_OK);
            g.Close();
        });
        Click(detalhe->b_parcela);
        Click(detalhe->B_Sair);
    });
    std::vector<std::string> vencimentos;
    auto c =
        session->query("SELECT TO_CHAR(DATA_VENCIMENTO_ORIGINAL, 'DD/MM/YYYY') || ' ' || "
                       "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                       "SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 33) "
                       "ORDER BY SEQUENCIAL_TITULO_RECEBER");
    while (c->next())
        vencimentos.push_back(c->value(0).text());
    EXPECT_EQ(vencimentos, (std::vector<std::string>{"15/02/2027 15/02/2027", "17/03/2027 17/03/2027"}));
}

// An instruction added from the detail runs in the instruction dialog's transaction, in which the
// title is read again: the due date the instruction moved shows on the screen, the list's row holds
// what the database holds with nothing pending, and one row of key 43 is left in NIMBO.CLAUSULA_IN.
// Of two instructions that changed the title, the older may not be deleted before the newer.
TEST_F(Servico, AnInstructionReReadsTheTitleAndTheLastMustGoFirst)
{
    const double chave = chaveDe("20871/1");
    const dbserver::Binds k{{"K", dbserver::Value(chave)}};
    // the user gives the instruction "ALTERAR VENCIMENTO" with the new due date
    const auto alteraVencimento = [&](const QString& data) {
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&, data](TForm& f) {
            // the keyboard is the dialog's once the activation has been handed round
            EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
            TF_Titulo_Receber_Novo_Detalhe_Instrucao* d = F_Titulo_Receber_Novo_Detalhe_Instrucao;
            EXPECT_TRUE(d->DBEdit1->Focused());
            vcl::testing::Type(u"3"_s);
            d->DBEdit2->SetFocus();
            EXPECT_TRUE(d->DBEdit2->Enabled());
            d->DBEdit2->SelectAll();
            vcl::testing::Type(data);
            vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
        });
        Click(detalhe->b_add_instrucao);
        Script.Verify();
    };
    altera(chave, [&](TForm&) {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet5);
        const int antes = detalhe->Q_Instrucao->RecordCount();
        ASSERT_TRUE(detalhe->b_add_instrucao->Enabled());
        alteraVencimento(u"14/01/2027"_s);
        EXPECT_EQ(session
                      ->scalar("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER "
                               "WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                               k)
                      .text(),
                  "14/01/2027");
        EXPECT_EQ(campo("DATA_VENCIMENTO").AsDateTime().date(), QDate(2027, 1, 14));
        EXPECT_EQ(detalhe->AdrockDBDateTimeEdit3->Date(), QDate(2027, 1, 14));
        EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsEdit);
        EXPECT_FALSE(lista->Q_Titulo_Receber->UpdatesPending());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 43 AND NUMERO = 1"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN"), 1);
        EXPECT_EQ(detalhe->Q_Instrucao->RecordCount(), antes + 1);

        // a minute later the due date is moved again
        SetNow(testsupport::defaultNow().addSecs(60));
        alteraVencimento(u"21/01/2027"_s);
        EXPECT_EQ(campo("DATA_VENCIMENTO").AsDateTime().date(), QDate(2027, 1, 21));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN"), 1);
        db::TQuery& i = *detalhe->Q_Instrucao;
        ASSERT_TRUE(i.Locate(u"COMPLEMENTO"_s, u"14/01/2027"_s));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Script.Expect(
            mtError,
            u"Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
            u"titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada "
            u"deverá ser a primeira a ser excluída."_s);
        Click(detalhe->b_del_instrucao);
        Script.Verify();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                        std::to_string(static_cast<long long>(chave))),
                  antes + 2);
        ASSERT_TRUE(i.Locate(u"COMPLEMENTO"_s, u"21/01/2027"_s));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(detalhe->b_del_instrucao);
        Script.Verify();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                        std::to_string(static_cast<long long>(chave))),
                  antes + 1);
        Click(detalhe->B_Sair);
    });
}

// A failing re-read puts the list's own modify statement back and rolls the instruction back.
TEST_F(Servico, AFailingReReadLeavesNoInstructionAndTheListsStatement)
{
    const double chave = chaveDe("20871/1");
    abre(chave);
    const QStringList modifica = lista->Upd_Titulo_Receber->ModifySQL;
    quando([&](TForm&) {
        // the account the title names no longer belongs to its bank: the list's check refuses the row
        detalhe->old_conta = -1;
        session->execute(
            "UPDATE NIMBO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 1 WHERE NUMERO_TITULO = '20871/1'");
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm& f) {
            EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
            vcl::testing::Type(u"4"_s);
            F_Titulo_Receber_Novo_Detalhe_Instrucao->DBMemo1->SetFocus();
            Script.Expect(mtError, u"Conta corrente inválida ou não pertence ao banco informado!"_s);
            Click(F_Titulo_Receber_Novo_Detalhe_Instrucao->B_Grava);
            Script.Verify();
            EXPECT_EQ(lista->Upd_Titulo_Receber->ModifySQL, modifica);
            // the user gives up the instruction
            Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
            Click(F_Titulo_Receber_Novo_Detalhe_Instrucao->B_Sair);
        });
        Click(detalhe->b_add_instrucao);
        Script.Verify();
        // what the tab lists is what the database holds
        EXPECT_EQ(detalhe->Q_Instrucao->RecordCount(), 1);
        EXPECT_FALSE(detalhe->Q_Instrucao->UpdatesPending());
        lista->Q_Titulo_Receber->Cancel();
        Click(detalhe->B_Sair);
    });
    lista->B_Altera->Click();
    Script.Verify();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = 4"),
              0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 43"), 0);
}

// The agent search lists the client's agents alone where the configuration asks for it; under a
// unified chart the account search lists the last-level ledger accounts the company sees.
TEST_F(Servico, TheSearchesOfferWhatTheTitleMayTake)
{
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET FILTRA_AGENTE_TITULO_RECEBER = 1");
    altera(chaveDe("SUC-0112"), [&](TForm&) {
        const auto oferece = [&](TSpeedButton* botao) {
            QStringList codigos;
            Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                db::TQuery& q = *static_cast<TF_PesquisaGlobal&>(p).Query;
                for (q.First(); !q.Eof(); q.Next())
                    codigos << q.Fields(1).AsString();
                p.Close();
            });
            Click(botao);
            Script.Verify();
            return codigos;
        };
        // client 106 is served by agents 1, 2 and 141, client 105 by agents 1 and 141
        campo("CODIGO_CLIENTE").SetAsInteger(106);
        EXPECT_EQ(oferece(detalhe->b_representante), (QStringList{u"1"_s, u"2"_s, u"141"_s}));
        campo("CODIGO_CLIENTE").SetAsInteger(105);
        EXPECT_EQ(oferece(detalhe->b_representante), (QStringList{u"1"_s, u"141"_s}));
        const QStringList contas = oferece(detalhe->b_empenho);
        EXPECT_FALSE(contas.isEmpty());
        for (const QString& c : contas) {
            dbserver::Binds b{{"C", dbserver::Value(c.toDouble())}};
            EXPECT_EQ(session
                          ->scalar("SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :C AND "
                                   "CC.CODIGO_EMPRESA = 1 AND "
                                   "NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0",
                                   b)
                          .toDouble(),
                      1)
                << c.toStdString();
        }
        EXPECT_FALSE(contas.contains(u"41202"_s)); // another company's account
        saiSemGravar();
    });
}

} // namespace

namespace {

// F3 in a code field presses its search button; where the button is disabled nothing opens.
TEST_F(Servico, F3SearchesWhereTheButtonIsEnabled)
{
    // a billing title: the client's button is disabled, the bank's is not
    altera(chaveDe("21040/1"), [&](TForm&) {
        ASSERT_FALSE(detalhe->b_cliente->Enabled());
        detalhe->DBEdit2->SetFocus();
        vcl::testing::Press(Qt::Key_F3);
        Script.Verify();
        bool pesquisou = false;
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            pesquisou = true;
            EXPECT_GT(static_cast<TF_PesquisaGlobal&>(p).Query->RecordCount(), 0);
            p.Close();
        });
        detalhe->DBEdit27->SetFocus();
        vcl::testing::Press(Qt::Key_F3);
        Script.Verify();
        EXPECT_TRUE(pesquisou);
        EXPECT_TRUE(detalhe->DBEdit27->Focused());
        Click(detalhe->B_Sair);
    });
}

} // namespace

// The slip dialog opened over the list takes the list as its own: the choices of a view or print
// are written back before anything is made, so they stand for the batch's next titles even when
// this one is refused, and the base-date rule reads the original due date of the list's row.
TEST_F(Servico, TheSlipDialogWritesItsChoicesBackToTheList)
{
    abre(chaveDe("BOL-237"));
    // the list's row, not the stored title, is what the rule compares with
    db::TQuery& q = *lista->Q_Titulo_Receber;
    q.Edit();
    campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(QDateTime(QDate(2027, 3, 1), QTime()));
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    EXPECT_EQ(d->Lista, static_cast<TImpressaoBoletoLista*>(lista));
    d->setSequencialTitulo(chaveDe("BOL-237"));
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->SetText(u"cliente pediu"_s);
    d->rdgValorDocumento->SetItemIndex(2);
    EXPECT_EQ(d->edtDataBase->Date(), QDate(2027, 3, 1));
    d->edtDataBase->SetDate(QDate(2027, 2, 1));
    Script.Expect(mtInformation, u"A Data Base não pode ser menor que a data de vencimento!"_s);
    EXPECT_THROW(d->B_Imprime->Click(), EAbort);
    Script.Verify();
    d->Free();
    q.Cancel();
    EXPECT_EQ(lista->ImprimeVisualiza, u"I"_s);
    EXPECT_EQ(lista->ImpressaoBoletoDataBase, QDate(2027, 2, 1));
    EXPECT_EQ(lista->ImpressaoBoletoJustificativa, u"cliente pediu"_s);
    EXPECT_EQ(lista->ImpressaoBoletoValorDocumento, 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO"), 0);
}

// The observation of an instruction already given is changed from the detail's instruction tab, the
// dialog saved by its button, by the keyboard or on leaving it, with or without a change of the title
// typed first: the dialog's save writes it, the tab shows it read back, and the title saved afterwards
// keeps it.
TEST_F(Servico, AnInstructionsObservationChangedFromTheDetailIsKeptByTheTitlesSave)
{
    enum Gravacao
    {
        Botao,
        Teclado,
        Saida
    };
    const struct
    {
        const char* nome;
        Gravacao gravacao;
        bool alteraTitulo;
    } casos[] = {
        {"the dialog's save button", Botao, false},
        {"Ctrl+S in the dialog", Teclado, false},
        {"leaving the dialog and answering yes", Saida, false},
        {"the title's value typed first", Botao, true},
    };
    // a contract title, whose value the user may alter
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ORIGEM = 'T' WHERE NUMERO_TITULO = '20871/1'");
    const double chave = chaveDe("20871/1");
    const dbserver::Binds k{{"K", dbserver::Value(chave)}};
    const auto observacao = [&] {
        return session
            ->scalar("SELECT NVL(OBSERVACAO, '(nula)') FROM NIMBO_FIN.INSTRUCAO_TITULO "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                     k)
            .text();
    };
    ASSERT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    std::to_string(static_cast<long long>(chave))),
              1);
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = u"Cliente pediu a segunda via por e-mail (%1)."_s.arg(++n);
        altera(chave, [&](TForm&) {
            if (c.alteraTitulo) digita(detalhe->DBEdit4, u"4.900,00"_s);
            detalhe->PageControl1->SetActivePage(detalhe->TabSheet5);
            ASSERT_TRUE(detalhe->b_mod_Instrucao->Enabled());
            Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s, [&](TForm& f) {
                EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
                TF_Titulo_Receber_Novo_Detalhe_Instrucao* d = F_Titulo_Receber_Novo_Detalhe_Instrucao;
                EXPECT_FALSE(d->DBEdit1->Enabled());
                d->DBMemo1->SetFocus();
                d->DBMemo1->SelectAll();
                vcl::testing::Type(texto);
                switch (c.gravacao) {
                case Botao:
                    Click(d->B_Grava);
                    break;
                case Teclado:
                    vcl::testing::Press(Qt::Key_S, Qt::ControlModifier);
                    break;
                case Saida:
                    Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s)
                        .Answer(mrYes);
                    Click(d->B_Sair);
                    break;
                }
            });
            Click(detalhe->b_mod_Instrucao);
            Script.Verify();
            EXPECT_EQ(observacao(), texto.toStdString());
            EXPECT_EQ(detalhe->Q_Instrucao->FieldByName(u"OBSERVACAO"_s).AsString(), texto);
            EXPECT_FALSE(detalhe->Q_Instrucao->UpdatesPending());
            Click(detalhe->B_Grava);
        });
        EXPECT_EQ(observacao(), texto.toStdString());
    }
    EXPECT_EQ(
        session->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K", k)
            .toDouble(),
        4900.0);
}

// Under the unified chart a revenue account with cost centres takes only the cost objects linked to
// it: a new title on the account saves with a linked object and is refused with another.
TEST_F(Servico, ATitlesCostObjectMustBeOneOfItsAccountsObjects)
{
    // account 41201 of company 1 takes cost centres, with objects 10 and 11 linked
    session->execute(
        "UPDATE NIMBO_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 1 WHERE CODIGO_CONTA_CONTABIL = 191");
    session->execute("INSERT INTO NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
                     "CODIGO_OBJETO_CUSTO) VALUES (191, 10)");
    session->execute("INSERT INTO NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
                     "CODIGO_OBJETO_CUSTO) VALUES (191, 11)");
    // the company asks for a cost object on its titles, which shows the field
    session->execute("UPDATE NIMBO_FIN.PARAMETROS SET OBRIGATORIO_OBJETO_CUSTO = 1 WHERE CODIGO_EMPRESA = 1");
    const double antes = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    // object 12 is active but linked to other accounts
    novo([&](TForm& f) {
        preencheNovo();
        EXPECT_TRUE(detalhe->DBEdit15->isVisible());
        EXPECT_FALSE(detalhe->DBEdit15->ReadOnly());
        digita(detalhe->DBEdit15, u"12"_s);
        Script.Expect(mtError, u"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
                               u"Rateio! "_s);
        Click(detalhe->B_Grava);
        Script.Verify();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(lista->Q_Titulo_Receber->State(), db::dsInsert);
        saiSemGravar();
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), antes);
    double chave = 0;
    novo([&](TForm&) {
        chave = campo("CHAVE").AsFloat();
        preencheNovo();
        digita(detalhe->DBEdit15, u"11"_s);
        EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO").AsString(), u"FROTA PRÓPRIA - MANUTENÇÃO"_s);
        Click(detalhe->B_Grava);
    });
    dbserver::Binds b{{"K", dbserver::Value(chave)}};
    EXPECT_EQ(session
                  ->scalar("SELECT CODIGO_OBJETO_CUSTO FROM NIMBO_FIN.TITULO_RECEBER "
                           "WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                           b)
                  .toDouble(),
              11);
}
