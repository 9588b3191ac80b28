#pragma once
// A bar-code layout type of a bank with the list of its fields: where each piece of a slip's bar code
// or typeable line lies and the payment modality's column it goes to. The bank detail creates the
// dialog and drives it on its types' query; the dialog owns the field dialog.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

#include <memory>

class TF_Config_Boleto;

class TF_TipoCodBar : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // The bank detail gives its DS_TipoCodBar, whose query is this dialog's MainTable.
    TF_TipoCodBar(vcl::TComponent* owner, db::TDataSource* dsTipoCodBar);

    db::TDataSource* DS_TipoCodBar;
    vcl::TLabel* Label1;
    vcl::TDBText* DBText3;
    vcl::TLabel* Label2;
    vcl::TDBEdit* dbDescricaoTipo;
    vcl::TDBCheckBox* Chk_Padrao;
    vcl::TDBGrid* grdCfgBoleto;
    vcl::TSpeedButton* bt_Adiciona;
    vcl::TSpeedButton* bt_Modifica;
    vcl::TSpeedButton* bt_Excluir;
    db::TQuery* Q_Config_Boleto;
    db::TDataSource* DS_Config_Boleto;
    std::unique_ptr<db::TUpdateSQL> Upd_Config_Boleto;

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormShow(QObject* Sender);
    void ChamaCadastroConfigBoleto(QObject* Sender);
    void Q_Config_BoletoAfterInsert(db::TDataSet& DataSet);

private:
    void build();
};

extern TF_TipoCodBar* F_TipoCodBar;
