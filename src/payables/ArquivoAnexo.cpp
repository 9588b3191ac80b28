#include "src/payables/ArquivoAnexo.h"

#include "platform/db/Fields.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace anexos {

namespace {

constexpr qsizetype kMaximoBytes = 200;
constexpr qsizetype kMaximoExtensao = 16;

// The kinds known to be documents and images, which the desktop opens in a viewer or an editor;
// every other kind (scripts, executables, launchers, shortcuts, help files, macro-enabled
// documents, pages and drawings that run scripts) may be run, and is not handed to it.
const QSet<QString>& extensoesDocumentos()
{
    static const QSet<QString> s = {
        u"pdf"_s, u"txt"_s,  u"csv"_s, u"rtf"_s, u"doc"_s,  u"docx"_s, u"xls"_s, u"xlsx"_s,
        u"ppt"_s, u"pptx"_s, u"odt"_s, u"ods"_s, u"odp"_s,  u"xml"_s,  u"jpg"_s, u"jpeg"_s,
        u"png"_s, u"gif"_s,  u"bmp"_s, u"tif"_s, u"tiff"_s, u"webp"_s,
    };
    return s;
}

QString semControles(const QString& nome)
{
    QString out;
    out.reserve(nome.size());
    for (QChar c : nome) {
        // control characters, and the format ones that turn "fdp.exe" into what looks like "exe.pdf"
        const QChar::Category k = c.category();
        out += k == QChar::Other_Control || k == QChar::Other_Format ? QChar(u'_') : c;
    }
    return out;
}

QString extensao(const QString& nome)
{
    const qsizetype ponto = nome.lastIndexOf(u'.');
    if (ponto <= 0 || nome.size() - ponto > kMaximoExtensao) return {};
    return nome.mid(ponto);
}

} // namespace

QString NomeSeguro(const QString& nome)
{
    const QString n = shell::safeFileName(semControles(nome));
    const QString ext = extensao(n);
    QString base = n.left(n.size() - ext.size());
    while (!base.isEmpty() && base.toUtf8().size() + ext.toUtf8().size() > kMaximoBytes) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    }
    base = base.trimmed();
    if (base.isEmpty()) base = u"anexo"_s;
    return base + ext;
}

bool DocumentoConhecido(const QString& nome)
{
    const QString ext = extensao(NomeSeguro(nome)).mid(1).toLower();
    return extensoesDocumentos().contains(ext);
}

QString GravaTemporario(const QString& nome, const db::TField& conteudo)
{
    // a folder of its own for each opening: two files of one name never replace each other, nor
    // one the user still has open in its viewer
    QTemporaryDir pasta(shell::tempFolder() + u"anexo-XXXXXX"_s);
    if (!pasta.isValid())
        throw vcl::Exception(u"Não foi possível criar a pasta do anexo: "_s + pasta.errorString());
    pasta.setAutoRemove(false);
    const QString caminho = QDir(pasta.path()).filePath(NomeSeguro(nome));
    if (QFileInfo(caminho).absolutePath() != QFileInfo(pasta.path()).absoluteFilePath())
        throw vcl::Exception(u"Nome de arquivo inválido."_s);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw vcl::Exception(u"Não foi possível gravar o arquivo \""_s + caminho + u"\": "_s +
                             f.errorString());
    try {
        conteudo.SaveToStream(f);
        if (!f.flush()) throw vcl::Exception(f.errorString());
    } catch (...) {
        f.close();
        f.remove();
        throw;
    }
    return caminho;
}

QString Abre(const QString& nome, const db::TField& conteudo)
{
    if (!DocumentoConhecido(nome)) {
        vcl::MessageDlg(u"O arquivo \""_s + NomeSeguro(nome) +
                            u"\" não foi aberto: só são abertos documentos e imagens (PDF, texto, "_s
                            u"planilhas, apresentações e imagens)."_s,
                        vcl::mtWarning, {vcl::mbOK});
        vcl::Abort();
    }
    const QString caminho = GravaTemporario(nome, conteudo);
    shell::openFile(caminho);
    return caminho;
}

} // namespace anexos
