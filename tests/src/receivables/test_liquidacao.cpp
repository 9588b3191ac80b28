// The settlement of receivable titles as a user settles them, over titles of its own whose values
// are worked out by hand: the pending list by each criterion, a settlement of each type read back to
// the cent (the receipt or the movement and its receipts, the titles' state), two screens of one
// user keeping their own work rows, another workstation settling a title meanwhile, and a failure in
// the middle of a bank settlement leaving nothing written.

#include "platform/db/Database.h"
#include "platform/dbserver/Functions.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_Recebimento_Titulo.h"
#include "src/receivables/U_Recebimento_Titulo_Banco.h"
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"

#include <set>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// On the fixture's day, 15/12/2026: title 9001 is ten days overdue (fine 2 % = 20,00, interest
// 0,333 a day = 3,33: updated 1.023,33); 9002 is due in January with a 2 % discount up to today
// (updated 490,00); 9003 is another client's, of agent 7; 9004 and 9005 are as 9001.
const char* const kTitulos = R"(
INSERT INTO NIMBO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (990, 'AÇOUGUE BOI GORDO LTDA');
INSERT INTO NIMBO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (991, 'CASA DE CARNES DO ZÉ');
INSERT INTO NIMBO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (7, 'ANA PAULA VENDAS');
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, ABATIMENTO, NUMERO_TITULO_BANCO)
  VALUES (9001, 1, 1, '900/1', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('05/12/2026', 'DD/MM/YYYY'), 1000, 0, 2, 0.333, 0, NULL, 0, '555001');
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, ABATIMENTO)
  VALUES (9002, 1, 1, '900/2', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('05/01/2027', 'DD/MM/YYYY'), 500, 0, 2, 0.1665, 2, TO_DATE('15/12/2026', 'DD/MM/YYYY'), 0);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO)
  VALUES (9003, 1, 1, '900/3', 991, 7, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('20/12/2026', 'DD/MM/YYYY'), 250, 0, 2, 0.0833, 0);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO)
  VALUES (9004, 1, 1, '900/4', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('05/12/2026', 'DD/MM/YYYY'), 1000, 0, 2, 0.333, 0);
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, MULTA, MORA_DIARIA, ABATIMENTO)
  VALUES (9005, 1, 1, '900/5', 990, 1, TO_DATE('05/11/2026', 'DD/MM/YYYY'), TO_DATE('05/12/2026', 'DD/MM/YYYY'), 1000, 0, 2, 0.333, 0);
INSERT INTO NIMBO_FIN.TIPO_BAIXA_USUARIO (CODIGO_TIPO_BAIXA, USUARIO) VALUES (5, 'NIMBO');
UPDATE NIMBO_FIN.TITULO_RECEBER SET CODIGO_EMPENHO = 41201 WHERE SEQUENCIAL_TITULO_RECEBER > 9000;
)";

enum Criterio
{
    Chave,
    NumeroTitulo,
    Cliente,
    Periodo,
    CodigoBarras,
    Representante
};

