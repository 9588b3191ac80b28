// The settlements by post-dated cheques and by conversion into new titles as a user makes them,
// and the settled movements cancelled: the CMC-7 line read from a serial reader through a
// pseudo-terminal pair and typed, cheques that do not add up refused, a conversion recorded and its
// promissory notes printed, and every cancellation putting the titles back as they were.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/LinhaCmc7.h"
#include "src/receivables/U_Recebimento_Titulo.h"
#include "src/receivables/U_Recebimento_Titulo_Banco.h"
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "src/receivables/U_Recebimento_Titulo_Cheque.h"
#include "src/receivables/U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "src/receivables/U_Recebimento_Titulo_Conversao.h"
#include "src/receivables/U_Recebimento_Titulo_Conversao_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/serial/PseudoTerminal.h"

#include <QFile>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// A cheque of bank 237, agency 2290, number 000123, account 071544, and its line as printed.
const QString kLinha = u"237229010180001235300000715441"_s;
const QString kImpressa = u"<23722901<0180001235>300000715441:"_s;

TEST(LinhaCmc7, TheLineIsSplitOnlyWhenItsDigitsHold)
{
    EXPECT_EQ(LimpaLinhaCmc7(kImpressa), kLinha);
    EXPECT_TRUE(ConfereLinhaCmc7(kLinha).isEmpty());
    const TLinhaCmc7 l = SeparaLinhaCmc7(kLinha);
    EXPECT_EQ(l.Banco, u"237"_s);
    EXPECT_EQ(l.Agencia, u"2290"_s);
    EXPECT_EQ(l.Cheque, u"000123"_s);
    EXPECT_EQ(l.Conta, u"071544"_s);
    struct Caso
    {
        QString linha;
        const char* motivo;
    };
    QString trocado = kLinha;
    trocado[12] = u'9'; // a digit of the cheque number misread
    QString conta = kLinha;
    conta[25] = u'8';
    const Caso casos[] = {
        {kLinha.left(29), "29 dígitos"},
        {kLinha + u"1"_s, "31 dígitos"},
        {trocado, "verificadores"},
        {conta, "verificadores"},
        {kLinha.left(10) + u"A"_s + kLinha.mid(11), "não são dígitos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_TRUE(ConfereLinhaCmc7(c.linha).contains(QString::fromUtf8(c.motivo)))
            << ConfereLinhaCmc7(c.linha).toStdString();
    }
}

// Four titles of one client due after the fixture's day (so their net is their value): 60 and 40
// for the cheques, 300 and 200 for the conversion; a fifth, of another client.
const char* const kTitulos = R"(
INSERT INTO NIMBO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, INSCRICAO_ESTADUAL)
  VALUES (990, 'AÇOUGUE BOI GORDO LTDA', '12.345.678/0001-90', 'RUA DAS PALMEIRAS', '120', 'CENTRO', 'RIO VERDE', 'GO', '10.123.456-7');
INSERT INTO NIMBO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (991, 'CASA DE CARNES DO ZÉ');
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO, CODIGO_EMPENHO)
  VALUES (9101, 1, 1, '910/1', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 60, 0, 2, 0.0333, 0, 41201);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO, CODIGO_EMPENHO)
  VALUES (9102, 1, 1, '910/2', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 40, 0, 2, 0.0333, 0, 41201);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO, CODIGO_EMPENHO)
  VALUES (9103, 1, 1, '910/3', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 300, 0, 2, 0.0333, 0, 41201);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO, CODIGO_EMPENHO)
  VALUES (9104, 1, 1, '910/4', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 200, 0, 2, 0.0333, 0, 41201);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO, CODIGO_EMPENHO)
  VALUES (9105, 1, 1, '910/5', 991, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 80, 0, 2, 0.0333, 0, 41201);
UPDATE NIMBO_FIN.TIPO_BAIXA SET SEQUENCIAL_CONTA_CORRENTE =
  (SELECT SEQUENCIAL_CONTA_CORRENTE FROM NIMBO_FIN.CONTA_CORRENTE WHERE NUMERO_CONTA = '452107') WHERE CODIGO_TIPO_BAIXA IN (1, 6);
UPDATE NIMBO_RH.FUNCIONARIO SET CANCELAR_LIQUIDACAO = 1 WHERE USERNAME = USER;
)";

