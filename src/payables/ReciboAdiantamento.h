#pragma once
// The receipts a supplier advance prints of one of its titles, in layouts B, C and D of the payment
// receipts: of its payable, where the company declares that it paid the favoured party, and of a
// reimbursing receivable, where the company is the party that received and the client the payer.
// The words always spell the title's value; the figure of C and D is the net total of the
// payable's payments on its latest payment day when it has any.

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "src/data/Extenso.h"
#include "src/payables/RelatorioRecibo.h"

#include <QDate>

#include <memory>

// The title of the receipt, as the advance's grid row holds it.
struct TTituloRecibo
{
    double chave = 0;
    double empresaLocal = 0;
    QString numero;
    QDate emissao;
};

class TReciboAdiantamento
{
public:
    explicit TReciboAdiantamento(QObject* dono);

    // 'P' the payable, 'R' the receivable.
    db::TQuery* Q_Recibo;
    db::TQuery* Q_Empresa_Report;
    db::TQuery* Q_Firma;
    db::TQuery* Q_HistoricoPagamento;
    TExtenso Extenso1;

    rpt::TppDBPipeline ppRecibo{QStringLiteral("ppRecibo")};
    rpt::TppReport ppReport1; // B
    rpt::TppReport ppReport2; // C
    rpt::TppReport ppReport3; // D
    std::unique_ptr<TViaRecibo> via1[2], via2[2], via3;

    // The receipt of the title in layout B, C or D (false for any other layout: nothing printed);
    // `data` is the payable's latest payment day (C and D), null for none.
    bool Imprime(const QString& layout, const QString& tipo, const TTituloRecibo& titulo, const QDate& data,
                 bool tela, vcl::TComponent* dono);

    void ppReport1BeforePrint();
    void ppReport2BeforePrint();
    void ppReport3BeforePrint();

private:
    TDadosViaRecibo dados() const;
    void reabre(const QString& tipo, double chave);
    // What layouts C and D print of the history: phrase, figure and descriptions.
    void historico(TDadosViaRecibo& d, const TTituloRecibo& t, const QDate& data, int maxDescricoes,
                   int maxObservacoes);
    bool logoCarregado_ = false;
    bool logo1_ = false;
};
