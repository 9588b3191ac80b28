// Slip production per title over the demo database: the reuse of stored slips, the nosso número in
// its own transaction, the marks of the invoicing origin, the end-of-call merge printed (a print
// queue of the test) or opened (the desktop's opener captured), the stored slips given back, the
// slip e-mail queued, and the approval check with its divergences.

#include "platform/com/Automation.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/dbserver/Functions.h"
#include "platform/pdf/PdfMerge.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Application.h"
#include "src/banking/HomologacaoBoleto.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_Rel_DivergenciaHomologacao.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/Implantacao.h"
#include "tests/support/PluginScreen.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Value;

class AbreArquivoCapturado : public QObject
{
    Q_OBJECT
public:
    QStringList abertos;
public Q_SLOTS:
    void abrir(const QUrl& url) { abertos << url.toLocalFile(); }
};

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

Value blob(const std::string& b)
{
    return Value(dbserver::Blob{std::vector<std::uint8_t>(b.begin(), b.end())});
}

// A value read by the test's own session, as text or as a number.
struct Lido
{
    Value v;
    const dbserver::Nls* nls;
    std::string toString() const { return v.isNull() ? std::string() : dbserver::toText(v, *nls); }
    double toDouble() const { return v.isText() ? std::stod(v.text()) : v.toDouble(); }
    bool operator==(const Lido& o) const { return v == o.v; }
};

class Producao : public testsupport::PluginScreenTest
{
protected:
    void exec(std::string_view sql, dbserver::Binds b = {}) { session->execute(sql, b); }
    static std::string txt(const Lido& l) { return l.toString(); }
    Lido q(std::string_view sql, const dbserver::Binds& b = {})
    {
        return Lido{session->scalar(sql, b), &session->nls()};
    }
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped()) return;
        // the print queue: lp keeps a copy of each job it is given, whole before it bears its name
        // (lp runs detached: a job read while being copied would be cut)
        ASSERT_TRUE(fila_.isValid());
        const QString lp = fila_.filePath(u"lp"_s);
        QFile f(lp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a; do f=\"$a\"; done\nd=\"$(dirname \"$0\")\"\n"
                "cp \"$f\" \"$d/.copia-$$\" && mv \"$d/.copia-$$\" \"$d/job-$(date +%s%N).pdf\"\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        path_ = qgetenv("PATH");
        qputenv("PATH", fila_.path().toUtf8() + ':' + path_);
        QDesktopServices::setUrlHandler(u"file"_s, &abertos_, "abrir");
        // the company e-mails its slips to the clients' financial addresses
        session->executeScript(R"(
UPDATE NIMBO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1, ID_AUTO_TEXTO = 1 WHERE CODIGO_EMPRESA = 1;
UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 101 WHERE CODIGO_CLIENTE = 9101;
UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 103 WHERE CODIGO_CLIENTE = 9103;
UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 106 WHERE CODIGO_CLIENTE IN (9102, 9104, 9105);
)");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        if (!path_.isEmpty()) qputenv("PATH", path_);
        PluginScreenTest::TearDown();
    }

    double chave(const char* numero)
    {
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
                {{"N", Value(std::string(numero))}})
            .toDouble();
    }
    void lista(std::initializer_list<const char*> numeros)
    {
        LimpaClausulaIn(10);
        for (const char* n : numeros)
            GravaClausulaIn(10, chave(n));
    }
    std::string valor(const std::string& sql, const char* numero)
    {
        const Lido v = q(sql, {{"C", Value(chave(numero))}});
        return v.v.isNull() ? std::string("<null>") : v.toString();
    }
    int guardados(const char* numero)
    {
        return std::stoi(
            valor("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                  numero));
    }
    int notificacoes()
    {
        return int(
            q("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO WHERE TABELA = 'NIMBO_FIN.TITULO_RECEBER'").toDouble());
    }
    std::unique_ptr<TF_eDocImpressaoBoleto> produtor()
    {
        auto p = std::make_unique<TF_eDocImpressaoBoleto>(Application);
        return p;
    }
    bool gera(TF_eDocImpressaoBoleto& p, const QString& operacao, bool regerar, bool enviar = false,
              const QString& origem = u"M"_s)
    {
        return p.GerarBoleto(origem, operacao, 0, base, u"segunda via"_s, regerar, enviar, false);
    }
    // The print jobs the queue received, once lp has copied them.
    QStringList trabalhos(int esperados)
    {
        QElapsedTimer t;
        t.start();
        QStringList j;
        do {
            j = QDir(fila_.path()).entryList({u"job-*.pdf"_s}, QDir::Files, QDir::Name);
            if (j.size() >= esperados) break;
            QThread::msleep(20);
        } while (t.elapsed() < 5000);
        for (QString& n : j)
            n = fila_.filePath(n);
        return j;
    }
    static QString textoPagina(const QString& pdf, int pagina)
    {
        QProcess p;
        p.start(u"pdftotext"_s,
                {u"-f"_s, QString::number(pagina), u"-l"_s, QString::number(pagina), pdf, u"-"_s});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(u"\\s"_s));
    }

    const QDateTime base{QDate(2026, 12, 15), QTime()};
    AbreArquivoCapturado abertos_;
    QTemporaryDir fila_;
    QByteArray path_;
};

// A stored slip is handed out again instead of being made anew, unless the call regenerates; a title
// without one gets a new slip whatever the operation.
TEST_F(Producao, StoredSlipsAreReusedUnlessRegenerated)
{
    auto p = produtor();
    lista({"BOL-341"});
    ASSERT_TRUE(gera(*p, u"I"_s, true));
    EXPECT_EQ(guardados("BOL-341"), 1);
    const std::string linha = valor(
        "SELECT LINHA_DIGITAVEL_BOLETO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
        "BOL-341");
    EXPECT_EQ(linha.size(), 54u);
    EXPECT_EQ(
        valor("SELECT LINHA_DIGITAVEL || '|' || ORIGEM || '|' || VALOR_BOLETO || '|' || JUSTIFICATIVA || "
              "'|' || NOSSO_NUMERO FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :C",
              "BOL-341"),
        linha + "|M|845,9|segunda via|" + p->NumeroBoletoTitulo().toStdString());
    EXPECT_EQ(trabalhos(1).size(), 1);

    // print again: no nosso número drawn, nothing stored, the stored PDF printed
    exec(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :C",
        {{"C", Value(chave("BOL-341"))}});
    const std::string contador =
        valor("SELECT NUMERO_BOLETO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 341 AND :C > 0", "BOL-341");
    EXPECT_TRUE(gera(*p, u"I"_s, false));
    EXPECT_EQ(guardados("BOL-341"), 1);
    EXPECT_EQ(
        valor("SELECT NUMERO_TITULO_BANCO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
              "BOL-341"),
        "<null>");
    EXPECT_EQ(
        valor("SELECT NUMERO_BOLETO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 341 AND :C > 0", "BOL-341"),
        contador);
    const QStringList j = trabalhos(2);
    ASSERT_EQ(j.size(), 2);
    EXPECT_EQ(pdf::pageCount(j[1]), 1);

    // deliver: the stored slip is e-mailed again, nothing new is made
    EXPECT_TRUE(gera(*p, u"N"_s, false, true));
    EXPECT_EQ(guardados("BOL-341"), 1);
    EXPECT_EQ(notificacoes(), 1);

    EXPECT_TRUE(gera(*p, u"N"_s, true));
    EXPECT_EQ(guardados("BOL-341"), 2);

    lista({"BOL-756"});
    for (const QString& operacao : {u"N"_s, u"V"_s}) {
        EXPECT_TRUE(gera(*p, operacao, false)) << s(operacao);
    }
    EXPECT_EQ(guardados("BOL-756"), 1) << "made once, then reused";
    // none of the call's files is left in the process's folder; the merged file is the viewer's
    EXPECT_EQ(QDir(shell::tempFolder()).entryList({u"Tit*"_s}, QDir::Files), QStringList{});
}