class LiquidacaoCheque : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session->executeScript(kTitulos);
        antes = dump();
        tela = Create<TF_Recebimento_Titulo>(Application);
        vcl::testing::ShowAndActivate(tela);
    }
    void TearDown() override
    {
        FreeAndNil(tela);
        PluginScreenTest::TearDown();
    }

    // Chooses the titles by key, the type, and settles them, the dialog driven by the driver.
    void liquida(std::initializer_list<int> chaves, int tipo, const QString& dialogo,
                 std::function<void(TForm&)> driver)
    {
        tela->PageControl1->SetActivePage(tela->TabSheet1);
        tela->ComboBox1->SetItemIndex(0);
        tela->ComboBox1Change(tela->ComboBox1);
        for (int c : chaves) {
            tela->Edit1->SetValue(c);
            tela->Edit1Exit(tela->Edit1);
        }
        tela->Edit3->SetValue(tipo);
        tela->Edit3Exit(tela->Edit3);
        db::TQuery& q = *tela->Q_Titulo_Aberto;
        for (q.First(); !q.Eof(); q.Next())
            tela->DBGrid3->SelectedRows.SetCurrentRowSelected(true);
        Script.WhenModal(dialogo, std::move(driver));
        tela->b_baixar->Click();
    }
    // A cheque added in the editor: its value, or the proposed one when negative.
    void adicionaCheque(TF_Recebimento_Titulo_Cheque& d, double valor, QString* proposto = nullptr)
    {
        Script.WhenModal(u"F_Recebimento_Titulo_Cheque_Detalhe"_s, [&, valor, proposto](TForm&) {
            db::TQuery& c = *tela->Q_Cheque_Pre;
            if (proposto) *proposto = c.FieldByName(u"VALOR"_s).DisplayText();
            c.FieldByName(u"CODIGO_BANCO"_s).SetAsFloat(237);
            c.FieldByName(u"CODIGO_AGENCIA"_s).SetAsString(u"2290"_s);
            c.FieldByName(u"NUMERO_CONTA"_s).SetAsString(u"071544"_s);
            c.FieldByName(u"NUMERO_CHEQUE"_s).SetAsString(QString::number(c.RecordCount() + 100));
            c.FieldByName(u"VENCIMENTO_ORIGINAL"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 15), QTime()));
            c.FieldByName(u"VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 15), QTime()));
            if (valor >= 0) c.FieldByName(u"VALOR"_s).SetAsFloat(valor);
            F_Recebimento_Titulo_Cheque_Detalhe->B_Grava->Click();
        });
        d.SpeedButton1->Click();
    }
    std::string texto(const std::string& sql)
    {
        dbserver::Value v = session->scalar(sql);
        return v.isNull() ? std::string("NULL") : dbserver::toText(v, session->nls());
    }
    // Every row a settlement of these titles may touch, as text.
    std::string dump()
    {
        std::string r;
        auto linhas = [&](const std::string& sql) {
            auto c = session->query(sql);
            while (c->next()) {
                for (int i = 0; i < c->columnCount(); ++i)
                    r += (c->value(i).isNull() ? std::string("-")
                                               : dbserver::toText(c->value(i), session->nls())) +
                         "|";
                r += "\n";
            }
        };
        linhas("SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, VALOR_RECEBIDO, DATA_BAIXA, CODIGO_TIPO_BAIXA, "
               "USUARIO_BAIXA "
               "FROM NIMBO_FIN.TITULO_RECEBER WHERE CODIGO_CLIENTE IN (990, 991) ORDER BY 1");
        for (const char* t : {"CHEQUE_PRE", "RECEBIMENTO_TITULO_CHEQUE", "LINK_RECEBIMENTO_CHEQUE",
                              "CONVERSAO_TITULO_RECEBER", "ITEM_CONVERSAO_RECEBER", "RECEBIMENTO_FATURA",
                              "RECEBIMENTO_TITULO", "MOVIMENTO_BANCARIO"})
            linhas(std::string("SELECT '") + t + "', COUNT(*) FROM NIMBO_FIN." + t);
        return r;
    }
    // The settled movements of the fixture's day, and the one of that kind made current.
    void liquidados(const char* especie)
    {
        tela->AdrockDateTimeEdit1->SetDate(QDate(2026, 12, 15));
        tela->AdrockDateTimeEdit2->SetDate(QDate(2026, 12, 15));
        tela->PageControl1->SetActivePage(tela->TabSheet2);
        tela->PageControl1Change(tela->PageControl1);
        tela->SpeedButton1Click(tela->SpeedButton1);
        ASSERT_TRUE(tela->Q_Baixa->Locate(u"ESPECIE"_s, QString::fromLatin1(especie)));
    }
    void cancela()
    {
        Script.Expect(mtConfirmation, u"Deseja Realmente Cancelar a Baixa ?"_s).Answer(mrYes);
        tela->b_cancelar->Click();
        Script.Verify();
    }

    TF_Recebimento_Titulo* tela = nullptr;
    std::string antes;
};

