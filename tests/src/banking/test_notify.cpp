// The e-mail notifications as their two users work them: the queue rows and attachments that
// notificar writes (what the slip production relies on), and the composer as a user fills and sends
// it, with its address checks, the addresses it registers and the files it attaches.

#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_Notify.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "tests/support/PluginScreen.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace vcl;
using namespace vcl::testing;

namespace {

// A composer that is never shown, as the slip production uses it.
struct Compositor
{
    // The composer is a plain pointer that nobody else frees here, so the destructor calls Free.
    // That also covers an ASSERT that leaves the test early. Tests take a reference to it and must
    // not use that reference beyond this holder's scope.
    TF_Notify* f = new TF_Notify(Application);
    ~Compositor() { f->Free(); }
};

// Shared ground for the tests below: a temporary folder for attachments, builders for attachments,
// notifications and a ready composer, and small readers for the queue and the address grid.
// GoogleTest builds a new fixture for each test, so files do not carry over from one test to the
// next.
class Notificacao : public testsupport::PluginScreenTest
{
protected:
    // A skip or fatal failure inside the base SetUp only returns from that function, so the state
    // is asked again here before going on. Without the check, a skipped run would still go on to
    // the folder assertion.
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        ASSERT_TRUE(pasta.isValid());
    }

    // A file of the given bytes in the test's folder.
    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        // The name may contain a subfolder, as in outra/BOLETO.PDF, but the folder must exist
        // already because opening a file does not create it.
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a string. The file is closed when f leaves scope, so the bytes are on disk
        // once the caller has the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // The size text is taken from the file at this moment, so the file should be written first; a
    // path without a file gives "-1 bytes". The entity decides who receives the attachment: the
    // tests pass 0 for everybody and an id for one recipient.
    static std::shared_ptr<TAnexo> anexo(const QString& caminho, const QVariant& entidade = {})
    {
        auto a = std::make_shared<TAnexo>();
        a->nomeArquivo = QFileInfo(caminho).fileName();
        a->caminhoArquivo = caminho;
        a->tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
        a->idEntidade = entidade;
        return a;
    }

    // The subject writes its tag in lower case while the tag is registered in upper case, so a
    // successful replacement proves that case is ignored. LISTA_ANEXO is registered empty because
    // notificar is expected to fill it from the attachments. Tests that queue several
    // notifications replace the key 4711, as they find their rows by key.
    std::shared_ptr<TNotificacoes> notificacao(double entidade, const QString& destinatario)
    {
        auto n = std::make_shared<TNotificacoes>();
        n->chave = u"4711"_s;
        n->tabela = u"NIMBO_FIN.TITULO_RECEBER"_s;
        n->remetente = u"cobranca@serraazul.com.br"_s;
        n->destinatario = destinatario;
        n->assunto = u"Boleto - <empresa_cnpj>"_s;
        n->mensagem = u"Segue <LISTA_ANEXO> de <CLIENTE_RAZAO_SOCIAL>."_s;
        n->nome = u"CLIENTE"_s;
        n->codigoEmpresa = 1;
        n->idProcesso = 1;
        n->Entidade->idEntidade = entidade;
        n->Entidade->adicionarTag(u"<EMPRESA_CNPJ>"_s, u"47382516000101"_s);
        n->Entidade->adicionarTag(u"<LISTA_ANEXO>"_s, QString());
        n->Entidade->adicionarTag(u"<CLIENTE_RAZAO_SOCIAL>"_s, u"SUPERMERCADOS BOM PREÇO"_s);
        return n;
    }

    // For queries that return one number, such as COUNT(*). The scalar is read as a double and cut
    // to int.
    int linhas(const char* sql) { return int(session->scalar(sql).toDouble()); }

    // A NULL result becomes an empty string, so a comparison with text fails normally instead of
    // asking a null value for its text.
    std::string texto(const std::string& sql)
    {
        const dbserver::Value v = session->scalar(sql);
        return v.isNull() ? std::string() : v.text();
    }

