#pragma once
// The record dialog of a return reason: its description, whether it is a weight loss (which a saved
// reason keeps), whether it is confirmed at the physical receipt, its occurrence sector and whether
// it is active. It edits the list's current row through the list's data source.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

#include <functional>

class TF_MotivoDevolucaoDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_MotivoDevolucaoDetalhe(vcl::TComponent* owner, db::TDataSource* dsMainTable);

    db::TDataSource* DS_MainTable;
    vcl::TLabel* Label1;
    vcl::TDBText* DBText1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit1;
    vcl::TDBCheckBox* ckbQuebraPeso;
    vcl::TDBCheckBox* ckbConfirmar;
    vcl::TLabel* Label3;
    vcl::TDBLookupComboBox* cmbSetorOcorrenciaDevolucao;
    vcl::TDBCheckBox* ckbAtivo;
    db::TQuery* qrySetorOcorrenciaDevolucao;
    db::TDataSource* dsSetorOcorrenciaDevolucao;
    // What the list does once the dialog has closed: reopen its reasons and focus its grid.
    std::function<void()> ReabreLista;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);

private:
    void build();
};

extern TF_MotivoDevolucaoDetalhe* F_MotivoDevolucaoDetalhe;
