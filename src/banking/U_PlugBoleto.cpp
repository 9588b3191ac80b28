/*
 * Registers payment slips (boletos) with an HTTP service and fetches them back as PDFs. Inclusion
 * posts the slips one at a time and saves the id the service returns on the title's row; both
 * print paths start from that saved id, so inclusion has to come first. Printing asks for the
 * slip's situation, requests a rendering, gets a protocol, waits a configured time and downloads
 * the PDF under that protocol, for a database table or a file. Each operation that talks to the
 * service reads the configuration and builds its own client, so they share only what the database
 * holds. The lote flag turns message boxes into exceptions.
 */
#include "src/banking/U_PlugBoleto.h"

#include "platform/db/Clock.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/ConfiguracaoPlugBoleto.h"
#include "src/banking/ConsultaBoleto.h"
#include "src/banking/U_MapeamentoDadosPlugBoleto.h"
#include "src/banking/json/FMXUtils.h"
#include "src/banking/json/uJSON.h"

#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QUrl>

using namespace vcl;
using namespace Qt::StringLiterals;
using boleto::consulta;
using boleto::numero;
using boleto::texto;

namespace {

// These paths start with a slash and are appended to a configured address. The print path serves
// two addresses: EnderecoApi takes the request and EnderecoDownload delivers the finished PDF.
const QString kBoletos = u"/api/v1/boletos"_s;
const QString kInclusao = u"/api/v1/boletos/lote"_s;
const QString kImpressao = u"/api/v1/boletos/impressao/lote"_s;

// Strips every trailing slash, so "host/api//" becomes "host/api" and joining a path that starts
// with a slash gives exactly one. An empty address stays empty.
QString semBarraFinal(QString s)
{
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

const QString kBoletoNaoEncontrado = u"Não foi possível solicitar os Boletos"_s;

// A box, or in batch mode the same text raised.
void avisa(const QString& textoAviso, TMsgDlgType tipo, bool lote)
{
    if (lote) throw Exception(textoAviso);
    // The box returns to the caller, so statements after a call to avisa run only outside batch
    // mode; the caller itself has to continue, return or abort there.
    MessageDlg(textoAviso, tipo, {mbOK});
}

// The first characters of an answer as a message may show them.
QString trecho(const QByteArray& corpo)
{
    // The cut is made on bytes before decoding, so a multi-byte character split at byte 200 shows
    // as a replacement mark. Line breaks and runs of blanks collapse into single spaces.
    QString t = QString::fromUtf8(corpo.left(200)).simplified();
    return t.isEmpty() ? u"(resposta vazia)"_s : t;
}

// An exchange of the client; failures of the connection leave as the system's exceptions.
template <typename F> QByteArray troca(const QString& operacao, F&& f)
{
    try {
        return f();
    } catch (const http::EIdHTTPProtocolException&) {
        // Refusals by HTTP status pass unchanged, because each caller words them from the status
        // code and the body. This handler has to stay ahead of the general one, which would reduce
        // them to a connection failure.
        throw;
    } catch (const http::EIdException& e) {
        throw Exception(u"Falha ao %1 no serviço de registro de boletos: %2"_s.arg(operacao, e.Message()));
    }
}

// An answer read as the object the operation expects; anything else is refused with a message.
std::unique_ptr<TJSONObject> objeto(const QByteArray& corpo, const QString& operacao)
{
    try {
        // The caller owns the parsed tree. Pointers later obtained from it with getJSONObject or
        // getJSONArray are valid only while this object lives.
        auto o = std::make_unique<TJSONObject>(TFMXUtils::ReplaceHexToString(QString::fromUtf8(corpo)));
        return o;
    } catch (const Exception&) {
        throw Exception(u"O serviço de registro de boletos deu uma resposta inválida ao %1: %2"_s.arg(
            operacao, trecho(corpo)));
    }
}

// A field the client reads, missing or of another kind: the model's message, with the operation.
template <typename F> auto le(const QString& operacao, F&& f)
{
    try {
        return f();
    } catch (const Exception& e) {
        throw Exception(
            u"Resposta inesperada do serviço de registro de boletos ao %1: %2"_s.arg(operacao, e.Message()));
    }
}

// Waits in a local event loop, so the windows still repaint while clicks and keys are held back
// until it ends; the user cannot start a second operation meanwhile. A value of 3 waits 3000 ms;
// zero or less returns at once.
void pausa(int segundos)
{
    if (segundos <= 0) return;
    QEventLoop espera;
    QTimer::singleShot(segundos * 1000, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

QByteArray baixaPdf(http::TIdHTTP& cliente, const TConfiguracaoPlugBoleto& c, const QString& protocolo)
{
    const QString operacao = u"baixar o PDF do protocolo %1"_s.arg(protocolo);
    QByteArray pdf;
    try {
        pdf = troca(operacao, [&] {
            // The protocol is encoded as a single path segment: a slash inside it becomes %2F and
            // does not change the address.
            return cliente.Get(semBarraFinal(c.EnderecoDownload) + kImpressao + u"/"_s +
                               QString::fromUtf8(QUrl::toPercentEncoding(protocolo)));
        });
    } catch (const http::EIdHTTPProtocolException& e) {
        throw Exception(
            u"O serviço de registro de boletos recusou %1 (HTTP %2)."_s.arg(operacao).arg(e.ErrorCode()));
    }
    // A successful status does not prove the body is a PDF, so its signature is checked at the
    // first byte; otherwise an error text would be stored or printed as a slip.
    if (!pdf.startsWith("%PDF"))
        throw Exception(
            u"O serviço de registro de boletos não devolveu um PDF ao %1: %2"_s.arg(operacao, trecho(pdf)));
    return pdf;
}

// The protocol of a print request, or raised refusal.
QString pedeImpressao(http::TIdHTTP& cliente, const TConfiguracaoPlugBoleto& c, const QString& corpo,
                      QByteArray* resposta = nullptr)
{
    const QString operacao = u"solicitar a impressão"_s;
    QByteArray r;
    try {
        r = troca(operacao,
                  [&] { return cliente.Post(semBarraFinal(c.EnderecoApi) + kImpressao, corpo.toUtf8()); });
    } catch (const http::EIdHTTPProtocolException& e) {
        throw Exception(u"O serviço de registro de boletos recusou a solicitação de impressão (HTTP %1): %2"_s
                            .arg(e.ErrorCode())
                            .arg(trecho(e.ErrorMessage())));
    }
    if (resposta) *resposta = r;
    // A refusal reported in the body gives an empty protocol instead of an exception, which lets
    // each caller word the failure its own way. Callers must test for empty before downloading.
    // The match is case-sensitive and is made on the raw bytes, before any parsing.
    if (r.contains("FALHA")) return {};
    auto o = objeto(r, operacao);
    return le(operacao, [&] { return o->getJSONObject(u"_dados"_s)->getString(u"protocolo"_s); });
}

// The slips the service knows by these ids ("_dados"), as a new array.
std::unique_ptr<TJSONArray> consultaBoletos(http::TIdHTTP& cliente, const TConfiguracaoPlugBoleto& c,
                                            const QString& ids,
                                            const QString& nomeParametro = u"IdIntegracao"_s)
{
    const QString operacao = u"consultar os boletos"_s;
    QByteArray r;
    try {
        r = troca(operacao, [&] {
            // The comma is left unencoded so that one parameter can carry several ids, as in
            // "A1,B2"; other reserved characters in the ids are escaped.
            return cliente.Get(semBarraFinal(c.EnderecoApi) + kBoletos + u"?"_s + nomeParametro + u"="_s +
                               QString::fromUtf8(QUrl::toPercentEncoding(ids, ",")));
        });
    } catch (const http::EIdHTTPProtocolException& e) {
        throw Exception(
            u"O serviço de registro de boletos recusou a consulta (HTTP %1): %2"_s.arg(e.ErrorCode())
                .arg(trecho(e.ErrorMessage())));
    }
    auto o = objeto(r, operacao);
    TJSONArray* dados = le(operacao, [&] { return o->getJSONArray(u"_dados"_s); });
    auto copia = std::make_unique<TJSONArray>();
    // The parsed answer is destroyed on return, so its elements are cloned; sharing them would
    // leave the returned array with dangling pointers.
    for (int i = 0; i < dados->length(); ++i)
        copia->put(dados->get(i)->Clone());
    return copia;
}

// Tells whether a slip must be kept out of printing. Letter case is ignored, so "Rejeitado" is
// held back; other situations, an empty one included, pass.
bool retidoPeloFiltro(const QString& situacao)
{
    const QString s = situacao.toUpper();
    return s == u"FALHA"_s || s == u"REJEITADO"_s;
}

} // namespace

std::unique_ptr<http::TIdHTTP> criarHttpPlugBoleto()
{
    const TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoleto();
    auto h = std::make_unique<http::TIdHTTP>();
    h->Request.ContentType = u"application/json"_s;
    h->Request.CustomHeaders = {{"cnpj-sh", c.CnpjSoftwareHouse.toUtf8()},
                                {"token-sh", c.TokenSoftwareHouse.toUtf8()},
                                {"cnpj-cedente", c.CnpjCedente.toUtf8()}};
    // The setting is in seconds and the client counts milliseconds: 30 becomes 30000.
    h->ReadTimeout = c.TempoLimiteSegundos * 1000;
    return h;
}

// The id keeps apart the slips rendered on the same day; the same slip rendered twice in a day
// gets the same name.
QString nomeArquivoPlugBoleto(const QDate& data, const QString& idIntegracao)
{
    return u"pb_%1_%2.pdf"_s.arg(data.toString(u"dd-MM-yyyy"_s), idIntegracao);
}

// Links a title to its slip at the service. The print functions skip titles without this id, and
// inclusion uses it to recognise a title registered before. A key that matches no row changes
// nothing and raises no error.
void gravarIntegracaoPlugBoleto(const QString& idIntegracao, qint64 sequencialTitulo,
                                const QString& tipoRemessa)
{
    auto q = consulta(uR"(UPDATE NIMBO_FIN.TITULO_RECEBER
   SET ID_INTEGRACAO_PLUGBOLETO = :ID_INTEGRACAO_PLUGBOLETO,
       TIPO_REMESSA = :TIPO_REMESSA
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)"_s);
    texto(*q, u"ID_INTEGRACAO_PLUGBOLETO"_s, idIntegracao);
    texto(*q, u"TIPO_REMESSA"_s, tipoRemessa);
    numero(*q, u"SEQUENCIAL_TITULO_RECEBER"_s, double(sequencialTitulo));
    q->ExecSQL();
}

void incluirBoletosPlugBoleto(db::TQuery& qryBoletos, db::TQuery& qryObservacao, bool lote)
{
    const TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoleto();
    auto cliente = criarHttpPlugBoleto();
    QString json;
    montarJsonBoletos(qryBoletos, ListaMapeamentoBoleto(), json, qryObservacao);
    TJSONArray boletos(TFMXUtils::ReplaceHexToString(json));

    QStringList erros;
    bool recusado = false; // a slip refused by the service's status, its box shown
    // Building the JSON may have moved the cursor, and the loop pairs element i with row i.
    // montarJsonBoletos therefore has to give one element per row, in the dataset's order; a
    // mismatch would save an id on another title.
    qryBoletos.First();
    for (int i = 0; i < boletos.length() && !qryBoletos.Eof(); ++i, qryBoletos.Next()) {
        const QString nossoNumero = qryBoletos.FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString();
        const QString operacao = u"incluir o boleto %1"_s.arg(nossoNumero);
        // Each slip travels alone, as an array of one, so that an error status can be tied to its
        // bank number and the remaining slips can still be sent.
        const QString corpo =
            TFMXUtils::ReplaceHexToString(u"["_s + boletos.getJSONObject(i)->toString() + u"]"_s);
        QByteArray r;
        try {
            r = troca(operacao, [&] {
                return cliente->Post(semBarraFinal(c.EnderecoApi) + kInclusao, corpo.toUtf8());
            });
        } catch (const http::EIdHTTPProtocolException& e) {
            if (e.ErrorCode() == 400) {
                // The service's own text comes first, then the hint on the fields to check. In
                // batch mode only the hint is raised, and it ends the call at this slip.
                if (!lote) MessageDlg(QString::fromUtf8(e.ErrorMessage()), mtError, {mbOK});
                avisa(u" Boleto "_s + nossoNumero +
                          u" não Gerado, Verifique os campos Cedente Conta Número, "_s +
                          u"Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios."_s,
                      mtWarning, lote);
                recusado = true;
                continue;
            }
            if (e.ErrorCode() == 403) {
                avisa(u" Boleto "_s + nossoNumero +
                          u" não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. "_s,
                      mtWarning, lote);
                recusado = true;
                continue;
            }
            // any other refusal is the service's failure, and the slip is not registered
            throw Exception(
                u"O serviço de registro de boletos não incluiu o boleto %1 (HTTP %2): %3"_s.arg(nossoNumero)
                    .arg(e.ErrorCode())
                    .arg(trecho(e.ErrorMessage())));
        }
        if (cliente->ResponseCode() != 200) continue;
        auto resposta = objeto(r, operacao);
        TJSONObject* dados = le(operacao, [&] { return resposta->getJSONObject(u"_dados"_s); });
        // Status 200 can still carry a refusal: when _sucesso is missing or empty, the reason is
        // read from the first entry of _falha.
        TJSONArray* sucesso = dados->optJSONArray(u"_sucesso"_s);
        if (!sucesso || sucesso->length() == 0) {
            const QString erro = le(operacao, [&] {
                TZAbstractObject* e = dados->getJSONArray(u"_falha"_s)
                                          ->getJSONObject(0)
                                          ->getJSONObject(u"_erro"_s)
                                          ->get(u"erros"_s);
                return TJSONObject::valueToString(e);
            });
            QString t = TFMXUtils::ReplaceHexToString(erro);
            // The error arrives as JSON text; without its braces, {"campo":"valor"} is shown as
            // "campo":"valor".
            t.remove(u'{').remove(u'}');
            // a title registered before keeps its slip (a second inclusion is refused as a repeat),
            // so only a title left unregistered makes the refusal the call's
            const db::TField* registrado = qryBoletos.FindField(u"ID_INTEGRACAO_PLUGBOLETO"_s);
            // A dataset without this column counts as unregistered, so the refusal is reported.
            // For a title that already has an id the refusal is dropped and the loop goes on.
            if (!registrado || registrado->IsNull()) erros << u"Ocorreu um erro:"_s + t;
            continue;
        }
        // The request held one slip, so the first success entry is the one for the current row.
        const QString id =
            le(operacao, [&] { return sucesso->getJSONObject(0)->getString(u"idintegracao"_s); });
        auto conta = consulta(uR"(SELECT TIPO_REMESSA FROM NIMBO_FIN.CONTA_CORRENTE
 WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE)"_s);
        numero(*conta, u"SEQUENCIAL_CONTA_CORRENTE"_s,
               qryBoletos.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value());
        conta->Open();
        // An account that is not found gives an empty type and does not stop the id from being
        // saved.
        const QString tipoRemessa =
            conta->IsEmpty() ? QString() : conta->FieldByName(u"TIPO_REMESSA"_s).AsString();
        // The id is written before the next slip is sent, so a later refusal does not keep the
        // earlier slips from being linked to their titles.
        gravarIntegracaoPlugBoleto(id, qryBoletos.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger(),
                                   tipoRemessa);
    }
    // without a log to read them in, the service's refusals are shown (in batch mode, the title's
    // inconsistency) and the operation ends: no slip of this call is rendered as if all went well
    if (!erros.isEmpty()) {
        if (lote) throw Exception(erros.join(u"\r\n"_s));
        MessageDlg(erros.join(u"\r\n"_s), mtError, {mbOK});
    }
    // a refusal, shown, ends the operation: nothing is asked of the service for a slip it refused
    if (recusado || !erros.isEmpty()) Abort();
}

// Stores one PDF as a new row for its title, passing it through a temporary file. Outside batch
// mode a failure is shown and the function returns normally, so the caller's loop moves on to the
// next slip.
void gravarBoletoPlugBoleto(const TDadosBoleto& dados, const QString& modulo, const QString& justificativa,
                            bool lote)
{
    const QString caminho = shell::tempFilePath(dados.nomeArquivo);
    struct Remove
    {
        QString c;
        // Removes the temporary file on every way out, exceptions included. The guard outlives
        // both QFile blocks below, so the file is closed by the time it is deleted.
        ~Remove() { QFile::remove(c); }
    } remove{caminho};
    QByteArray bytes;
    {
        // The block closes the file at its end, which flushes the buffered bytes before the second
        // QFile reads them back.
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(dados.arquivoBoleto) != dados.arquivoBoleto.size()) {
            avisa(u"Não foi possível gravar o arquivo %1: %2"_s.arg(caminho, f.errorString()), mtError, lote);
            return;
        }
    }
    {
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    const bool financeiro = modulo == u"FINANCEIRO"_s;
    try {
        auto q = consulta(uR"(INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO
       (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO,
        DATA_CRIACAO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA)
VALUES (NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :SEQUENCIAL_TITULO_RECEBER, :NOME_ARQUIVO, :BOLETO_IMPRESSO,
        USER, SYSDATE, :ORIGEM, :VALOR_BOLETO, :JUSTIFICATIVA))"_s);
        numero(*q, u"SEQUENCIAL_TITULO_RECEBER"_s, dados.sequencialTitulo);
        texto(*q, u"NOME_ARQUIVO"_s, dados.nomeArquivo);
        q->ParamByName(u"BOLETO_IMPRESSO"_s).SetDataType(db::ftBlob);
        q->ParamByName(u"BOLETO_IMPRESSO"_s).SetAsBlob(bytes);
        // Only the FINANCEIRO module marks the origin and keeps the justification; for other
        // modules both go in as empty text.
        texto(*q, u"ORIGEM"_s, financeiro ? u"M"_s : QString());
        numero(*q, u"VALOR_BOLETO"_s, dados.valorBoleto);
        texto(*q, u"JUSTIFICATIVA"_s, financeiro ? justificativa : QString());
        q->ExecSQL();
    } catch (const EAbort&) {
        // A silent abort passes on as it is; the handler below would turn it into an error
        // message.
        throw;
    } catch (const std::exception& e) {
        avisa(QString::fromUtf8(e.what()), mtError, lote);
    }
}

// Renders the slips row by row, each with its own query, request, wait and download. The first
// slip that is unknown or in failure ends the whole run, while those stored before it have already
// been inserted.
void consultarImprimirBoletosPlugBoleto(db::TQuery& qrySolicita, const QString& modulo, const QString& tela,
                                        const QString& justificativa, bool lote)
{
    const TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoleto();
    auto cliente = criarHttpPlugBoleto();
    // With a single row the cursor stays where the caller left it, so the caller must not pass
    // such a dataset already at its end.
    if (qrySolicita.RecordCount() > 1) qrySolicita.First();
    for (; !qrySolicita.Eof(); qrySolicita.Next()) {
        const db::TField& campoId = qrySolicita.FieldByName(u"ID_INTEGRACAO_PLUGBOLETO"_s);
        if (campoId.IsNull()) continue;
        const QString id = campoId.AsString();
        auto dados = consultaBoletos(*cliente, c, id);
        if (dados->length() == 0) {
            // the service does not know the slip: there is nothing to render, print or open
            avisa(kBoletoNaoEncontrado, mtWarning, lote);
            Abort();
        }
        const QString operacao = u"consultar o boleto %1"_s.arg(id);
        TJSONObject* primeiro = le(operacao, [&] { return dados->getJSONObject(0); });
        const QString situacao = le(operacao, [&] { return primeiro->getString(u"situacao"_s); });
        // Does not return: batch mode raises both texts joined, otherwise two boxes are followed
        // by Abort. The code after a call relies on this and has no branch for failure.
        const auto falha = [&](const QString& motivo) {
            const QString aviso =
                u"Atenção! Boleto em situação de Falha, por favor, verifique os dados do título."_s;
            if (lote) throw Exception(aviso + u" "_s + motivo);
            MessageDlg(aviso, mtWarning, {mbOK});
            MessageDlg(motivo, mtError, {mbOK});
            Abort();
        };
        if (retidoPeloFiltro(situacao)) falha(primeiro->optString(u"motivo"_s));

        QString corpo;
        // Only the current id is requested, although the whole dataset is passed. The title's
        // number and value are read from the same row further down, so the cursor has to be on it
        // still.
        montarJsonImpressao(qrySolicita, ListaMapeamentoTipoImpressao(), corpo, {id});
        const QString protocolo = pedeImpressao(*cliente, c, corpo);
        if (protocolo.isEmpty()) {
            // The situation was acceptable a moment ago, so the first answer holds no reason for
            // this refusal; the slip is queried again to get it.
            auto motivo = consultaBoletos(*cliente, c, id, u"idIntegracao"_s);
            falha(le(operacao, [&] { return motivo->getJSONObject(0)->optString(u"motivo"_s); }));
        }
        // The download is tried once, so this wait is the time the service has to finish
        // rendering; if no PDF comes back, baixaPdf raises.
        pausa(c.PausaImpressaoSegundos);
        const QByteArray pdf = baixaPdf(*cliente, c, protocolo);
        if (tela == u"TITULOS_RECEBER"_s) {
            TDadosBoleto d;
            d.sequencialTitulo = qrySolicita.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();
            d.valorBoleto = qrySolicita.FieldByName(u"VALOR"_s).AsFloat();
            d.nomeArquivo = nomeArquivoPlugBoleto(db::Now().date(), id);
            d.arquivoBoleto = pdf;
            gravarBoletoPlugBoleto(d, modulo, justificativa, lote);
        }
    }
}

// Renders all registered slips of the dataset into one PDF, saved under a fixed name that each
// call overwrites, and prints or opens it on request. Failures are raised as exceptions, with no
// message box.
void solicitarImpressaoPlugBoleto(db::TQuery& qrySolicita, const QString& acao, const QString& pasta)
{
    const TConfiguracaoPlugBoleto c = ConfiguracaoPlugBoleto();
    auto cliente = criarHttpPlugBoleto();
    const QString nome = u"BRENTOVAPlugBoleto.pdf"_s;
    const QString destino = pasta.isEmpty() ? shell::tempFilePath(nome)
                                            : semBarraFinal(pasta) + u"/"_s + shell::safeFileName(nome);
    // Reopening runs the query again, so ids saved by an inclusion since it was first opened are
    // seen.
    qrySolicita.Close();
    qrySolicita.Open();
    QStringList registrados;
    for (qrySolicita.First(); !qrySolicita.Eof(); qrySolicita.Next()) {
        const db::TField& f = qrySolicita.FieldByName(u"ID_INTEGRACAO_PLUGBOLETO"_s);
        if (!f.IsNull()) registrados << f.AsString();
    }
    qrySolicita.Last();
    auto dados = consultaBoletos(*cliente, c, registrados.join(u","_s));
    QStringList ids;
    for (int i = 0; i < dados->length(); ++i) {
        const QString operacao = u"consultar os boletos"_s;
        TJSONObject* b = le(operacao, [&] { return dados->getJSONObject(i); });
        // Unlike the row-by-row function, a slip in failure is left out here without a message and
        // the others still print. A missing situation does not hold a slip back.
        if (retidoPeloFiltro(b->optString(u"situacao"_s))) continue;
        // The ids come from the answer and not from the dataset, so slips the service does not
        // know drop out of the request.
        ids << le(operacao, [&] { return b->getString(u"idintegracao"_s); });
    }
    QString corpo;
    montarJsonImpressao(qrySolicita, ListaMapeamentoTipoImpressao(), corpo, ids);
    const QString protocolo = pedeImpressao(*cliente, c, corpo);
    if (protocolo.isEmpty())
        throw Exception(u"Atenção! Boleto em situação de Falha, por favor, verifique os dados do título."_s);
    pausa(c.PausaImpressaoLoteSegundos);
    const QByteArray pdf = baixaPdf(*cliente, c, protocolo);
    // The result is ignored because the file is often not there yet; one that cannot be replaced
    // is reported by the open below.
    QFile::remove(destino);
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pdf) != pdf.size())
        throw Exception(u"Não foi possível gravar o arquivo %1: %2"_s.arg(destino, f.errorString()));
    // The file has to be closed before another program receives it, or its last bytes might still
    // be in the buffer.
    f.close();
    // With an acao other than these two, the PDF is just left at its destination.
    if (acao == u"Print"_s)
        shell::printFile(destino);
    else if (acao == u"Open"_s)
        shell::openFile(destino);
}