// Two titles of 60 and 40 and one cheque: its value is proposed as the 100 of both, a second cheque
// is not taken, and the settlement writes a receipt per title linked to the cheque.
TEST_F(LiquidacaoCheque, OneChequeForTwoTitlesIsRecordedAndCancelledBack)
{
    QString proposto;
    bool adicionaDepois = true;
    liquida({9101, 9102}, 6, u"F_Recebimento_Titulo_Cheque"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Cheque& d = *F_Recebimento_Titulo_Cheque;
        EXPECT_EQ(d.Label_Conta->Caption(), u"BB COBRANÇA ESCRITURAL"_s);
        adicionaCheque(d, -1, &proposto);
        adicionaDepois = d.SpeedButton1->isEnabled();
        EXPECT_EQ(d.lbTotalCheque->Caption(), u"100,00"_s);
        d.B_OK->Click();
    });
    Script.Verify();
    EXPECT_EQ(proposto, u"100,00"_s);
    EXPECT_FALSE(adicionaDepois);
    EXPECT_EQ(texto("SELECT COUNT(*) || '/' || SUM(VALOR_BRUTO) FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE"),
              "2/100");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE"), "2");
    EXPECT_EQ(
        texto("SELECT VALOR_RECEBIDO || ' ' || TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') || ' ' || CODIGO_TIPO_BAIXA "
              "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
        "60 15/12/2026 C");
    EXPECT_EQ(
        texto("SELECT CODIGO_BANCO || '/' || SEQUENCIAL_AGENCIA || '/' || CODIGO_ESPECIE || '/' || VALOR "
              "FROM NIMBO_FIN.V_CHEQUE_PRE"),
        "237/" +
            texto("SELECT SEQUENCIAL_AGENCIA FROM NIMBO_FIN.AGENCIA WHERE CODIGO_BANCO = 237 AND "
                  "CODIGO_AGENCIA = '2290'") +
            "/DP/100");

    // the cheque's movement lists both titles; cancelling it puts them back as they were
    liquidados("P R E");
    EXPECT_EQ(tela->Q_Recebimento_Titulo_Cheque->RecordCount(), 2);
    EXPECT_TRUE(tela->b_cancelar->Enabled());
    EXPECT_TRUE(tela->b_modifica->Enabled());
    EXPECT_FALSE(tela->SpeedButton2->Enabled());
    cancela();
    EXPECT_EQ(dump(), antes);
}

// One title and three cheques of 30, 30 and 40 for its 100: accepted, one receipt and three links;
// cheques that do not add up are refused and the dialog stays open; Cancel removes the cheques.
TEST_F(LiquidacaoCheque, ChequesMustAddUpToTheTitles)
{
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 100 WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
    antes = dump();
    liquida({9101}, 6, u"F_Recebimento_Titulo_Cheque"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Cheque& d = *F_Recebimento_Titulo_Cheque;
        adicionaCheque(d, 30);
        adicionaCheque(d, 30);
        EXPECT_TRUE(d.SpeedButton1->isEnabled());
        Script.Expect(
            mtWarning,
            u"Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\rProcessamento Cancelado."_s);
        d.B_OK->Click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE"), "0");
        adicionaCheque(d, 40);
        d.B_OK->Click();
    });
    Script.Verify();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE"), "1");
    EXPECT_EQ(texto("SELECT COUNT(*) || '/' || SUM(C.VALOR) FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE L, "
                    "NIMBO_FIN.CHEQUE_PRE C WHERE C.SEQUENCIAL_CHEQUE_PRE = L.SEQUENCIAL_CHEQUE_PRE"),
              "3/100");
    // any of the three cheques cancels the settlement whole
    liquidados("P R E");
    cancela();
    EXPECT_EQ(dump(), antes);

    // cheques stored and then cancelled leave with the dialog
    liquida({9102}, 6, u"F_Recebimento_Titulo_Cheque"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Cheque& d = *F_Recebimento_Titulo_Cheque;
        adicionaCheque(d, 10);
        EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.CHEQUE_PRE"), "1");
        d.B_Cancela->Click();
    });
    Script.Verify();
    EXPECT_EQ(dump(), antes);
}

