// The payable detail's occurrences, attachments and entry invoices: hostile attachment names kept
// inside the private folder or refused, contents read back byte for byte, occurrences recorded and
// deleted under each right, and the entry-invoice, compensation and conversion pages over the demo.

#include "platform/shell/Shell.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/ArquivoAnexo.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/vcl/VclTesting.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;
using dbserver::Binds;
using dbserver::Value;

// Drives the payable detail form over a database session and checks both what the screen shows and
// what the tables hold. A test picks or inserts its rows, then calls the fixture's altera, which
// opens the detail on one payable and runs the test's callback while that modal form is up; the
// callback has to close the form, or the click that opened it does not return. Message boxes, file
// dialogs and nested forms are scripted before the action that raises them. Files handed to the
// desktop go to a QObject registered for the file scheme, which gathers their local paths for the
// tests to read back.
class ArquivosAbertos : public QObject
{
    Q_OBJECT
public:
    // Paths in the order they were opened. Tests that check one opening at a time clear it first.
    QStringList abertos;
public Q_SLOTS:
    // Qt calls this by its name, so it has to stay a slot taking one QUrl. The scheme is stripped
    // to make the entry comparable with the plain path the screen's handler returns.
    void abrir(const QUrl& url) { abertos << url.toLocalFile(); }
};

namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a mismatch when
// compared with content that is not empty. It also serves the /proc files, whose reported size is
// 0 and which must be read to their end.
QByteArray bytesDe(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How far the process's memory rose above where it stood when measuring began, in bytes; 0 where
// the system cannot say (its peak is set back through /proc on Linux).
class Pico
{
public:
    // Writing 5 to clear_refs sets the kernel's peak (VmHWM) back to the present resident size.
    // That has to come before the starting size is read, or an earlier, higher peak would be
    // charged to the step being measured.
    Pico()
    {
        QFile f(u"/proc/self/clear_refs"_s);
        ok_ = f.open(QIODevice::WriteOnly) && f.write("5") == 1;
        // QFile buffers the write, so closing is what makes sure the reset has reached the kernel
        // before VmRSS is read.
        f.close();
        inicio_ = kb("VmRSS:");
    }
    // The peak is read at the moment of the call, so call it right after the step measured. With a
    // start of 200000 kB and a peak of 260000 kB it gives 60000 * 1024 = 61440000 bytes. The 0
    // given where nothing can be measured passes any upper limit.
    qint64 subiu() const { return ok_ && inicio_ >= 0 ? (kb("VmHWM:") - inicio_) * 1024 : 0; }

private:
    // For a line such as "VmRSS:   123456 kB" it cuts the six characters of the key, trims the
    // rest and takes the first word, 123456. A missing line gives -1, which as a starting size
    // makes subiu() answer 0.
    static qint64 kb(const char* chave)
    {
        for (const QByteArray& l : bytesDe(u"/proc/self/status"_s).split('\n'))
            if (l.startsWith(chave))
                return l.mid(qsizetype(strlen(chave))).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }
    bool ok_ = false;
    // In kB, as /proc reports it; negative means no starting size could be read.
    qint64 inicio_ = -1;
};

// The vector is built from the array's range and not from a C string, so zero bytes inside the
// content are kept.
Value blob(const QByteArray& b)
{
    return Value(dbserver::Blob{std::vector<std::uint8_t>(b.begin(), b.end())});
}

// Each test gets its own list form. The detail is not created here: its global pointer is picked
// up once the list exists, and the list is the only form the fixture frees.
class PayableDetailPages : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before any form is created.
        if (IsSkipped() || HasFatalFailure()) return;
        lista = Create<TF_Titulo_Pagar>(Application);
        detalhe = F_Titulo_Pagar_Detalhe;
        // Qt looks the method up by this string at run time, so renaming the slot without changing
        // the text still compiles but catches no file.
        QDesktopServices::setUrlHandler(u"file"_s, &abertos, "abrir");
    }
    void TearDown() override
    {
        // The handler is a bare pointer to a member of this fixture, so it is taken off before the
        // fixture is destroyed.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        // Null when SetUp returned early. The form goes before the base class tears down what it
        // set up.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }
    // The payable of that key altered in the detail, as the supplier-advance detail opens it.
    void altera(double chave, std::function<void(TForm&)> f)
    {
        lista->SQL_INICIAL_Filtro = lista->Q_TituloPagar->SQL().join(QLatin1Char('\n'));
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_TituloPagar;
        // Closed before its parameters change, since the new values take effect when the query is
        // next opened.
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        detalhe->AdiantamentoFornecedorDetalhe = true;
        // Registered ahead of the click, because Click stays inside the modal form and nothing
        // after it runs until the form closes.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, std::move(f));
        lista->B_Altera->Click();
        // Fails the test if something scripted, this form included, never came up.
        Script.Verify();
    }
    // The condition is pasted into the SQL, so it has to be text written in the test, not data.
    // MAX makes the choice repeatable when several payables match; when none does, the aggregate
    // is NULL, which is why some callers assert a key above 0.
    double chaveOnde(const std::string& condicao)
    {
        return session
            ->scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR WHERE " + condicao)
            .toDouble();
    }
    // The demo's payable with occurrences and attachments.
    double chaveDaDemo()
    {
        return chaveOnde("SEQUENCIAL_TITULO_PAGAR IN (SELECT SEQUENCIAL_TITULO_PAGAR FROM "
                         "NIMBO_FIN.TITULO_PAGAR_ANEXOS) AND ORIGEM = 'D'");
    }
    // Writes straight to the table and so goes round the attachment dialog, which lets a test
    // store names the dialog might never produce. The key is drawn from the sequence first so that
    // the caller can find the row again.
    double anexa(double titulo, const QString& nome, const QByteArray& conteudo)
    {
        const double id = session->nextValue("NIMBO_FIN.SQ_TITULO_PAGAR_ANEXOS");
        Binds b{{"ID", Value(id)},
                {"T", Value(titulo)},
                {"NOME", Value(nome.toStdString())},
                {"ARQUIVO", blob(conteudo)}};
        session->execute(
            "INSERT INTO NIMBO_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, "
            "DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (:ID, :T, 'Anexo', :NOME, :ARQUIVO)",
            b);
        return id;
    }
    // The detail's attachment of that key opened as its file cell's button opens it.
    QString abre(double id)
    {
        // Reopened so that rows inserted since the last opening are seen.
        db::TQuery& a = *detalhe->Q_TituloPagarAnexos;
        a.Close();
        a.Open();
        // The handler works on the current row, so the row has to be found first. EXPECT is used
        // because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(a.Locate(u"ID_TITULO_PAGAR_ANEXOS"_s, id));
        return detalhe->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(detalhe);
    }
    // One kind number fills both CODIGO_OCORRENCIA and ID_OCORRENCIA_PAGAR, and one age fills both
    // dates: diasAtras = 5 gives DATA five days ago at midnight and DATA_CRIACAO five days ago at
    // the present time. Null texts and daNota = false are stored as NULL.
    double ocorrencia(double titulo, int tipo, double diasAtras, const char* observacao = nullptr,
                      const char* origem = nullptr, bool daNota = false)
    {
        const double id = session->nextValue("NIMBO_FIN.SQ_HISTORICO_OCORRENCIA");
        Binds b{{"ID", Value(id)},
                {"T", Value(titulo)},
                {"K", Value(tipo)},
                {"D", Value(diasAtras)},
                {"OBS", observacao ? Value(observacao) : Value()},
                {"ORIGEM", origem ? Value(origem) : Value()},
                {"NOTA", daNota ? Value(5001) : Value()}};
        session->execute(
            "INSERT INTO NIMBO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR, "
            "CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DATA, DATA_CRIACAO, COMPLEMENTO, USUARIO, OBSERVACAO, "
            "ORIGEM, SEQUENCIAL_NOTA_ENTRADA) VALUES (:ID, :T, :K, :K, TRUNC(SYSDATE) - :D, SYSDATE - :D, "
            "'x', 'NIMBO', :OBS, :ORIGEM, :NOTA)",
            b);
        return id;
    }
    // Asks the table and not the screen's dataset, so a row that only vanished from the grid still
    // counts as existing.
    bool existeOcorrencia(double id)
    {
        Binds b{{"ID", Value(id)}};
        return session
                   ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_OCORRENCIA WHERE "
                            "ID_HISTORICO_OCORRENCIA = :ID",
                            b)
                   .toDouble() > 0;
    }
    // The delete handler acts on the current row of this query. The helper returns void because
    // ASSERT_TRUE needs that.
    void posicionaOcorrencia(double id)
    {
        db::TQuery& h = *detalhe->Q_HistoricoOcorrencia;
        h.Close();
        h.Open();
        ASSERT_TRUE(h.Locate(u"ID_HISTORICO_OCORRENCIA"_s, id));
    }

    // Owned by the fixture and freed in TearDown; null until SetUp has got past the base class.
    TF_Titulo_Pagar* lista = nullptr;
    // Borrowed from the global form pointer and not freed here.
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
    ArquivosAbertos abertos;
};

