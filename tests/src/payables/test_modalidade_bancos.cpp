// The payment modality's banks whose pages follow the form of launching: the sub-page each form of
// launching of Banrisul, Safra, Sofisa and Sicoob shows and what it clears and defaults on a new
// record, the PagFor and HSBC pages chosen from the stored code, and the codes searched in lists
// (INSS payment codes, GPS codes, Citibank branches) and the Banrisul clearing house.

#include "src/forms/search/C_PesquisaGlobal.h"
#include "tests/src/payables/ModalidadeFixture.h"

#include <QAbstractButton>

#include <map>

using namespace vcl;
using vcl::testing::Click;
using namespace Qt::Literals::StringLiterals;
using modalidade_teste::PaymentModality;

namespace {

class BankPagesByForm : public PaymentModality
{
protected:
    // The form of launching chosen in the paying bank's list, as a user chooses it.
    void escolhe(TF_Titulo_Pagar_Detalhe_Modalidade& d, const QString& codigo)
    {
        TDBLookupComboBox* combo = nullptr;
        for (TDBLookupComboBox* c : d.PageControl1->ActivePage()->findChildren<TDBLookupComboBox*>())
            if (c->DataField() == u"MODALIDADE_PAGAMENTO"_s) combo = c;
        ASSERT_TRUE(combo);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == codigo) {
                combo->setCurrentIndex(i);
                Q_EMIT combo->activated(i);
                return;
            }
        ADD_FAILURE() << "not in the list: " << codigo.toStdString();
    }
    QStringList lista(int banco)
    {
        QStringList v;
        dbserver::Binds b{{"B", dbserver::Value(double(banco))}};
        auto c = session->query("SELECT MODALIDADE_PAGAMENTO FROM NIMBO_FIN.V_DESCRICAO_MODALIDADE_PAGTO "
                                "WHERE CODIGO_BANCO = :B",
                                b);
        while (c->next())
            v << QString::fromStdString(c->asText(0));
        return v;
    }
    // The sub-page the bank's page control shows, and every sub-page whose tab is shown.
    QString subPagina(TF_Titulo_Pagar_Detalhe_Modalidade& d, const char* controle)
    {
        auto* c = d.findChild<TPageControl*>(QString::fromLatin1(controle));
        if (!c->isVisibleTo(&d)) return u"-"_s;
        QStringList abas;
        for (int i = 0; i < c->PageCount(); ++i)
            if (c->Pages(i)->TabVisible()) abas << c->Pages(i)->objectName();
        return c->ActivePage()->objectName() + u" ["_s + abas.join(u',') + u"]"_s;
    }
    // Values a form of launching may leave behind, in every column the routines clear or default.
    void sujaRegistro()
    {
        const std::pair<const char*, const char*> valores[] = {{"CODIGO_COMPENSACAO", "777"},
                                                               {"FINALIDADE_DOC", "77"},
                                                               {"FINALIDADE_TED", "77777"},
                                                               {"COMP_TIPO_SERVICO", "777"},
                                                               {"INDICATIVO_FORMA_PAGAMENTO", "77"},
                                                               {"TIPO_CONTRIBUINTE", "9"},
                                                               {"CODIGO_BARRA_BOLETO", "123"},
                                                               {"ID_FGTS", "F1"},
                                                               {"CODIGO_RECEITA_TRIBUTO", "R1"},
                                                               {"NUMERO_REFERENCIA_TRIBUTO", "N1"},
                                                               {"TIPO_DOCUMENTO", "NP"},
                                                               {"TIPO_PESSOA_FAVORECIDO", "J"},
                                                               {"LINHA_DIGITAVEL_BLOCO1", "B1"}};
        for (const auto& [c, v] : valores)
            campo(c).SetAsString(QString::fromLatin1(v));
    }
    QString leitura()
    {
        QStringList v;
        for (const char* c : {"CODIGO_COMPENSACAO", "FINALIDADE_DOC", "FINALIDADE_TED", "COMP_TIPO_SERVICO",
                              "INDICATIVO_FORMA_PAGAMENTO", "TIPO_CONTRIBUINTE", "CODIGO_BARRA_BOLETO",
                              "ID_FGTS", "CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO",
                              "TIPO_DOCUMENTO", "TIPO_PESSOA_FAVORECIDO", "LINHA_DIGITAVEL_BLOCO1"})
            v << campo(c).AsString();
        return v.join(u'|');
    }
};

