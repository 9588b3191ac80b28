#pragma once
// The slip inconsistencies of one receivable title: the messages a batch of slips recorded for it
// instead of showing them, in the order they were recorded. The receivable list creates one
// instance when it is created and shows it for its current title, which it hands over as a holder:
// its data source, whose current row's SEQUENCIAL_TITULO_RECEBER is the title.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_DetailGrid7.h"

class TF_Titulo_Receber_Inconsistencias : public TCF_DetailGrid7
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Inconsistencias(vcl::TComponent* owner);
    ~TF_Titulo_Receber_Inconsistencias() override;

    db::TQuery* Q_Inconsistencias;
    db::TDataSource* DS_Inconsistencias;
    vcl::TcxGrid* grd_Inconsistencias;
    vcl::TcxGridDBTableView* view_Inconsistencias;

    // The list's data source; its current row is the title shown.
    db::TDataSource* DS_Titulo = nullptr;

    void FormShow(QObject* Sender);

private:
    void build();
};

extern TF_Titulo_Receber_Inconsistencias* F_Titulo_Receber_Inconsistencias;