    // The composer prepared for the entities under process, shown as the caller shows it.
    TF_Notify* abre(double processo, std::initializer_list<double> entidades, bool anexos = true)
    {
        // The caller owns the returned composer and must Free it. A test whose send may close and
        // destroy it keeps a QPointer, so that it does not free the same object twice.
        auto* f = new TF_Notify(Application);
        TListaEntidades lista;
        // Ids arrive as doubles and go through qint64 so that 101.0 becomes the text "101", which
        // serves as both the entity id and the list key. Each entity also gets its own name tag,
        // such as "Cliente 102", so a test can tell whose tags were used.
        for (double id : entidades) {
            auto e = std::make_shared<TEntidade>();
            e->idEntidade = QString::number(qint64(id));
            e->adicionarTag(u"<CLIENTE_RAZAO_SOCIAL>"_s, u"Cliente "_s + QString::number(qint64(id)));
            e->adicionarTag(u"<LISTA_ANEXO>"_s, QString());
            lista.AddObject(QString::number(qint64(id)), e);
        }
        // Preparation comes before showing, the order in which the composer's caller works. Tests
        // that need something between the two steps build the composer themselves.
        f->gerenciarNotificacoes(processo, u"NIMBO_VEN.ENTIDADE"_s, lista, 1, anexos);
        ShowAndActivate(f);
        return f;
    }

    static QStringList enderecos(TF_Notify& f)
    {
        QStringList r;
        db::TQuery& q = *f.qryDestinatario;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(u"CODIGO_CLIENTE"_s).AsString() + u'=' + q.FieldByName(u"EMAIL"_s).AsString() +
                     u'/' + q.FieldByName(u"SELECIONADO"_s).AsString();
        return r;
    }

    // Sets both texts directly, without focus or key presses, so no keyboard handling is involved
    // in filling them.
    static void preenche(TF_Notify& f, const QString& assunto, const QString& mensagem)
    {
        f.edtAssunto->SetText(assunto);
        f.meMensagens->SetText(mensagem);
    }

    // Deletes the folder with its contents when the fixture is destroyed, after the composers have
    // read their files.
    QTemporaryDir pasta;
};

TEST_F(Notificacao, QueuesTwoRecipientsWithTheAttachmentsBytes)
{
    const QByteArray pdf("%PDF-1.4\n\x00\x01\x02 boleto\n%%EOF", 28);
    Compositor composto;
    TF_Notify& f = *composto.f;
    // Two addresses in one semicolon-separated string are one recipient entry. The test expects a
    // single queue row with the string unchanged, not one row per address.
    auto n = notificacao(101, u"financeiro@bompreco.com.br;contasapagar@bompreco.com.br"_s);
    n->ListaAnexos.AddObject(u"boleto_4711.pdf"_s, anexo(arquivo(u"boleto_4711.pdf"_s, pdf)));
    TListaNotificacoes lista;
    lista.AddObject(u"4711"_s, n);

    // Counting before and after makes the check independent of rows the queue may already hold.
    const int antes = linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO");
    EXPECT_TRUE(f.notificar(lista));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO"), antes + 1);

    // The join gives one line per attachment, so a single line proves one notification with one
    // attachment. A second queue row with its own copy of the file would show up at the last
    // next().
    auto c = session->query(
        "SELECT N.ID_PROCESSO_NOTIFICACAO, N.USUARIO_CRIACAO, N.TIPO, N.REMETENTE, N.DESTINATARIO, "
        "N.ASSUNTO, "
        "N.MENSAGEM, N.ENVIADO, N.TABELA, N.CHAVE, N.CODIGO_EMPRESA, TO_CHAR(N.DATA_CRIACAO, 'DD/MM/YYYY'), "
        "A.NOME_ARQUIVO, A.ANEXO FROM NIMBO.NOTIFICACAO N, NIMBO.NOTIFICACAO_ANEXO A "
        "WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = '4711'");
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->asInteger(0), 1);
    EXPECT_EQ(c->asText(1), "NIMBO");
    EXPECT_EQ(c->asText(2), "E");
    EXPECT_EQ(c->asText(3), "cobranca@serraazul.com.br");
    EXPECT_EQ(c->asText(4), "financeiro@bompreco.com.br;contasapagar@bompreco.com.br");
    // tags are found whatever their letter case; the attachment list names what was attached
    EXPECT_EQ(c->asText(5), "Boleto - 47382516000101");
    EXPECT_EQ(c->asText(6), "Segue boleto_4711.pdf de SUPERMERCADOS BOM PREÇO.");
    EXPECT_EQ(c->asInteger(7), 0);
    EXPECT_EQ(c->asText(8), "NIMBO_FIN.TITULO_RECEBER");
    EXPECT_EQ(c->asText(9), "4711");
    EXPECT_EQ(c->asInteger(10), 1);
    EXPECT_EQ(c->asText(11), "15/12/2026");
    EXPECT_EQ(c->asText(12), "boleto_4711.pdf");
    const dbserver::Value gravado = c->value(13);
    const auto& bytes = gravado.blob().bytes;
    // The comparison uses the stored length, so a zero byte in the content does not end it early,
    // as it would with a C string.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), pdf);
    EXPECT_FALSE(c->next());
}

