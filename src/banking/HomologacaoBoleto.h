#pragma once
// The approval ("homologação") of a slip configuration: the key of the 58 settings a slip of an
// account and collection species was made with, written while the pair is in approval and compared
// with the current settings once it is approved; each setting that changed is one divergence row.
// Every check writes its divergences under a check number of its own, so that a report shows one
// check only, whoever else checks at the same time.

#include "platform/db/DataSet.h"

#include <QString>

class TF_eDocImpressaoBoleto;

// The approval row under examination.
struct THomologacaoBoleto
{
    double Id_homologacao_boleto = 0;
    QVariant Homologado;
    QString Chave_boleto;
    QString Data_chave_boleto;
    QString Usuario_chave_boleto;
    QString Versao_chave_boleto;
    double Sequencial_titulo_receber = 0;
    double Id_especie_cobranca = 0;
    double sequencial_conta_corrente = 0;

    void Limpa() { *this = THomologacaoBoleto(); }
};

// The process's current approval record.
extern THomologacaoBoleto HomologacaoBoleto;

// The settings' labels, by position in the key.
const QStringList& RotulosChaveHomologacao();

// The key text of version 1 for the current rows: 58 fields joined by "|" (the agency data already
// joins its six).
QString gerarChaveHomologacao(const db::TDataSet& titulo, const db::TDataSet& parametrosFinanceiro,
                              const db::TDataSet& parametros, const QString& observacao,
                              const QString& postoAgencia, const QString& dadosAgencia);

// The check for the producer's current title. It writes the divergences under a new check number,
// kept in the producer's IdVerificacaoHomologacao and as the process's last check.
void verificarHomologacaoBoleto(TF_eDocImpressaoBoleto& produtor);

// Whether the check given (0: the process's last check) found differences.
bool existeDivergenciaHomologacao(double idVerificacao = 0);
// The process's last check, 0 before any.
double UltimaVerificacaoHomologacao();
