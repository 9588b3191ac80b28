#include "src/banking/ConfiguracaoPlugBoleto.h"

#include "platform/vcl/Component.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

std::optional<TConfiguracaoPlugBoleto>& definida()
{
    static std::optional<TConfiguracaoPlugBoleto> c;
    return c;
}

// The environment's value, else the file's.
QString valor(const char* ambiente, const char* chave)
{
    QString v = qEnvironmentVariable(ambiente);
    if (!v.isEmpty()) return v.trimmed();
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString arquivo = QDir(dir).filePath(u"fechamento.ini"_s);
    if (!QFileInfo::exists(arquivo)) return {};
    QSettings s(arquivo, QSettings::IniFormat);
    return s.value(u"PlugBoleto/"_s + QString::fromLatin1(chave)).toString().trimmed();
}

int segundos(const char* ambiente, const char* chave, int padrao)
{
    bool ok = false;
    const int v = valor(ambiente, chave).toInt(&ok);
    return ok && v >= 0 ? v : padrao;
}

} // namespace

TConfiguracaoPlugBoleto ConfiguracaoPlugBoleto()
{
    TConfiguracaoPlugBoleto c;
    if (definida()) {
        c = *definida();
    } else {
        c.EnderecoApi = valor("FV_PLUGBOLETO_API", "EnderecoApi");
        c.EnderecoDownload = valor("FV_PLUGBOLETO_DOWNLOAD", "EnderecoDownload");
        c.CnpjSoftwareHouse = valor("FV_PLUGBOLETO_CNPJ_SH", "CnpjSoftwareHouse");
        c.TokenSoftwareHouse = valor("FV_PLUGBOLETO_TOKEN_SH", "TokenSoftwareHouse");
        c.CnpjCedente = valor("FV_PLUGBOLETO_CNPJ_CEDENTE", "CnpjCedente");
        c.TempoLimiteSegundos = segundos("FV_PLUGBOLETO_TEMPO_LIMITE", "TempoLimite", 30);
        c.PausaImpressaoSegundos = segundos("FV_PLUGBOLETO_PAUSA", "PausaImpressao", 5);
        c.PausaImpressaoLoteSegundos = segundos("FV_PLUGBOLETO_PAUSA_LOTE", "PausaImpressaoLote", 6);
    }
    QStringList faltam;
    if (c.EnderecoApi.isEmpty()) faltam << u"EnderecoApi"_s;
    if (c.EnderecoDownload.isEmpty()) faltam << u"EnderecoDownload"_s;
    if (c.CnpjSoftwareHouse.isEmpty()) faltam << u"CnpjSoftwareHouse"_s;
    if (c.TokenSoftwareHouse.isEmpty()) faltam << u"TokenSoftwareHouse"_s;
    if (c.CnpjCedente.isEmpty()) faltam << u"CnpjCedente"_s;
    if (!faltam.isEmpty())
        throw vcl::Exception(u"O serviço de registro de boletos não está configurado: falta(m) %1 "
                             u"([PlugBoleto] em fechamento.ini ou as variáveis FV_PLUGBOLETO_...)."_s.arg(
                                 faltam.join(u", "_s)));
    return c;
}

void DefineConfiguracaoPlugBoleto(const std::optional<TConfiguracaoPlugBoleto>& configuracao)
{
    definida() = configuracao;
}