TEST_F(Producao, ASupplierAuthorisedTitleStopsRegenerationForTheRestOfTheCall)
{
    auto p = produtor();
    lista({"BOL-001", "BOL-104", "BOL-237"});
    ASSERT_TRUE(gera(*p, u"V"_s, true));
    exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT-77' "
         "WHERE SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(chave("BOL-104"))}});
    EXPECT_TRUE(gera(*p, u"V"_s, true));
    EXPECT_EQ(guardados("BOL-001"), 2);
    EXPECT_EQ(guardados("BOL-104"), 1);
    EXPECT_EQ(guardados("BOL-237"), 1);
}

// Refusals of a call: each stops the call, as an error box outside batch mode and as an exception
// in it; a title not approved refuses only when the typeable line is not all the caller wants.
TEST_F(Producao, Refusals)
{
    auto p = produtor();
    lista({});
    Script.Expect(mtError, u"Não há boletos a serem impressos!"_s);
    EXPECT_THROW(gera(*p, u"V"_s, true), EAbort);
    lista({"BOL-756"});
    exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = 'P' WHERE SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(chave("BOL-756"))}});
    p->ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_THROW(
        try { gera(*p, u"V"_s, true); } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de "
                                   "Notas de Saída não autorizada!");
            throw;
        },
        Exception);
    EXPECT_EQ(guardados("BOL-756"), 0);
    p->Faturamento = 1;
    EXPECT_TRUE(p->GerarBoleto(u"M"_s, u"V"_s, 0, base, QString(), true, false, true));
    EXPECT_EQ(guardados("BOL-756"), 1);
    EXPECT_EQ(trabalhos(0).size(), 0) << "no merge with Faturamento set";

    exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET CODIGO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(chave("BOL-756"))}});
    p->ImpressaoBoletoPelaTelaTituloReceber = false;
    Script.Expect(mtError, u"O título referente a nota  não esta relacionado a nenhum banco!"_s);
    EXPECT_THROW(gera(*p, u"V"_s, true), EAbort);
}

// The nosso número is committed by its own transaction before the slip is made; an error of it is
// rolled back and ends the call, and the titles before keep their stored slips.
TEST_F(Producao, AFailingTitleKeepsTheSlipsOfTheTitlesBefore)
{
    // the server draws BOL-756's number from its bank's counter, then fails to give it to the title
    exec(
        "UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :C",
        {{"C", Value(chave("BOL-756"))}});
    session->executeScript(R"(
CREATE OR REPLACE TRIGGER NIMBO_FIN.TG_TESTE_NOSSO_NUMERO
  AFTER UPDATE ON NIMBO_FIN.TITULO_RECEBER
  FOR EACH ROW
BEGIN
  INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME)
  SELECT 756, 'RECUSADO' FROM DUAL
   WHERE :NEW.CODIGO_BANCO = 756 AND :NEW.NUMERO_TITULO_BANCO IS NOT NULL AND :OLD.NUMERO_TITULO_BANCO IS NULL;
END;
/
)");
    const std::string contador =
        txt(q("SELECT NVL(NUMERO_BOLETO, 0) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 756"));
    auto p = produtor();
    lista({"BOL-341", "BOL-756"});
    EXPECT_ANY_THROW(gera(*p, u"V"_s, true));
    EXPECT_FALSE(database().InTransaction());
    EXPECT_EQ(txt(q("SELECT NVL(NUMERO_BOLETO, 0) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 756")), contador)
        << "the drawn number is rolled back";
    EXPECT_EQ(guardados("BOL-341"), 1);
    EXPECT_EQ(guardados("BOL-756"), 0);
    EXPECT_NE(
        valor("SELECT NUMERO_TITULO_BANCO FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
              "BOL-341"),
        "<null>");
    EXPECT_EQ(trabalhos(0).size(), 0);
}

TEST_F(Producao, AnOutsideComponentAccountEndsTheCallSilently)
{
    exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1 WHERE NOME = 'CAIXA COBRANÇA SIGCB'");
    exec("UPDATE NIMBO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = 'C:\\CobreBemX\\Imagens' WHERE "
         "CODIGO_EMPRESA = 1");
    auto p = produtor();
    exec("UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '812345678' WHERE "
         "SEQUENCIAL_TITULO_RECEBER = :C",
         {{"C", Value(chave("BOL-104"))}});
    const QStringList antes = QDir(shell::tempFolder()).entryList(QDir::Files);
    lista({"BOL-001", "BOL-104", "BOL-237"});
    EXPECT_THROW(gera(*p, u"V"_s, true, true), EAbort);
    ASSERT_TRUE(p->CobreBemX);
    const com::TAutomationObject& doc = p->CobreBemX->Colecao(u"DocumentosCobranca"_s).Item(0);
    EXPECT_EQ(doc.Get(u"NossoNumero"_s).toString(), u"12345678"_s) << "bank 104 drops the first character";
    EXPECT_TRUE(doc.Get(u"CalculaDacNossoNumero"_s).toBool());
    EXPECT_EQ(guardados("BOL-001"), 1);
    EXPECT_EQ(guardados("BOL-104"), 0);
    EXPECT_EQ(guardados("BOL-237"), 0);
    // the component printed the one slip, without preview, and left no file behind
    const QStringList j = trabalhos(1);
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(pdf::pageCount(j[0]), 1);
    EXPECT_TRUE(textoPagina(j[0], 1).contains(u"12345678"_s));
    EXPECT_EQ(abertos_.abertos.size(), 0);
    EXPECT_EQ(QDir(shell::tempFolder()).entryList(QDir::Files), antes);
}