// The reader on a serial port (a pseudo-terminal pair): the line in its printed form, framed and
// split across writes, fills the cheque; a line whose check digits fail is refused; the same line
// typed into the bar-code field gives the same fields; a packet read while another window is
// active is dropped.
TEST_F(LiquidacaoCheque, TheReaderFillsTheChequeFromItsLine)
{
    testsupport::PseudoTerminal pty;
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET UTILIZA_LEITOR_CHEQUE = 1");
    dbserver::Binds b{{"ESTACAO", dbserver::Value(NomeComputadorCliente().toStdString())},
                      {"PORTA", dbserver::Value(pty.SlavePath())}};
    session->execute(
        "INSERT INTO NIMBO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR, PORTA_LEITOR, "
        "BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, "
        "CONTROLE_FLUXO_LEITOR) VALUES (1, :ESTACAO, 'S', :PORTA, 9600, 8, NULL, 'par', 'Nenhum')",
        b);
    QString campos, recusada, digitada;
    serial::TBaudRate velocidade{};
    serial::TStopBits parada{};
    serial::TParityBits paridade{};
    bool ligado = false;
    liquida({9101}, 6, u"F_Recebimento_Titulo_Cheque"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Cheque& d = *F_Recebimento_Titulo_Cheque;
        Script.WhenModal(u"F_Recebimento_Titulo_Cheque_Detalhe"_s, [&](TForm& f) {
            TF_Recebimento_Titulo_Cheque_Detalhe& e = *F_Recebimento_Titulo_Cheque_Detalhe;
            db::TQuery& c = *tela->Q_Cheque_Pre;
            velocidade = e.ComPort->BaudRate;
            parada = e.ComPort->StopBits;
            paridade = e.ComPort->Parity;
            ligado = e.ComPort->Connected() && e.ComLed1->Hint() == u"Leitor Ativado"_s;
            EXPECT_TRUE(e.DBEdit1->ReadOnly());
            EXPECT_TRUE(e.DBEdit4->ReadOnly());
            auto le = [&](const std::string& bytes) {
                pty.Envia(bytes);
                for (int i = 0; i < 50 && c.FieldByName(u"CODIGO_BARRA"_s).AsString().isEmpty(); ++i)
                    QTest::qWait(10);
            };
            auto leitura = [&] {
                return c.FieldByName(u"CODIGO_BANCO"_s).AsString() + u"/"_s +
                       c.FieldByName(u"CODIGO_AGENCIA"_s).AsString() + u"/"_s +
                       c.FieldByName(u"NUMERO_CHEQUE"_s).AsString() + u"/"_s +
                       c.FieldByName(u"NUMERO_CONTA"_s).AsString() + u"/"_s +
                       c.FieldByName(u"CODIGO_BARRA"_s).AsString() + u"/"_s +
                       c.FieldByName(u"BANCO"_s).AsString();
            };
            // a misread line: refused, nothing filled
            QString errado = kImpressa;
            errado[14] = u'7';
            Script.ExpectContaining(mtError, u"verificadores"_s);
            le("\x02" + errado.toStdString() + "\x03");
            for (int i = 0; i < 30 && Script.Shown().isEmpty(); ++i)
                QTest::qWait(10);
            recusada = c.FieldByName(u"CODIGO_BANCO"_s).AsString();
            // the printed line in three writes
            const std::string linha = "\x02" + kImpressa.toStdString() + "\x03";
            pty.Envia(linha.substr(0, 1));
            QTest::qWait(20);
            pty.Envia(linha.substr(1, 12));
            QTest::qWait(20);
            le(linha.substr(13));
            campos = leitura();
            // typed by hand after the bar-code button
            c.FieldByName(u"CODIGO_BARRA"_s).SetAsString({});
            e.B_CodigoBarraClick(e.B_CodigoBarra);
            EXPECT_FALSE(e.DBEdit4->ReadOnly());
            e.DBEdit4->setText(kImpressa);
            e.DBEdit4Exit(e.DBEdit4);
            digitada = leitura();
            EXPECT_TRUE(e.DBEdit4->ReadOnly());
            f.Close();
            c.Cancel();
        });
        d.SpeedButton1->Click();
        // the editor is gone: a line read now is nobody's
        pty.Envia("\x02" + kImpressa.toStdString() + "\x03");
        QTest::qWait(50);
        d.B_Cancela->Click();
    });
    Script.Verify();
    EXPECT_TRUE(ligado);
    EXPECT_EQ(velocidade, serial::br9600);
    EXPECT_EQ(parada, serial::sbTwoStopBits); // an empty stop bits is two
    EXPECT_EQ(paridade, serial::prSpace);     // "par" in lower case is not even
    EXPECT_TRUE(recusada.isEmpty());
    const QString esperado = u"237/2290/000123/071544/"_s + kLinha + u"/BANCO BRADESCO S.A."_s;
    EXPECT_EQ(campos, esperado);
    EXPECT_EQ(digitada, esperado);
    EXPECT_EQ(dump(), antes);
}

