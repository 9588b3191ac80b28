#pragma once
// Every payable of an entry invoice: those it was entered with and those its instalments were
// settled by, with what is open and what was paid of each.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBGrids.h"
#include "src/forms/base/C_Form5.h"

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(vcl::TComponent* owner);

    int pb_Sequencial_Nota_Entrada = 0;

    db::TQuery* Q_VencimentosNotaEntrada;
    db::TDataSource* DS_VencimentosNotaEntrada;
    vcl::TDBGrid* DBGrid1;

    void FormShow(QObject* Sender);
    void Q_VencimentosNotaEntradaBeforeOpen(db::TDataSet& DataSet);
    void Q_VencimentosNotaEntradaAfterOpen(db::TDataSet& DataSet);

private:
    void build();
};

extern TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada;