TEST_F(PayableDetailPages, HostileAttachmentNamesStayInThePrivateFolderOrAreRefused)
{
    const double titulo = chaveDaDemo();
    ASSERT_GT(titulo, 0);
    // Eighteen bytes with a zero, an 0xFF, a CR LF pair and an 0x1A, all of which text handling
    // could cut or change. Lengths are given because of such bytes, and the space after \x1a ends
    // the escape, or the f would be read as another hex digit.
    QByteArray conteudo("%PDF-1.4\n", 9);
    conteudo.append('\0').append(char(0xFF)).append("\r\n\x1a fim", 7);
    // 304 characters. The case below expects 196 letters plus the four of ".pdf", so the cut falls
    // in the stem and the extension survives.
    const QString longo = QString(300, u'a') + u".pdf"_s;
    // the name written keeps no folder, whatever is then opened
    for (auto [nome, seguro] : {std::pair{u"/etc/passwd"_s, u"passwd"_s},
                                {u".."_s, u"arquivo"_s},
                                {u"..\\..\\Windows\\win.ini"_s, u"win.ini"_s}})
        EXPECT_EQ(anexos::NomeSeguro(nome), seguro);
    struct Caso
    {
        // Stored in NOME_ARQUIVO exactly as written here.
        QString nome;
        QString esperado; // empty: refused
    };
    // only documents and images are opened: a kind the desktop would run, or one not known to be a
    // document, is refused
    const Caso casos[] = {
        {u"../../x.pdf"_s, u"x.pdf"_s},
        {u"/etc/passwd"_s, {}},
        {u"C:\\x.exe"_s, {}},
        {longo, QString(196, u'a') + u".pdf"_s},
        {u"instalar.sh"_s, {}},
        {u"atalho.desktop"_s, {}},
        {u"Relatorio.PDF.EXE"_s, {}},
        {u"fatura"_s + QChar(0x202E) + u"fdp.exe"_s, {}},
        {u"..\\..\\Windows\\win.ini"_s, {}},
        {u"..\\..\\Windows\\nota.TXT"_s, u"nota.TXT"_s},
        {u".."_s, {}},
        {u"nota fiscal.pdf"_s, u"nota fiscal.pdf"_s},
        {u"inicia.jnlp"_s, {}},
        {u"ajuda.chm"_s, {}},
        {u"site.url"_s, {}},
        {u"console.msc"_s, {}},
        {u"pacote.pyz"_s, {}},
        {u"programa.appref-ms"_s, {}},
        {u"planilha.xlsm"_s, {}},
        {u"pagina.html"_s, {}},
        {u"desenho.svg"_s, {}},
        {u"boleto.JPG"_s, u"boleto.JPG"_s},
        {u"digitalizada.tiff"_s, u"digitalizada.tiff"_s},
        {u"planilha.xlsx"_s, u"planilha.xlsx"_s},
        {u"contrato.odt"_s, u"contrato.odt"_s},
    };
    // Copied to a vector because one more case is added for only one of the two database kinds.
    std::vector<Caso> todos(std::begin(casos), std::end(casos));
    // a name holding CHR(0), as another workstation may have stored it on the file (a shared
    // server's texts cannot hold it)
    if (!testsupport::screensOnPostgreSql()) todos.push_back({u"a"_s + QChar(0) + u"b.pdf"_s, u"a_b.pdf"_s});
    std::vector<double> ids;
    for (const auto& c : todos)
        ids.push_back(anexa(titulo, c.nome, conteudo));
    // Links are resolved here, and the folders of the opened files are compared with this as plain
    // text.
    const QString privada = QFileInfo(shell::tempFolder()).canonicalFilePath();
    altera(titulo, [&](TForm& f) {
        for (std::size_t i = 0; i < todos.size(); ++i) {
            const auto& c = todos[i];
            SCOPED_TRACE(c.nome.toStdString());
            // Emptied for each case, so the checks below see only what this attachment opened.
            abertos.abertos.clear();
            if (c.esperado.isEmpty()) {
                // Scripted first, because the message comes up inside the call on the next line.
                Script.ExpectContaining(mtWarning, u"só são abertos documentos e imagens"_s);
                // The handler is called directly and not through a click, so the abort that stops
                // it reaches the test as an exception.
                EXPECT_THROW(abre(ids[i]), EAbort);
                // A refusal must come before anything is handed to the desktop.
                EXPECT_TRUE(abertos.abertos.isEmpty());
                continue;
            }
            const QString caminho = abre(ids[i]);
            const QFileInfo info(caminho);
            EXPECT_EQ(info.fileName(), c.esperado);
            // Measured in UTF-8 bytes, not characters, as file name limits commonly are. The long
            // name lands exactly on the limit: 196 + 4 = 200.
            EXPECT_LE(info.fileName().toUtf8().size(), 200);
            // a folder of its own inside the process's private one
            EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), privada);
            EXPECT_EQ(bytesDe(caminho), conteudo);
            // The copy must carry no execute bit for anyone, and the next check keeps group and
            // others from reading it.
            EXPECT_FALSE(info.permissions() &
                         (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
            EXPECT_FALSE(info.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
            // The desktop got exactly one file, the same one whose path the handler returned.
            EXPECT_EQ(abertos.abertos, QStringList{caminho});
        }
        // Ends the modal loop, which lets the click in altera return.
        f.Close();
    });
}

TEST_F(PayableDetailPages, TwoAttachmentsOfOneNameNeverReplaceEachOther)
{
    const double titulo = chaveDaDemo();
    const double primeiro = anexa(titulo, u"recibo.pdf"_s, "primeiro");
    const double segundo = anexa(titulo, u"recibo.pdf"_s, "segundo");
    altera(titulo, [&](TForm& f) {
        const QString a = abre(primeiro);
        const QString b = abre(segundo);
        // Same file name, different full path: the two copies are kept apart by their folders
        // alone.
        EXPECT_NE(a, b);
        EXPECT_EQ(QFileInfo(a).fileName(), QFileInfo(b).fileName());
        EXPECT_EQ(bytesDe(a), "primeiro");
        EXPECT_EQ(bytesDe(b), "segundo");
        // opening the first again leaves the copy the user may still have open as it is
        QFile::remove(a);
        // The first copy has just been deleted, so these bytes have to be written out anew and
        // cannot come from a remembered path.
        EXPECT_EQ(bytesDe(abre(primeiro)), "primeiro");
        f.Close();
    });
}

TEST_F(PayableDetailPages, AnAttachmentIsStoredWholeItsDescriptionChangedAloneAndDeleted)
{
    // The payable picked must start with no attachment: the checks below expect the change and
    // delete buttons disabled at first, and exactly one stored row after the first save.
    const double titulo = chaveOnde("ORIGEM = 'D' AND DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND "
                                    "CODIGO_EMPRESA = 2 AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"orçamento 2026.xlsx"_s);
    // 3145745 bytes. The odd 17 leaves a short last piece for a copy made in round blocks, and
    // random content makes a lost, repeated or swapped piece show.
    QByteArray conteudo(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (char& c : conteudo)
        c = char(QRandomGenerator::global()->bounded(256));
    {
        // The inner block closes the file, and so flushes it, before the screen reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    Binds t{{"T", Value(titulo)}};
    // Queries the table afresh on each call, so it shows what was stored and not what the dataset
    // holds in memory.
    auto guardado = [&] {
        auto c = session->query("SELECT NOME_ARQUIVO, DESCRICAO, ARQUIVO FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS "
                                "WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                                t);
        std::vector<std::tuple<std::string, std::string, QByteArray>> linhas;
        while (c->next()) {
            const Value v = c->value(2);
            QByteArray b;
            // A value that is not a blob, such as NULL, leaves the array empty and then fails the
            // comparison, without its bytes being asked for.
            if (v.type() == dbserver::ValueType::Blob)
                b = QByteArray(reinterpret_cast<const char*>(v.blob().bytes.data()),
                               qsizetype(v.blob().bytes.size()));
            linhas.emplace_back(c->asText(0), c->asText(1), b);
        }
        return linhas;
    };
    altera(titulo, [&](TForm& f) {
        detalhe->PageControl1->SetActivePage(detalhe->tabAnexos);
        // With no row there is nothing to change or delete, so only adding is offered.
        EXPECT_FALSE(detalhe->B_ModificaAnexos->Enabled());
        EXPECT_FALSE(detalhe->B_ExcluiAnexos->Enabled());
        EXPECT_TRUE(detalhe->B_AdicionaAnexos->Enabled());
        // Three saves in one dialog: the first lacks a file, the second a description, the third
        // has both. The dialog stays open after each refusal, and the file is asked for before the
        // description.
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Anexos"_s, [&](TForm& d) {
            // neither without a file nor without a description
            Script.Expect(mtError,
                          u"OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."_s);
            F_Titulo_Pagar_Detalhe_Anexos->B_Grava->Click(); // refused: the abort ends the click
            Script.ExpectFile(FileRequest::Open).Answer(arquivo);
            F_Titulo_Pagar_Detalhe_Anexos->B_Anexo->Click();
            // Only the file's name is shown, without the folder it was picked from.
            EXPECT_EQ(F_Titulo_Pagar_Detalhe_Anexos->edtArquivo->Text(), u"orçamento 2026.xlsx"_s);
            Script.Expect(
                mtError,
                u"OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."_s);
            F_Titulo_Pagar_Detalhe_Anexos->B_Grava->Click(); // refused: the abort ends the click
            // The dialog edits the current row of the detail's own query, so setting the field
            // there stands in for typing the description.
            detalhe->Q_TituloPagarAnexos->FieldByName(u"DESCRICAO"_s).SetAsString(u"Orçamento aprovado"_s);
            F_Titulo_Pagar_Detalhe_Anexos->B_Grava->Click();
            d.Close();
        });
        detalhe->B_AdicionaAnexosClick(detalhe);
        // Has to stop the test here, because the next lines index the first row.
        ASSERT_EQ(guardado().size(), 1u);
        EXPECT_EQ(std::get<0>(guardado()[0]), "orçamento 2026.xlsx");
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of content.
        EXPECT_TRUE(std::get<2>(guardado()[0]) == conteudo);
        EXPECT_TRUE(detalhe->B_ModificaAnexos->Enabled());
        // the description alone changes: the content stays
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Anexos"_s, [&](TForm& d) {
            detalhe->Q_TituloPagarAnexos->FieldByName(u"DESCRICAO"_s).SetAsString(u"Orçamento revisto"_s);
            F_Titulo_Pagar_Detalhe_Anexos->B_Grava->Click();
            d.Close();
        });
        detalhe->B_ModificaAnexosClick(detalhe);
        ASSERT_EQ(guardado().size(), 1u);
        EXPECT_EQ(std::get<1>(guardado()[0]), "Orçamento revisto");
        EXPECT_TRUE(std::get<2>(guardado()[0]) == conteudo);
        // what is opened is what was attached
        EXPECT_EQ(QCryptographicHash::hash(
                      bytesDe(detalhe->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(detalhe)),
                      QCryptographicHash::Sha256),
                  QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256));
        // Deletion asks first; without this answer scripted the row could not go.
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        detalhe->B_ExcluiAnexosClick(detalhe);
        EXPECT_TRUE(guardado().empty());
        EXPECT_FALSE(detalhe->B_ModificaAnexos->Enabled());
        f.Close();
    });
}