// What the outside component is handed for the current title: the account with its agency digit
// only when there is one, the image folder with one final backslash, the bank's own layout when it
// has one; the refusals of a missing image folder and of an empty nosso número.
TEST_F(Producao, TheOutsideComponentIsHandedTheTitleAndItsAccount)
{
    exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1 WHERE NOME = 'CAIXA COBRANÇA SIGCB'");
    auto p = produtor();
    lista({"BOL-104"});
    auto prepara = [&] {
        p->AbreTitulosBoleto(u"M"_s, 0, base);
        p->AbreConsultasCompanheiras();
    };
    struct Caso
    {
        const char* pasta;
        const char* digitoAgencia;
        const char* html;
        const char* agencia;
        const char* layout;
    };
    const Caso casos[] = {
        {"C:\\CBX", "7", nullptr, "-7", "CarnetReciboTopo"},
        {"C:\\CBX\\", " ", "<html>recibo</html>", "", "PadraoReciboPersonalizado"},
    };
    int impressos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        exec("UPDATE NIMBO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = :P WHERE CODIGO_EMPRESA = 1",
             {{"P", Value(std::string(c.pasta))}});
        exec("UPDATE NIMBO_FIN.AGENCIA SET DIGITO_AGENCIA = :D WHERE SEQUENCIAL_AGENCIA = (SELECT "
             "SEQUENCIAL_AGENCIA FROM NIMBO_FIN.CONTA_CORRENTE WHERE NOME = 'CAIXA COBRANÇA SIGCB')",
             {{"D", Value(std::string(c.digitoAgencia))}});
        exec("UPDATE NIMBO_FIN.BANCO SET HTML_BOLETO_COBREBEMX = :H WHERE CODIGO_BANCO = 104",
             {{"H", c.html ? Value(std::string(c.html)) : Value()}});
        prepara();
        p->ImprimirBoletoCobreBemX(u"12345678"_s);
        ++impressos;
        const com::TAutomationObject& cbx = *p->CobreBemX;
        const com::TAutomationObject& imp = cbx.Objeto(u"PadroesBoleto"_s).Objeto(u"PadroesBoletoImpresso"_s);
        EXPECT_EQ(imp.Get(u"ArquivoLogotipo"_s).toString(), u"C:\\CBX\\BannerCBX.gif"_s);
        EXPECT_EQ(imp.Get(u"CaminhoImagensCodigoBarras"_s).toString(), u"C:\\CBX\\"_s);
        EXPECT_EQ(imp.Get(u"MargemSuperior"_s).toInt(), 3);
        EXPECT_EQ(imp.Get(u"LayoutBoleto"_s).toString(), QString::fromLatin1(c.layout));
        EXPECT_EQ(imp.Get(u"HTMLReciboPersonalizado"_s).toString(),
                  QString::fromLatin1(c.html ? c.html : ""));
        EXPECT_TRUE(cbx.Get(u"CodigoAgencia"_s).toString().endsWith(QString::fromLatin1(c.agencia)));
        EXPECT_EQ(cbx.Get(u"CodigoAgencia"_s).toString().contains(u'-'), *c.agencia != 0);
        EXPECT_EQ(cbx.Get(u"InicioNossoNumero"_s).toString() + cbx.Get(u"FimNossoNumero"_s).toString() +
                      cbx.Get(u"ProximoNossoNumero"_s).toString(),
                  u"142"_s);
        const com::TAutomationObject& email = cbx.Objeto(u"PadroesBoleto"_s).Objeto(u"PadroesBoletoEmail"_s);
        EXPECT_EQ(email.Objeto(u"SMTP"_s).Get(u"Servidor"_s).toString(), u"localhost"_s);
        EXPECT_EQ(email.Objeto(u"SMTP"_s).Get(u"Porta"_s).toInt(), 25);
        EXPECT_EQ(email.Objeto(u"PadroesEmail"_s).Get(u"Assunto"_s).toString(), u"Boleto de Cobrança"_s);
        const com::TAutomationCollection& docs = cbx.Colecao(u"DocumentosCobranca"_s);
        ASSERT_EQ(docs.Count(), 1);
        const com::TAutomationObject& d = docs.Item(0);
        EXPECT_EQ(d.Get(u"DataDocumento"_s).toString(), db::Now().date().toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(d.Get(u"ValorDocumento"_s).toDouble(),
                  p->Q_Impressao_Boleto_Laser->FieldByName(u"VALOR"_s).AsFloat());
        EXPECT_EQ(d.Colecao(u"EnderecosEmailSacado"_s).Item(0).Get(u"Nome"_s), d.Get(u"NomeSacado"_s));
        EXPECT_EQ(d.Objeto(u"ControleProcessamentoDocumento"_s).Get(u"Imprime"_s).toInt(), 0);
    }
    EXPECT_EQ(trabalhos(impressos).size(), impressos);

    // refusals: outside batch mode a box and a silent abort, in it the text as the error
    prepara();
    Script.Expect(mtError, u"Nosso Número em branco ou Inválido (0000)"_s);
    EXPECT_THROW(p->ImprimirBoletoCobreBemX(u"0000"_s), EAbort);
    EXPECT_THROW(p->ImprimirBoletoCobreBemX(u"12A4"_s), EConvertError);
    exec("UPDATE NIMBO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = NULL WHERE CODIGO_EMPRESA = 1");
    prepara();
    Script.Expect(mtError, u"É necessário informar o caminho das imagens nos Parâmetros Financeiro! "_s);
    EXPECT_THROW(p->ImprimirBoletoCobreBemX(u"12345678"_s), EAbort);
    p->ImpressaoBoletoPelaTelaTituloReceber = true;
    try {
        p->ImprimirBoletoCobreBemX(u"12345678"_s);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"É necessário informar o caminho das imagens nos Parâmetros Financeiro!"_s);
    }
    EXPECT_EQ(trabalhos(impressos).size(), impressos) << "nothing printed after a refusal";
}

// The invoicing origin: a species that neither prints nor sends its slips on invoicing is stored and
// left out of the e-mail and the merge; a failed e-mail clears the end-print mark until a later
// title sets it again.
TEST_F(Producao, InvoicingOriginMarks)
{
    session->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, DATA_EMISSAO, VALOR_TOTAL)
  VALUES (NIMBO_MAT.SQ_NOTA_SAIDA.NEXTVAL, 1, 60001, '1', TRUNC(SYSDATE), 7320.40);
INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA)
  SELECT T.SEQUENCIAL_TITULO_RECEBER, N.SEQUENCIAL_NOTA_SAIDA FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_MAT.NOTA_SAIDA N
   WHERE T.NUMERO_TITULO = 'BOL-001' AND N.NOTA_SAIDA = 60001;
)");
    auto notas = [&] {
        LimpaClausulaIn(9);
        for (int n : {58812, 60001})
            GravaClausulaIn(9,
                            q("SELECT SEQUENCIAL_NOTA_SAIDA FROM NIMBO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :N",
                              {{"N", Value(double(n))}})
                                .toDouble());
    };
    notas();
    auto p = produtor();
    exec("UPDATE NIMBO_FIN.ESPECIE_COBRANCA SET NAO_EMITE_BOLETO_FATURAMENTO = 1");
    // the end-print mark starts False and nothing sets it
    EXPECT_TRUE(gera(*p, u"N"_s, true, true, u"A"_s));
    EXPECT_EQ(guardados("BOL-237"), 1);
    EXPECT_EQ(guardados("BOL-001"), 1);
    EXPECT_EQ(notificacoes(), 0);
    EXPECT_EQ(trabalhos(0).size(), 0);

    // the first title's message outgrows the queue's column: its e-mail fails, the second's goes
    exec("UPDATE NIMBO_FIN.ESPECIE_COBRANCA SET NAO_EMITE_BOLETO_FATURAMENTO = 0");
    QString tags;
    for (int i = 0; i < 110; ++i)
        tags += u"<CLIENTE_RAZAO_SOCIAL>"_s;
    exec("UPDATE NIMBO.AUTO_TEXTO SET MENSAGEM = :M WHERE ID_AUTO_TEXTO = 1", {{"M", Value(s(tags))}});
    Script.ExpectContaining(mtError, u"Erro ao gerar Notificação. Erro: "_s);
    EXPECT_TRUE(gera(*p, u"N"_s, true, true, u"A"_s)) << "the result is the merge's";
    EXPECT_EQ(guardados("BOL-237"), 2);
    EXPECT_EQ(guardados("BOL-001"), 2);
    EXPECT_EQ(notificacoes(), 1);
    const QStringList j = trabalhos(1);
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(pdf::pageCount(j[0]), 2);

    // the invoicing entry hands the stored slips out again and prints them
    notas();
    EXPECT_TRUE(p->GerenciarGeracaoBoleto(opVisualizar, false, false));
    EXPECT_EQ(guardados("BOL-237"), 2);
    EXPECT_EQ(guardados("BOL-001"), 2);
    EXPECT_EQ(trabalhos(2).size(), 2);
}

