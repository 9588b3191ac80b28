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

// What xdg-open and the file managers start as programs rather than open as documents, and the
// Windows kinds a compatibility layer would run.
const QSet<QString>& extensoesExecutaveis()
{
    static const QSet<QString> s = {
        u"sh"_s,       u"bash"_s,       u"zsh"_s,     u"csh"_s,  u"ksh"_s, u"fish"_s, u"run"_s,
        u"appimage"_s, u"desktop"_s,    u"command"_s, u"py"_s,   u"pyc"_s, u"pyw"_s,  u"pl"_s,
        u"rb"_s,       u"php"_s,        u"lua"_s,     u"tcl"_s,  u"jar"_s, u"deb"_s,  u"rpm"_s,
        u"snap"_s,     u"flatpakref"_s, u"exe"_s,     u"com"_s,  u"bat"_s, u"cmd"_s,  u"msi"_s,
        u"scr"_s,      u"pif"_s,        u"cpl"_s,     u"vbs"_s,  u"vbe"_s, u"js"_s,   u"jse"_s,
        u"wsf"_s,      u"wsh"_s,        u"ps1"_s,     u"psm1"_s, u"hta"_s, u"lnk"_s,  u"reg"_s,
        u"x86_64"_s,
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

bool Executavel(const QString& nome)
{
    const QString ext = extensao(NomeSeguro(nome)).mid(1).toLower();
    return !ext.isEmpty() && extensoesExecutaveis().contains(ext);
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
    if (Executavel(nome)) {
        vcl::MessageDlg(u"O arquivo \""_s + NomeSeguro(nome) +
                            u"\" não foi aberto: arquivos deste tipo são executados como programa."_s,
                        vcl::mtWarning, {vcl::mbOK});
        vcl::Abort();
    }
    const QString caminho = GravaTemporario(nome, conteudo);
    shell::openFile(caminho);
    return caminho;
}

} // namespace anexos
