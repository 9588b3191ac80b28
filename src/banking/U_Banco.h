#pragma once
// The bank register: the list of the banks of NIMBO_FIN.BANCO and its record dialog. The payment
// modality dialog opens the list modally with nothing passed; the list's toolbar creates, alters and
// deletes banks through the detail.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBGrids.h"
#include "src/forms/base/C_EntryGrid2.h"

class TF_Banco_Detalhe;

class TF_Banco : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Banco(vcl::TComponent* owner);

    db::TQuery* Q_Banco;
    db::TUpdateSQL* UpdateSQL1;
    db::TDataSource* DS_Banco;
    vcl::TDBGrid* DBGrid1;

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void DBGrid1DblClick(QObject* Sender);
    void Q_BancoAfterInsert(db::TDataSet& DataSet);
    void Q_BancoBeforePost(db::TDataSet& DataSet);

private:
    void build();
};

extern TF_Banco* F_Banco;
