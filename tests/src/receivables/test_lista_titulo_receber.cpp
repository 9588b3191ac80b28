// The receivable list as a screen of its own over the demo's slip titles: the search panel's rules,
// the batch of slips of the ticked titles (a new one through the detail's slip dialog, a stored one
// viewed as chosen there, a refused one recorded), the text export read back and a failed write that
// leaves nothing behind, and the listing's totals.

#include "platform/db/Database.h"
#include "platform/db/Fields.h"
#include "platform/db/Format.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/data/Implantacao.h"
#include "src/receivables/ListagemTituloReceber.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/support/PluginScreen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Value;

class AberturaLista : public QObject
{
    Q_OBJECT
public:
    QStringList abertos;
public Q_SLOTS:
    void abrir(const QUrl& url) { abertos << url.toLocalFile(); }
};

namespace {

class ListaTitulos : public testsupport::PluginScreenTest
{
public:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QDesktopServices::setUrlHandler(u"file"_s, &aberturas, "abrir");
        implantacao::definir(QString(47, u'k'), QString());
        lista = Create<TF_Titulo_Receber_Novo>(Application);
    }
    void TearDown() override
    {
        FreeAndNil(lista);
        QDesktopServices::unsetUrlHandler(u"file"_s);
        PluginScreenTest::TearDown();
    }
    double chave(const char* numero)
    {
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
                {{"N", Value(numero)}})
            .toDouble();
    }
    double conta(const std::string& sql, dbserver::Binds b = {})
    {
        return session->scalar(sql, b).toDouble();
    }
    void exec(const std::string& sql, dbserver::Binds b = {}) { session->execute(sql, b); }
    // The slip titles of the demo, all of them, as the search finds them by number.
    void pesquisaBoletos()
    {
        lista->CheckBox1->SetChecked(true);
        lista->CheckBox2->SetChecked(true);
        lista->CheckBox3->SetChecked(true);
        lista->ComboBox1->SetItemIndex(0);
        lista->ComboBox1Change(lista->ComboBox1);
        lista->ComboBox2->SetItemIndex(1); // "Iniciado"
        lista->Word_Search->SetText(u"BOL-"_s);
        lista->B_Pesquisa->Click();
    }
    bool marca(const char* numero)
    {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        if (!q.Locate(u"NUMERO_TITULO"_s, QString::fromLatin1(numero))) return false;
        lista->SetSelecao(true);
        q.Edit();
        q.FieldByName(u"CHECK"_s).SetAsInteger(1);
        q.Post();
        return true;
    }
    QStringList inconsistencias(double c)
    {
        QStringList m;
        auto cur = session->query("SELECT MENSAGEM FROM NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE "
                                  "SEQUENCIAL_TITULO_RECEBER = :C ORDER BY ID_TITULO_RECEB_INCONSISTENCIA",
                                  {{"C", Value(c)}});
        while (cur->next())
            m << QString::fromStdString(dbserver::toText(cur->value(0), session->nls()));
        return m;
    }
    double boletos(double c)
    {
        return conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :C",
            {{"C", Value(c)}});
    }
    void guarda(double c)
    {
        exec("INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
             "SEQUENCIAL_TITULO_RECEBER, "
             "DATA_CRIACAO, USUARIO_CRIACAO, NOME_ARQUIVO, BOLETO_IMPRESSO, ORIGEM, VALOR_BOLETO) VALUES "
             "(NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :C, SYSDATE - 1, 'NIMBO', 'TitGuardado.pdf', :P, "
             "'M', 1)",
             {{"C", Value(c)}, {"P", Value(std::string("%PDF-1.4\n%%EOF\n"))}});
    }

    TF_Titulo_Receber_Novo* lista = nullptr;
    AberturaLista aberturas;
};

// The search panel: an operator list by the kind of field, and a status box that cannot be the last
// one unticked.
TEST_F(ListaTitulos, SearchPanelRules)
{
    const struct
    {
        const char* campo;
        const char* primeiro;
        int operadores;
    } campos[] = {{"Numero Titulo", "Contendo", 9}, {"Chave", "=", 6},   {"Data Vencimento", "=", 6},
                  {"Favorecido", "Contendo", 9},    {"Borderô", "=", 6}, {"Ordem Venda", "=", 6}};
    for (const auto& c : campos) {
        lista->ComboBox1->SetItemIndex(lista->ComboBox1->Items().indexOf(QString::fromUtf8(c.campo)));
        lista->ComboBox1Change(lista->ComboBox1);
        EXPECT_EQ(lista->ComboBox2->Items().size(), c.operadores) << c.campo;
        EXPECT_EQ(lista->ComboBox2->Text(), QString::fromUtf8(c.primeiro)) << c.campo;
    }
    // "Abertos" only, then unticked: "Liquidados" takes its place; any other last box gives "Abertos"
    lista->CheckBox2->SetChecked(false);
    lista->CheckBox3->SetChecked(false);
    lista->CheckBox1->SetChecked(false);
    EXPECT_TRUE(lista->CheckBox2->Checked());
    EXPECT_FALSE(lista->CheckBox1->Checked());
    lista->CheckBox2->SetChecked(false);
    EXPECT_TRUE(lista->CheckBox1->Checked());
    EXPECT_FALSE(lista->CheckBox2->Checked());
}

