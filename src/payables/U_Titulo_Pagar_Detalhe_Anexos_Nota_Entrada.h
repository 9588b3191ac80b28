#pragma once
// The files attached to an entry invoice and to the payables that pay it (directly, through its
// instalments or through the cattle settlements that include it); a click on a file opens it.

#include "platform/db/DataSource.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_Form.h"

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(vcl::TComponent* owner);

    db::TQuery* Q_NotaEntradaAnexos;
    db::TDataSource* DS_NotaEntradaAnexos;
    vcl::TcxGrid* cxGridAnexos;
    vcl::TcxGridDBTableView* cxGridAnexosDBTV;

    void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject* Sender);

private:
    void build();
};

extern TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada* F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;