const char* controleDoBanco(int banco)
{
    return banco == 41    ? "pgcBanrisulTipoDocumentos"
           : banco == 422 ? "pgcSafraTipoDocumentos"
           : banco == 637 ? "pgcSofisaTipoDocumentos"
                          : "PgCSicoob";
}

TEST_F(BankPagesByForm, EachFormOfLaunchingOfTheNewerBanksShowsItsSubPage)
{
    const std::map<int, std::vector<std::pair<QStringList, const char*>>> esperado = {
        {41,
         {{{u"01"_s, u"03"_s, u"05"_s, u"10"_s, u"41"_s, u"43"_s, u"45"_s}, "tabBanrisulContaCorrente"},
          {{u"20"_s, u"30"_s, u"31"_s}, "tabBanrisulTT"},
          {{u"11"_s}, "tabBanrisulContasTributosComCodigoBarras"},
          {{u"16"_s, u"17"_s, u"18"_s}, "tabBanrisulTributo"}}},
        {422,
         {{{u"CC"_s, u"DOC"_s, u"TED"_s, u"CHQ"_s}, "tabSafraContaCorrente"},
          {{u"CAB"_s, u"COB"_s}, "tabSafraTitulo"}}},
        {637,
         {{{u"01"_s, u"03"_s, u"04"_s, u"05"_s, u"41"_s, u"43"_s, u"44"_s, u"50"_s, u"70"_s},
           "tabSofisaContaCorrente"},
          {{u"30"_s, u"31"_s}, "tabSofisaTT"},
          {{u"11"_s}, "tabSofisaContasTributosComCodigoBarras"},
          {{u"16"_s, u"17"_s, u"18"_s, u"19"_s, u"20"_s, u"21"_s, u"22"_s, u"23"_s, u"24"_s, u"25"_s, u"26"_s,
            u"27"_s},
           "tabSofisaTributo"},
          {{u"45"_s, u"47"_s}, "tabSofisaPIX"}}},
        {756,
         {{{u"01"_s, u"03"_s, u"05"_s, u"41"_s, u"43"_s}, "TbSCreditoCCSicoob"},
          {{u"30"_s, u"31"_s}, "TbSDupBancariaSicoob"},
          {{u"11"_s}, "TbSContasTributosComCodigoBarrasSicoob"},
          {{u"16"_s, u"17"_s, u"18"_s}, "TbSTributoSicoob"}}},
    };
    for (const auto& [banco, paginas] : esperado) {
        const QStringList codigos = lista(banco);
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            pagador(d, banco);
            // no form of launching yet: only the top of the tab
            EXPECT_EQ(subPagina(d, controleDoBanco(banco)), u"-"_s) << banco;
            for (const QString& codigo : codigos) {
                const char* pagina = nullptr;
                for (const auto& [lista, nome] : paginas)
                    if (lista.contains(codigo)) pagina = nome;
                ASSERT_TRUE(pagina) << banco << " lists " << codigo.toStdString() << ", which no page takes";
                escolhe(d, codigo);
                EXPECT_EQ(subPagina(d, controleDoBanco(banco)),
                          QString::fromLatin1(pagina) + u" ["_s + QString::fromLatin1(pagina) + u"]"_s)
                    << banco << " " << codigo.toStdString();
                EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), codigo);
                EXPECT_FALSE(campo("DESCRICAO_MODALIDADE").AsString().isEmpty()) << codigo.toStdString();
            }
            // a code of no list leaves only the top of the tab
            campo("MODALIDADE_PAGAMENTO").SetAsString(u"99"_s);
            d.MostraTabModalidade();
            EXPECT_EQ(subPagina(d, controleDoBanco(banco)), u"-"_s) << banco;
        });
    }
}

