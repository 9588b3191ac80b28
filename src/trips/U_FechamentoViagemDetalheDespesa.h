#pragma once
// One expense item of a trip, edited in place on the trip detail's item query (its MainTable): the
// type, group and supplier with their searches and names, the value and quantity the type asks for,
// the date and the observation. The checks before an item is stored are the item query's own.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid5.h"

class TF_FechamentoViagemDetalhe;

class TF_FechamentoViagemDetalheDespesa : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemDetalheDespesa(vcl::TComponent* owner);
    ~TF_FechamentoViagemDetalheDespesa() override;

    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit2; // CODIGO_DESPESA
    vcl::TSpeedButton* b_Despesa;
    vcl::TDBText* DBText1; // DESCRICAO_DESPESA
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit9; // ID_GRUPO_DESPESA
    vcl::TSpeedButton* b_Grupo;
    vcl::TDBText* DBText2; // DESCRICAO_GRUPO
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit8; // CODIGO_FORNECEDOR
    vcl::TSpeedButton* b_Fornecedor;
    vcl::TDBText* DBText3; // RAZAO_SOCIAL
    vcl::TLabel* Label4;
    vcl::TDBEdit* DBEdit6; // VALOR_DESPESA
    vcl::TLabel* Label5;
    vcl::TDBEdit* DBEdit5; // QUANTIDADE
    vcl::TLabel* Label6;
    vcl::TcxDBDateEdit* cxDBDateEdit2;
    vcl::TLabel* Label7;
    vcl::TDBMemo* DBMemo1;

    void FormShow(QObject* Sender);
    void b_DespesaClick(QObject* Sender);
    void b_GrupoClick(QObject* Sender);
    void b_FornecedorClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit9Exit(QObject* Sender);
    void DBEdit8Exit(QObject* Sender);

private:
    void build();
    // The trip detail whose item query the controls show: the owner, else the shared instance.
    TF_FechamentoViagemDetalhe* Detalhe() const;
    // Binds the controls to the detail's item data source, once it exists.
    void LigaControles();
    // The exits change the item only while the trip is pending and the item is being edited.
    bool PodeAlterar() const;
    void Pesquisa(vcl::TDBEdit* box, const QString& campo, const QString& sql);
    void Descricao(const QString& campo, const QVariant& valor);
    // The box is enabled and white when the type asks for it, else emptied, locked and grey.
    void Solicita(vcl::TDBEdit* box, bool solicita);
};

extern TF_FechamentoViagemDetalheDespesa* F_FechamentoViagemDetalheDespesa;