// Ticked titles make their slips in one batch: the title without a stored slip through the slip dialog,
// shown once, the one with a stored slip viewed as chosen there, and a title of a species that is not
// collected by the bank recorded, with "Gerado" offering its inconsistencies after the refresh.
TEST_F(ListaTitulos, BatchOfTickedTitlesMakesTheirSlips)
{
    const double bol237 = chave("BOL-237"), bol756 = chave("BOL-756"), bol341 = chave("BOL-341");
    exec("INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
         "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) SELECT NIMBO_FIN.SQ_HOMOLOGACAO_BOLETO.NEXTVAL, "
         "ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, 0 FROM NIMBO_FIN.TITULO_RECEBER WHERE "
         "SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(bol237)}});
    exec("UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 103 WHERE CODIGO_CLIENTE = 9103");
    guarda(bol756);
    guarda(bol341);
    exec("INSERT INTO NIMBO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, CODIGO_BANCO) VALUES "
         "(9901, 'CARTEIRA', 'CA', 341)");
    exec(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 9901 WHERE SEQUENCIAL_TITULO_RECEBER = :C",
        {{"C", Value(bol341)}});

    pesquisaBoletos();
    Script.Expect(mtWarning, u"Nenhum título foi selecionado."_s);
    lista->b_BoletoClick(lista->b_Boleto);
    Script.Verify();

    ASSERT_TRUE(marca("BOL-237"));
    ASSERT_TRUE(marca("BOL-756"));
    ASSERT_TRUE(marca("BOL-341"));
    Script.Expect(mtConfirmation, u"Confirma a geração dos boletos dos Títulos selecionados?"_s)
        .Answer(mrYes);
    Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s);
    int mostrados = 0;
    Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Boleto"_s, [&](TForm&) {
        ++mostrados;
        F_Titulo_Receber_Novo_Detalhe_Boleto->edtDataBase->SetDate(QDate::currentDate());
        F_Titulo_Receber_Novo_Detalhe_Boleto->mmJustificativa->SetText(u"remessa do mês"_s);
        F_Titulo_Receber_Novo_Detalhe_Boleto->B_Visualiza->Click();
    });
    lista->b_BoletoClick(lista->b_Boleto);
    Script.Verify();
    EXPECT_EQ(mostrados, 1) << "one dialog for the whole batch";
    EXPECT_EQ(lista->ImprimeVisualiza, u"V"_s);
    EXPECT_EQ(boletos(bol237), 1) << "the new slip was made and stored";
    EXPECT_EQ(boletos(bol756), 1) << "the stored slip was only viewed";
    EXPECT_EQ(aberturas.abertos.size(), 2) << aberturas.abertos.join(u' ').toStdString();
    EXPECT_EQ(inconsistencias(bol341),
              QStringList{
                  u"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"_s});
    EXPECT_TRUE(inconsistencias(bol237).isEmpty());
    EXPECT_FALSE(F_Titulo_Receber_Novo_Detalhe->ImpressaoBoletoPelaTelaTituloReceber);

    // the refresh cleared the ticks and shows what was made
    db::TQuery& q = *lista->Q_Titulo_Receber;
    for (q.First(); !q.Eof(); q.Next())
        EXPECT_EQ(q.FieldByName(u"CHECK"_s).AsInteger(), 0);
    ASSERT_TRUE(q.Locate(u"CHAVE"_s, bol237));
    EXPECT_EQ(q.FieldByName(u"GERADO"_s).AsString(), u"Sim"_s);
    ASSERT_TRUE(q.Locate(u"CHAVE"_s, bol341));
    EXPECT_EQ(q.FieldByName(u"GERADO"_s).AsString(), u"Não"_s);
    const TcxGridDBColumn& gerado = *lista->view_TituloReceber->ColumnByName(u"view_TituloReceberGerado"_s);
    EXPECT_TRUE(gerado.ShowButton(gerado)) << "a button where the slip was refused";
    ASSERT_TRUE(q.Locate(u"CHAVE"_s, bol237));
    EXPECT_FALSE(gerado.ShowButton(gerado));
}