TEST_F(BankPagesByForm, AStoredLineOfAThreeLetterFormOfLaunchingOpensOnItsPage)
{
    for (const auto& [codigo, pagina] :
         {std::pair{"TED", "tabSafraContaCorrente"}, {"COB", "tabSafraTitulo"}}) {
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
        guarda(QStringLiteral("422, '%1', 341, 1520, NULL, 88213, '0', NULL, NULL, NULL, 10")
                   .arg(QString::fromLatin1(codigo))
                   .toUtf8()
                   .constData());
        EXPECT_EQ(guardado("MODALIDADE_PAGAMENTO"), QString::fromLatin1(codigo));
        altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            EXPECT_EQ(subPagina(d, controleDoBanco(422)),
                      QString::fromLatin1(pagina) + u" ["_s + QString::fromLatin1(pagina) + u"]"_s)
                << codigo;
        });
    }
}

TEST_F(BankPagesByForm, ANewRecordOfEachFormOfLaunchingClearsAndDefaultsItsColumns)
{
    // columns: clearing house | purpose | TED purpose | service complement | payment form |
    // taxpayer type | bar code | FGTS | revenue | reference | document type | person type | block 1
    const struct
    {
        int banco;
        const char* codigo;
        const char* registro;
    } casos[] = {
        {41, "01", "|77|77777|777|01||||||NP|F|"},
        {41, "03", "700|77|77777|777|01||||||NP|F|"},
        {41, "05", "700|77|77777|777|77|2|123|F1|R1|N1|NP|F|B1"},
        {41, "10", "018|77|77777|777|01||||||NP|F|"},
        {41, "43", "018|77|77777|777|01||||||NP|F|"},
        {41, "30", "|3|||||||||NP|F|"},
        {41, "11", "|77|77777|777|77|2|123|F1|R1|N1|NP|F|B1"},
        {41, "16", "|3||||2||F1|R1|N1|NP|F|"},
        {41, "17", "|3||||2||F1|R1||NP|F|"},
        {422, "CC", "03||77777|777|01||||||OUT|F|"},
        {422, "DOC", "01||77777|777|01||||||OUT|F|"},
        {422, "TED", "02||77777|777|01||||||OUT|F|"},
        {422, "CHQ", "||77777|777|01||||||OUT|F|"},
        {422, "COB", "||||01||||||OUT|F|"},
        {637, "01", "|20|5|01|01||||||NP|F|"},
        {637, "03", "700|20|5|01|01||||||NP|F|"},
        {637, "44", "018|20|5|01|01||||||NP|F|"},
        {637, "04", "|77|77777|777|77|2|123|F1|R1|N1|NP|F|B1"},
        {637, "31", "|3|||||||||NP|F|"},
        {637, "11", "777|77|77777|777|77|2|123|F1|R1|N1|NP|F|B1"},
        {637, "20", "|3||||2||F1|R1||NP|F|"},
        {637, "47", "777|01|77777|777|77|2|123|F1|R1|N1|NP|F|"},
        {756, "05", "|20|5|01|01||||||NP|F|"},
        {756, "41", "018|20|5|01|01||||||NP|F|"},
        {756, "30", "|3|||||||||NP|F|"},
        {756, "11", "777|77|77777|777|77|2|123|F1|R1|N1|NP|F|B1"},
        {756, "16", "|3||||2||F1|R1|N1|NP|F|"},
        {756, "18", "|3||||2||F1|R1||NP|F|"},
    };
    for (const auto& c : casos) {
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            pagador(d, c.banco);
            sujaRegistro();
            escolhe(d, QString::fromLatin1(c.codigo));
            EXPECT_EQ(leitura(), QString::fromLatin1(c.registro)) << c.banco << " " << c.codigo;
        });
    }
}