class Liquidacao : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session->executeScript(kTitulos);
        tela = abreTela();
    }
    void TearDown() override
    {
        FreeAndNil(tela);
        PluginScreenTest::TearDown();
    }

    TF_Recebimento_Titulo* abreTela()
    {
        auto* t = Create<TF_Recebimento_Titulo>(Application);
        vcl::testing::ShowAndActivate(t);
        return t;
    }
    static void criterio(TF_Recebimento_Titulo* t, int c)
    {
        t->ComboBox1->SetItemIndex(c);
        t->ComboBox1Change(t->ComboBox1);
    }
    static void porChave(TF_Recebimento_Titulo* t, std::initializer_list<int> chaves)
    {
        criterio(t, Chave);
        for (int c : chaves) {
            t->Edit1->SetValue(c);
            t->Edit1Exit(t->Edit1);
        }
    }
    static void tipo(TF_Recebimento_Titulo* t, int codigo)
    {
        t->Edit3->SetValue(codigo);
        t->Edit3Exit(t->Edit3);
    }
    // The keys of this test's titles in the pending list.
    static std::set<int> pendentes(TF_Recebimento_Titulo* t)
    {
        std::set<int> r;
        db::TQuery& q = *t->Q_Titulo_Aberto;
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next()) {
            const int k = int(q.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger());
            if (k >= 9001) r.insert(k);
        }
        q.First();
        return r;
    }
    static void seleciona(TF_Recebimento_Titulo* t, std::initializer_list<int> chaves)
    {
        db::TQuery& q = *t->Q_Titulo_Aberto;
        for (int k : chaves) {
            ASSERT_TRUE(q.Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, k));
            t->DBGrid3->SelectedRows.SetCurrentRowSelected(true);
        }
    }
    std::string texto(const std::string& sql, int chave = 0)
    {
        dbserver::Binds b{{"K", dbserver::Value(chave)}};
        dbserver::Value v = session->scalar(sql, b);
        return v.isNull() ? std::string("NULL") : dbserver::toText(v, session->nls());
    }
    double numero(const std::string& sql, int chave = 0)
    {
        dbserver::Binds b{{"K", dbserver::Value(chave)}};
        return session->scalar(sql, b).toDouble();
    }
    // The title's received value, settlement day and type letter.
    std::string estado(int chave)
    {
        return texto(
            "SELECT VALOR_RECEBIDO || ' ' || TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') || ' ' || CODIGO_TIPO_BAIXA "
            "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K",
            chave);
    }
    // The one receipt of a title in the table: gross, net, the additions and discounts and the four
    // account keys; "NULL" when the title has none or more than one.
    std::string recebimentos(const char* tabela, int chave)
    {
        const std::string tabela_(tabela);
        if (numero("SELECT COUNT(*) FROM NIMBO_FIN." + tabela_ + " WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                   chave) != 1)
            return "NULL";
        return texto(
            "SELECT VALOR_BRUTO || '/' || VALOR_LIQUIDO || '/' || ACRESCIMO1 || '/' || ACRESCIMO2 || '/' || "
            "DESCONTO1 || '/' || DESCONTO2 || '/' || CONTA_ACRESCIMO1 || '/' || CONTA_ACRESCIMO2 || '/' || "
            "CONTA_DESCONTO1 || '/' || CONTA_DESCONTO2 FROM NIMBO_FIN." +
                tabela_ + " WHERE SEQUENCIAL_TITULO_RECEBER = :K",
            chave);
    }
    double movimentos()
    {
        return numero("SELECT COUNT(*) FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'");
    }

    TF_Recebimento_Titulo* tela = nullptr;
};

TEST_F(Liquidacao, EachCriterionListsItsOpenTitles)
{
    struct Caso
    {
        const char* nome;
        std::function<void(TF_Recebimento_Titulo*)> consulta;
        std::set<int> esperado;
    };
    auto numeroTitulo = [](int c, const char* n) {
        return [c, n](TF_Recebimento_Titulo* t) {
            criterio(t, c);
            t->Edit4->SetText(QString::fromUtf8(n));
            t->Edit4Exit(t->Edit4);
        };
    };
    auto codigo = [](int c, int cod, int mes) {
        return [c, cod, mes](TF_Recebimento_Titulo* t) {
            criterio(t, c);
            t->Edit2->SetValue(cod);
            t->Edit2Exit(t->Edit2);
            t->Edit_Mes->SetValue(mes);
            t->b_executaClick(t->b_executa);
        };
    };
    const Caso casos[] = {
        // the same key twice lists the title once
        {"chave",
         [](TF_Recebimento_Titulo* t) {
             porChave(t, {9001, 9002, 9001});
         },
         {9001, 9002}},
        {"número", numeroTitulo(NumeroTitulo, "900/3"), {9003}},
        {"código de barras", numeroTitulo(CodigoBarras, "555001"), {9001}},
        {"cliente, todos os meses", codigo(Cliente, 990, 0), {9001, 9002, 9004, 9005}},
        {"cliente, janeiro", codigo(Cliente, 990, 1), {9002}},
        {"cliente 0", codigo(Cliente, 0, 0), {}},
        {"representante", codigo(Representante, 7, 0), {9003}},
        {"período",
         [](TF_Recebimento_Titulo* t) {
             criterio(t, Periodo);
             t->DateEdit1->SetDate(QDate(2026, 12, 1));
             t->DateEdit2->SetDate(QDate(2026, 12, 19));
             t->b_executaClick(t->b_executa);
         },
         {9001, 9004, 9005}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.consulta(tela);
        EXPECT_EQ(pendentes(tela), c.esperado);
    }
    // the updated value follows the base date: a day later the 2 % discount of 9002 is gone and
    // 9001 owes one more day of interest
    porChave(tela, {9001, 9002});
    tela->DataBaseEnter(tela->DataBase);
    tela->DataBase->SetDate(QDate(2026, 12, 16));
    tela->DataBaseExit(tela->DataBase);
    db::TQuery& q = *tela->Q_Titulo_Aberto;
    ASSERT_TRUE(q.Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, 9001));
    EXPECT_EQ(q.FieldByName(u"VALOR_ATUALIZADO"_s).DisplayText(), u"1.023,66"_s);
    ASSERT_TRUE(q.Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, 9002));
    EXPECT_EQ(q.FieldByName(u"VALOR_ATUALIZADO"_s).DisplayText(), u"500,00"_s);
    // a title settled leaves the list of its key
    Script.Expect(mtError, u"Título receber inexistente nesta empresa ou já liquidado !"_s);
    criterio(tela, Chave);
    tela->Edit1->SetValue(20000);
    EXPECT_THROW(tela->Edit1Exit(tela->Edit1), EAbort);
    Script.Verify();
}