TEST_F(PayableDetailPages, FiftyMegabytesStoreAndOpenWhole)
{
    const double titulo = chaveDaDemo();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"digitalizacao.tif"_s);
    // One repeated byte with a different first and last one. The zero at the end shows whether a
    // trailing zero is lost on the way.
    QByteArray conteudo(50 * 1024 * 1024, '\x5a');
    conteudo[0] = 'I';
    conteudo[conteudo.size() - 1] = '\0';
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // On the file: the file read once and the engine's own record of it, two copies, no more. The
    // shared server's client library holds its own copy of a bound blob and reads one back as hex
    // text: three copies to store and six to open there.
    const bool servidor = testsupport::screensOnPostgreSql();
    // Half a copy of slack over the copies counted above: 2.5 * 52428800 = 131072000 bytes on the
    // file and 3.5 times, 183500800, on the server.
    const qsizetype gravar = servidor ? 7 * conteudo.size() / 2 : 5 * conteudo.size() / 2;
    // Opening on the server allows one whole copy of slack over six, 7 * 52428800 = 367001600
    // bytes; on the file the limit is the same as for storing.
    const qsizetype abrir = servidor ? 7 * conteudo.size() : 5 * conteudo.size() / 2;
    altera(titulo, [&](TForm& f) {
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Anexos"_s, [&](TForm& d) {
            Script.ExpectFile(FileRequest::Open).Answer(arquivo);
            F_Titulo_Pagar_Detalhe_Anexos->B_Anexo->Click();
            detalhe->Q_TituloPagarAnexos->FieldByName(u"DESCRICAO"_s).SetAsString(u"Digitalização"_s);
            // Created after the file and description are given, so that only the save is measured.
            const Pico gravando;
            F_Titulo_Pagar_Detalhe_Anexos->B_Grava->Click();
            EXPECT_LT(gravando.subiu(), gravar);
            d.Close();
        });
        detalhe->B_AdicionaAnexosClick(detalhe);
        // This payable already has other attachments, so the new one has to be made current before
        // it is opened.
        ASSERT_TRUE(detalhe->Q_TituloPagarAnexos->Locate(u"NOME_ARQUIVO"_s, u"digitalizacao.tif"_s));
        // Starts a new measurement, which resets the peak left by the save.
        const Pico abrindo;
        const QString aberto = detalhe->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(detalhe);
        EXPECT_LT(abrindo.subiu(), abrir);
        EXPECT_EQ(QFileInfo(aberto).size(), conteudo.size());
        EXPECT_TRUE(bytesDe(aberto) == conteudo);
        f.Close();
    });
}