TEST_F(Notificacao, EachRecipientGetsTheAttachmentsMeantForIt)
{
    Compositor composto;
    TF_Notify& f = *composto.f;
    const QString todos = arquivo(u"todos.pdf"_s, "a");
    const QString so7 = arquivo(u"so7.pdf"_s, "b");
    TListaNotificacoes lista;
    // Both notifications carry the same two attachments and differ only in entity. The one marked
    // 0 goes to both; the one marked 7 must be dropped for entity 8, from its attachment rows and
    // also from the names put in its message. The key is set to the entity so each row can be read
    // back on its own.
    for (double e : {7.0, 8.0}) {
        auto n = notificacao(e, u"x@exemplo.com.br"_s);
        n->chave = QString::number(qint64(e));
        n->ListaAnexos.AddObject(u"todos.pdf"_s, anexo(todos, 0));
        n->ListaAnexos.AddObject(u"so7.pdf"_s, anexo(so7, 7));
        lista.AddObject(n->chave.toString(), n);
    }
    EXPECT_TRUE(f.notificar(lista));
    // Several attachment names are joined with "; " in place of the tag, in the order they were
    // added.
    EXPECT_EQ(texto("SELECT MENSAGEM FROM NIMBO.NOTIFICACAO WHERE CHAVE = '7'"),
              "Segue todos.pdf; so7.pdf de SUPERMERCADOS BOM PREÇO.");
    EXPECT_EQ(texto("SELECT MENSAGEM FROM NIMBO.NOTIFICACAO WHERE CHAVE = '8'"),
              "Segue todos.pdf de SUPERMERCADOS BOM PREÇO.");
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO_ANEXO A, NIMBO.NOTIFICACAO N WHERE "
                     "A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = '7'"),
              2);
    EXPECT_EQ(texto("SELECT A.NOME_ARQUIVO FROM NIMBO.NOTIFICACAO_ANEXO A, NIMBO.NOTIFICACAO N WHERE "
                    "A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = '8'"),
              "todos.pdf");

    // nothing to queue: nothing written, and no success
    const int antes = linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO");
    EXPECT_FALSE(f.notificar(TListaNotificacoes()));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO"), antes);
}

TEST_F(Notificacao, AFailureIsToldAndTheResultSaysSoEvenWhenLaterRowsSucceed)
{
    Compositor composto;
    TF_Notify& f = *composto.f;
    TListaNotificacoes lista;
    auto primeira = notificacao(101, u"x@exemplo.com.br"_s);
    primeira->chave = u"A1"_s;
    // a file that vanished before the queue was written, and a name from data that names folders
    auto sumiu = anexo(pasta.filePath(u"sumiu.pdf"_s));
    primeira->ListaAnexos.AddObject(u"sumiu.pdf"_s, sumiu);
    // This file does exist; only its display name is changed to a path. The stored name is
    // expected to be the last part, fora.pdf, while the bytes still come from caminhoArquivo.
    auto fora = anexo(arquivo(u"fora.pdf"_s, "z"));
    fora->nomeArquivo = u"../../etc/fora.pdf"_s;
    primeira->ListaAnexos.AddObject(u"fora"_s, fora);
    lista.AddObject(u"A1"_s, primeira);
    auto segunda = notificacao(102, u"y@exemplo.com.br"_s);
    segunda->chave = u"A2"_s;
    lista.AddObject(u"A2"_s, segunda);

    // Expected dialogs are registered before the call that raises them. Only the vanished file is
    // announced, with its full path; the second attachment and the second notification must pass
    // without a message.
    Script.Expect(mtError, u"Erro ao gerar Anexo Notificação. Erro: O arquivo \""_s +
                               pasta.filePath(u"sumiu.pdf"_s) + u"\" não foi encontrado."_s);
    // One failed attachment makes the whole result false, yet the loop must not stop there: both
    // A1 and A2 are expected in the queue afterwards. A caller therefore cannot read false as
    // "nothing was written".
    EXPECT_FALSE(f.notificar(lista));
    Script.Verify();
    // the rows that could be written stay written
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO WHERE CHAVE IN ('A1', 'A2')"), 2);
    EXPECT_EQ(texto("SELECT A.NOME_ARQUIVO FROM NIMBO.NOTIFICACAO_ANEXO A, NIMBO.NOTIFICACAO N WHERE "
                    "A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = 'A1'"),
              "fora.pdf");
}