// Cash, payroll discount and cancellation: the current title, its amounts confirmed in the detail,
// one receipt that settles it.
TEST_F(Liquidacao, ATitleSettledByItselfIsReadBackToTheCent)
{
    struct Caso
    {
        int tipo;
        int chave;
        const char* letra;
    };
    const Caso casos[] = {{3, 9001, "D"}, {4, 9004, "F"}, {5, 9005, "N"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.letra);
        porChave(tela, {c.chave});
        tipo(tela, c.tipo);
        QString liquido;
        Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe"_s, [&](TForm&) {
            liquido = F_Recebimento_Titulo_Banco_Detalhe->RxDBCalcEdit2->Text();
            F_Recebimento_Titulo_Banco_Detalhe->B_Grava->Click();
        });
        tela->b_baixar->Click();
        Script.Verify();
        EXPECT_EQ(liquido, u"1.023,33"_s);
        // gross, net, fine, interest, discounts, and the accounts of the fine and the interest
        EXPECT_EQ(recebimentos("RECEBIMENTO_FATURA", c.chave), "1000/1023,33/20/3,33/0/0/182/181/0/0");
        EXPECT_EQ(estado(c.chave), std::string("1000 15/12/2026 ") + c.letra);
        EXPECT_TRUE(pendentes(tela).empty());
    }
    // left without saving, nothing is settled
    porChave(tela, {9003});
    tipo(tela, 3);
    Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe"_s,
                     [&](TForm&) { F_Recebimento_Titulo_Banco_Detalhe->B_Sair->Click(); });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(recebimentos("RECEBIMENTO_FATURA", 9003), "NULL");
    EXPECT_EQ(estado(9003), "0  ");
}