TEST_F(PayableDetailPages, AnOccurrenceIsRecordedWithWhatItsKindAsksAndLocksTheHeader)
{
    const double titulo = chaveDaDemo();
    Binds t{{"T", Value(titulo)}};
    const QString numero = QString::fromStdString(
        session
            ->scalar("SELECT NUMERO_TITULO FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", t)
            .text());
    altera(titulo, [&](TForm& f) {
        EXPECT_TRUE(detalhe->b_add_ocorrencia->Enabled());
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Ocorrencia"_s, [&](TForm& d) {
            auto* o = F_Titulo_Pagar_Detalhe_Ocorrencia;
            db::TQuery& h = *detalhe->Q_HistoricoOcorrencia;
            // The dialog works on a row the detail has already begun to insert in its own query.
            ASSERT_EQ(h.State(), db::dsInsert);
            EXPECT_FALSE(o->AdrockDBDateTimeEdit1->Enabled());
            // A literal day, so the test relies on the setup fixing what the screen takes as
            // today.
            EXPECT_EQ(h.FieldByName(u"DATA"_s).AsDateTime().date(), QDate(2026, 12, 15));
            EXPECT_EQ(h.FieldByName(u"USUARIO"_s).AsString(), u"NIMBO"_s);
            // its search offers the kinds the user may record
            int kinds = -1;
            // Nested scripting: this search form is opened by a button of the occurrence dialog,
            // itself still modal.
            Script.WhenModal(u"F_PesquisaGlobal"_s, [&](TForm& p) {
                kinds = F_PesquisaGlobal->Query->RecordCount();
                p.Close();
            });
            o->b_ocorrencia->Click();
            // Checked at once, so a search that never opened is reported here and not only as a
            // wrong count.
            Script.Verify();
            // The count expected comes from the database's own permission function, so the search
            // must apply the same rule. It is taken before the test adds a kind of its own.
            EXPECT_EQ(
                kinds,
                session
                    ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.OCORRENCIA_PAGAR WHERE "
                             "NIMBO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR) = 1")
                    .integer());
            EXPECT_GT(kinds, 0);
            // Does what typing a kind and leaving the field would do: the exit handler looks the
            // kind up, then fills the description and complement, or aborts.
            auto tipo = [&](int k) {
                h.FieldByName(u"ID_OCORRENCIA_PAGAR"_s).SetAsInteger(k);
                o->DBEdit1Exit(o->DBEdit1);
            };
            // a kind of another user's, refused with the focus kept
            o->DBEdit1->SetFocus();
            Script.Expect(mtError,
                          u"Operação não permitida! Usuário: \"NIMBO\", não tem permissão na oocorrencia a "
                          u"pagar: \"PRORROGAÇÃO DE VENCIMENTO\".  Por favor, verifique!"_s);
            EXPECT_THROW(tipo(7), EAbort);
            // a kind without complement stores "."
            tipo(5);
            EXPECT_EQ(h.FieldByName(u"COMPLEMENTO"_s).AsString(), u"."_s);
            EXPECT_FALSE(o->AdrockMaskEdit1->Enabled());
            EXPECT_EQ(h.FieldByName(u"DESCRICAO_OCORRENCIA"_s).AsString(), u"TÍTULO CONFERIDO"_s);
            // one that changes the number offers the payable's
            tipo(2);
            EXPECT_TRUE(o->AdrockMaskEdit1->Enabled());
            EXPECT_EQ(o->AdrockMaskEdit1->Text(), numero);
            EXPECT_EQ(h.FieldByName(u"COMPLEMENTO"_s).AsString(), numero);
            // an unknown kind empties the description and leaves the complement
            tipo(99);
            EXPECT_TRUE(h.FieldByName(u"DESCRICAO_OCORRENCIA"_s).AsString().isEmpty());
            EXPECT_EQ(o->AdrockMaskEdit1->Text(), numero);
            // a kind of value takes an amount as the money edits do: the point groups thousands
            // and is dropped, the comma is the decimal separator, letters are refused
            session->execute(
                "INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, "
                "TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES "
                "(61, 61, 'ABATIMENTO NEGOCIADO', 'N', 'A', 'A', 1, 1)");
            // The kind inserted just above while the dialog is open, so the lookup has to read the
            // table again to find it.
            tipo(61);
            EXPECT_TRUE(o->AdrockMaskEdit1->Enabled());
            // Simulated keys go to the focused control, so the form has to be shown and active
            // first.
            vcl::testing::ShowAndActivate(o);
            // Typed key by key. In "R$ 7,1,2" the letter, the sign, the space and the second comma
            // are all refused, leaving 7,12; in "150.00" the point is dropped and not read as a
            // decimal mark, which gives 15000.
            const struct
            {
                const char* digitado;
                const char* guardado;
            } valores[] = {{"150.00", "15000"},
                           {"1.234,56", "1234,56"},
                           {"12,5x0", "12,50"},
                           {"-3,25", "-3,25"},
                           {"R$ 7,1,2", "7,12"}};
            for (const auto& v : valores) {
                // Emptied first, or each amount would join on to the one before.
                o->AdrockMaskEdit1->SetText(QString());
                o->AdrockMaskEdit1->SetFocus();
                vcl::testing::Type(QString::fromUtf8(v.digitado));
                EXPECT_EQ(h.FieldByName(u"COMPLEMENTO"_s).AsString(), QString::fromLatin1(v.guardado))
                    << v.digitado;
            }
            // a pasted text keeps only its amount
            o->AdrockMaskEdit1->SetText(u"150.00"_s);
            EXPECT_EQ(h.FieldByName(u"COMPLEMENTO"_s).AsString(), u"15000"_s);
            // a complement is required
            tipo(4);
            o->AdrockMaskEdit1->SetText(QString());
            Script.Expect(mtWarning, u"Por Favor informe o Complemento!"_s);
            o->B_Grava->Click(); // refused: the abort ends the click
            // The refused save leaves the new row pending, so the user can fill in the complement
            // and save again.
            EXPECT_EQ(h.State(), db::dsInsert);
            o->AdrockMaskEdit1->SetText(u"Fornecedor confirmou a entrega"_s);
            h.FieldByName(u"OBSERVACAO"_s).SetAsString(u"Ligação às 10h"_s);
            o->B_Grava->Click();
            d.Close();
        });
        detalhe->b_add_ocorrenciaClick(detalhe);
        Script.Verify();
        // Narrowed by the complement's text because the demo payable already has an occurrence of
        // kind 4.
        auto c = session->query(
            "SELECT CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, COMPLEMENTO, OBSERVACAO, USUARIO, "
            "DATA_CRIACAO FROM NIMBO_FIN.HISTORICO_OCORRENCIA WHERE SEQUENCIAL_TITULO_PAGAR = :T "
            "AND ID_OCORRENCIA_PAGAR = 4 AND COMPLEMENTO LIKE 'Fornecedor confirmou%' "
            "AND OBSERVACAO IS NOT NULL",
            t);
        ASSERT_TRUE(c->next());
        EXPECT_EQ(c->asInteger(0), 4);
        EXPECT_EQ(c->asText(4), "NIMBO");
        // The test never sets the creation date, so saving has to fill it.
        EXPECT_FALSE(c->isNull(5));
        // the payable read again, its header locked and the invoice page gone
        for (QWidget* w :
             std::initializer_list<QWidget*>{detalhe->RG_Origem, detalhe->DBEdit20, detalhe->DBEdit1,
                                             detalhe->DBEdit7, detalhe->DBEdit2, detalhe->DBDateEdit3})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(detalhe->TabSheet6->TabVisible());
        // After the save and the new reading, the payable is back in edit state in the list's
        // query, where the detail continues to work on it.
        EXPECT_EQ(lista->Q_TituloPagar->State(), db::dsEdit);
        EXPECT_TRUE(
            detalhe->Q_HistoricoOcorrencia->Locate(u"COMPLEMENTO"_s, u"Fornecedor confirmou a entrega"_s));
        f.Close();
    });
}

