#pragma once
// The cost-distribution line of a payable: how much of the payable goes to which commitment (or,
// with the unified chart of accounts, ledger account) and cost object, with a note and an accounting
// history. The payable detail creates it once, opens it on its cost lines' query and checks a line
// through verifica_conta_contabil before posting it.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

// What the dialog reads of the payable it distributes, which the payable detail keeps: its cost
// lines and their totals, the payable's company and key, and the modes of the payables list.
struct TTituloPagarCusto
{
    db::TQuery* Q_Custo_Titulo_Pagar = nullptr;
    db::TQuery* Q_Total_Custo = nullptr;
    double codigo_empresa = 0;
    double sequencial_titulo_pagar = 0;
    // The payables list works for the returns screens (1): the dialog posts and applies itself.
    int utiliza_devolucao = 0;
    // The payable comes from a closed entry invoice: nothing of the destination may change.
    bool v_nota_entrada_fechado = false;
};

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(vcl::TComponent* owner);

    TTituloPagarCusto Titulo;
    int plano_contas_unificado = 0;

    db::TDataSource* DS_Custo_Titulo_Pagar;
    db::TDataSource* DS_Total_Custo;
    db::TQuery* Q_ContaContabil;

    vcl::TLabel* Label5;
    vcl::TDBText* DBText_Distribuido;
    vcl::TLabel* Label6;
    vcl::TDBText* DBText_ADistribuir;
    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit1;
    vcl::TGroupBox* GroupBox1; // "Destino"
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit3;
    vcl::TSpeedButton* b_empenho;
    vcl::TDBText* DBText1;
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* b_objeto;
    vcl::TDBText* DBText2;
    vcl::TLabel* L_Conta_Contabil;
    vcl::TLabel* Label4;
    vcl::TDBMemo* DBMemo1;
    vcl::TPanel* Panelhistorico;
    vcl::TLabel* Label7;
    vcl::TDBEdit* DBEdit4;
    vcl::TSpeedButton* btn_historico;
    vcl::TDBText* DBText3;

    void verifica_conta_contabil(double codigo_empenho);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void B_GravaClick(QObject* Sender);
    void b_empenhoClick(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);
    void DBEdit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void b_objetoClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btn_historicoClick(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void DBEdit4KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    void build();
    db::TField& Campo(const QString& nome) const;
    void PoeEmEdicao();
    void MostraContaContabil(const QVariant& empenho, const QVariant& objeto);
    void GravaDevolucao();
};

extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;
