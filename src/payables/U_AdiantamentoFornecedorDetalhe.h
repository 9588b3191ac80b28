#pragma once
// The record dialog of one supplier advance, on the current row of its advance list's MainTable:
// its company, supplier, date, value and observation; the payable that pays it out, entered and
// changed through a payables list created hidden as holder; and the receivable titles through
// which the supplier pays it back, entered through the receivable service. An advance is saved
// before its payable is entered, and never with a compensated value above its own.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid5.h"

#include <functional>
#include <memory>

class TReciboAdiantamento;
class TF_Titulo_Pagar_DataPagamento;

// What the dialog reads of the advance list that creates it: the list's advances, whose current row
// it edits, and their data source, which its controls bind to.
struct TAdiantamentoFornecedorLista
{
    db::TQuery* MainTable = nullptr;
    db::TDataSource* DS_MainTable = nullptr;
};

class TF_AdiantamentoFornecedorDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_AdiantamentoFornecedorDetalhe(vcl::TComponent* owner, const TAdiantamentoFornecedorLista& lista);
    ~TF_AdiantamentoFornecedorDetalhe() override;

    const TAdiantamentoFornecedorLista Lista;

    db::TQuery* Q_TituloPagar;
    std::unique_ptr<db::TUpdateSQL> Upd_TituloPagar;
    db::TDataSource* DS_TituloPagar;
    db::TQuery* Q_TituloReceber;
    std::unique_ptr<db::TUpdateSQL> Upd_TituloReceber;
    db::TDataSource* DS_TituloReceber;

    vcl::TPanel* Panel1;
    vcl::TDBEdit* DBEdit30;
    vcl::TSpeedButton* b_empresa;
    vcl::TDBText* DBText_Empresa;
    vcl::TDBEdit* DBEdit1;
    vcl::TSpeedButton* b_fornecedor;
    vcl::TDBText* DBText_Fornecedor;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit2;
    vcl::TAdrockDBCalcEdit* DBEdit2;
    vcl::TDBMemo* DBMemo1;
    vcl::TGroupBox* GroupBox_TituloPagar;
    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* b_add_TituloPagar;
    vcl::TSpeedButton* b_mod_TituloPagar;
    vcl::TSpeedButton* b_del_TituloPagar;
    vcl::TSpeedButton* b_ReciboPagar;
    vcl::TGroupBox* GroupBox_Ressarcimento;
    vcl::TDBGrid* DBGrid2;
    vcl::TSpeedButton* b_add_TituloReceber;
    vcl::TSpeedButton* b_mod_tituloreceber;
    vcl::TSpeedButton* b_del_tituloReceber;
    vcl::TSpeedButton* b_ReciboReceber;

    // The rights on the advance's titles (VISUALIZAR_TITULO_PAGAR and _RECEBER of the employee).
    int direitoTituloPagar = 0;
    int direitoTituloReceber = 0;

    // Reopens both title queries for the advance.
    void AbreTitulos(double idAdiantamento);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void B_GravaClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void b_empresaClick(QObject* Sender);
    void DBEdit30Exit(QObject* Sender);
    void b_fornecedorClick(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void Q_TituloPagarAfterOpen(db::TDataSet& DataSet);
    void Q_TituloReceberAfterOpen(db::TDataSet& DataSet);
    void Q_TituloReceberAfterScroll(db::TDataSet& DataSet);
    void b_add_TituloPagarClick(QObject* Sender);
    void b_mod_TituloPagarClick(QObject* Sender);
    void b_del_TituloPagarClick(QObject* Sender);
    void b_add_TituloReceberClick(QObject* Sender);
    void b_mod_tituloreceberClick(QObject* Sender);
    void b_del_tituloReceberClick(QObject* Sender);
    // The receipts of the current payable and of the current reimbursement, in the configured layout.
    void b_ReciboPagarClick(QObject* Sender);
    void b_ReciboReceberClick(QObject* Sender);

private:
    void build();
    double idAdiantamento() const;
    // VALOR_COMPENSADO of the current payable row, 0 without one.
    double valorCompensado() const;
    // The leaving check: a compensated value above the advance's refuses the action.
    void VerificaValorCompensado();
    void GravaEContinua();
    // Links the advance to the first payable that points at it, saving the advance.
    void VinculaTituloPagar();
    void LeDireitosTitulos();
    // Runs a step on a title list created for it, then releases the list and rereads the titles,
    // also when the step fails.
    void comLista(vcl::TForm* lista, const std::function<void()>& passo);
    bool fechando_ = false;
    TReciboAdiantamento& recibos();
    std::unique_ptr<TReciboAdiantamento> recibos_;
    TF_Titulo_Pagar_DataPagamento* formaRecibo_ = nullptr;
};

extern TF_AdiantamentoFornecedorDetalhe* F_AdiantamentoFornecedorDetalhe;
