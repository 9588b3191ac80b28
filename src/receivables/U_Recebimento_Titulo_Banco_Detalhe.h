#pragma once
// One work row of the settlement: its gross and net values, two additions and two discounts each
// with its ledger account, and an observation. "&Bruto" keeps the gross value and works the net
// one out, "&Líquido" the other way round. Saving writes the row into the screen's work rows and
// tells the opener through Tag (1 saved, 0 left without saving); in return mode it saves without
// the close question, so that the opener reads the values confirmed here.

#include "platform/db/DataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/receivables/RecebimentoTituloTela.h"

class TF_Recebimento_Titulo_Banco_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Banco_Detalhe(vcl::TComponent* owner, TRecebimentoTituloTela& tela);

    vcl::TLabel* Label1;
    vcl::TDBText* DBText1;
    vcl::TDBText* DBText2;
    vcl::TLabel* Label2;
    vcl::TDBText* DBText3;
    vcl::TLabel* Label3;
    vcl::TDBText* DBText4;
    vcl::TLabel* Label4;
    vcl::TDBText* DBText5;
    vcl::TLabel* Label5;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TRxDBCalcEdit* RxDBCalcEdit1; // VALOR_BRUTO
    vcl::TRxDBCalcEdit* RxDBCalcEdit2; // VALOR_LIQUIDO
    vcl::TLabel* Label6;
    vcl::TLabel* Label7;
    vcl::TLabel* Label8;
    vcl::TLabel* Label9;
    vcl::TLabel* Label10;
    vcl::TLabel* Label11;
    // additions 1 and 2, discounts 1 and 2: amount, account number, its search and its description
    vcl::TRxDBCalcEdit* RxDBCalcEdit3;
    vcl::TDBEdit* DBEdit1;
    vcl::TSpeedButton* b_conta1;
    vcl::TLabel* Label_Conta1;
    vcl::TRxDBCalcEdit* RxDBCalcEdit4;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* b_conta2;
    vcl::TLabel* Label_Conta2;
    vcl::TRxDBCalcEdit* RxDBCalcEdit5;
    vcl::TDBEdit* DBEdit3;
    vcl::TSpeedButton* b_conta3;
    vcl::TLabel* Label_Conta3;
    vcl::TRxDBCalcEdit* RxDBCalcEdit6;
    vcl::TDBEdit* DBEdit4;
    vcl::TSpeedButton* b_conta4;
    vcl::TLabel* Label_Conta4;
    vcl::TLabel* Label12;
    vcl::TDBMemo* DBMemo1;

    // Changing a settled title's ledger accounts: the amounts and the day stay as they were.
    bool SomenteContas = false;

    void FormShow(QObject* Sender);
    void RadioButton1Click(QObject* Sender);
    void Atualiza_Valor();
    void ContaExit(int linha);
    void b_contaClick(int linha);
    void Grava() override;
    void B_SairClick(QObject* Sender);

private:
    void build();
    db::TField& Campo(const char* nome) const;

    TRecebimentoTituloTela& tela_;
    vcl::TRxDBCalcEdit* valores_[4];
    vcl::TDBEdit* contas_[4];
    vcl::TSpeedButton* buscas_[4];
    vcl::TLabel* descricoes_[4];
};

extern TF_Recebimento_Titulo_Banco_Detalhe* F_Recebimento_Titulo_Banco_Detalhe;