// The detail works the net value out from the gross one, or the gross from the net, and asks for
// the account of every amount it is given.
TEST_F(Liquidacao, TheDetailWorksOneValueOutOfTheOther)
{
    struct Caso
    {
        bool liquido; // "&Líquido" chosen
        double valor; // the gross or the net value typed
        double acrescimo1, desconto1;
        const char* recebimento;
        const char* titulo; // what the title has received, its settlement day
    };
    const Caso casos[] = {
        {false, 600, 20, 0, "600/623,33/20/3,33/0/0/182/181/0/0", "600  "},
        // of the 400,00 left open: the net 100 with an addition of 10, the interest of 3,33 (the
        // title's 0,333 a day, whatever is left open) and a discount of 4 is a gross 90,67
        {true, 100, 10, 4, "90,67/100/10/3,33/4/0/182/181/183/0", "690,67  "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.liquido ? "líquido" : "bruto");
        // the earlier case's receipt leaves the table, the title keeping what it received (a removed
        // receipt gives its value back)
        session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = VALOR_RECEBIDO + (SELECT "
                         "NVL(SUM(VALOR_BRUTO), 0) FROM NIMBO_FIN.RECEBIMENTO_FATURA WHERE "
                         "SEQUENCIAL_TITULO_RECEBER = 9001) WHERE SEQUENCIAL_TITULO_RECEBER = 9001");
        session->execute("DELETE FROM NIMBO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = 9001");
        porChave(tela, {9001});
        tipo(tela, 3);
        Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe"_s, [&](TForm&) {
            TF_Recebimento_Titulo_Banco_Detalhe& d = *F_Recebimento_Titulo_Banco_Detalhe;
            db::TQuery& w = *tela->Q_Recebimento_Titulo;
            (c.liquido ? d.RadioButton2 : d.RadioButton1)->SetChecked(true);
            d.RadioButton1Click(d.RadioButton1);
            EXPECT_EQ(d.RxDBCalcEdit1->isEnabled(), !c.liquido);
            if (w.State() == db::dsBrowse) w.Edit();
            w.FieldByName(c.liquido ? u"VALOR_LIQUIDO"_s : u"VALOR_BRUTO"_s).SetAsFloat(c.valor);
            w.FieldByName(u"ACRESCIMO1"_s).SetAsFloat(c.acrescimo1);
            w.FieldByName(u"DESCONTO1"_s).SetAsFloat(c.desconto1);
            // an amount without its account is refused, and the dialog stays open
            w.FieldByName(u"CONTA_CA1"_s).SetValue(QVariant());
            Script.Expect(mtError, u"Falta Conta Acréscimo 1 !"_s);
            d.B_Grava->Click(); // refused: the abort ends the click
            EXPECT_TRUE(d.isVisible());
            w.FieldByName(u"CONTA_CA1"_s).SetAsFloat(43102);
            // the work row keeps no account of an amount that was 0
            if (c.desconto1 > 0) w.FieldByName(u"CONTA_CD1"_s).SetAsFloat(33101);
            d.B_Grava->Click();
        });
        tela->b_baixar->Click();
        Script.Verify();
        EXPECT_EQ(recebimentos("RECEBIMENTO_FATURA", 9001), c.recebimento);
        EXPECT_EQ(estado(9001), std::string(c.titulo) + "D");
        // a title received in part stays pending for what is left
        EXPECT_EQ(pendentes(tela), (std::set<int>{9001}));
    }
}

// A gross above what is left open is the user's to give (the receipt of a title paid with more than
// it owed): it is written as typed, and no other workstation is blamed for it.
TEST_F(Liquidacao, AGrossAboveTheOpenValueIsWritten)
{
    porChave(tela, {9005});
    tipo(tela, 3);
    Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Banco_Detalhe& d = *F_Recebimento_Titulo_Banco_Detalhe;
        db::TQuery& w = *tela->Q_Recebimento_Titulo;
        d.RadioButton1->SetChecked(true);
        d.RadioButton1Click(d.RadioButton1);
        if (w.State() == db::dsBrowse) w.Edit();
        w.FieldByName(u"VALOR_BRUTO"_s).SetAsFloat(1200);
        w.FieldByName(u"ACRESCIMO1"_s).SetAsFloat(20);
        w.FieldByName(u"CONTA_CA1"_s).SetAsFloat(43102);
        d.B_Grava->Click();
    });
    tela->b_baixar->Click();
    Script.Verify();
    // 1.000,00 due on 05/12/2026, ten days late at 0,333 a day: 3,33 of interest
    EXPECT_EQ(recebimentos("RECEBIMENTO_FATURA", 9005), "1200/1223,33/20/3,33/0/0/182/181/0/0");
    EXPECT_EQ(estado(9005), "1200 15/12/2026 D");
}