// Every ticked title has a stored slip: the slip dialog is shown once, in batch mode, for the first
// of them, and closes after "Visualiza"; a title failing there is the title's inconsistency, with no
// box; a stored slip is viewed, never made again; the later titles are viewed as chosen.
TEST_F(ListaTitulos, ABatchOfStoredSlipsAsksTheDialogOnceForTheFirstTitle)
{
    const double bol104 = chave("BOL-104"), bol237 = chave("BOL-237"), bol756 = chave("BOL-756");
    for (double c : {bol104, bol237, bol756})
        guarda(c);
    const struct
    {
        const char* caso;
        bool falha; // the first title's account registers with a service not configured
        std::vector<double> marcados;
    } casos[] = {
        {"a primeira falha", true, {bol104, bol237, bol756}},
        {"todas guardadas", false, {bol237, bol756}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        aberturas.abertos.clear();
        exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = NULL");
        exec("DELETE FROM NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA");
        pesquisaBoletos();
        db::TQuery& q = *lista->Q_Titulo_Receber;
        for (double m : c.marcados) {
            ASSERT_TRUE(q.Locate(u"CHAVE"_s, m));
            ASSERT_TRUE(marca(q.FieldByName(u"NUMERO_TITULO"_s).AsString().toLatin1().constData()));
        }
        // the first ticked title in the grid's order is the one the dialog is shown for
        double primeiro = 0;
        for (q.First(); !q.Eof() && primeiro == 0; q.Next())
            if (q.FieldByName(u"CHECK"_s).AsInteger() == 1) primeiro = q.FieldByName(u"CHAVE"_s).AsFloat();
        if (c.falha)
            exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
                 "(SELECT SEQUENCIAL_CONTA_CORRENTE FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                 "SEQUENCIAL_TITULO_RECEBER = :C)",
                 {{"C", Value(primeiro)}});
        Script.Expect(mtConfirmation, u"Confirma a geração dos boletos dos Títulos selecionados?"_s)
            .Answer(mrYes);
        int mostrados = 0;
        bool lote = false, fechou = false;
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe_Boleto"_s, [&](TForm& f) {
            ++mostrados;
            TF_Titulo_Receber_Novo_Detalhe_Boleto& d = *F_Titulo_Receber_Novo_Detalhe_Boleto;
            lote = d.ImpressaoBoletoPelaTelaTituloReceber;
            EXPECT_TRUE(d.edtDataBase->ReadOnly()) << "no new slip in this batch: nothing to ask";
            d.B_Visualiza->Click();
            fechou = f.ModalResult() != mrNone;
            if (!fechou) f.Close();
        });
        lista->b_BoletoClick(lista->b_Boleto);
        Script.Verify();
        EXPECT_EQ(mostrados, 1);
        EXPECT_TRUE(lote) << "the dialog runs in batch mode";
        EXPECT_TRUE(fechou) << "and closes after its action";
        EXPECT_EQ(lista->ImprimeVisualiza, u"V"_s);
        for (double m : c.marcados)
            EXPECT_EQ(boletos(m), 1) << "a stored slip is viewed, not made again: " << m;
        // every stored slip viewed but the failing one's
        EXPECT_EQ(aberturas.abertos.size(), c.marcados.size() - (c.falha ? 1 : 0))
            << aberturas.abertos.join(u' ').toStdString();
        for (double m : c.marcados) {
            const QStringList i = inconsistencias(m);
            if (c.falha && m == primeiro) {
                ASSERT_EQ(i.size(), 1);
                EXPECT_TRUE(i[0].contains(u"não está configurado"_s)) << i[0].toStdString();
            } else {
                EXPECT_TRUE(i.isEmpty()) << m;
            }
        }
    }
}