TEST_F(PayableDetailPages, OccurrencesAreDeletedUnderTheUsersRightsAndTheirRules)
{
    const double titulo = chaveDaDemo();
    // Older than the next one, four days apart; that order decides which of the two may be deleted
    // first.
    const double antiga = ocorrencia(titulo, 2, 5);
    const double nova = ocorrencia(titulo, 3, 1);
    // This and the next row differ in the text only: one has the closing parenthesis after CVF,
    // the other lacks it. Kind, age, origin and invoice are the same, so the text alone decides
    // which is protected.
    const double automatica = ocorrencia(titulo, 4, 4, "(CVF) vencimento em dia fixo", "A", true);
    const double quase = ocorrencia(titulo, 4, 4, "(CVF vencimento", "A", true);
    const double logistica = ocorrencia(titulo, 4, 2);
    // Kind 7 is one this user has no permission for.
    const double alheia = ocorrencia(titulo, 7, 6);
    Binds l{{"H", Value(logistica)}};
    session->execute(
        "INSERT INTO NIMBO_FIN.OCORRENCIA_LOGISTICA (ID_OCORRENCIA_LOGISTICA, ID_HISTORICO_OCORRENCIA, DATA) "
        "VALUES (77, :H, SYSDATE)",
        l);
    altera(titulo, [&](TForm& f) {
        // Makes the row current and calls the handler directly, so an abort would otherwise end
        // the whole callback. Only EAbort is swallowed; the reason for the refusal is checked
        // through the scripted message.
        auto exclui = [&](double id) {
            posicionaOcorrencia(id);
            try {
                detalhe->b_del_ocorrenciaClick(detalhe);
            } catch (const EAbort&) {
            }
        };
        const QString semDireito = u"Usuário não possui permissão para excluir a Ocorrência !"_s;
        // no right to delete, and no employee row at all
        session->execute(
            "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 0 WHERE USERNAME = 'NIMBO'");
        Script.Expect(mtInformation, semDireito);
        exclui(quase);
        // The right is granted in the same statement that renames the user, so the second refusal
        // can come only from finding no employee row.
        session->execute(
            "UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 1, USERNAME = 'NIMBO_X' "
            "WHERE USERNAME = 'NIMBO'");
        Script.Expect(mtInformation, semDireito);
        exclui(quase);
        // Puts the name back with the right still granted, which the deletions below need.
        session->execute("UPDATE NIMBO_RH.FUNCIONARIO SET USERNAME = 'NIMBO' WHERE USERNAME = 'NIMBO_X'");
        EXPECT_TRUE(existeOcorrencia(quase));
        // a kind of another user's
        Script.Expect(mtError,
                      u"Operação não permitida! Usuário: \"NIMBO\", não tem permissão na Ocorrência à "
                      u"pagar.  Por favor, verifique!"_s);
        // No confirmation is scripted here or for the logistics row: both are refused before the
        // user is asked.
        exclui(alheia);
        // a logistics occurrence's, whatever the rights
        Script.Expect(mtInformation,
                      u"Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (77). "
                      u"Por favor, efetue a exclusão pela tela de Ocorrência de Logística."_s);
        exclui(logistica);
        // the fixed-day rule's, but not one that only looks like it
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Script.Expect(mtError,
                      u"Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
                      u"Vencimento em dias Fixo. Por favor verifique."_s);
        // Refused only after the user has said yes, so the question and the error are scripted in
        // that order.
        exclui(automatica);
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        exclui(quase);
        // those that update the payable go newest first
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Script.ExpectContaining(mtError, u"Exclusão Não Permitida!"_s);
        // The row from five days ago is refused while the one from yesterday exists. Once that is
        // deleted, the same call succeeds.
        exclui(antiga);
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        exclui(nova);
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        exclui(antiga);
        Script.Verify();
        // Each refusal has to leave its row in the table, not just show a message.
        for (double id : {alheia, logistica, automatica})
            EXPECT_TRUE(existeOcorrencia(id)) << id;
        for (double id : {quase, nova, antiga})
            EXPECT_FALSE(existeOcorrencia(id)) << id;
        EXPECT_FALSE(detalhe->TabSheet6->TabVisible());
        f.Close();
    });
}