TEST_F(Notificacao, FileSizesAreShownInTheirUnit)
{
    struct Caso
    {
        qint64 bytes;
        const char* texto;
    };
    // The limits are exclusive: 1024 is still shown in bytes, and Mb is first seen here at
    // 1048577, one byte above 1024 * 1024. At most two decimals are kept and trailing zeros
    // dropped: 1536 / 1024 gives "1,5", 1050000 / 1048576 = 1.001 gives "1", and 1100000000 /
    // 1024^3 = 1.024 gives "1,02". An empty file shows the unit without a digit.
    const Caso casos[] = {{0, " bytes"},       {1, "1 bytes"},         {1024, "1024 bytes"},
                          {1536, "1,5 Kb"},    {1048577, "1 Mb"},      {1050000, "1 Mb"},
                          {2621440, "2,5 Mb"}, {1100000000, "1,02 Gb"}};
    for (const Caso& c : casos) {
        const QString caminho = pasta.filePath(u"f"_s + QString::number(c.bytes));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize sets the length without writing content, which keeps the case above one gigabyte
        // quick. Each file is removed as soon as it is measured, so the sizes do not add up in the
        // folder.
        ASSERT_TRUE(f.resize(c.bytes));
        f.close();
        EXPECT_EQ(TF_Notify::getTamanhoArquivoFormatado(caminho).toStdString(), c.texto) << c.bytes;
        QFile::remove(caminho);
    }
    EXPECT_EQ(TF_Notify::getTamanhoArquivoFormatado(pasta.filePath(u"nao_existe"_s)), u"-1 bytes"_s);
}

