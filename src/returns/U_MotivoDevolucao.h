#pragma once
// The return reasons (NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA): the list of the active or the inactive ones
// and its record dialog. The goods-return wizard opens the list modally from its reason page.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "src/forms/base/C_EntryGrid2.h"

#include <memory>

class TF_MotivoDevolucaoDetalhe;

class TF_MotivoDevolucao : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_MotivoDevolucao(vcl::TComponent* owner);

    vcl::TRadioGroup* rdgAtivos;
    vcl::TDBGrid* DBGrid1;
    db::TQuery* Q_MotivoDevolucao;
    std::unique_ptr<db::TUpdateSQL> UpdateSQL1;
    db::TDataSource* DS_MainTable;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void DBGrid1DblClick(QObject* Sender);
    void rdgAtivosClick(QObject* Sender);
    void Q_MotivoDevolucaoAfterInsert(db::TDataSet& DataSet);
    void Q_MotivoDevolucaoBeforePost(db::TDataSet& DataSet);

    // Reopens the list on the chosen radio item (1 active, 0 inactive).
    void AbreLista();

private:
    void build();
};

extern TF_MotivoDevolucao* F_MotivoDevolucao;
