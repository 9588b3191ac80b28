#pragma once
// The collection instruction of a receivable title, edited in the title detail through the
// record-edit protocol: a new instruction takes its date, code and complement; an existing one only
// its observation. The code is checked against the instructions the user may give on receivable
// titles, and the complement field follows the kind of complement the instruction takes.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

class TF_Titulo_Receber_Novo_Detalhe_Instrucao : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Instrucao(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit1;
    vcl::TSpeedButton* b_instrucao;
    vcl::TDBText* DBText3;
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit2;
    vcl::TLabel* Label4;
    vcl::TDBMemo* DBMemo1;

    // The title detail's data source of its instructions (DSQ_Instrucao_Titulo), which the
    // controls show, and the receivable list's query, whose state tells a new title from one being
    // edited.
    void SetDataSource(db::TDataSource* DSQ_Instrucao_Titulo);
    db::TQuery* Q_Titulo_Receber = nullptr;

    void FormShow(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void b_instrucaoClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void Novo() override;

private:
    void build();
    db::TField& Campo(const QString& nome) const;
};

extern TF_Titulo_Receber_Novo_Detalhe_Instrucao* F_Titulo_Receber_Novo_Detalhe_Instrucao;
