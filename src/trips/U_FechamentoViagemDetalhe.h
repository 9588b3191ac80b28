#pragma once
// The trip detail, as far as the trip list drives it: the flags of a closed trip, the closing
// button, the trip's expense header and items, and the category box. Its tabs are not built yet;
// the dialog says so and saves nothing.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "src/trips/C_TelaPendente.h"

class TF_FechamentoViagemDetalhe : public TF_TelaPendente
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemDetalhe(vcl::TComponent* owner);

    // The trip shown is closed: the dialog is read-only.
    bool p_fechado = false;
    // The closing button undoes the closing.
    bool p_fechou = false;

    vcl::TSpeedButton* b_FecharFrete;
    vcl::TDBEdit* DBEdit8;
    db::TQuery* Q_VerificaLancamento;
    db::TQuery* Q_Item_Lancamento_Despesa;
    db::TDataSource* DS_Item_Lancamento_Despesa;
    // The trip's revenues: freight documents and receivable titles, with VALOR_BRUTO their sum.
    db::TQuery* Q_FreteCTRC;

    void b_FecharFreteClick(QObject* Sender);

    // Reopens the revenues (their trip from the expense header row) and, when their total is not
    // negative, brings the trip's VALOR_FRETE up to it: the trip row is posted and its change
    // accepted locally (nothing is written now; the next save of the trip writes every column), and
    // the row is put back in edit state. A new trip in insert state is posted only by its own save,
    // so it is left alone.
    void AtualizaValorFrete();
    // The revenues' total, VALOR_BRUTO of Q_FreteCTRC; 0 when the trip has no revenue.
    double ValorBruto() const;
};

extern TF_FechamentoViagemDetalhe* F_FechamentoViagemDetalhe;