// Each search of the cheque settlement, of its cheque and of the conversion's new title offers its
// rows; closed without a choice, it leaves the row as it was.
TEST_F(LiquidacaoCheque, EachSearchOfTheChequeAndTheConversionOffersItsRows)
{
    auto linhas = [&](TSpeedButton* b) {
        SCOPED_TRACE(b->objectName().toStdString());
        int n = -1;
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            n = F_PesquisaGlobal->Query->RecordCount();
            p.Close();
        });
        b->Click();
        Script.Verify();
        EXPECT_GT(n, 0);
        return n;
    };
    liquida({9101, 9102}, 6, u"F_Recebimento_Titulo_Cheque"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Cheque& d = *F_Recebimento_Titulo_Cheque;
        linhas(d.b_conta);
        Script.WhenModal(u"F_Recebimento_Titulo_Cheque_Detalhe"_s, [&](TForm&) {
            TF_Recebimento_Titulo_Cheque_Detalhe& c = *F_Recebimento_Titulo_Cheque_Detalhe;
            EXPECT_EQ(linhas(c.b_banco), std::stoi(texto("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")));
            EXPECT_EQ(linhas(c.B_Especie), std::stoi(texto("SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_TITULO")));
            db::TQuery& q = *tela->Q_Cheque_Pre;
            q.FieldByName(u"CODIGO_BANCO"_s).SetAsFloat(237);
            q.FieldByName(u"CODIGO_AGENCIA"_s).SetAsString(u"2290"_s);
            q.FieldByName(u"NUMERO_CONTA"_s).SetAsString(u"071544"_s);
            q.FieldByName(u"NUMERO_CHEQUE"_s).SetAsString(u"100"_s);
            q.FieldByName(u"VENCIMENTO_ORIGINAL"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 15), QTime()));
            q.FieldByName(u"VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 15), QTime()));
            c.B_Grava->Click();
        });
        d.SpeedButton1->Click();
        d.B_OK->Click();
    });
    Script.Verify();
    liquida({9103, 9104}, 7, u"F_Recebimento_Titulo_Conversao"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Conversao& d = *F_Recebimento_Titulo_Conversao;
        Script.WhenModal(u"F_Recebimento_Titulo_Conversao_Detalhe"_s, [&](TForm&) {
            TF_Recebimento_Titulo_Conversao_Detalhe& c = *F_Recebimento_Titulo_Conversao_Detalhe;
            for (TSpeedButton* b : {c.b_local, c.b_empresa, c.b_especie, c.b_agente, c.b_empenho,
                                    c.b_especie_cobranca, c.b_banco, c.b_moeda})
                linhas(b);
            db::TQuery& t = *d.Q_Titulo_Destino;
            t.FieldByName(u"DATA_VENCIMENTO_ORIGINAL"_s).SetAsDateTime(QDateTime(QDate(2027, 2, 1), QTime()));
            t.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 2, 1), QTime()));
            c.B_Grava->Click();
        });
        d.SpeedButton1->Click();
        d.B_OK->Click();
    });
    Script.Verify();
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER"), "3");
}

// A cash settlement listed among the settled ones is opened again through its receipt and
// cancelled: the receipt goes and the title is open as before.
TEST_F(LiquidacaoCheque, ACashSettlementIsReopenedAndCancelledBack)
{
    liquida({9101}, 3, u"F_Recebimento_Titulo_Banco_Detalhe"_s,
            [&](TForm&) { F_Recebimento_Titulo_Banco_Detalhe->B_Grava->Click(); });
    Script.Verify();
    EXPECT_EQ(
        texto("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
        "1");
    liquidados("T I T");
    ASSERT_TRUE(tela->b_modifica->Enabled());
    bool reaberto = false;
    Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe"_s, [&](TForm& f) {
        reaberto = true;
        f.Close();
    });
    tela->b_modifica->Click();
    Script.Verify();
    EXPECT_TRUE(reaberto);
    cancela();
    EXPECT_EQ(
        texto("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
        "0");
    EXPECT_EQ(dump(), antes);
}