TEST_F(Notificacao, TheGridTakesTheAddressesOfTheProcesssKind)
{
    struct Caso
    {
        double processo;
        std::initializer_list<double> entidades;
        QStringList esperado;
    };
    // Entity 104 has no address for process 1 but keeps its row, ticked and empty, while the
    // unknown 999 gets no row. Entity 101 has addresses under process 1 and none under process 3,
    // which shows that the address kind follows the process and not just the client.
    const Caso casos[] = {
        {1,
         {101, 102, 104},
         {u"101=financeiro@bompreco.com.br;contasapagar@bompreco.com.br/1"_s,
          u"102=cobranca@carnespaulista.com.br/1"_s, u"104=/1"_s}},
        {2,
         {105, 107},
         {u"105=suprimentos@redemineira.com.br/1"_s, u"107=compras@racoesvaleverde.com.br/1"_s}},
        {3, {101, 999}, {u"101=/1"_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.processo);
        TF_Notify* f = abre(c.processo, c.entidades);
        EXPECT_EQ(enderecos(*f), c.esperado);
        // the process's sender first, then the user's own addresses
        EXPECT_EQ(f->cmbRemetente->Text(), c.processo == 1   ? u"cobranca@serraazul.com.br"_s
                                           : c.processo == 2 ? u"compras@serraazul.com.br"_s
                                                             : u"avisos@serraazul.com.br"_s);
        EXPECT_EQ(f->cmbRemetente->Items(), QStringList({f->cmbRemetente->Text(), u"ti@serraazul.com.br"_s}));
        f->Free();
    }
}

TEST_F(Notificacao, SelectAllNoneAndInvert)
{
    TF_Notify* f = abre(1, {101, 102, 103});
    // All rows start ticked. Clearing only the first gives 0,1,1, so inverting must give 1,0,0; a
    // button that merely ticked or cleared everything could not produce that.
    f->qryDestinatario->First();
    f->qryDestinatario->Edit();
    f->qryDestinatario->FieldByName(u"SELECIONADO"_s).SetAsInteger(0);
    f->qryDestinatario->Post();
    Click(f->b_InverterSelecao);
    EXPECT_EQ(enderecos(*f).join(u','),
              u"101=financeiro@bompreco.com.br;contasapagar@bompreco.com.br/1,"
              u"102=cobranca@carnespaulista.com.br/0,103=financeiro@atacadaoco.com.br/0"_s);
    Click(f->b_SelecionarTodos);
    // The tick is the part after the slash, so searching the joined text for "/0" or "/1" covers
    // the rows at once.
    EXPECT_FALSE(enderecos(*f).join(u',').contains(u"/0"_s));
    Click(f->b_DesmarcarTodos);
    EXPECT_FALSE(enderecos(*f).join(u',').contains(u"/1"_s));

    // nobody ticked: told, and the composer stays open
    Script.Expect(mtConfirmation, u"Deseja Enviar as Notificações?"_s).Answer(mrYes);
    Script.Expect(mtWarning,
                  u"ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."_s);
    // The confirmation is registered first because the composer asks before it looks at the
    // recipients. The warning about nobody being ticked comes only after the user has answered
    // yes.
    Click(f->btnEnviar);
    Script.Verify();
    EXPECT_TRUE(f->isVisible());
    f->Free();
}

TEST_F(Notificacao, SendingQueuesOneEmailPerTickedRecipientAndKeepsNewAddresses)
{
    TF_Notify* f = abre(1, {101, 102});
    const QString pdf = arquivo(u"Boleto.pdf"_s, "%PDF");
    TAnexo a = *anexo(pdf);
    EXPECT_TRUE(f->adicionarAnexo(a, 0));
    // the same name again, in other letters or from another folder, is refused
    QDir().mkpath(pasta.filePath(u"outra"_s));
    // Same name apart from case, but other folder and other content, so the refusal must rest on
    // the file name alone. The subfolder is created first because arquivo does not do it.
    TAnexo outro = *anexo(arquivo(u"outra/BOLETO.PDF"_s, "x"));
    Script.Expect(mtWarning, u"ATENÇÃO: O Arquivo \" BOLETO.PDF\" já foi anexado. Por favor verifique."_s);
    EXPECT_FALSE(f->adicionarAnexo(outro, 0));
    Script.Verify();

    // the user adds an address by hand to the second client
    f->qryDestinatario->Last();
    f->qryDestinatario->Edit();
    f->qryDestinatario->FieldByName(u"EMAIL"_s)
        .SetAsString(u"cobranca@carnespaulista.com.br;Novo.Contato@CarnesPaulista.com.br"_s);
    f->qryDestinatario->Post();
    preenche(*f, u"Boleto <CLIENTE_RAZAO_SOCIAL>"_s, u"Segue <LISTA_ANEXO>."_s);

    // The send may destroy the composer, and then the QPointer turns null by itself. The end of
    // the test accepts both outcomes, destroyed or just hidden, and frees the composer only if it
    // still exists.
    QPointer<TF_Notify> vivo(f);
    const int antes = linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO");
    Script.Expect(mtConfirmation, u"Deseja Enviar as Notificações?"_s).Answer(mrYes);
    Script.Expect(mtWarning, u"Notificações Geradas com Sucesso!"_s);
    Click(f->btnEnviar);
    Script.Verify();
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO"), antes + 2);
    // The subject shows the tag given to entity 102, not that of 101, so tags are replaced per
    // recipient. The row keeps the address in the letters the user typed; only the copy registered
    // for the client is lowered.
    EXPECT_EQ(texto("SELECT ASSUNTO || ' | ' || MENSAGEM || ' | ' || DESTINATARIO || ' | ' || TABELA FROM "
                    "NIMBO.NOTIFICACAO WHERE CHAVE = '102' AND USUARIO_CRIACAO = 'NIMBO'"),
              "Boleto Cliente 102 | Segue Boleto.pdf. | "
              "cobranca@carnespaulista.com.br;Novo.Contato@CarnesPaulista.com.br | NIMBO_VEN.ENTIDADE");
    // The attachment was added for entity 0, so the one file yields two attachment rows, one for
    // each client.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO_ANEXO A, NIMBO.NOTIFICACAO N WHERE "
                     "A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE IN ('101', '102')"),
              2);
    // the new address is kept in lower case under the process's kind; the known ones not again
    EXPECT_EQ(
        texto("SELECT TIPO_MAIL || ' ' || EMAIL FROM NIMBO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = 102 AND "
              "ID_ENTIDADE_EMAIL >= 1000"),
        "FI novo.contato@carnespaulista.com.br");
    // The total over both clients catches known addresses that were registered a second time,
    // which the query for the new one alone could miss.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE IN (101, 102)"), 6);
    // the send closed the composer
    EXPECT_TRUE(!vivo || !vivo->isVisible());
    if (vivo) vivo->Free();
}