TEST_F(BankPagesByForm, AnEditedRecordKeepsWhatTheNewRecordRoutinesWouldClear)
{
    guarda("637, '30', 341, 1520, NULL, 88213, '0', NULL, NULL, NULL, 10");
    altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        sujaRegistro();
        // being edited, Sofisa writes the clearing house of a TED itself and clears nothing else
        escolhe(d, u"41"_s);
        EXPECT_EQ(leitura(), u"018|77|77777|777|77|9|123|F1|R1|N1|NP|J|B1"_s);
        EXPECT_EQ(subPagina(d, "pgcSofisaTipoDocumentos"),
                  u"tabSofisaContaCorrente [tabSofisaContaCorrente]"_s);
        EXPECT_FALSE(d.findChild<QWidget*>(u"rgpSofisaCamaraCompensacao"_s)->isEnabled());
        escolhe(d, u"01"_s);
        EXPECT_TRUE(campo("CODIGO_COMPENSACAO").IsNull());
        EXPECT_TRUE(d.findChild<QWidget*>(u"rgpSofisaCamaraCompensacao"_s)->isEnabled());
    });
    session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
    guarda("41, '03', 341, 1520, NULL, 88213, '0', NULL, NULL, NULL, 10");
    altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        sujaRegistro();
        // Banrisul's own "10" leaves the clearing house to the user
        escolhe(d, u"10"_s);
        EXPECT_EQ(campo("CODIGO_COMPENSACAO").AsString(), u"777"_s);
        EXPECT_TRUE(d.findChild<QWidget*>(u"rgpBanrisulCamaraCompensacao"_s)->isEnabled());
        EXPECT_EQ(campo("TIPO_CONTRIBUINTE").AsString(), u"9"_s);
    });
}

TEST_F(BankPagesByForm, ANewBanrisulPixTakesTheSuppliersKeyAndDropsTheAccount)
{
    dbserver::Binds b{{"F", dbserver::Value(fornecedor)}};
    session->execute(
        "UPDATE NIMBO_MAT.FORNECEDOR SET TIPO_CHAVE = '02', CHAVE_PIX = 'PAGAR@FRIGORIFICO.COM.BR' "
        "WHERE CODIGO_FORNECEDOR = :F",
        b);
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 41);
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR").AsInteger(), 341); // the supplier's account
        escolhe(d, u"45"_s);
        EXPECT_EQ(campo("CODIGO_COMPENSACAO").AsString(), u"009"_s);
        EXPECT_EQ(campo("CHAVE_PIX").AsString(), u"PAGAR@FRIGORIFICO.COM.BR"_s);
        EXPECT_EQ(campo("TIPO_CHAVE").AsString(), u"02"_s);
        for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                              "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            EXPECT_TRUE(campo(c).IsNull()) << c;
        EXPECT_FALSE(d.findChild<QWidget*>(u"rgpBanrisulCamaraCompensacao"_s)->isEnabled());
        EXPECT_TRUE(d.findChild<QWidget*>(u"pnlBanrisulPix"_s)->isEnabled());
    });
}

TEST_F(BankPagesByForm, ASlipCodeBeforeACreditCodeResetsTheSlipLayout)
{
    const struct
    {
        const char* antes;
        bool mantem;
    } casos[] = {{"30", false}, {"01", true}};
    for (const auto& c : casos) {
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            pagador(d, 41);
            escolhe(d, QString::fromLatin1(c.antes));
            campo("ID_TIPO_CODBAR").SetAsInteger(1);
            d.findChild<TLabel*>(u"LblBancoFornBanrisul"_s)->SetCaption(u"BANCO"_s);
            escolhe(d, u"41"_s);
            EXPECT_EQ(!campo("ID_TIPO_CODBAR").IsNull(), c.mantem) << c.antes;
            EXPECT_EQ(d.findChild<TLabel*>(u"LblBancoFornBanrisul"_s)->Caption().isEmpty(), !c.mantem);
        });
    }
}

TEST_F(BankPagesByForm, TaxCodesShowTheirExerciseAndReferenceControls)
{
    const struct
    {
        int banco;
        const char* codigo;
        const char* exercicio;
        const char* referencia;
        int tamanho;
        bool mostra;
    } casos[] = {
        {41, "16", "LblExercicioBanrisul", "edtBanrisulTributoCodPagamento", 8, true},
        {41, "17", "LblExercicioBanrisul", "edtBanrisulTributoCodPagamento", 6, false},
        {637, "18", "LblExercicioSofisa", "btnSofisaTributoCodPagamento", 8, false},
        {756, "16", "LblExercicioSicoob", "DBEdit189", 8, true},
        {756, "17", "LblExercicioSicoob", "Label320", 6, false},
    };
    for (const auto& c : casos) {
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            pagador(d, c.banco);
            escolhe(d, QString::fromLatin1(c.codigo));
            auto* rotulo = d.findChild<TLabel*>(QString::fromLatin1(c.exercicio));
            EXPECT_EQ(rotulo->Caption(),
                      c.tamanho == 8 ? u"Exercício (DDMMAAAA)"_s : u"Exercício (MMAAAA)"_s);
            EXPECT_EQ(qobject_cast<TDBEdit*>(rotulo->buddy())->MaxLength(), c.tamanho) << c.codigo;
            EXPECT_EQ(d.findChild<QWidget*>(QString::fromLatin1(c.referencia))->isVisibleTo(&d), c.mostra)
                << c.banco << " " << c.codigo;
        });
    }
}

