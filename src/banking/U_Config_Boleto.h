#pragma once
// One field of a bar-code layout type, edited on the type dialog's field list.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

class TF_Config_Boleto : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Config_Boleto(vcl::TComponent* owner, db::TDataSource* dsConfigBoleto);

    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* B_Campo;
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit3;
    vcl::TLabel* Label4;
    vcl::TDBEdit* DBEdit4;
    vcl::TLabel* Label5;
    vcl::TDBEdit* DBEdit5;
    vcl::TDBRadioGroup* DBRadioGroup1;

    void FormCreate(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_CampoClick(QObject* Sender);
    // Whether the name is a column of the payment modality, as the database catalogue spells it.
    static bool CampoValido(const QString& nome);

private:
    void build();
    db::TDataSource* ds_;
};

extern TF_Config_Boleto* F_Config_Boleto;