// The merged file holds the call's slips in the statement's order, one page each, each page with its
// title's typeable line; the fonts are stored once.
TEST_F(Producao, TheMergedFileHoldsTheListedSlipsInOrder)
{
    auto p = produtor();
    p->Imprimir = 0;
    lista({"BOL-756", "BOL-001", "BOL-237"});
    ASSERT_TRUE(gera(*p, u"V"_s, true));
    ASSERT_EQ(abertos_.abertos.size(), 1);
    const QString mesclado = abertos_.abertos[0];
    EXPECT_EQ(QFileInfo(mesclado).fileName(), u"Merge.pdf"_s);
    EXPECT_EQ(QFileInfo(mesclado).absolutePath() + u'/', shell::tempFolder());
    ASSERT_EQ(pdf::pageCount(mesclado), 3);
    int pagina = 1;
    for (const char* n : {"BOL-001", "BOL-237", "BOL-756"}) {
        const QString linha =
            QString::fromStdString(valor("SELECT LINHA_DIGITAVEL_BOLETO FROM NIMBO_FIN.TITULO_RECEBER "
                                         "WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                                         n))
                .remove(u' ');
        EXPECT_TRUE(textoPagina(mesclado, pagina).contains(linha)) << n << " on page " << pagina;
        ++pagina;
    }
    EXPECT_LT(QFileInfo(mesclado).size(), 3 * 60 * 1024);
}

TEST_F(Producao, StoredSlipsGivenBack)
{
    auto p = produtor();
    const double k = chave("BOL-001");
    EXPECT_EQ(p->carregarBoleto(k), QString());
    EXPECT_FALSE(p->ExisteBoletoGerado(k));
    EXPECT_FALSE(p->ImprimeBoletoGerado(k, true));
    // three slips of one second; the last inserted is the newest
    for (const char* nome : {"um.pdf", "dois.pdf", "tres.pdf"})
        exec("INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
             "SEQUENCIAL_TITULO_RECEBER, "
             "NOME_ARQUIVO, BOLETO_IMPRESSO, DATA_CRIACAO) VALUES "
             "(NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, "
             ":C, :N, :B, TO_DATE('15/12/2026 09:00:00', 'DD/MM/YYYY HH24:MI:SS'))",
             {{"C", Value(k)}, {"N", Value(std::string(nome))}, {"B", blob(std::string("%PDF ") + nome)}});
    EXPECT_TRUE(p->ExisteBoletoGerado(k));
    const QString c = p->carregarBoleto(k);
    EXPECT_EQ(QFileInfo(c).fileName(), u"tres.pdf"_s);
    EXPECT_EQ(QFileInfo(c).absolutePath() + u'/', shell::tempFolder());
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF tres.pdf"));
    // the folder is the process's own
    EXPECT_EQ(QFileInfo(shell::tempFolder()).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther |
                   QFileDevice::WriteGroup),
              QFileDevice::Permissions());

    // a name from the row cannot leave the folder; an empty one is made of the key and the time
    exec("INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, "
         "NOME_ARQUIVO, BOLETO_IMPRESSO, DATA_CRIACAO) VALUES (999001, :C, '../../etc/x.pdf', :B, SYSDATE + "
         "1)",
         {{"C", Value(k)}, {"B", blob("%PDF x")}});
    EXPECT_EQ(QFileInfo(p->carregarBoleto(k)).absolutePath() + u'/', shell::tempFolder());
    exec("UPDATE NIMBO_FIN.TITULO_RECEBER_BOLETO SET NOME_ARQUIVO = '  ' WHERE ID_TITULO_RECEBER_BOLETO = "
         "999001");
    EXPECT_EQ(QFileInfo(p->carregarBoleto(k)).fileName(),
              u"Tit%1%2.pdf"_s.arg(qint64(k)).arg(db::Now().toString(u"ddMMyyyyhhmmss"_s)));

    // a stored slip that cannot be written back counts as none
    const QString nome = u"Tit%1%2.pdf"_s.arg(qint64(k)).arg(db::Now().toString(u"ddMMyyyyhhmmss"_s));
    QFile::remove(shell::tempFolder() + nome);
    ASSERT_TRUE(QDir(shell::tempFolder()).mkdir(nome));
    EXPECT_EQ(p->carregarBoleto(k), QString());
    EXPECT_FALSE(p->ImprimeBoletoGerado(k, true));
    ASSERT_TRUE(QDir(shell::tempFolder()).rmdir(nome));

    EXPECT_TRUE(p->ImprimeBoletoGerado(k, true));
    EXPECT_EQ(abertos_.abertos.size(), 1);
    EXPECT_TRUE(p->ImprimeBoletoGerado(k, false));
    EXPECT_EQ(trabalhos(1).size(), 1);

    // an empty list: a box outside batch mode, a False result in it
    Script.Expect(mtInformation, u"Nenhum Boleto a Ser Impresso!"_s);
    EXPECT_TRUE(p->ImprimeBoletosGerados({}));
    p->ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_FALSE(p->ImprimeBoletosGerados({}));
    EXPECT_FALSE(p->ImprimeBoletosGerados({u"/nao/existe.pdf"_s}));
    p->ImpressaoBoletoPelaTelaTituloReceber = false;

    // a user whose documents are only viewed gets the merge opened though printing was asked
    exec("UPDATE NIMBO_RH.FUNCIONARIO SET MODO_EMISSAO_DOCUMENTO_EDOC = 'V' WHERE ROWNUM = 1");
    exec("UPDATE NIMBO_RH.FUNCIONARIO SET USERNAME = USER WHERE MODO_EMISSAO_DOCUMENTO_EDOC = 'V'");
    lista({"BOL-237"});
    ASSERT_TRUE(gera(*p, u"I"_s, true));
    EXPECT_EQ(abertos_.abertos.size(), 2);
    EXPECT_EQ(trabalhos(1).size(), 1);
}

TEST_F(Producao, APefinItemsSlipIsStoredOnTheItem)
{
    exec("INSERT INTO NIMBO_FIN.SERASA_PEFIN_ITEM (ID_SERASA_PEFIN_ITEM, SEQUENCIAL_TITULO_RECEBER) "
         "VALUES (77, :C)",
         {{"C", Value(chave("BOL-104"))}});
    auto p = produtor();
    p->ID_SERASA_PEFIN_ITEM = 77;
    lista({"BOL-104"});
    ASSERT_TRUE(gera(*p, u"V"_s, true));
    EXPECT_EQ(guardados("BOL-104"), 0);
    EXPECT_EQ(valor("SELECT LINHA_DIGITAVEL_BOLETO FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                    "SEQUENCIAL_TITULO_RECEBER = :C",
                    "BOL-104"),
              "<null>");
    const std::string item =
        q("SELECT LINHA_DIGITAVEL || '|' || NOME_ARQUIVO || '|' || LOCAL_PAGAMENTO "
          "|| '|' || NVL2(BOLETO_IMPRESSO, 'pdf', 'nada') FROM NIMBO_FIN.SERASA_PEFIN_ITEM "
          "WHERE ID_SERASA_PEFIN_ITEM = 77")
            .toString();
    EXPECT_EQ(item.substr(0, 54).size(), 54u);
    EXPECT_NE(item.find("|Tit"), std::string::npos) << item;
    EXPECT_EQ(item.substr(item.size() - 4), "|pdf");
}

// The slip's e-mail: the payer entity's financial addresses, the company's template with its tags,
// the PDF attached.
TEST_F(Producao, TheSlipsEmailIsQueuedForThePayer)
{
    auto p = produtor();
    const double k = chave("BOL-001");
    EXPECT_TRUE(p->GerarNotificacaoEnvioBoleto(k, false));
    EXPECT_EQ(notificacoes(), 0);
    lista({"BOL-001"});
    ASSERT_TRUE(gera(*p, u"V"_s, true, true));
    ASSERT_EQ(notificacoes(), 1);
    const std::string fila =
        q("SELECT DESTINATARIO || '|' || REMETENTE || '|' || ASSUNTO || '|' || CHAVE || '|' || "
          "ID_PROCESSO_NOTIFICACAO FROM NIMBO.NOTIFICACAO WHERE TABELA = 'NIMBO_FIN.TITULO_RECEBER'")
            .toString();
    EXPECT_EQ(fila, "financeiro@bompreco.com.br;contasapagar@bompreco.com.br|cobranca@serraazul.com.br|"
                    "Boleto de cobrança - " +
                        q("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").toString() +
                        "|" + std::to_string(qint64(k)) + "|1");
    const std::string mensagem =
        q("SELECT MENSAGEM FROM NIMBO.NOTIFICACAO WHERE TABELA = 'NIMBO_FIN.TITULO_RECEBER'").toString();
    EXPECT_NE(mensagem.find("SUPERMERCADO ESTRELA DE GOIÁS LTDA"), std::string::npos);
    EXPECT_EQ(mensagem.find('<'), std::string::npos) << mensagem;
    EXPECT_EQ(q("SELECT A.NOME_ARQUIVO FROM NIMBO.NOTIFICACAO_ANEXO A").toString(),
              q("SELECT NOME_ARQUIVO FROM NIMBO_FIN.TITULO_RECEBER_BOLETO").toString());
    EXPECT_TRUE(q("SELECT ANEXO FROM NIMBO.NOTIFICACAO_ANEXO") ==
                q("SELECT BOLETO_IMPRESSO FROM NIMBO_FIN.TITULO_RECEBER_BOLETO"));

    // a title without stored slip and without a path: no attachment, no attachment tag
    const double sem = chave("BOL-237");
    EXPECT_TRUE(p->GerarNotificacaoEnvioBoleto(sem, true));
    EXPECT_EQ(notificacoes(), 2);
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO N, NIMBO.NOTIFICACAO_ANEXO A "
                "WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = :C",
                {{"C", Value(std::to_string(qint64(sem)))}})
                  .toDouble(),
              0);
    EXPECT_NE(q("SELECT MENSAGEM FROM NIMBO.NOTIFICACAO WHERE CHAVE = :C",
                {{"C", Value(std::to_string(qint64(sem)))}})
                  .toString()
                  .find("<LISTA_ANEXO>"),
              std::string::npos);

    // no sender, or a company that does not e-mail its slips: nothing queued, True
    exec("UPDATE NIMBO.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = NULL WHERE ID_PROCESSO_NOTIFICACAO = 1");
    EXPECT_TRUE(p->GerarNotificacaoEnvioBoleto(k, true));
    exec("UPDATE NIMBO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 0 WHERE CODIGO_EMPRESA = 1");
    EXPECT_TRUE(p->GerarNotificacaoEnvioBoleto(k, true));
    EXPECT_EQ(notificacoes(), 2);
}

