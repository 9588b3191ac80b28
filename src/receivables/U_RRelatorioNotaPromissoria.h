#pragma once
// The promissory note ("NOTA PROMISSÓRIA"): one note per receivable title listed under key 0 of
// NIMBO.CLAUSULA_IN, with its due date and its value written out in words, the company as payee
// and the client as issuer, and under it the settled titles the note stands for.

#include "platform/db/DataSet.h"
#include "src/data/Extenso.h"
#include "src/reports/U_Relatorio_Default.h"

#include <memory>

class TF_RRelatorioNotaPromissoria : public TF_Relatorio_Default
{
public:
    TF_RRelatorioNotaPromissoria();
    ~TF_RRelatorioNotaPromissoria();

    std::unique_ptr<db::TQuery> Q_Relatorio;
    std::unique_ptr<db::TQuery> Q_Titulos;
    TExtenso Extenso1; // reais and centavos
    TExtenso Extenso2; // blank currency names: the day and the year

    rpt::TQRLabel* Linha1ExtensoData;
    rpt::TQRLabel* Linha2ExtensoData;
    rpt::TQRLabel* Linha1ValorExtenso;
    rpt::TQRLabel* Linha2ValorExtenso;
    rpt::TQRLabel* qrl_mensagem;

    void DetailBand1BeforePrint();
    void GroupHeaderBand1BeforePrint();
    void QRSubDetail1AfterPrint();

    // The words of the due date: the day, "dia(s) do mês de ", the month, " do ano de ", the year.
    QString DataPorExtenso() const;
    // A text and its runs of " *" in the two lines of a width, as the note prints them.
    static std::pair<QString, QString> DuasLinhas(const QString& texto, const rpt::FontSpec& fonte,
                                                  double largura);

private:
    void build();
};

extern TF_RRelatorioNotaPromissoria* F_RRelatorioNotaPromissoria;

// Prints the notes of the titles listed under key 0 of NIMBO.CLAUSULA_IN in the preview.
void ImprimeNotasPromissorias();
