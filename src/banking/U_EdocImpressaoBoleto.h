#pragma once
// The local slip producer: a form that is never shown, holding the slip title query, its companion
// queries and the slip engine's title slBoleto, which lives as long as the producer. The receivable
// screens create it, set its public fields, list the titles in NIMBO.CLAUSULA_IN and have it fill
// the engine title by title.

#include "platform/db/DataSet.h"
#include "platform/vcl/Buttons.h"
#include "src/banking/PreenchimentoBoleto.h"
#include "src/forms/base/C_Filter.h"
#include "src/slipengine/Modelo.h"

#include <QDateTime>
#include <QString>

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace com {
class TAutomationObject;
}

enum TOperacaoBoleto
{
    opEnviar,
    opReenviar,
    opVisualizar
};

// What is stored of a slip besides its PDF, read back from the filled engine.
struct TLeituraBoleto
{
    QString linhaDigitavel;
    QString localPagamento; // 70 characters at most
    std::array<QString, 8> linhasInstrucao;
};

class TF_eDocImpressaoBoleto : public TFilter
{
    Q_OBJECT
public:
    explicit TF_eDocImpressaoBoleto(vcl::TComponent* owner);
    ~TF_eDocImpressaoBoleto() override;

    // Public fields, read and written by the callers.
    double Empresa = 0;
    int Imprimir = 1;
    int Faturamento = 0;
    double ID_SERASA_PEFIN_ITEM = 0;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    bool VDivergenciaHomologacao = false;
    QString V_DadosAgenciaBoleto;
    QString V_PostoAgencia;
    QString V_ObservacaoBoleto;
    int EnviaBoletoApenasSeNaoExistir = 0;

    db::TQuery* Q_Impressao_Boleto_Laser;
    db::TQuery* Q_Parametros;
    db::TQuery* Q_ParametrosFinanceiro;
    db::TQuery* Q_DadosCedente;
    db::TQuery* Q_AgenciaBoleto;
    db::TQuery* Q_Observacao_Banco;
    db::TQuery* qryDadosEmail;
    db::TQuery* qryEntidade;
    vcl::TSpeedButton* b_Sair;
    vcl::TSpeedButton* B_ImpressaoLaser;
    slip::TslTitulo slBoleto;

    // Makes the slips of the titles in NIMBO.CLAUSULA_IN (key 10, or the titles of the invoices of
    // key 9 for origin "A"): a stored slip is reused unless regerar; a new one gets its nosso número,
    // is filled, checked against its approved configuration, written as a PDF, stored and e-mailed;
    // at the end the call's slips are merged and printed or opened.
    bool GerarBoleto(const QString& Origem, const QString& Operacao, int OpcaoValor,
                     const QDateTime& DataBase, const QString& Justificativa, bool regerar, bool Enviar,
                     bool SomenteLinhaDigitavel);
    // The invoicing entry: origin "A", today, the titles' value, nothing regenerated.
    bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel);
    // The slips of the invoices' titles (NIMBO.CLAUSULA_IN key 9), each with a new nosso número,
    // printed on the engine's own layout (Imprimir not 0) or previewed, one after the other in the
    // invoices' order; nothing is written to a file, stored or e-mailed.
    void B_ImpressaoLaserClick(QObject* Sender);
    // The title's newest stored slip written to a file of the process's own temporary folder; its
    // path, or empty.
    QString carregarBoleto(double SequencialTitulo);
    bool ExisteBoletoGerado(double SequencialTitulo);
    // Opens (Visualizar) or prints the newest stored slip; false when there is none or it failed.
    bool ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar);
    // Merges the files in their order and prints or opens the result; false when it failed.
    bool ImprimeBoletosGerados(const QStringList& Boletos);
    // Queues the slip's e-mail to the payer's financial addresses, the PDF of Caminho attached, or
    // the newest stored slip when Caminho is empty.
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, bool Enviar);
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, const QString& Caminho, bool Enviar);

    // The outside slip component's printing of the title query's current row, given its nosso
    // número: the account, its slip and e-mail defaults and one document handed to the component,
    // which prints it without preview. Nothing is stored. The refusals follow Recusa.
    void ImprimirBoletoCobreBemX(const QString& nossoNumero);
    // The component of the last printing, and its image folder with a final backslash.
    std::unique_ptr<com::TAutomationObject> CobreBemX;
    QString CaminhoExe;

    const QString& NumeroBoletoTitulo() const { return NumeroBoletoTitulo_; }
    // The check number of this producer's last approval check (0 before any).
    double IdVerificacaoHomologacao = 0;

    // A refusal: in batch mode an exception carrying the text, which the caller records as an
    // inconsistency of the title; otherwise an error box with the text, then a silent abort.
    [[noreturn]] void Recusa(const QString& texto);

    // Opens the slip title query for a call: the statement as it was written, the block of the origin
    // ("A": the invoices of key 9, any other: the titles of key 10) with its order, the value option and
    // the base date.
    void AbreTitulosBoleto(const QString& Origem, int OpcaoValor, const QDateTime& DataBase);
    // The company parameters and the beneficiary company of the call, from the query's current row.
    void AbreConsultasCompanheiras();
    // Fills slBoleto for the title query's current row with the nosso número given, and keeps the
    // agency data, the agency post and the raw observation of the title in the V_ fields.
    // `lote`: the filling of the invoices' batch printing (B_ImpressaoLaserClick).
    TSaidaBoleto PreencheBoletoTitulo(const QString& nossoNumero, int OpcaoValor, bool lote = false);
    // The typeable line, the payment place and the eight instruction lines of slBoleto as filled.
    TLeituraBoleto LeBoletoPreenchido(const TSaidaBoleto& saida);

    int ObservacaoValorAbatimento() const { return ObservacaoValorAbatimento_; }
    int ObservacaoDiasProtesto() const { return ObservacaoDiasProtesto_; }
    const QString& Metodo_Faturamento() const { return Metodo_Faturamento_; }

    void FormShow(QObject* Sender);

private:
    void build();
    bool GravarBoletoGerado(const QString& caminho, const QString& origem, const QStringList& mensagem,
                            const QString& localPagamento, const std::array<QString, 8>& linhas,
                            const QString& linhaDigitavel, const QString& justificativa, double valor,
                            double sequencialTitulo);
    void GeraNossoNumero(double sequencialTitulo);

    QString NumeroBoletoTitulo_;

    QString sqlOriginal_;
    QString Metodo_Faturamento_;
    QString Calculo_Mora_;
    QString Calculo_Multa_;
    QVariant Codigo_Banco_;
    QVariant Banco_Correspondente_;
    QVariant conta_correspondente_;
    int ObservacaoValorAbatimento_ = 0;
    int ObservacaoDiasProtesto_ = 0;
};

extern TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto;
