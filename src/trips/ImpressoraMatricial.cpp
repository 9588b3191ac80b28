#include "src/trips/ImpressoraMatricial.h"

#include "platform/textprint/RDprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString configurado(const char* variavel, const char* chave)
{
    QString v = qEnvironmentVariable(variavel);
    if (!v.isEmpty()) return v;
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString arquivo = QDir(dir).filePath(QStringLiteral("fechamento.ini"));
    if (!QFileInfo::exists(arquivo)) return {};
    QSettings s(arquivo, QSettings::IniFormat);
    return s.value(QStringLiteral("ImpressoraMatricial/") + QLatin1String(chave)).toString().trimmed();
}

} // namespace

void ConfiguraImpressoraMatricial(textprint::TRDprint& job)
{
    job.Impressora = configurado("FV_MATRICIAL_FILA", "Fila");
    job.FileName = configurado("FV_MATRICIAL_ARQUIVO", "Arquivo");
}