TEST_F(PayableDetailPages, OnTheReturnRoadADeletedOccurrenceOrAttachmentIsGoneAtOnce)
{
    const double titulo = chaveDaDemo();
    const double ocorrida = ocorrencia(titulo, 4, 1);
    const double anexo = anexa(titulo, u"devolucao.pdf"_s, "conteúdo");
    altera(titulo, [&](TForm& f) {
        // With this set, neither deletion asks for confirmation, which is why no message is
        // scripted in this test.
        lista->utiliza_devolucao = 1;
        posicionaOcorrencia(ocorrida);
        detalhe->b_del_ocorrenciaClick(detalhe);
        EXPECT_FALSE(existeOcorrencia(ocorrida));
        ASSERT_TRUE(detalhe->Q_TituloPagarAnexos->Locate(u"ID_TITULO_PAGAR_ANEXOS"_s, anexo));
        detalhe->B_ExcluiAnexosClick(detalhe);
        Binds a{{"A", Value(anexo)}};
        // Counted in the table, so the deletion has to have reached the database and not wait for
        // a later save of the payable.
        EXPECT_EQ(
            session
                ->scalar(
                    "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :A", a)
                .toDouble(),
            0);
        Script.Verify();
        // Put back before the form closes, so that closing runs under the ordinary setting.
        lista->utiliza_devolucao = 0;
        f.Close();
    });
}