// A queue key that cannot be drawn stops the send with "Erro: " and its reason; nothing is queued
// and the composer stays open with what the user typed.
TEST_F(Notificacao, ASequenceFailureKeepsTheComposerOpen)
{
    TF_Notify* f = abre(1, {101});
    preenche(*f, u"Assunto"_s, u"Mensagem"_s);
    // Dropped only after the composer is open and filled, so the send is the first step that can
    // meet the failure.
    session->execute("DROP SEQUENCE NIMBO.SQ_NOTIFICACAO");
    const int antes = linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO");
    QPointer<TF_Notify> vivo(f);
    Script.Expect(mtConfirmation, u"Deseja Enviar as Notificações?"_s).Answer(mrYes);
    Script.Expect(mtWarning, u"Erro: Sequence NIMBO.SQ_NOTIFICACAO não existe!"_s);
    Click(f->btnEnviar);
    Script.Verify();
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO"), antes);
    // ASSERT, because the lines below use the composer and must not run on a null pointer.
    ASSERT_TRUE(vivo);
    EXPECT_TRUE(vivo->isVisible());
    EXPECT_EQ(vivo->meMensagens->Text(), u"Mensagem"_s);
    vivo->Free();
}

TEST_F(Notificacao, AnInvalidAddressListIsRefusedAndNothingWritten)
{
    struct Caso
    {
        const char* lista;
        bool valida;
    };
    const Caso casos[] = {
        {"financeiro@bompreco.com.br;contasapagar@bompreco.com.br", true},
        {"com espaco@exemplo.com", true},
        {"financeiro@bompreco.com.br;", false},
        {"a@b.com", false},
        {"nome.@exemplo.com", false},
        {"nome@.exemplo.com", false},
        {".nome@exemplo.com", false},
        {"nome@exemplo.com.", false},
        {"nome@@exemplo.com", false},
        {"no@me@exemplo.com", false},
        {"joão@exemplo.com", false},
        {"nome@exemplocom", false},
        {"nome(1)@exemplo.com", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        // Opened without attachments: the panel is hidden and the message box takes its room, 378
        // high against 248 with the panel, a gain of 130.
        TF_Notify* f = abre(1, {101}, false);
        EXPECT_FALSE(f->pnlAnexo->isVisible());
        EXPECT_EQ(f->meMensagens->height(), 378);
        f->qryDestinatario->First();
        f->qryDestinatario->Edit();
        f->qryDestinatario->FieldByName(u"EMAIL"_s).SetAsString(QString::fromUtf8(c.lista));
        f->qryDestinatario->Post();
        preenche(*f, u"Assunto"_s, u"Mensagem"_s);
        QPointer<TF_Notify> vivo(f);
        // Counted again in every round, because the valid cases before it have each added a row.
        const int antes = linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO");
        Script.Expect(mtConfirmation, u"Deseja Enviar as Notificações?"_s).Answer(mrYes);
        if (c.valida)
            Script.Expect(mtWarning, u"Notificações Geradas com Sucesso!"_s);
        else
            Script.Expect(
                mtWarning,
                u"Email Inválido para a Entidade: 101 - SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA!"_s);
        Click(f->btnEnviar);
        Script.Verify();
        EXPECT_EQ(linhas("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO"), antes + (c.valida ? 1 : 0));
        // A refused list leaves the composer open and a successful send may destroy it, so each
        // round frees only what is left before the next one opens.
        if (vivo) vivo->Free();
    }
}

TEST_F(Notificacao, MissingPartsAreNamedInTheirOrder)
{
    struct Caso
    {
        const char* assunto;
        const char* mensagem;
        const char* email;
        const char* aviso;
    };
    // Each case leaves one part out by giving a single space, so text made only of blanks must
    // count as missing. The other two parts are filled, which ties the warning to that one part.
    const Caso casos[] = {
        {"A", " ", "x@exemplo.com", "É Necessário Informar uma Mensagem para a Entidade: "},
        {" ", "M", "x@exemplo.com", "É Necessário Informar o Assunto para a Entidade: "},
        {"A", "M", " ", "É Necessário informar o Email para a Entidade: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        TF_Notify* f = abre(1, {101});
        f->qryDestinatario->First();
        f->qryDestinatario->Edit();
        f->qryDestinatario->FieldByName(u"EMAIL"_s).SetAsString(QString::fromUtf8(c.email));
        f->qryDestinatario->Post();
        preenche(*f, QString::fromUtf8(c.assunto), QString::fromUtf8(c.mensagem));
        QPointer<TF_Notify> vivo(f);
        Script.Expect(mtConfirmation, u"Deseja Enviar as Notificações?"_s).Answer(mrYes);
        // The name in the warning is not "Cliente 101", the tag that abre supplies, so the
        // composer does not take it from the tags.
        Script.Expect(mtWarning,
                      QString::fromUtf8(c.aviso) + u"101 - SUPERMERCADOS BOM PREÇO DO PLANALTO LTDA!"_s);
        Click(f->btnEnviar);
        Script.Verify();
        if (vivo) vivo->Free();
    }
}

TEST_F(Notificacao, TheTemplateAndTheAddressSearchFillTheComposer)
{
    TF_Notify* f = abre(1, {102});
    f->meMensagens->SetText(u"Bom dia."_s);
    QStringList titulos;
    // The handler is registered before the key press because the modal form holds up the test
    // until it is closed; it must therefore pick a row and press OK itself. It captures by
    // reference, so titulos has to outlive the press.
    Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm& form) {
        auto& p = static_cast<TF_PesquisaGlobal2&>(form);
        for (int i = 0; i < p.Query->FieldCount(); ++i)
            titulos << p.Query->Fields(i).FieldName();
        // The template is chosen by its code and not by its position, so the order of the search
        // result does not matter.
        EXPECT_TRUE(p.Query->Locate(u"Código"_s, 2));
        Click(p.B_OK);
    });
    // from the keyboard: F3 in the subject opens the template search, as its button does
    f->edtAssunto->SetFocus();
    Press(Qt::Key_F3);
    Script.Verify();
    EXPECT_EQ(titulos, QStringList({u"Código"_s, u"Assunto"_s, u"Mensagem"_s}));
    EXPECT_EQ(f->edtAssunto->Text(), u"Aviso de título vencido"_s);
    // The template's subject fills the field, but its message is added on a new line below what
    // was already typed. Its tags are still unreplaced at this point; that is left to the send.
    EXPECT_TRUE(f->meMensagens->Text().startsWith(u"Bom dia.\nPrezado cliente <CLIENTE_RAZAO_SOCIAL>,"_s));

    // the client's other addresses are offered: not the financial one the grid took
    QStringList oferecidos;
    Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm& form) {
        auto& p = static_cast<TF_PesquisaGlobal2&>(form);
        for (p.Query->First(); !p.Query->Eof(); p.Query->Next())
            oferecidos << p.Query->Fields(0).AsString() + u' ' + p.Query->Fields(1).AsString();
        // The loop ran past the last row, so the cursor goes back to the first one; OK takes the
        // row under the cursor.
        p.Query->First();
        Click(p.B_OK);
    });
    Click(f->btnEmailDestinatario);
    Script.Verify();
    EXPECT_EQ(oferecidos, QStringList({u"ricardo.almeida@carnespaulista.com.br Pessoal"_s}));
    // The chosen address is appended after a semicolon, so the one the grid had found stays first,
    // and the tick is untouched.
    EXPECT_EQ(enderecos(*f),
              QStringList({u"102=cobranca@carnespaulista.com.br;ricardo.almeida@carnespaulista.com.br/1"_s}));
    f->Free();
}

} // namespace