// The approval of a slip configuration: the key written while in approval, one divergence per
// changed setting once approved, each check's findings its own.
class Homologacao : public Producao
{
protected:
    void SetUp() override
    {
        Producao::SetUp();
        if (IsSkipped()) return;
        // the deployment's part of the scrambler's key
        implantacao::definir(QString(47, u'k'), QString());
        // only the approval rows of each test, whatever the demo approved
        exec("DELETE FROM NIMBO_FIN.HOMOLOGACAO_BOLETO");
    }
    // the producer's current title as the check sees it
    void prepara(TF_eDocImpressaoBoleto& p, const char* numero)
    {
        lista({numero});
        p.AbreTitulosBoleto(u"M"_s, 0, base);
        p.AbreConsultasCompanheiras();
        p.PreencheBoletoTitulo(p.Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString(),
                               0);
    }
    void aprovacao(const char* numero, const char* homologado, int versao = 1)
    {
        exec("INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
             "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO, VERSAO_CHAVE_BOLETO) "
             "SELECT NIMBO_FIN.SQ_HOMOLOGACAO_BOLETO.NEXTVAL, ID_ESPECIE_COBRANCA, "
             "SEQUENCIAL_CONTA_CORRENTE, :H, :V FROM NIMBO_FIN.TITULO_RECEBER WHERE "
             "SEQUENCIAL_TITULO_RECEBER = :C",
             {{"C", Value(chave(numero))},
              {"H", homologado ? Value(std::string(homologado)) : Value()},
              {"V", Value(double(versao))}});
    }
    std::vector<std::string> divergencias(double verificacao)
    {
        std::vector<std::string> r;
        auto c = session->query("SELECT CAMPO_ALTERADO || '|' || VALOR_ANTIGO || '|' || VALOR_NOVO "
                                "FROM NIMBO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO WHERE ID_VERIFICACAO = :V "
                                "ORDER BY CAMPO_ALTERADO",
                                {{"V", Value(verificacao)}});
        while (c->next())
            r.push_back(dbserver::toText(c->value(0), session->nls()));
        return r;
    }
};

TEST_F(Homologacao, TheKeyIsWrittenWhileInApprovalAndComparedOnceApproved)
{
    aprovacao("BOL-001", nullptr);
    auto p = produtor();
    prepara(*p, "BOL-001");
    Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s).Caption(u".:: Advertência ::."_s);
    verificarHomologacaoBoleto(*p);
    const QString guardada =
        QString::fromStdString(q("SELECT CHAVE_BOLETO FROM NIMBO_FIN.HOMOLOGACAO_BOLETO").toString());
    const QString chave = CodificaTexto(u"D"_s, guardada, QString());
    EXPECT_EQ(chave.split(u'|').size(), 58) << s(chave);
    EXPECT_EQ(chave.split(u'|')[11].toStdString(), "BB COBRANÇA ESCRITURAL");
    EXPECT_EQ(q("SELECT HOMOLOGADO || '|' || VERSAO_CHAVE_BOLETO || '|' || USUARIO_CHAVE_BOLETO "
                "FROM NIMBO_FIN.HOMOLOGACAO_BOLETO")
                  .toString(),
              "0|1|" + q("SELECT USER FROM DUAL").toString());
    EXPECT_EQ(q("SELECT COUNT(*) || TIPO FROM NIMBO_FIN.HISTORICO_HOMOLOGACAO GROUP BY TIPO").toString(),
              "1B");
    EXPECT_FALSE(existeDivergenciaHomologacao(p->IdVerificacaoHomologacao));

    // approved: the same configuration has no divergence, one changed setting has one
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 1");
    verificarHomologacaoBoleto(*p);
    EXPECT_TRUE(divergencias(p->IdVerificacaoHomologacao).empty());
    exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET NOME = 'BB COBRANÇA NOVA' WHERE NOME = 'BB COBRANÇA "
         "ESCRITURAL'");
    prepara(*p, "BOL-001");
    verificarHomologacaoBoleto(*p);
    EXPECT_EQ(divergencias(p->IdVerificacaoHomologacao),
              std::vector<std::string>{"Nome Cedente|BB COBRANÇA ESCRITURAL|BB COBRANÇA NOVA"});
    EXPECT_TRUE(existeDivergenciaHomologacao());
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_HOMOLOGACAO").toDouble(), 1)
        << "an approved key is not rewritten";

    // in batch mode the title is refused: no PDF, no stored slip
    p->ImpressaoBoletoPelaTelaTituloReceber = true;
    lista({"BOL-001"});
    EXPECT_FALSE(gera(*p, u"V"_s, true)) << "nothing to merge";
    EXPECT_TRUE(p->VDivergenciaHomologacao);
    EXPECT_EQ(guardados("BOL-001"), 0);
    // outside it the user is told and sees the report of this check
    p->ImpressaoBoletoPelaTelaTituloReceber = false;
    Script.Expect(mtError,
                  u"Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi "
                  u"alterada!"_s);
    Script.WhenModal(QString(), [](TForm& f) { f.Close(); });
    // the refused slip is not made: no box of an empty merge, and the call made nothing
    EXPECT_FALSE(gera(*p, u"V"_s, true));
    Script.Verify();
    EXPECT_TRUE(p->VDivergenciaHomologacao);
    EXPECT_EQ(guardados("BOL-001"), 0);
    EXPECT_EQ(F_Rel_DivergenciaHomologacao, nullptr);
}

// An account whose settings hold characters of the single-byte text beyond Latin-1 (an en dash, a
// euro sign) is checked like any other: its key is stored and read back whole.
TEST_F(Homologacao, SettingsWithAnEnDashOrAEuroSignAreChecked)
{
    aprovacao("BOL-001", nullptr);
    exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET NOME = 'BB – COBRANÇA €' WHERE NOME = 'BB COBRANÇA "
         "ESCRITURAL'");
    auto p = produtor();
    prepara(*p, "BOL-001");
    Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s).Caption(u".:: Advertência ::."_s);
    verificarHomologacaoBoleto(*p);
    Script.Verify();
    const QString chave = CodificaTexto(
        u"D"_s, QString::fromStdString(q("SELECT CHAVE_BOLETO FROM NIMBO_FIN.HOMOLOGACAO_BOLETO").toString()),
        QString());
    EXPECT_EQ(chave.split(u'|').size(), 58) << s(chave);
    EXPECT_EQ(chave.split(u'|')[11], u"BB – COBRANÇA €"_s);
    // approved, the same settings have no divergence
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 1");
    prepara(*p, "BOL-001");
    verificarHomologacaoBoleto(*p);
    EXPECT_TRUE(divergencias(p->IdVerificacaoHomologacao).empty());
    EXPECT_FALSE(existeDivergenciaHomologacao());
}

// In the slip dialog a slip the check refuses is not made: each click checks again and refuses
// again, and the title's older slip is never opened in its place.
TEST_F(Homologacao, ARefusedSlipIsNotMadeAndNoOlderSlipOpensInItsPlace)
{
    aprovacao("BOL-001", nullptr);
    {
        auto p = produtor();
        prepara(*p, "BOL-001");
        Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s);
        verificarHomologacaoBoleto(*p);
        Script.Verify();
    }
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 1");
    exec("INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, "
         "NOME_ARQUIVO, ORIGEM) VALUES (NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :C, 'antigo.pdf', 'M')",
         {{"C", Value(chave("BOL-001"))}});
    exec("UPDATE NIMBO_FIN.CONTA_CORRENTE SET NOME = 'BB COBRANÇA NOVA' WHERE NOME = 'BB COBRANÇA "
         "ESCRITURAL'");
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    d->setSequencialTitulo(chave("BOL-001"));
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->SetText(u"segunda via"_s);
    for (int clique = 0; clique < 2; ++clique) {
        SCOPED_TRACE(clique);
        Script.Expect(mtError, u"Chave inválida! Não é possível gerar o boleto porque a parametrização "
                               u"homologada foi alterada!"_s);
        Script.WhenModal(QString(), [](TForm& f) { f.Close(); });
        d->B_Visualiza->Click();
        Script.Verify();
        EXPECT_FALSE(d->getNovoBoletoGerado());
    }
    d->Free();
    EXPECT_EQ(guardados("BOL-001"), 1);
    EXPECT_TRUE(abertos_.abertos.isEmpty());
}

