#pragma once
// How a text of the bank's account statement maps to the system's bank histories, one for credits
// and one for debits; edited on the bank detail's statement page.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Banco_Detalhe_Extrato_Bancario(vcl::TComponent* owner, db::TDataSource* dsHistorico);

    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* b_banco;
    vcl::TDBText* DBText1;
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit3;
    vcl::TSpeedButton* b_bancoDeb;
    vcl::TDBText* DBText2;
    vcl::TDBCheckBox* DBCheckBox1;
    vcl::TDBRadioGroup* rdgFormaBuscaHist;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void b_bancoClick(QObject* Sender);
    void b_bancoDebClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);

private:
    void build();
    // The history of a code typed for a kind of movement ('C' or 'D'), its description to a column.
    void SaiHistorico(vcl::TDBEdit* edicao, const QString& coluna, const QString& descricao,
                      const QString& tipo);
    void PesquisaHistorico(vcl::TDBEdit* edicao, const QString& coluna, const QString& tipo);
    db::TDataSource* ds_;
};

extern TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario;
