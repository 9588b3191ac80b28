#pragma once
// The seven small dialogs of the cheque layout: where on the continuous form one printed item of
// the cheque goes, as line and column of the bank's row.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

// Line and column of one item, on the bank list's data source; showing focuses the line, and
// "Sair" writes what is still typed into the row before it closes.
class TF_Detalhe_Banco_Cheque : public vcl::TForm
{
    Q_OBJECT
public:
    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit_Linha;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit_Coluna;
    vcl::TBitBtn* B_Sair;

    void FormShow(QObject* Sender);
    void B_SairClick(QObject* Sender);

protected:
    TF_Detalhe_Banco_Cheque(vcl::TComponent* owner, db::TDataSource* fonte, const QString& nome,
                            const QString& titulo, const QString& campoLinha, const QString& campoColuna);
    // Where a dialog with more than line and column adds its controls.
    QWidget* Extras;
    db::TDataSource* Fonte;
};

class TF_Detalhe_Banco_Cheque_Valores : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Valores(vcl::TComponent* owner, db::TDataSource* fonte);
};

class TF_Detalhe_Banco_Cheque_Extenso : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Extenso(vcl::TComponent* owner, db::TDataSource* fonte);
};

class TF_Detalhe_Banco_Cheque_Extenso2 : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Extenso2(vcl::TComponent* owner, db::TDataSource* fonte);
};

class TF_Detalhe_Banco_Cheque_Nominal : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Nominal(vcl::TComponent* owner, db::TDataSource* fonte);
};

class TF_Detalhe_Banco_Cheque_Data : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Data(vcl::TComponent* owner, db::TDataSource* fonte);
};

// Also how many digits of the year are printed, from the fixed list 4 "4 - AAAA" and 2 "2 - AA".
class TF_Detalhe_Banco_Cheque_Ano : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Ano(vcl::TComponent* owner, db::TDataSource* fonte);
    vcl::TLabel* Label3;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    db::TQuery* Q_Casas;
    db::TDataSource* DS_Casas;
};

// Also the text printed before the due date.
class TF_Detalhe_Banco_Cheque_Vencimento : public TF_Detalhe_Banco_Cheque
{
    Q_OBJECT
public:
    TF_Detalhe_Banco_Cheque_Vencimento(vcl::TComponent* owner, db::TDataSource* fonte);
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit_Descricao;
};

extern TF_Detalhe_Banco_Cheque_Valores* F_Detalhe_Banco_Cheque_Valores;
extern TF_Detalhe_Banco_Cheque_Extenso* F_Detalhe_Banco_Cheque_Extenso;
extern TF_Detalhe_Banco_Cheque_Extenso2* F_Detalhe_Banco_Cheque_Extenso2;
extern TF_Detalhe_Banco_Cheque_Nominal* F_Detalhe_Banco_Cheque_Nominal;
extern TF_Detalhe_Banco_Cheque_Data* F_Detalhe_Banco_Cheque_Data;
extern TF_Detalhe_Banco_Cheque_Ano* F_Detalhe_Banco_Cheque_Ano;
extern TF_Detalhe_Banco_Cheque_Vencimento* F_Detalhe_Banco_Cheque_Vencimento;