TEST_F(Homologacao, KeysThatCannotBeComparedPiecePerPiece)
{
    auto p = produtor();
    aprovacao("BOL-237", "1");
    prepara(*p, "BOL-237");
    Script
        .Expect(mtWarning, u"Houve Alteração na quantidade de registro que compõem a chave de homologação!"_s)
        .Caption(u".:: Erro ::."_s);
    verificarHomologacaoBoleto(*p);
    EXPECT_EQ(divergencias(p->IdVerificacaoHomologacao),
              std::vector<std::string>{"ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE|-1|57"});

    // another layout version is neither compared nor written
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET VERSAO_CHAVE_BOLETO = 2");
    verificarHomologacaoBoleto(*p);
    EXPECT_TRUE(divergencias(p->IdVerificacaoHomologacao).empty());
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 0");
    Script.Expect(mtWarning, u"ATENÇÃO! Conta Corrente em Homologação!"_s);
    verificarHomologacaoBoleto(*p);
    EXPECT_EQ(
        q("SELECT NVL(CHAVE_BOLETO, '<vazia>') || HOMOLOGADO FROM NIMBO_FIN.HOMOLOGACAO_BOLETO").toString(),
        "<vazia>0");
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_HOMOLOGACAO").toDouble(), 1);
}

// What the comparison counts as a change of a prepared value: line breaks of the observation do not
// count; the correspondent account's number is the fifth of the agency data.
TEST_F(Homologacao, PreparedValuesComparedPieceByPiece)
{
    auto p = produtor();
    aprovacao("BOL-001", "1");
    prepara(*p, "BOL-001");
    const QString observacao = u"Não receber após 30 dias.\r\nProtestar em 5 dias."_s;
    const QString agencia = u"3124|7|0611|2|30012|9"_s;
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :K",
         {{"K", Value(s(CodificaTexto(u"E"_s,
                                      gerarChaveHomologacao(*p->Q_Impressao_Boleto_Laser,
                                                            *p->Q_ParametrosFinanceiro, *p->Q_Parametros,
                                                            observacao, p->V_PostoAgencia, agencia),
                                      QString())))}});
    const struct
    {
        const char* caso;
        QString observacao;
        QString agencia;
        std::vector<std::string> divergencias;
    } casos[] = {
        {"the same", observacao, agencia, {}},
        {"line breaks only", u"Não receber após 30 dias.Protestar em 5 dias.\n"_s, agencia, {}},
        {"the correspondent account",
         observacao,
         u"3124|7|0611|2|30013|9"_s,
         {"Conta Correspondente|30012|30013"}},
        {"the observation",
         u"Não receber após 60 dias.\r\nProtestar em 5 dias."_s,
         agencia,
         {"Observação|Não receber após 30 dias.Protestar em 5 dias.|Não receber após 60 dias.Protestar em 5 "
          "dias."}},
    };
    for (const auto& c : casos) {
        p->V_ObservacaoBoleto = c.observacao;
        p->V_DadosAgenciaBoleto = c.agencia;
        verificarHomologacaoBoleto(*p);
        EXPECT_EQ(divergencias(p->IdVerificacaoHomologacao), c.divergencias) << c.caso;
    }
}

// Two users check at once: neither empties nor sees the other's divergences.
TEST_F(Homologacao, EachCheckKeepsItsOwnDivergences)
{
    auto a = produtor();
    auto b = produtor();
    aprovacao("BOL-001", "1");
    aprovacao("BOL-237", "1");
    prepara(*a, "BOL-001");
    prepara(*b, "BOL-237");
    const QString chaveA = CodificaTexto(
        u"E"_s,
        gerarChaveHomologacao(*a->Q_Impressao_Boleto_Laser, *a->Q_ParametrosFinanceiro, *a->Q_Parametros,
                              u"outra observação"_s, a->V_PostoAgencia, a->V_DadosAgenciaBoleto),
        QString());
    const QString chaveB = CodificaTexto(
        u"E"_s,
        gerarChaveHomologacao(*b->Q_Impressao_Boleto_Laser, *b->Q_ParametrosFinanceiro, *b->Q_Parametros,
                              b->V_ObservacaoBoleto, u"99"_s, b->V_DadosAgenciaBoleto),
        QString());
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :K WHERE ID_ESPECIE_COBRANCA = 9001",
         {{"K", Value(s(chaveA))}});
    exec("UPDATE NIMBO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :K WHERE ID_ESPECIE_COBRANCA = 9003",
         {{"K", Value(s(chaveB))}});
    verificarHomologacaoBoleto(*a);
    verificarHomologacaoBoleto(*b);
    EXPECT_EQ(divergencias(a->IdVerificacaoHomologacao),
              std::vector<std::string>{"Observação|outra observação|" + s(a->V_ObservacaoBoleto)});
    EXPECT_EQ(divergencias(b->IdVerificacaoHomologacao),
              std::vector<std::string>{"Posto Agência|99|" + s(b->V_PostoAgencia)});

    // the report of a's check shows a's row only
    TF_Rel_DivergenciaHomologacao r(Application);
    r.IdVerificacao = a->IdVerificacaoHomologacao;
    Script.WhenModal(QString(), [&](TForm& f) {
        EXPECT_EQ(r.Q_DivergenciaHomologacaoBoleto->RecordCount(), 1);
        EXPECT_EQ(r.Q_DivergenciaHomologacaoBoleto->FieldByName(u"CAMPO_ALTERADO"_s).AsString(),
                  u"Observação"_s);
        EXPECT_EQ(r.Q_DivergenciaHomologacaoBoleto->FieldByName(u"BANCO_DESCRICAO"_s).AsString(),
                  u"1 - BANCO DO BRASIL S.A."_s);
        f.Close();
    });
    r.Pr_ImprimeDivergenciaHomologacao();
    EXPECT_FALSE(r.Q_DivergenciaHomologacaoBoleto->Active());

    // a's next check replaces its own findings and leaves b's
    prepara(*a, "BOL-001");
    a->V_ObservacaoBoleto = u"outra observação"_s;
    verificarHomologacaoBoleto(*a);
    EXPECT_TRUE(divergencias(a->IdVerificacaoHomologacao).empty());
    EXPECT_EQ(divergencias(b->IdVerificacaoHomologacao).size(), 1u);
}