// A bank settlement cancelled from the settled list: its receipt and its movement go.
TEST_F(LiquidacaoCheque, ABankSettlementIsCancelledWithItsMovement)
{
    liquida({9101}, 1, u"F_Recebimento_Titulo_Banco"_s,
            [&](TForm&) { F_Recebimento_Titulo_Banco->B_OK->Click(); });
    Script.Verify();
    EXPECT_EQ(
        texto("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
        "1");
    tela->AdrockDateTimeEdit1->SetDate(QDate(2026, 12, 15));
    tela->AdrockDateTimeEdit2->SetDate(QDate(2026, 12, 15));
    tela->PageControl1->SetActivePage(tela->TabSheet2);
    tela->PageControl1Change(tela->PageControl1);
    tela->SpeedButton1Click(tela->SpeedButton1);
    ASSERT_TRUE(tela->Q_Baixa->Locate(u"MOVIMENTO_BANCARIO"_s,
                                      QVariant(session
                                                   ->scalar("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM "
                                                            "NIMBO_FIN.RECEBIMENTO_TITULO WHERE "
                                                            "SEQUENCIAL_TITULO_RECEBER = 9101")
                                                   .toDouble()),
                                      0));
    cancela();
    EXPECT_EQ(dump(), antes);
}

// Origin titles of 300 and 200: the first new title is proposed with 500, after it is changed to
// 200 the next one with 300; a destination short of a cent is refused; the conversion settles the
// origin, its notes print the amount in words and the titles they stand for; cancelling it
// removes the new titles and opens the origin again.
TEST_F(LiquidacaoCheque, AConversionIsRecordedPrintedAndCancelledBack)
{
    QStringList propostos;
    QString pdf;
    auto novo = [&](TF_Recebimento_Titulo_Conversao& d, double valor) {
        Script.WhenModal(u"F_Recebimento_Titulo_Conversao_Detalhe"_s, [&, valor](TForm&) {
            db::TQuery& t = *d.Q_Titulo_Destino;
            propostos << t.FieldByName(u"VALOR"_s).DisplayText() + u" "_s +
                             t.FieldByName(u"CODIGO_ESPECIE"_s).AsString();
            t.FieldByName(u"DATA_VENCIMENTO_ORIGINAL"_s).SetAsDateTime(QDateTime(QDate(2027, 2, 1), QTime()));
            t.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 2, 1), QTime()));
            t.FieldByName(u"VALOR"_s).SetAsFloat(valor);
            F_Recebimento_Titulo_Conversao_Detalhe->B_Grava->Click();
        });
        d.SpeedButton1->Click();
    };
    liquida({9103, 9104}, 7, u"F_Recebimento_Titulo_Conversao"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Conversao& d = *F_Recebimento_Titulo_Conversao;
        EXPECT_EQ(d.Label_Cliente->Caption(), u"990 - AÇOUGUE BOI GORDO LTDA"_s);
        novo(d, 200);
        novo(d, 299.99);
        Script.Expect(
            mtWarning,
            u"Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\rProcessamento Cancelado."_s);
        d.B_OK->Click();
        EXPECT_TRUE(d.isVisible());
        Script.WhenModal(u"F_Recebimento_Titulo_Conversao_Detalhe"_s, [&](TForm&) {
            d.Q_Titulo_Destino->FieldByName(u"VALOR"_s).SetAsFloat(300);
            F_Recebimento_Titulo_Conversao_Detalhe->B_Grava->Click();
        });
        d.SpeedButton2->Click();
        d.B_OK->Click();
    });
    Script.Verify();
    EXPECT_EQ(propostos, (QStringList{u"500,00 NPR"_s, u"300,00 NPR"_s}));
    EXPECT_EQ(
        texto(
            "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE CODIGO_CLIENTE = 990 AND DATA_BAIXA IS NULL "
            "AND SEQUENCIAL_ESPECIE_TITULO = 10"),
        "2");
    EXPECT_EQ(texto("SELECT VALOR_RECEBIDO || ' ' || CODIGO_TIPO_BAIXA FROM NIMBO_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 9103"),
              "300 V");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER"), "4");

    // the conversion's movement prints its notes
    liquidados("CONV.");
    EXPECT_TRUE(tela->B_Imprime->isVisible());
    EXPECT_FALSE(tela->b_modifica->Enabled());
    EXPECT_EQ(tela->Q_Recebimento_Conversao->RecordCount(), 2);
    QTemporaryDir pasta;
    int notas = 0;
    rpt::TppReport::ScreenPreviewer() = [&](rpt::TppReport& r) {
        r.DeviceType = u"PDFFile"_s;
        r.TextFileName = pasta.filePath(u"notas.pdf"_s);
        r.Print();
        notas = int(static_cast<db::TQuery*>(r.DataSet)->RecordCount());
    };
    tela->B_Imprime->Click();
    rpt::TppReport::ScreenPreviewer() = nullptr;
    EXPECT_EQ(notas, 2);
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pasta.filePath(u"notas.pdf"_s), u"-"_s});
    ASSERT_TRUE(p.waitForFinished(20000));
    pdf = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(u"NOTA PROMISSÓRIA"_s)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"duzentos reais"_s)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"trezentos reais"_s)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"um dia(s) do mês de Fevereiro do ano de dois mil e vinte e sete"_s))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"910/3"_s) && pdf.contains(u"910/4"_s)) << pdf.toStdString();
    EXPECT_EQ(pdf.count(u"Nota Promissória referente ao(s) Título(s) :"_s), 2) << pdf.toStdString();

    cancela();
    EXPECT_EQ(dump(), antes);
}