// "&Detalhes" shows the current pending title in the receivable title detail, read-only.
TEST_F(Liquidacao, TheDetailsShowTheCurrentTitle)
{
    porChave(tela, {9003});
    ASSERT_TRUE(tela->b_detalhes->Enabled());
    QString numero;
    Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& f) {
        numero = F_Titulo_Receber_Novo->Q_Titulo_Receber->FieldByName(u"NUMERO_TITULO"_s).AsString();
        EXPECT_TRUE(F_Titulo_Receber_Novo_Detalhe->B_Sair->Enabled());
        f.Close();
    });
    tela->b_detalhes->Click();
    Script.Verify();
    EXPECT_EQ(numero, u"900/3"_s);
}

// A bank type: one movement of the net total, one receipt per chosen title.
TEST_F(Liquidacao, ABankSettlementPostsOneMovementForTheChosenTitles)
{
    criterio(tela, Cliente);
    tela->Edit2->SetValue(990);
    tela->b_executaClick(tela->b_executa);
    tipo(tela, 1);
    seleciona(tela, {9001, 9002});
    // cancelled, the dialog writes nothing
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s,
                     [&](TForm&) { F_Recebimento_Titulo_Banco->B_Cancela->Click(); });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(estado(9001), "0  ");
    seleciona(tela, {9001, 9002});
    QString total, documento;
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Banco& b = *F_Recebimento_Titulo_Banco;
        total = b.Label9->Caption();
        documento = b.Edit7->Text();
        b.B_OK->Click();
    });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(total, u"1.513,33"_s);
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(
        texto("SELECT SEQUENCIAL_CONTA_CORRENTE || ' ' || TO_CHAR(DATA_MOVIMENTO, 'DD/MM/YYYY') || ' ' || "
              "CODIGO_HISTORICO_BANCARIO || ' ' || CODIGO_ESPECIE_MOVIMENTO || TIPO_MOVIMENTO || ' ' || "
              "VALOR || ' ' || DOCUMENTO || ' ' || CODIGO_EMPRESA FROM NIMBO_FIN.MOVIMENTO_BANCARIO "
              "WHERE ORIGEM = 'R'"),
        "1 15/12/2026 101 CC 1513,33 " + documento.toStdString() + " 1");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO R, NIMBO_FIN.MOVIMENTO_BANCARIO M "
                     "WHERE M.SEQUENCIAL_MOVIMENTO = R.SEQUENCIAL_MOVIMENTO_BANCARIO AND M.ORIGEM = 'R'"),
              2);
    EXPECT_EQ(recebimentos("RECEBIMENTO_TITULO", 9001), "1000/1023,33/20/3,33/0/0/182/181/0/0");
    EXPECT_EQ(recebimentos("RECEBIMENTO_TITULO", 9002), "500/490/0/0/10/0/0/0/183/0");
    EXPECT_EQ(estado(9001), "1000 15/12/2026 B");
    EXPECT_EQ(estado(9002), "500 15/12/2026 B");
    // the titles not chosen stay open and listed
    EXPECT_EQ(pendentes(tela), (std::set<int>{9004, 9005}));
}

