#pragma once
// The client of the slip-registration service: a slip registered from the registration data set
// (one request per row), the registered slips queried, rendered, downloaded and stored as stored
// slips, and the PDF of all of them opened or printed. Every exchange blocks the screen and has the
// configured time limit; an answer that is not the JSON expected is refused with a message, never
// read on as if it were.
//
// In batch mode (lote) every box these operations would show is raised instead as an exception
// carrying its text, which the caller records as the title's inconsistency.

#include "platform/http/IdHTTP.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace db {
class TQuery;
class TDataSet;
} // namespace db

// One downloaded slip to store.
struct TDadosBoleto
{
    double sequencialTitulo = 0;
    double valorBoleto = 0;
    QString nomeArquivo;
    QString origem;
    QString justificativa;
    QByteArray arquivoBoleto;
};

// A client with content type "application/json" and the three identification headers.
std::unique_ptr<http::TIdHTTP> criarHttpPlugBoleto();

// Registers one slip per row; the refusals the service gives inside its answers for titles not
// registered before are shown together at the end (raised in batch mode), after the rows it took
// in were registered. A title registered before keeps its slip, which is then rendered again.
void incluirBoletosPlugBoleto(db::TQuery& qryBoletos, db::TQuery& qryObservacao, bool lote = false);
// Writes the integration id and the remittance type on the title; the caller's transaction, if any,
// keeps it.
void gravarIntegracaoPlugBoleto(const QString& idIntegracao, qint64 sequencialTitulo,
                                const QString& tipoRemessa);
void consultarImprimirBoletosPlugBoleto(db::TQuery& qrySolicita, const QString& modulo, const QString& tela,
                                        const QString& justificativa, bool lote = false);
// acao "Open" or "Print"; an empty pasta is the process's temporary folder.
void solicitarImpressaoPlugBoleto(db::TQuery& qrySolicita, const QString& acao, const QString& pasta = {});

// Stores one downloaded slip; a failed insert is shown (or raised in batch mode) with its text.
void gravarBoletoPlugBoleto(const TDadosBoleto& dados, const QString& modulo, const QString& justificativa,
                            bool lote = false);
// "pb_" + the date as dd-mm-yyyy + "_" + the integration id + ".pdf".
QString nomeArquivoPlugBoleto(const QDate& data, const QString& idIntegracao);