TEST_F(BankPagesByForm, PagForAndHsbcOpenOnThePageOfTheStoredCode)
{
    session->execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 237");
    const struct
    {
        int banco;
        const char* codigo;
        const char* pagina;
        const char* legenda;
        const char* somenteLeitura; // the edits the page locks
    } casos[] = {
        {237, "01", "TabSheet_cc", "Crédito em Conta Corrente", ""},
        {237, "05", "TabSheet_cc", "Crédito em Conta Corrente Real Time", ""},
        {237, "02", "TabSheet_ChequeOp", "Cheque OP", "DBEdit1"},
        {237, "03", "TabSheet_doc", "DOC - Documento de Ordem de Crédito", ""},
        {237, "07", "TabSheet_doc", "TED CIP", "DBEdit1"},
        {237, "08", "TabSheet_doc", "TED STR", ""},
        {237, "31", "TabSheet_terceiro", "Título de Terceiro", "DBEdit1"},
        {399, "01", "TabSheet1", "Crédito em Conta Corrente", ""},
        {399, "02", "TabSheet1", "Crédito Administrativo", "DBEdit8,DBEdit10"},
        {399, "05", "TabSheet1", "Crédito em Conta Poupança", "DBEdit7,DBEdit9"},
        {399, "34", "TabSheet1", "Arrecadação de Tributos Federeais", "DBEdit7,DBEdit9,DBEdit8,DBEdit10"},
        {399, "31", "TabSheet2", "Liquidação de Títulos em Carteira em outros Bancos", ""},
    };
    for (const auto& c : casos) {
        session->execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE");
        guarda(QStringLiteral("%1, '%2', 341, 1520, NULL, 88213, '0', NULL, NULL, NULL, 10")
                   .arg(c.banco)
                   .arg(QString::fromLatin1(c.codigo))
                   .toUtf8()
                   .constData());
        altera([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            const bool pagfor = c.banco == 237;
            auto* controle = d.findChild<TPageControl*>(pagfor ? u"PageControl2"_s : u"PageControl3"_s);
            EXPECT_EQ(controle->ActivePage()->objectName(), QString::fromLatin1(c.pagina)) << c.codigo;
            EXPECT_EQ(controle->ActivePage()->Caption(), QString::fromUtf8(c.legenda)) << c.codigo;
            QStringList abas;
            for (int i = 0; i < (pagfor ? 4 : 2); ++i)
                if (controle->Pages(i)->TabVisible()) abas << controle->Pages(i)->objectName();
            EXPECT_EQ(abas, QStringList{QString::fromLatin1(c.pagina)}) << c.codigo;
            const QStringList travadas =
                QString::fromLatin1(c.somenteLeitura).split(u',', Qt::SkipEmptyParts);
            const QStringList edicoes =
                pagfor ? QStringList{u"DBEdit1"_s}
                : QString::fromLatin1(c.pagina) == u"TabSheet2"_s
                    ? QStringList{}
                    : QStringList{u"DBEdit7"_s, u"DBEdit9"_s, u"DBEdit8"_s, u"DBEdit10"_s};
            for (const QString& n : edicoes) {
                const QByteArray nome = n.toLatin1();
                const char* e = nome.constData();
                EXPECT_EQ(d.findChild<TDBEdit*>(QString::fromLatin1(e))->ReadOnly(),
                          travadas.contains(QString::fromLatin1(e)))
                    << c.banco << " " << c.codigo << " " << e;
            }
            if (!pagfor && QString::fromLatin1(c.pagina) == u"TabSheet1"_s) {
                const bool inss = QString::fromLatin1(c.codigo) == u"34"_s;
                EXPECT_EQ(d.findChild<QWidget*>(u"DBEdit11"_s)->isVisibleTo(&d), inss) << c.codigo;
                EXPECT_EQ(d.findChild<TDBRadioGroup*>(u"AdrockDBRadioGroup12"_s)->ReadOnly(), inss);
            }
            if (pagfor && QString::fromLatin1(c.pagina) == u"TabSheet_cc"_s) {
                const bool tempoReal = QString::fromLatin1(c.codigo) == u"05"_s;
                EXPECT_EQ(d.findChild<QWidget*>(u"AdrockDBDateTimeEdit1"_s)->isVisibleTo(&d), tempoReal);
                EXPECT_EQ(d.findChild<QWidget*>(u"AdrockRadioGroup5"_s)->isVisibleTo(&d), !tempoReal);
            }
        });
    }
}