// Each search of the settlement screen, of its bank dialog and of the cash detail offers its rows;
// closed without a choice, it leaves the screen as it was.
TEST_F(Liquidacao, EachSearchOfTheSettlementOffersItsRows)
{
    auto linhas = [&](TSpeedButton* b, bool campo = false) {
        SCOPED_TRACE(b->objectName().toStdString());
        int n = -1;
        Script.WhenModal(campo ? u"F_PesquisaGlobal2"_s : u"F_PesquisaGlobal"_s, [&](TForm& p) {
            n = (campo ? F_PesquisaGlobal2->Query : F_PesquisaGlobal->Query)->RecordCount();
            p.Close();
        });
        b->Click();
        Script.Verify();
        EXPECT_GT(n, 0);
        return n;
    };
    criterio(tela, Cliente);
    EXPECT_EQ(linhas(tela->b_cliente, true), numero("SELECT COUNT(*) FROM NIMBO_FIN.CLIENTE"));
    criterio(tela, Representante);
    EXPECT_EQ(linhas(tela->b_cliente, true), numero("SELECT COUNT(*) FROM NIMBO_FIN.REPRESENTANTE"));
    linhas(tela->b_tipobaixa);

    porChave(tela, {9001});
    tipo(tela, 1);
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Banco& b = *F_Recebimento_Titulo_Banco;
        for (TSpeedButton* s : {b.b_conta, b.b_historico, b.b_especie})
            linhas(s);
        b.B_Cancela->Click();
    });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(movimentos(), 0);

    porChave(tela, {9003});
    tipo(tela, 3);
    Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe"_s, [&](TForm&) {
        TF_Recebimento_Titulo_Banco_Detalhe& d = *F_Recebimento_Titulo_Banco_Detalhe;
        linhas(d.b_conta1);
        d.B_Grava->Click();
    });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(estado(9003), "250 15/12/2026 D");
}

// Two settlement screens of one user at once: each settles its own work rows.
TEST_F(Liquidacao, TwoScreensOfOneUserKeepTheirOwnWorkRows)
{
    porChave(tela, {9001});
    tipo(tela, 1);
    TF_Recebimento_Titulo* outra = nullptr;
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s, [&](TForm&) {
        // while the first waits in its bank dialog, a second screen settles another title in cash
        outra = abreTela();
        porChave(outra, {9003});
        tipo(outra, 3);
        // the second detail beside the bank dialog's own takes the name after it
        Script.WhenModal(u"F_Recebimento_Titulo_Banco_Detalhe_1"_s,
                         [&](TForm&) { F_Recebimento_Titulo_Banco_Detalhe->B_Grava->Click(); });
        outra->b_baixar->Click();
        FreeAndNil(outra);
        F_Recebimento_Titulo_Banco->B_OK->Click();
    });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(texto("SELECT VALOR FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"), "1023,33");
    EXPECT_EQ(recebimentos("RECEBIMENTO_TITULO", 9001), "1000/1023,33/20/3,33/0/0/182/181/0/0");
    EXPECT_EQ(recebimentos("RECEBIMENTO_TITULO", 9003), "NULL");
    EXPECT_EQ(recebimentos("RECEBIMENTO_FATURA", 9003), "250/250/0/0/0/0/0/0/0/0");
    EXPECT_EQ(estado(9003), "250 15/12/2026 D");
}

// Another workstation settles a title while this one prepares its movement: this one is refused and
// writes nothing; the title is settled once.
TEST_F(Liquidacao, ATitleSettledByAnotherWorkstationIsRefused)
{
    criterio(tela, Cliente);
    tela->Edit2->SetValue(990);
    tela->b_executaClick(tela->b_executa);
    tipo(tela, 1);
    seleciona(tela, {9001, 9002});
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s, [&](TForm&) {
        auto estacao = testsupport::openErp(databaseWhere(), "MSANTOS", false);
        estacao->execute("INSERT INTO NIMBO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
                         "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA) "
                         "VALUES (NIMBO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, 9002, 3, 500, 490, "
                         "TO_DATE('15/12/2026', 'DD/MM/YYYY'))");
        estacao.reset();
        Script.Expect(mtError,
                      u"O(s) título(s) 900/2 já foi(ram) liquidado(s) por outra estação enquanto esta "
                      u"liquidação era preparada. Nada foi gravado: consulte os títulos de novo."_s);
        F_Recebimento_Titulo_Banco->B_OK->Click(); // refused: the abort ends the click
    });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO"), 0);
    EXPECT_EQ(estado(9001), "0  ");
    EXPECT_EQ(estado(9002), "500 15/12/2026 D");
    EXPECT_EQ(pendentes(tela), (std::set<int>{9001, 9004, 9005}));
}