// A tick marks the title for the batch and changes nothing else of it: a due date on Sunday
// 20/12/2026, which saving the title would move to Monday, stays as it is.
TEST_F(ListaTitulos, ATickChangesNothingOfTheTitle)
{
    const double bol341 = chave("BOL-341");
    exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TO_DATE('20/12/2026', 'DD/MM/YYYY') WHERE "
         "SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(bol341)}});
    pesquisaBoletos();
    ASSERT_TRUE(marca("BOL-341"));
    db::TQuery& q = *lista->Q_Titulo_Receber;
    ASSERT_TRUE(q.Locate(u"CHAVE"_s, bol341));
    EXPECT_EQ(q.FieldByName(u"CHECK"_s).AsInteger(), 1);
    EXPECT_EQ(q.FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime().date(), QDate(2026, 12, 20));
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_EQ(
        dbserver::toText(session->scalar("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM "
                                         "NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                                         {{"C", Value(bol341)}}),
                         session->nls()),
        "20/12/2026");
}

// The export: a header and one line per title, values with a point and two decimals, nothing quoted;
// a file that cannot be written leaves what the folder held.
TEST_F(ListaTitulos, ExportReadBackAndAFailedWriteLeavesNothing)
{
    const double bol001 = chave("BOL-001");
    exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET VALOR = 1234.5 WHERE SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(bol001)}});
    exec("UPDATE NIMBO_FIN.CLIENTE SET RAZAO_SOCIAL = 'FRIGORÍFICO BOI GORDO, FILIAL' WHERE CODIGO_CLIENTE = "
         "(SELECT CODIGO_CLIENTE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C)",
         {{"C", Value(bol001)}});
    pesquisaBoletos();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString nome = pasta.filePath(u"titulos"_s);

    Script.ExpectFile(FileRequest::Save).Answer(nome);
    Script.Expect(mtInformation, u"Arquivo gerado !"_s);
    lista->b_exportarClick(lista->b_exportar);
    Script.Verify();
    QFile f(nome + u".csv"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bruto = f.readAll();
    f.close();
    EXPECT_TRUE(bruto.contains("Esp\xE9"
                               "cie Cobran\xE7"
                               "a \r\n"))
        << "written in the ANSI code page";
    const QStringList linhas = QString::fromLatin1(bruto).split(u"\r\n"_s, Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.value(0),
              u"Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,Vencimento "
              u",Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, Espécie Cobrança "_s);
    EXPECT_EQ(linhas.size() - 1, lista->Q_Titulo_Receber->RecordCount());
    QString linha001;
    for (const QString& l : linhas)
        if (l.contains(u",BOL-001,"_s)) linha001 = l;
    ASSERT_FALSE(linha001.isEmpty());
    const QStringList campos = linha001.split(u','); // the comma of the name makes one column more
    ASSERT_EQ(campos.size(), 16) << linha001.toStdString();
    EXPECT_EQ(campos[1], QString::number(qint64(bol001)));
    EXPECT_EQ(campos[3], u"BOL-001"_s);
    EXPECT_EQ(campos[4] + u","_s + campos[5], u"FRIGORÍFICO BOI GORDO, FILIAL"_s);
    EXPECT_EQ(campos[11], u"1234.50"_s);
    EXPECT_EQ(campos[13], u"0.00"_s);
    EXPECT_TRUE(QDate::fromString(campos[9], u"dd/MM/yyyy"_s).isValid()) << campos[9].toStdString();

    // a name the export cannot take (a folder of that name): nothing half written is left beside it
    ASSERT_TRUE(QDir(pasta.path()).mkdir(u"ocupado.csv"_s));
    Script.ExpectFile(FileRequest::Save).Answer(pasta.filePath(u"ocupado"_s));
    EXPECT_THROW(lista->b_exportarClick(lista->b_exportar), Exception);
    Script.Verify();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"ocupado.csv"_s, u"titulos.csv"_s}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bruto);
    f.close();

    // refusals: no name, an empty list, a cancelled choice
    Script.ExpectFile(FileRequest::Save).Answer(u" "_s);
    Script.Expect(mtError, u"ATENÇÃO: Escolha um arquivo de saída válido !"_s);
    EXPECT_THROW(lista->b_exportarClick(lista->b_exportar), EAbort);
    lista->Word_Search->SetText(u"NÃO EXISTE"_s);
    lista->B_Pesquisa->Click();
    Script.ExpectFile(FileRequest::Save).Answer(nome);
    Script.Expect(mtInformation, u"Não há dados para serem gerados !"_s);
    EXPECT_THROW(lista->b_exportarClick(lista->b_exportar), EAbort);
    Script.ExpectFile(FileRequest::Save).Cancel();
    lista->b_exportarClick(lista->b_exportar);
    Script.Verify();
}

// The listing: the search's boxes and company, one line per title, the totals of the three amounts.
TEST_F(ListaTitulos, ListingTotalsTheList)
{
    pesquisaBoletos();
    lista->B_PrintClick(nullptr);
    ASSERT_TRUE(lista->ListagemTitulos);
    TRelatorioListaTituloReceber& r = *lista->ListagemTitulos;
    EXPECT_TRUE(r.myCheckBox1->Checked && r.myCheckBox2->Checked && r.myCheckBox3->Checked);
    EXPECT_EQ(r.ppLblEmpresa->Caption, u"<Todas>"_s);
    double total = 0;
    db::TQuery& q = *lista->Q_Titulo_Receber;
    for (q.First(); !q.Eof(); q.Next())
        total += q.FieldByName(u"VALOR"_s).AsFloat();
    const QString texto = r.ppRelatorio.Layout().dumpText();
    EXPECT_TRUE(texto.contains(u"Listagem de Títulos a Receber"_s));
    EXPECT_TRUE(texto.contains(u"BOL-237"_s));
    EXPECT_TRUE(texto.contains(db::FormatFloat(u"##,##0.00"_s, total))) << texto.toStdString();
}

} // namespace

#include "test_lista_titulo_receber.moc"