// ---------------------------------------------------------------- codes searched in lists

TEST_F(BankPagesByForm, TheInssPaymentCodeOfEachTaxPageIsSearchedAndChecked)
{
    session->execute("DELETE FROM NIMBO_RH.PARAMETRO_PAGAMENTO_INSS");
    session->execute("INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, "
                     "DESCRICAO) VALUES (41, 2208, 'EMPRESAS EM GERAL - CEI')");
    // each tax page, on its paying bank's tab: the older banks' pages turned to, the newer banks'
    // shown by the DARF
    const struct
    {
        int banco;
        const char* pagina;
        const char* m[2];
    } membros[] = {{341, "TabTributoItau", {"dbtCodigoPagamentoItau", "psqCodigoPagamentoItau"}},
                   {237, "TabTributoBradesco", {"dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco"}},
                   {41, nullptr, {"edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento"}},
                   {637, nullptr, {"edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"}},
                   {756, nullptr, {"Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob"}}};
    for (const auto& [banco, pagina, m] : membros) {
        novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
            pagador(d, banco);
            if (pagina) {
                auto* p = d.findChild<TTabSheet*>(QString::fromLatin1(pagina));
                p->PageControl()->SetActivePage(p);
            } else {
                escolhe(d, u"16"_s);
            }
            auto* edicao = d.findChild<TDBEdit*>(QString::fromLatin1(m[0]));
            auto* botao = d.findChild<TSpeedButton*>(QString::fromLatin1(m[1]));
            ASSERT_TRUE(edicao && botao) << m[0];
            // F3 in the code presses the search
            Script.WhenModal(u"F_PesquisaGlobal"_s, [](TForm& p) { p.Close(); });
            int f3 = Qt::Key_F3;
            edicao->OnKeyDown(edicao, f3, Qt::NoModifier);
            Script.Verify();
            // the search writes the chosen code and checks it at once
            Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
                EXPECT_TRUE(pesquisa.WordSearch);
                ASSERT_EQ(pesquisa.Query->RecordCount(), 1);
                Click(pesquisa.B_OK);
            });
            botao->OnClick(botao);
            EXPECT_EQ(campo("CODIGO_PARAMETRO_PAG_INSS").AsInteger(), 2208) << m[0];
            EXPECT_EQ(campo("ID_PARAMETRO_PAGAMENTO_INSS").AsInteger(), 41);
            EXPECT_EQ(campo("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), u"EMPRESAS EM GERAL - CEI"_s);
            // an unknown code is told and takes the parameter away; the code stays as typed
            campo("CODIGO_PARAMETRO_PAG_INSS").SetAsInteger(9999);
            Script.Expect(mtError, u"Atenção! \rCódigo de Pagamento não localizado!"_s);
            edicao->OnExit(edicao);
            EXPECT_EQ(campo("CODIGO_PARAMETRO_PAG_INSS").AsInteger(), 9999);
            EXPECT_TRUE(campo("ID_PARAMETRO_PAGAMENTO_INSS").IsNull());
            EXPECT_TRUE(campo("DESCRICAO_PARAMETRO_PAG_INSS").IsNull());
            // a code 0 is not checked and keeps what the row holds
            campo("DESCRICAO_PARAMETRO_PAG_INSS").SetAsString(u"KEPT"_s);
            campo("CODIGO_PARAMETRO_PAG_INSS").SetAsInteger(0);
            edicao->OnExit(edicao);
            EXPECT_EQ(campo("DESCRICAO_PARAMETRO_PAG_INSS").AsString(), u"KEPT"_s);
        });
    }
}