// What a slip of each demo bank prints, read back from the printed PDF by pdftotext and compared
// with the database: the payer's name, CNPJ or CPF as the client's record keeps it formatted, and
// street (the billing one where the client has it); the beneficiary as its account names it, and
// the drawer-guarantor's CNPJ where the account prints one; the document's amount in the Brazilian
// way (formatted here by hand) and its due date.
TEST_F(Producao, EachBanksSlipPrintsTheDatabasesPartiesAmountsAndDates)
{
    const auto semEspacos = [](QString t) { return t.remove(QRegularExpression(u"\\s"_s)); };
    const auto texto = [&](const std::string& sql, const char* numero) {
        return semEspacos(QString::fromStdString(valor(sql, numero)));
    };
    // 7320.4 as "7.320,40", by hand
    const auto reais = [](double v) {
        const qint64 centavos = qRound64(v * 100);
        QString inteiro = QString::number(centavos / 100);
        for (int at = int(inteiro.size()) - 3; at > 0; at -= 3)
            inteiro.insert(at, u'.');
        return inteiro + u',' + QString::number(centavos % 100).rightJustified(2, u'0');
    };
    int impressos = 0;
    for (const char* numero : {"BOL-001", "BOL-104", "BOL-237", "BOL-341", "BOL-756"}) {
        SCOPED_TRACE(numero);
        auto p = produtor();
        lista({numero});
        ASSERT_TRUE(gera(*p, u"I"_s, true));
        const QStringList j = trabalhos(++impressos);
        ASSERT_EQ(j.size(), impressos);
        const QString pagina = textoPagina(j.last(), 1);
        const std::string cliente =
            "SELECT %s FROM NIMBO_FIN.CLIENTE C, NIMBO_FIN.TITULO_RECEBER T "
            "WHERE C.CODIGO_CLIENTE = T.CODIGO_CLIENTE AND T.SEQUENCIAL_TITULO_RECEBER = :C";
        const auto doCliente = [&](const char* coluna) {
            std::string sql = cliente;
            sql.replace(sql.find("%s"), 2, coluna);
            return texto(sql, numero);
        };
        const QString documento = doCliente("C.CGC");
        EXPECT_TRUE(pagina.contains(documento)) << documento.toStdString();
        EXPECT_TRUE(pagina.contains(doCliente("C.RAZAO_SOCIAL")))
            << doCliente("C.RAZAO_SOCIAL").toStdString();
        EXPECT_TRUE(pagina.contains(doCliente("NVL(C.ENDERECO_COBRANCA, C.ENDERECO)")))
            << doCliente("NVL(C.ENDERECO_COBRANCA, C.ENDERECO)").toStdString();
        const std::string conta = "SELECT %s FROM NIMBO_FIN.CONTA_CORRENTE CC, NIMBO_FIN.TITULO_RECEBER T "
                                  "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE AND "
                                  "T.SEQUENCIAL_TITULO_RECEBER = :C";
        const auto daConta = [&](const char* coluna) {
            std::string sql = conta;
            sql.replace(sql.find("%s"), 2, coluna);
            return texto(sql, numero);
        };
        EXPECT_TRUE(pagina.contains(daConta("CC.NOME"))) << daConta("CC.NOME").toStdString();
        if (daConta("NVL(CC.IMPRIME_SACADOR_AVALISTA, 0)") == u"1"_s) {
            EXPECT_TRUE(pagina.contains(daConta("CC.CPF_CNPJ_AVALISTA")))
                << daConta("CC.CPF_CNPJ_AVALISTA").toStdString();
        }
        const double valorTitulo =
            std::stod(valor("SELECT TO_CHAR(VALOR * 100) FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                            "SEQUENCIAL_TITULO_RECEBER = :C",
                            numero)) /
            100;
        EXPECT_TRUE(pagina.contains(reais(valorTitulo))) << reais(valorTitulo).toStdString();
        // the original due date where the collection species prints that one
        const QString vencimento = texto(
            "SELECT TO_CHAR(CASE WHEN E.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN NVL(T.DATA_VENCIMENTO_ORIGINAL, "
            "T.DATA_VENCIMENTO) ELSE T.DATA_VENCIMENTO END, 'DD/MM/YYYY') FROM NIMBO_FIN.TITULO_RECEBER T, "
            "NIMBO_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA AND "
            "T.SEQUENCIAL_TITULO_RECEBER = :C",
            numero);
        EXPECT_TRUE(pagina.contains(vencimento)) << vencimento.toStdString();
    }
}

} // namespace

#include "test_geracao_boleto.moc"

// The invoices' batch printing: each title of the invoices of key 9 gets a fresh nosso número and
// its slip previewed (or printed) on the engine's layout, in invoice order; nothing is stored.
TEST_F(Producao, InvoicesBatchPrintsEachTitleWithoutStoringIt)
{
    auto p = produtor();
    LimpaClausulaIn(9);
    p->ImpressaoBoletoPelaTelaTituloReceber = true;
    try {
        p->B_ImpressaoLaserClick(p->B_ImpressaoLaser);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Não há boletos a serem impressos!"_s);
    }
    p->ImpressaoBoletoPelaTelaTituloReceber = false;

    session->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, DATA_EMISSAO, VALOR_TOTAL)
  VALUES (NIMBO_MAT.SQ_NOTA_SAIDA.NEXTVAL, 1, 60001, '1', TRUNC(SYSDATE), 7320.40);
INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA)
  SELECT T.SEQUENCIAL_TITULO_RECEBER, N.SEQUENCIAL_NOTA_SAIDA FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_MAT.NOTA_SAIDA N
   WHERE T.NUMERO_TITULO IN ('BOL-001', 'BOL-756') AND N.NOTA_SAIDA = 60001;
UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL WHERE NUMERO_TITULO LIKE 'BOL-%';
)");
    for (int n : {58812, 60001})
        GravaClausulaIn(9, q("SELECT SEQUENCIAL_NOTA_SAIDA FROM NIMBO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :N",
                             {{"N", Value(double(n))}})
                               .toDouble());
    QStringList vistos;
    for (int i = 0; i < 3; ++i)
        Script.WhenModal(QString(), [&](TForm& form) {
            vistos << form.Caption();
            form.Close();
        });
    p->Imprimir = 0;
    p->B_ImpressaoLaserClick(p->B_ImpressaoLaser);
    Script.Verify();
    EXPECT_EQ(vistos.size(), 3);
    for (const char* n : {"BOL-237", "BOL-001", "BOL-756"}) {
        SCOPED_TRACE(n);
        EXPECT_NE(valor("SELECT NUMERO_TITULO_BANCO FROM NIMBO_FIN.TITULO_RECEBER WHERE "
                        "SEQUENCIAL_TITULO_RECEBER = :C",
                        n),
                  "<null>");
        EXPECT_EQ(guardados(n), 0);
    }
    EXPECT_EQ(notificacoes(), 0);
}
