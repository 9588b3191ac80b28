/*
 * Supplies the deployment's settings, looking first at values set by definir, then at the
 * environment, then at fechamento.ini. An empty value counts as missing and passes the search on.
 * The sources are consulted at each call, so a change takes effect at the next one. Only the
 * scrambling key is compulsory.
 */
#include "src/data/Implantacao.h"

#include "platform/db/Fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace implantacao {

namespace {

struct Valores
{
    std::optional<QString> chave;
    std::optional<QString> senha;
};

Valores& definidos()
{
    static Valores v;
    return v;
}

// Without an application object the current folder stands in for the program's. A missing file or
// entry gives an empty text.
QString doArquivo(const char* nome)
{
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    QString arquivo = QDir(dir).filePath(QStringLiteral("fechamento.ini"));
    if (!QFileInfo::exists(arquivo)) return {};
    QSettings s(arquivo, QSettings::IniFormat);
    return s.value(QStringLiteral("Implantacao/") + QString::fromLatin1(nome)).toString();
}

} // namespace

QString chaveCodificacao()
{
    QString k = definidos().chave.value_or(QString());
    if (k.isEmpty()) k = qEnvironmentVariable("FV_CHAVE_CODIFICACAO");
    if (k.isEmpty()) k = doArquivo("ChaveCodificacao");
    if (k.isEmpty())
        throw db::EDatabaseError(
            QStringLiteral("A chave de codificação da implantação não está configurada "
                           "(FV_CHAVE_CODIFICACAO ou [Implantacao] ChaveCodificacao em fechamento.ini)."));
    // The length is checked whatever the source, so CodificaTexto always has a key to cycle
    // through, even when its caller passes an empty one.
    if (k.size() != 47)
        throw db::EDatabaseError(
            QStringLiteral("A chave de codificação da implantação deve ter 47 caracteres."));
    return k;
}

QString senhaPapel()
{
    QString s = definidos().senha.value_or(QString());
    if (s.isEmpty()) s = qEnvironmentVariable("FV_SENHA_PAPEL");
    if (s.isEmpty()) s = doArquivo("SenhaPapel");
    return s;
}

QString ajuste(const char* variavel, const char* nome)
{
    QString v = qEnvironmentVariable(variavel);
    if (v.isEmpty()) v = doArquivo(nome);
    return v;
}

// Replaces both values together; passing an empty one hands that setting back to the environment
// and the file.
void definir(const QString& chave, const QString& senha)
{
    definidos().chave = chave;
    definidos().senha = senha;
}

} // namespace implantacao
