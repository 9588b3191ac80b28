#pragma once
// The supplier advances by company, supplier, period and state (pending, compensated, incomplete),
// each row painted by its state; deleting an advance removes its reimbursement links and its titles
// in one transaction, and a compensated one is refused. The trip detail uses the list hidden, as
// the holder of the advance query and of the advance's record dialog: it sets MainTable's
// parameters (and may append one WHERE line), opens it, runs the dialog and reads
// id_adiantamento_fornecedor back.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_EntryGrid5.h"

#include <memory>

class TF_AdiantamentoFornecedorDetalhe;
struct TRelatorioAdiantamento;

class TF_AdiantamentoFornecedor : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_AdiantamentoFornecedor(vcl::TComponent* owner);
    ~TF_AdiantamentoFornecedor() override;

    // The key of the advance posted last; callers reset it.
    double id_adiantamento_fornecedor = 0;
    // Deletes the titles that the record dialog's two title queries hold.
    void excluiTitulos();

    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    // The listing's query: the list's statement, searched with the same filter.
    db::TQuery* Q_Relatorio;
    db::TDataSource* DS_Relatorio;
    std::unique_ptr<TRelatorioAdiantamento> Report;

    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* Combo_Empresa;
    vcl::TLabel* Label2;
    vcl::TNumEdit* E_Fornecedor;
    vcl::TSpeedButton* b_Fornecedor;
    vcl::TLabel* lbFornecedor;
    vcl::TCheckBox* ckPeriodo;
    vcl::TComboBox* CBDataFiltro;
    vcl::TDateEdit* DateEdit1;
    vcl::TDateEdit* DateEdit2;
    vcl::TCheckBox* ckPendente;
    vcl::TCheckBox* ckCompensado;
    vcl::TCheckBox* ckIncompleto;
    vcl::TDBGrid* DBGrid1;
    vcl::TLabel* Label_Total;
    vcl::TDBText* DBText_T_VALOR_ADIANTAMENTO;
    vcl::TDBText* DBText_T_VALOR_RESARCIMENTO;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void b_FornecedorClick(QObject* Sender);
    void E_FornecedorExit(QObject* Sender);
    void ckPeriodoClick(QObject* Sender);
    void DBGrid1DrawColumnCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                               vcl::TCellStyle& Style);
    void MainTableAfterInsert(db::TDataSet& DataSet);
    void MainTableBeforePost(db::TDataSet& DataSet);
    void MainTableBeforeDelete(db::TDataSet& DataSet);
    void MainTableAfterScroll(db::TDataSet& DataSet);
    void MainTableAfterOpen(db::TDataSet& DataSet);
    void B_PrintClick(QObject* Sender);
    void Q_RelatorioAfterOpen(db::TDataSet& DataSet);
    void ReportBeforePrint();

private:
    void build();
    // Puts the footer's totals under their grid columns.
    void AlinhaTotais();
    // The search's parameters, from the filter on screen.
    void DefineParametros(db::TQuery& q);
    // The inactive-supplier message and a silent abort, when the supplier's entity is inactive.
    void RecusaFornecedorInativo(double codigo);
};

extern TF_AdiantamentoFornecedor* F_AdiantamentoFornecedor;
