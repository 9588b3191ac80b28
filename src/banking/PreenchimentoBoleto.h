#pragma once
// The filling of the slip engine for one title of the local slip producer: what goes into the
// engine's title, in a fixed order, by bank code, billing method and value option, from the title's
// row of the slip title query and its companion rows; then what is read back for storing (the
// typeable line, the payment place, the eight instruction lines).

#include "src/banking/LinhaBoleto.h"
#include "src/banking/ObservacaoBoleto.h"
#include "src/slipengine/Modelo.h"

#include <QString>
#include <QStringList>

#include <array>

// The rows and settings one title's filling reads.
struct TEntradaBoleto
{
    TLinhaBoleto titulo;               // Q_Impressao_Boleto_Laser
    TLinhaBoleto dadosCedente;         // Q_DadosCedente
    TLinhaBoleto agencia;              // Q_AgenciaBoleto
    TLinhaBoleto parametros;           // Q_Parametros
    TLinhaBoleto parametrosFinanceiro; // Q_ParametrosFinanceiro; no row: the delivery receipt is left
    TLinhaBoleto observacaoBanco;      // Q_Observacao_Banco
    TBuscasObservacao buscas;          // the observation's lookups by title key
    QString nossoNumero;
    int opcaoValor = 0;
    QString metodoFaturamento; // nimbo.config_nimbo.calculo_faturamento
    QString calculoMora;       // the configuration's calculo_mora
    double agora = 0;          // DataProcessamento, the current date and time as a day number
    // The invoices' batch printing: the beneficiary code of every bank as the account has it, no
    // seven-position code, none of the producer's kept texts, the batch's own instruction lines.
    bool lote = false;
};

// What the producer keeps of a filling besides the engine's title.
struct TSaidaBoleto
{
    QString V_DadosAgenciaBoleto;
    QString V_PostoAgencia;
    QString V_ObservacaoBoleto;
    int ObservacaoValorAbatimento = 0;
    int ObservacaoDiasProtesto = 0;
    // The observation with its variables replaced; Null observation: no text (temObservacao false).
    bool temObservacao = false;
    QString observacao;
};

// The title as the slip component is set up before any filling (the producer's design-time values).
void ValoresIniciaisBoleto(slip::TslTitulo& slBoleto);

// Fills slBoleto for one title. The title first gets the design-time values back, so that nothing an
// earlier title set under a condition (species, beneficiary address, contract, discount, guarantor)
// reaches this title's slip. Raises vcl::EConvertError for a column read as a number that holds none,
// and the engine's errors for values it refuses.
TSaidaBoleto PreencheBoleto(slip::TslTitulo& slBoleto, const TEntradaBoleto& entrada);

// The eight stored instruction lines: the observation's sentences up to each ".", trimmed and cut to
// 70 characters (without an observation, the first eight instructions cut to 70).
std::array<QString, 8> LinhasInstrucaoBoleto(const TSaidaBoleto& saida, const slip::TslTitulo& slBoleto);

// The payment place as stored: its first 70 characters.
QString LocalPagamentoGravado(const slip::TslTitulo& slBoleto);