namespace {

// abre is not used here because the first attachment has to be added between preparing and
// showing. The screen list and ListaAnexos() are two separate views of the attachments, and the
// test checks that adding and removing keeps them in step.
TEST_F(Notificacao, AttachmentsAreListedAddedAndRemoved)
{
    // what the caller attached before showing the composer is listed when it shows
    auto* f = new TF_Notify(Application);
    TListaEntidades lista;
    auto e = std::make_shared<TEntidade>();
    e->idEntidade = u"101"_s;
    lista.AddObject(u"101"_s, e);
    f->gerenciarNotificacoes(1, u"NIMBO_VEN.ENTIDADE"_s, lista, 1, true);
    // 1536 bytes are chosen for a size text with a decimal, "1,5 Kb", which must appear in the
    // second column.
    EXPECT_TRUE(f->adicionarAnexo(*anexo(arquivo(u"boleto.pdf"_s, QByteArray(1536, 'b'))), 0));
    ShowAndActivate(f);
    EXPECT_TRUE(f->pnlAnexo->isVisible());
    EXPECT_EQ(f->meMensagens->height(), 248);
    ASSERT_EQ(f->lvAnexos->Count(), 1);
    EXPECT_EQ(f->lvAnexos->Caption(0), u"boleto.pdf"_s);
    EXPECT_EQ(f->lvAnexos->SubItems(0), QStringList{u"1,5 Kb"_s});

    // the user attaches a file through the file dialog
    const QString nota = arquivo(u"nota fiscal.xml"_s, "<nfe/>");
    // The file dialog is answered by the script, so the answer has to be in place before the
    // click.
    Script.ExpectFile(FileRequest::Open).Answer(nota);
    Click(f->btnAnexarArquivo);
    Script.Verify();
    ASSERT_EQ(f->lvAnexos->Count(), 2);
    EXPECT_EQ(f->lvAnexos->Caption(1), u"nota fiscal.xml"_s);
    EXPECT_EQ(f->ListaAnexos().Count(), 2);

    // nothing selected: nothing removed; then the first line goes, from the list too
    f->lvAnexos->SetItemIndex(-1);
    Click(f->btnRemoverAnexo);
    EXPECT_EQ(f->lvAnexos->Count(), 2);
    // Removing index 0 must take the same entry from both lists; what remains in each is the file
    // added through the dialog, now first.
    f->lvAnexos->SetItemIndex(0);
    Click(f->btnRemoverAnexo);
    ASSERT_EQ(f->lvAnexos->Count(), 1);
    ASSERT_EQ(f->ListaAnexos().Count(), 1);
    EXPECT_EQ(f->ListaAnexos().Strings(0), u"nota fiscal.xml"_s);
    f->Free();
}

TEST_F(Notificacao, AnotherProcessRegistersTypedAddressesAsPersonal)
{
    TF_Notify* f = abre(3, {104});
    // The client does have a personal address, as the query at the end shows, but the grid does
    // not offer it for this process.
    EXPECT_EQ(enderecos(*f), QStringList{u"104=/1"_s});
    // a line break typed after a separator is no part of the address kept
    f->qryDestinatario->First();
    f->qryDestinatario->Edit();
    f->qryDestinatario->FieldByName(u"EMAIL"_s)
        .SetAsString(u"joaquim@carnestriangulo.com.br;\r\nCompras@CarnesTriangulo.com.br"_s);
    f->qryDestinatario->Post();
    preenche(*f, u"Aviso"_s, u"Mensagem"_s);
    QPointer<TF_Notify> vivo(f);
    Script.Expect(mtConfirmation, u"Deseja Enviar as Notificações?"_s).Answer(mrYes);
    Script.Expect(mtWarning, u"Notificações Geradas com Sucesso!"_s);
    Click(f->btnEnviar);
    Script.Verify();
    if (vivo) vivo->Free();
    // the personal address it had is not repeated; the new one is kept as personal, in lower case
    QStringList guardados;
    // Ordered by id so that the address already there comes before the one the send registers.
    auto c = session->query(
        "SELECT TIPO_MAIL || ' ' || EMAIL FROM NIMBO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = 104 "
        "ORDER BY ID_ENTIDADE_EMAIL");
    while (c->next())
        guardados << QString::fromStdString(c->asText(0));
    EXPECT_EQ(guardados,
              QStringList({u"PE joaquim@carnestriangulo.com.br"_s, u"PE compras@carnestriangulo.com.br"_s}));
}

} // namespace
