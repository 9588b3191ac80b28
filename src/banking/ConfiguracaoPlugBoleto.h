#pragma once
// The slip-registration service's settings: its API and download addresses, the software house's
// CNPJ and token and the beneficiary's CNPJ sent in the headers, the time limit of each exchange
// and the pauses before a rendered PDF is fetched. They belong to the deployment, never to the
// code: values set by the host or a test come first, then the environment (FV_PLUGBOLETO_...), then
// the group [PlugBoleto] of "fechamento.ini" beside the host program. The token is a secret: it is
// sent in its header and nowhere else.

#include <QString>

#include <optional>

struct TConfiguracaoPlugBoleto
{
    QString EnderecoApi;
    QString EnderecoDownload;
    QString CnpjSoftwareHouse;
    QString TokenSoftwareHouse;
    QString CnpjCedente;
    int TempoLimiteSegundos = 30;
    int PausaImpressaoSegundos = 5;
    int PausaImpressaoLoteSegundos = 6;
};

// The settings as the deployment gives them; raises, naming what is missing (never a value), when
// an address, a CNPJ or the token is not configured.
TConfiguracaoPlugBoleto ConfiguracaoPlugBoleto();

// For the host and for tests: settings that take precedence over the environment and the file;
// nullopt forgets them.
void DefineConfiguracaoPlugBoleto(const std::optional<TConfiguracaoPlugBoleto>& configuracao);
