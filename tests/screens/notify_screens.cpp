// Shows the notification composer on a fresh demo database, for looking at it as a user does under
// a real X server: three clients of the receivables' e-mail process with a slip attached, as the
// receivable detail opens it. The e-mails queued are printed when it closes.

#include "platform/db/Database.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_Notify.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace vcl;

// Feeds the notification composer three entities with their text tags, optionally gives it a dummy
// attachment, and runs it modally without a separate application loop. The attachment is a
// temporary file written before the composer exists and deleted after it closes. Once the composer
// is freed, the notification table is read through the same session, and the global forms are
// freed while that session is still open.
int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "notify_screens", "o compositor de notificações de três clientes",
                      {{"com-anexos", "com o boleto anexado"}, {"sem-anexos", "sem anexos"}});
    QApplication app(argc, argv);
    const bool semAnexos = argc > 1 && QString::fromLocal8Bit(argv[1]) == u"sem-anexos"_s;
    auto session = testsupport::openErpSession();
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    const QString pdf = QDir::temp().filePath(u"Boleto_000123_SERRA_AZUL.pdf"_s);
    {
        // The block closes the file, so what was written is flushed to disk before its size is
        // read for the attachment. The content is filler, not a real PDF.
        QFile f(pdf);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(187000, 'x'));
    }

    auto* composer = new TF_Notify(Application);
    TListaEntidades lista;
    for (int id : {101, 102, 105}) {
        auto e = std::make_shared<TEntidade>();
        e->idEntidade = QString::number(id);
        // The subject set below holds this same tag as a placeholder, so the two spellings must
        // stay identical.
        e->adicionarTag(u"<EMPRESA_RAZAO_SOCIAL>"_s, u"FRIGORÍFICO SERRA AZUL S.A."_s);
        e->adicionarTag(u"<EMPRESA_CNPJ>"_s, u"47.382.516/0001-01"_s);
        e->adicionarTag(u"<TITULO_DATA_VENCIMENTO>"_s, u"05/01/2027"_s);
        e->adicionarTag(u"<TITULO_NUMERO_NOTA>"_s, u"4.511"_s);
        e->adicionarTag(u"<LISTA_ANEXO>"_s, QString());
        lista.AddObject(QString::number(id), e);
    }
    composer->gerenciarNotificacoes(1, u"NIMBO_VEN.ENTIDADE"_s, lista, 1, !semAnexos);
    if (!semAnexos) {
        TAnexo a;
        a.nomeArquivo = QFileInfo(pdf).fileName();
        a.caminhoArquivo = pdf;
        a.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(pdf);
        composer->adicionarAnexo(a, 0);
    }
    composer->edtAssunto->SetText(u"Boleto de cobrança - <EMPRESA_RAZAO_SOCIAL>"_s);
    composer->ShowModal();
    composer->Free();

    auto c = session->query("SELECT ID_NOTIFICACAO, DESTINATARIO, ASSUNTO FROM NIMBO.NOTIFICACAO "
                            "WHERE USUARIO_CRIACAO = 'NIMBO' ORDER BY ID_NOTIFICACAO");
    // next() moves to the first row before anything is read, so an empty result prints nothing.
    while (c->next())
        std::printf("fila %lld: %s | %s\n", static_cast<long long>(c->asInteger(0)), c->asText(1).c_str(),
                    c->asText(2).c_str());
    QFile::remove(pdf);
    // The handler dereferences F_Erro, so it is removed before that form is freed; an exception
    // reported later would otherwise go through a null pointer.
    Application->OnException = nullptr;
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_Erro);
    return 0;
}