TEST_F(BankPagesByForm, GpsCodesAndCitibankBranchesComeFromTheirLists)
{
    // the GPS list's two searches: the code itself, or the document type of the code picked
    auto escolheGps = [&](int codigo, int coluna) {
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&, codigo, coluna](TForm& p) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
            EXPECT_FALSE(pesquisa.WordSearch);
            EXPECT_EQ(pesquisa.ResultField, coluna);
            db::TQuery& q = *pesquisa.Query;
            EXPECT_EQ(q.RecordCount(), 76);
            ASSERT_TRUE(q.Locate(q.Fields(0).FieldName(), codigo));
            Click(pesquisa.B_OK);
        });
    };
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 409);
        auto* tributo = d.findChild<TTabSheet*>(u"TabTributoUnb"_s);
        tributo->PageControl()->SetActivePage(tributo);
        campo("CODIGO_RECEITA_TRIBUTO").SetAsString(u"1007"_s);
        escolheGps(2100, 3);
        d.psqTipoDocUnbClick(nullptr);
        EXPECT_EQ(campo("TIPO_DOCUMENTO").AsString(), u"3"_s);
        EXPECT_EQ(campo("CODIGO_RECEITA_TRIBUTO").AsString(), u"1007"_s);
        escolheGps(2100, 1);
        d.psqCodPagGPSUnbClick(nullptr);
        EXPECT_EQ(campo("CODIGO_RECEITA_TRIBUTO").AsString(), u"2100"_s);
        escolheGps(4200, 3);
        d.psqTipoDocUnbClick(nullptr);
        EXPECT_EQ(campo("TIPO_DOCUMENTO").AsString(), u"9"_s);

        // the branch is shown by name; an unknown one empties the name without a word
        auto* nome = d.findChild<TLabel*>(u"lblFilialCitiBank"_s);
        const std::pair<const char*, const char*> filiais[] = {
            {"010", "CURITUBA"}, {"016", "RIBEIRÃO PRETO"}, {"002", ""}, {"", ""}};
        for (const auto& [codigo, filial] : filiais) {
            campo("CODIGO_FILIAL").SetAsString(QString::fromLatin1(codigo));
            d.dbeFilialCitiBankExit(nullptr);
            EXPECT_EQ(nome->Caption(), QString::fromUtf8(filial)) << codigo;
        }
        pagador(d, 745);
        Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal&>(p);
            db::TQuery& q = *pesquisa.Query;
            EXPECT_EQ(q.RecordCount(), 11);
            ASSERT_TRUE(q.Locate(q.Fields(0).FieldName(), u"021"_s));
            Click(pesquisa.B_OK);
        });
        d.psqFilialCitiBankClick(nullptr);
        EXPECT_EQ(campo("CODIGO_FILIAL").AsString(), u"021"_s);
    });
}

TEST_F(BankPagesByForm, TheBanrisulClearingHouseOffersPixOnlyToThePixForm)
{
    novo([&](TF_Titulo_Pagar_Detalhe_Modalidade& d) {
        pagador(d, 41);
        escolhe(d, u"01"_s);
        auto* camara = d.findChild<TDBRadioGroup*>(u"rgpBanrisulCamaraCompensacao"_s);
        ASSERT_TRUE(camara->isEnabled());
        campo("CHAVE_PIX").SetAsString(u"11999998888"_s);
        campo("TIPO_CHAVE").SetAsString(u"01"_s);
        // TED: the key goes, nothing is said
        camara->Buttons(1)->click();
        EXPECT_EQ(campo("CODIGO_COMPENSACAO").AsString(), u"018"_s);
        EXPECT_TRUE(campo("CHAVE_PIX").IsNull());
        EXPECT_TRUE(campo("TIPO_CHAVE").IsNull());
        EXPECT_FALSE(d.findChild<QWidget*>(u"pnlBanrisulPix"_s)->isEnabled());
        // PIX with another form of launching is refused
        Script
            .Expect(
                mtInformation,
                u"Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""_s)
            .Caption(u".:: Opção Não Disponível ::."_s);
        camara->Buttons(2)->click();
        EXPECT_TRUE(d.findChild<QWidget*>(u"pnlBanrisulPix"_s)->isEnabled());
    });
}

} // namespace
