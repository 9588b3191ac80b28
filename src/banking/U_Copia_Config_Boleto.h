#pragma once
// Copies a bar-code layout type with all its fields to another bank.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Filter.h"

class TF_Copia_Config_Boleto : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Copia_Config_Boleto(vcl::TComponent* owner);

    double codigoBancoOrigem = 0;
    double idTipoCodBarOrigem = 0;
    vcl::TLabel* Label1;
    vcl::TLabel* L_BancoOrigem;
    vcl::TLabel* Label2;
    vcl::TLabel* L_TipoCodBarOrigem;
    vcl::TLabel* Label3;
    vcl::TEdit* edtBanco;
    vcl::TSpeedButton* b_banco;
    vcl::TLabel* Label36;

    void B_OKClick(QObject* Sender) override;
    void b_bancoClick(QObject* Sender);
    void edtBancoExit(QObject* Sender);
    void edtBancoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    void build();
    double BancoDestino() const;
};

extern TF_Copia_Config_Boleto* F_Copia_Config_Boleto;