TEST_F(PayableDetailPages, TheObservationOpensFromTheDescriptionColumn)
{
    const double titulo = chaveDaDemo();
    altera(titulo, [&](TForm& f) {
        db::TQuery& h = *detalhe->Q_HistoricoOcorrencia;
        // The grid's current row decides whose observation is shown.
        ASSERT_TRUE(h.Locate(u"ID_OCORRENCIA_PAGAR"_s, 4));
        QString visto;
        Script.WhenModal(u"F_Titulo_Pagar_Ocorrencia"_s, [&](TForm& d) {
            // Copied out because the memo belongs to a dialog that is closing; the check comes
            // after it has gone.
            visto = d.findChild<TMemo*>(u"mObservacao"_s)->Text();
            d.Close();
        });
        // The observation form is scripted once for two clicks, so one column is expected to open
        // it and the other to do nothing.
        detalhe->DBGrid4CellClick(detalhe->DBGrid4->Columns(6));
        detalhe->DBGrid4CellClick(detalhe->DBGrid4->Columns(4));
        Script.Verify();
        EXPECT_TRUE(visto.startsWith(u"Falei com o setor financeiro"_s));
        f.Close();
    });
}

TEST_F(PayableDetailPages, TheInvoicePageListsTheDemoInvoiceItsDueDatesAndFiles)
{
    // The lowest invoice among the payables of origin M is the one expected to have files; the
    // highest payable of that origin, taken further down, is expected to have none.
    const double nota =
        session->scalar("SELECT MIN(SEQUENCIAL_NOTA_ENTRADA) FROM NIMBO_FIN.TITULO_PAGAR WHERE ORIGEM = 'M'")
            .toDouble();
    Binds n{{"N", Value(nota)}};
    const double titulo = session
                              ->scalar("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR "
                                       "WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                                       n)
                              .toDouble();
    const double semAnexos =
        session->scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR WHERE ORIGEM = 'M'")
            .toDouble();
    altera(titulo, [&](TForm& f) {
        EXPECT_TRUE(detalhe->TabSheet6->TabVisible());
        EXPECT_EQ(detalhe->TabSheet6->Caption(), u"Nota Entrada"_s);
        db::TQuery& q = *detalhe->Q_NotaEntrada;
        // Stops here if the invoice was not found, since the fields below are read from its row.
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(q.FieldByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).AsFloat(), nota);
        EXPECT_TRUE(q.FieldByName(u"DESC_CATEGORIA"_s).AsString().contains(u" - "_s));
        EXPECT_FALSE(q.FieldByName(u"ORDEM_COMPRA"_s).AsString().isEmpty());
        EXPECT_TRUE(detalhe->B_AnexosNotaEntrada->Enabled());
        EXPECT_FALSE(detalhe->pCompensacao->isVisible());
        Script.WhenModal(u"F_Titulo_Pagar_Vencimentos_Notas_Entrada"_s, [&](TForm& d) {
            db::TQuery& v = *F_Titulo_Pagar_Vencimentos_Notas_Entrada->Q_VencimentosNotaEntrada;
            EXPECT_EQ(v.RecordCount(), 1);
            EXPECT_EQ(v.FieldByName(u"ORIGEM"_s).AsString(), u"Notas de Entradas"_s);
            EXPECT_DOUBLE_EQ(v.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat(), titulo);
            d.Close();
        });
        detalhe->SpeedButton6Click(detalhe);
        QStringList origens;
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"_s, [&](TForm& d) {
            db::TQuery& a = *F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->Q_NotaEntradaAnexos;
            // Walks the rows in the order the query gives them, which must put the invoice's file
            // before the payable's; the openings and the checks below rely on that order.
            for (a.First(); !a.Eof(); a.Next())
                origens << a.FieldByName(u"ORIGEM"_s).AsString();
            // the invoice's own file opens from its link
            a.First();
            F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(&d);
            // and the payable's from its own table
            a.Next();
            F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(&d);
            d.Close();
        });
        detalhe->B_AnexosNotaEntradaClick(detalhe);
        Script.Verify();
        ASSERT_EQ(origens.size(), 2);
        EXPECT_EQ(origens[0], u"Nota Entrada"_s);
        EXPECT_TRUE(origens[1].startsWith(u"Título - "_s));
        // Nothing was opened earlier in this test, so entry 0 is the invoice's file and entry 1
        // the payable's.
        ASSERT_EQ(abertos.abertos.size(), 2);
        EXPECT_TRUE(bytesDe(abertos.abertos[0]).startsWith("DANFE"));
        EXPECT_FALSE(bytesDe(abertos.abertos[1]).startsWith("DANFE"));
        f.Close();
    });
    // A second pass through the same screen: for an invoice without files the button gives a
    // warning and opens no form.
    altera(semAnexos, [&](TForm& f) {
        Script.Expect(mtWarning, u"ATENÇÃO! A Nota Fiscal selecionada não possue anexos."_s);
        detalhe->B_AnexosNotaEntradaClick(detalhe);
        f.Close();
    });
}