// A bank movement of two titles: cancelling one title leaves the movement with the other's value;
// cancelling the last one removes the movement; a title received in part before keeps that part.
TEST_F(LiquidacaoCheque, CancellingTitlesOfABankMovement)
{
    // received 10 in cash before: the title is a cash title again once the bank's part is cancelled
    session->execute("INSERT INTO NIMBO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
                     "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA) "
                     "VALUES (NIMBO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, 9101, 3, 10, 10, "
                     "TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
    antes = dump();
    liquida({9101, 9102}, 1, u"F_Recebimento_Titulo_Banco"_s,
            [&](TForm& f) { static_cast<TFilter&>(f).B_OK->Click(); });
    Script.Verify();
    liquidados("C");
    ASSERT_EQ(tela->Q_Recebimento->RecordCount(), 2);
    EXPECT_TRUE(tela->SpeedButton2->Enabled());
    ASSERT_TRUE(tela->Q_Recebimento->Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, 9101));
    tela->SpeedButton2->Click();
    EXPECT_EQ(texto("SELECT VALOR FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"), "40");
    EXPECT_EQ(texto("SELECT VALOR_RECEBIDO || '/' || NVL(TO_CHAR(DATA_BAIXA), '-') || '/' || "
                    "NVL(CODIGO_TIPO_BAIXA, '-') FROM NIMBO_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
              "10/-/D");
    ASSERT_TRUE(tela->Q_Baixa->Locate(u"ESPECIE"_s, u"C"_s));
    ASSERT_EQ(tela->Q_Recebimento->RecordCount(), 1);
    tela->SpeedButton2->Click();
    EXPECT_FALSE(tela->Q_Baixa->Locate(u"ESPECIE"_s, u"C"_s));
    EXPECT_EQ(dump(), antes);
}

// A receipt removed leaves its title the type and day of the receipts it has left, whatever kind
// each is: 300 received in cash (type 3, "D") on 01/12, then the other 100 of 400 by payroll (type
// 4, "F") on 10/12 settles the title that day as a payroll title; cancelling the payroll leaves
// "300 - D" and the title open; a cheque of 100 on 05/12 settles it again, by cheque, and
// cancelling the cash part leaves the cheque's type and day with the title settled by it alone.
TEST_F(LiquidacaoCheque, ACancelledReceiptLeavesTheTypeAndDayOfTheReceiptsLeft)
{
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 400 WHERE SEQUENCIAL_TITULO_RECEBER = 9103");
    const auto recebe = [this](int chave, int tipo, int valor, const char* dia) {
        session->execute("INSERT INTO NIMBO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
                         "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA) "
                         "VALUES (" +
                         std::to_string(chave) + ", 9103, " + std::to_string(tipo) + ", " +
                         std::to_string(valor) + ", " + std::to_string(valor) + ", TO_DATE('" + dia +
                         "', 'DD/MM/YYYY'))");
    };
    const auto titulo = [this] {
        return texto("SELECT VALOR_RECEBIDO || ' - ' || NVL(CODIGO_TIPO_BAIXA, '-') || ' - ' || "
                     "NVL(TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), 'aberto') FROM NIMBO_FIN.TITULO_RECEBER "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = 9103");
    };
    recebe(97001, 3, 300, "01/12/2026");
    EXPECT_EQ(titulo(), "300 - D - aberto");
    recebe(97002, 4, 100, "10/12/2026");
    EXPECT_EQ(titulo(), "400 - F - 10/12/2026");
    session->execute("DELETE FROM NIMBO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_RECEBIMENTO_FATURA = 97002");
    EXPECT_EQ(titulo(), "300 - D - aberto");
    session->execute("INSERT INTO NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, "
                     "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA) "
                     "VALUES (97003, 9103, 6, 100, 100, TO_DATE('05/12/2026', 'DD/MM/YYYY'))");
    EXPECT_EQ(titulo(), "400 - C - 05/12/2026");
    // the title is given 100 off: what the cheque holds settles it alone
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 100 WHERE SEQUENCIAL_TITULO_RECEBER = 9103");
    session->execute("DELETE FROM NIMBO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_RECEBIMENTO_FATURA = 97001");
    EXPECT_EQ(titulo(), "100 - C - 05/12/2026");
    session->execute(
        "DELETE FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE = 97003");
    EXPECT_EQ(titulo(), "0 - - - aberto");
}

} // namespace

// In the cheque dialog the user takes one of two titles out of the settlement and corrects the
// cheque's number after saving it: the title taken out stays open, the cheque is stored with the
// corrected number and the receipt is the remaining title's alone.
TEST_F(LiquidacaoCheque, ATitleTakenOutAndAChequeCorrectedInTheDialog)
{
    liquida({9101, 9102}, 6, u"F_Recebimento_Titulo_Cheque"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Cheque& d = *F_Recebimento_Titulo_Cheque;
        db::TQuery& w = *tela->Q_Recebimento_Titulo;
        ASSERT_EQ(w.RecordCount(), 2);
        ASSERT_TRUE(w.Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, 9102));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        d.b_exclui->Click();
        Script.Verify();
        EXPECT_EQ(w.RecordCount(), 1);
        EXPECT_EQ(
            texto("SELECT COUNT(*) FROM NIMBO_FIN.WORK_RECEBIMENTO WHERE SEQUENCIAL_TITULO_RECEBER = 9102 "
                  "AND ID_TELA = " +
                  std::to_string(static_cast<long long>(tela->id_tela))),
            "0");
        QString proposto;
        adicionaCheque(d, -1, &proposto);
        EXPECT_EQ(proposto, u"60,00"_s);
        Script.WhenModal(u"F_Recebimento_Titulo_Cheque_Detalhe"_s, [&](TForm&) {
            tela->Q_Cheque_Pre->FieldByName(u"NUMERO_CHEQUE"_s).SetAsString(u"004417"_s);
            F_Recebimento_Titulo_Cheque_Detalhe->B_Grava->Click();
        });
        d.SpeedButton2->Click();
        Script.Verify();
        EXPECT_EQ(texto("SELECT NUMERO_CHEQUE || '/' || VALOR FROM NIMBO_FIN.CHEQUE_PRE"), "004417/60");
        EXPECT_EQ(d.lbTotalCheque->Caption(), u"60,00"_s);
        d.B_OK->Click();
    });
    Script.Verify();
    EXPECT_EQ(texto("SELECT COUNT(*) || '/' || SUM(VALOR_BRUTO) || '/' || MAX(SEQUENCIAL_TITULO_RECEBER) "
                    "FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE"),
              "1/60/9101");
    EXPECT_EQ(texto("SELECT C.NUMERO_CHEQUE FROM NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE L, NIMBO_FIN.CHEQUE_PRE C "
                    "WHERE C.SEQUENCIAL_CHEQUE_PRE = L.SEQUENCIAL_CHEQUE_PRE"),
              "004417");
    EXPECT_EQ(
        texto("SELECT VALOR_RECEBIDO || ' ' || NVL(CODIGO_TIPO_BAIXA, '-') FROM NIMBO_FIN.TITULO_RECEBER "
              "WHERE SEQUENCIAL_TITULO_RECEBER = 9102"),
        "0 -");
    EXPECT_EQ(texto("SELECT VALOR_RECEBIDO || ' ' || CODIGO_TIPO_BAIXA FROM NIMBO_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
              "60 C");
}