// The second receipt of a bank settlement fails in the database: the movement, the first receipt
// and the titles' state all go with it.
TEST_F(Liquidacao, AFailureInTheMiddleLeavesNothingWritten)
{
    session->executeScript(R"(
CREATE OR REPLACE TRIGGER NIMBO_FIN.TG_TESTE_FALHA
  AFTER INSERT ON NIMBO_FIN.RECEBIMENTO_TITULO
  FOR EACH ROW
BEGIN
  INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME)
    SELECT NULL, NULL FROM DUAL WHERE :NEW.SEQUENCIAL_TITULO_RECEBER = 9002;
END;
/
)");
    criterio(tela, Cliente);
    tela->Edit2->SetValue(990);
    tela->b_executaClick(tela->b_executa);
    tipo(tela, 1);
    seleciona(tela, {9001, 9002});
    bool falhou = false;
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s, [&](TForm&) {
        // the database's refusal reaches the error form
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            falhou = e.Find<TMemo>(u"Memo1"_s)->Text().contains(u"NIMBO_FIN.BANCO.CODIGO_BANCO"_s);
            e.SetModalResult(mrOk);
        });
        F_Recebimento_Titulo_Banco->B_OK->Click();
    });
    tela->b_baixar->Click();
    Script.Verify();
    EXPECT_TRUE(falhou);
    EXPECT_FALSE(database().InTransaction());
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO"), 0);
    EXPECT_EQ(estado(9001), "0  ");
    EXPECT_EQ(estado(9002), "0  ");
}

} // namespace

// The bank dialog opened on the movement a settlement posted, in its edit mode (the caller sets
// "operacao" to anything but "N"): account, species, date, species search and "Exclui" are
// disabled, and OK rewrites that movement's document without posting another movement or receipt.
TEST_F(Liquidacao, TheBankDialogInEditModeRewritesTheMovementAlone)
{
    porChave(tela, {9001});
    tipo(tela, 1);
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s,
                     [&](TForm&) { F_Recebimento_Titulo_Banco->B_OK->Click(); });
    tela->b_baixar->Click();
    Script.Verify();
    ASSERT_EQ(movimentos(), 1);
    const double chave =
        numero("SELECT SEQUENCIAL_MOVIMENTO FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'");
    db::TQuery& m = *tela->Q_Movimento;
    ASSERT_TRUE(m.Active());
    ASSERT_EQ(m.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsFloat(), chave);

    // the caller lists the settlement's work rows, whose net total the movement takes again
    db::TQuery& w = *tela->Q_Recebimento_Titulo;
    w.Close();
    w.ParamByName(u"ID_TELA"_s).SetAsFloat(tela->id_tela);
    w.Open();
    ASSERT_EQ(w.RecordCount(), 1);
    auto* banco = Create<TF_Recebimento_Titulo_Banco>(Application, *tela);
    banco->operacao = u"A"_s;
    banco->DateEdit1->SetDate(QDate(2026, 12, 15));
    Script.WhenModal(u"F_Recebimento_Titulo_Banco"_s, [&](TForm&) {
        for (QWidget* c : std::initializer_list<QWidget*>{banco->Edit3, banco->Edit6, banco->DateEdit1,
                                                          banco->b_especie, banco->b_exclui, banco->b_conta})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        banco->Edit7->SetText(u"DEP 4471"_s);
        banco->B_OK->Click();
    });
    banco->ShowModal();
    Script.Verify();
    banco->Free();
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(texto("SELECT DOCUMENTO || ' ' || VALOR || ' ' || TO_CHAR(DATA_MOVIMENTO, 'DD/MM/YYYY') "
                    "FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO = :K",
                    int(chave)),
              "DEP 4471 1023,33 15/12/2026");
    EXPECT_EQ(
        numero("SELECT COUNT(*) FROM NIMBO_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 9001"),
        1);
    EXPECT_FALSE(database().InTransaction());
}