TEST_F(PayableDetailPages, TheConversionPageShowsTheDemoConversion)
{
    const double destino = chaveOnde("ORIGEM = 'O'");
    ASSERT_GT(destino, 0);
    altera(destino, [&](TForm& f) {
        EXPECT_TRUE(detalhe->tbs_Conversao->TabVisible());
        ASSERT_EQ(detalhe->Q_ConversaoOrigem->RecordCount(), 2);
        ASSERT_EQ(detalhe->Q_ConversaoDestino->RecordCount(), 1);
        EXPECT_EQ(detalhe->DBText_Conversao->text(), u"9000"_s);
        // Compared with the field's display text, so the formatting has to match and not only the
        // number.
        EXPECT_EQ(detalhe->DBText_ValorConversao->text(),
                  detalhe->Q_ConversaoDestino->FieldByName(u"Valor"_s).DisplayText());
        // the second origin was taken in half: the item's value, below the title's own
        db::TQuery& o = *detalhe->Q_ConversaoOrigem;
        int emParte = 0;
        for (o.First(); !o.Eof(); o.Next()) {
            Binds b{{"T", Value(o.FieldByName(u"Chave"_s).AsFloat())}};
            const double valorTitulo =
                session
                    ->scalar("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", b)
                    .toDouble();
            // Half a cent of tolerance keeps rounding from counting as a part. For a title of
            // 100.00, an item of 50.00 is below 99.995 and counts, while one of 100.00 does not.
            if (o.FieldByName(u"Valor"_s).AsFloat() < valorTitulo - 0.005) ++emParte;
        }
        // Exactly one: the other origin must have been taken at its title's full value.
        EXPECT_EQ(emParte, 1);
        f.Close();
    });
}

TEST_F(PayableDetailPages, AnAdvanceShowsWhatWasCompensatedAndReimbursed)
{
    // an advance compensated by another payable's payment, and half of a reimbursing receivable received
    const double adiantamento = session
                                    ->scalar("SELECT MIN(P.SEQUENCIAL_TITULO_ADIANTAMENTO) FROM "
                                             "NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P")
                                    .toDouble();
    // Fails early if no payment was made with an advance, as MIN over no rows is NULL.
    ASSERT_GT(adiantamento, 0);
    Binds a{{"A", Value(adiantamento)}};
    altera(adiantamento, [&](TForm& f) {
        EXPECT_EQ(detalhe->TabSheet6->Caption(), u"Compensação"_s);
        // Asked relative to its page, because the panel counts as hidden on screen while another
        // page is in front.
        EXPECT_TRUE(detalhe->pCompensacao->isVisibleTo(detalhe->TabSheet6));
        db::TQuery& t = *detalhe->Q_Total;
        // The totals are read straight from the current row, so the query must be open and must
        // have found one.
        ASSERT_TRUE(t.Active());
        ASSERT_FALSE(t.IsEmpty());
        const double valor = t.FieldByName(u"VALOR_ADIANTAMENTO"_s).AsFloat();
        const double compensado = t.FieldByName(u"T_COMPENSADO"_s).AsFloat();
        const double ressarcido = t.FieldByName(u"T_RESARCIDO"_s).AsFloat();
        // For instance, an advance of 1000 with 400 compensated and 100 reimbursed has to leave
        // 500, within half a cent.
        EXPECT_NEAR(t.FieldByName(u"SALDO"_s).AsFloat(), valor - compensado - ressarcido, 0.005);
        const double pago =
            session
                ->scalar("SELECT SUM(VALOR_PAGO) FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO "
                         "WHERE SEQUENCIAL_TITULO_ADIANTAMENTO = :A",
                         a)
                .toDouble();
        // A lower bound, not an equality: the compensated total must cover at least the payments
        // recorded against this advance, with half a cent allowed for rounding.
        EXPECT_GE(compensado + 0.005, pago);
        EXPECT_GE(detalhe->Q_TipoBaixa->RecordCount(), 1);
        f.Close();
    });
}

} // namespace

#include "test_detalhe_abas.moc"