// The titles a conversion makes are stored as they are entered: one deleted in the dialog is gone at
// once, and cancelling the dialog takes the others away with the conversion that was not made.
TEST_F(LiquidacaoCheque, AConversionsNewTitlesGoWhenDeletedOrCancelled)
{
    const std::string novos = "SELECT COUNT(*) || '/' || NVL(SUM(VALOR), 0) FROM NIMBO_FIN.TITULO_RECEBER "
                              "WHERE CODIGO_CLIENTE = 990 AND SEQUENCIAL_ESPECIE_TITULO = 10";
    auto novo = [&](TF_Recebimento_Titulo_Conversao& d, double valor) {
        Script.WhenModal(u"F_Recebimento_Titulo_Conversao_Detalhe"_s, [&, valor](TForm&) {
            db::TQuery& t = *d.Q_Titulo_Destino;
            t.FieldByName(u"DATA_VENCIMENTO_ORIGINAL"_s).SetAsDateTime(QDateTime(QDate(2027, 2, 1), QTime()));
            t.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 2, 1), QTime()));
            t.FieldByName(u"VALOR"_s).SetAsFloat(valor);
            F_Recebimento_Titulo_Conversao_Detalhe->B_Grava->Click();
        });
        d.SpeedButton1->Click();
    };
    liquida({9103, 9104}, 7, u"F_Recebimento_Titulo_Conversao"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Conversao& d = *F_Recebimento_Titulo_Conversao;
        novo(d, 200);
        novo(d, 120);
        EXPECT_EQ(texto(novos), "2/320");
        db::TQuery& t = *d.Q_Titulo_Destino;
        ASSERT_TRUE(t.Locate(u"VALOR"_s, 120));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        d.SpeedButton3->Click();
        Script.Verify();
        EXPECT_EQ(texto(novos), "1/200");
        EXPECT_EQ(t.RecordCount(), 1);
        d.B_Cancela->Click();
    });
    Script.Verify();
    EXPECT_EQ(texto(novos), "0/0");
    EXPECT_EQ(dump(), antes);
}
