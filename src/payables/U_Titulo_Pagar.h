#pragma once
// The payables of the companies the user may see, by status, with a one-field search; and the
// holder of one payable for the screens that create or change payables without showing the list:
// they create it hidden, set its query's parameters and public fields (and may append one
// condition line to its statement), open it, insert or position a row, run the payable detail on
// it and read SEQUENCIAL_TITULO_PAGAR back. Every payable saved anywhere passes through the rules
// of Q_TituloPagar's events here: the defaults of a new row, the checks before a save, the detail's
// controls after a save and when an edit starts, the guards of a delete.

#include "platform/db/DataSource.h"
#include "platform/report/Report.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/payables/TituloPagarLista.h"

#include <QPointer>

#include <memory>

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public TF_EntryGrid2, public TTituloPagarLista
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar(vcl::TComponent* owner);
    ~TF_Titulo_Pagar() override;

    // Public fields, in the order the other screens know them.
    bool v_atualiza_modalidade = false;
    // The statement as designed; the search puts it back.
    QString sql_titulo_pagar;
    // "O" while the list was never shown: the delete-origin guard then does not apply.
    QString v_origem;
    // 1 while a goods return enters the payable: the detail prefills it from the three below and
    // saves without a transaction.
    int utiliza_devolucao = 0;
    double v_EmpresaDevolucao = 0;
    double v_ClienteDevolucao = 0;
    double v_ValorDevolucao = 0;
    bool vCapitalGiro = false;
    bool v_CadastroContrato = false;
    QString titulo;

    db::TQuery* Q_TituloPagar;
    std::unique_ptr<db::TUpdateSQL> UpdateSQL1;
    db::TDataSource* DS_TituloPagar;
    db::TQuery* Q_Empresa;
    db::TDataSource* DSEmpresa;
    // ALTERA_TITULO_PAGAR of the session company: approved or visaed payables may still change.
    db::TQuery* Q_BloqueiaAlteracaoTitulo;
    db::TQuery* Q_Ocorrencias;
    db::TQuery* Q_ValidaEmpresa;

    vcl::TSpeedButton* B_Recibo;
    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* Combo_Empresa;
    vcl::TGroupBox* GroupBox1;
    vcl::TCheckBox* CheckBox1;
    vcl::TCheckBox* CheckBox2;
    vcl::TCheckBox* CheckBox3;
    vcl::TCheckBox* CheckBox4;
    vcl::TLabel* Label2;
    vcl::TComboBox* Campo_Pesquisa;
    vcl::TComboBox* Operador_Pesquisa;
    vcl::TEdit* Word_Search;
    vcl::TRadioGroup* Caixa_Pesquisa;
    vcl::TSpeedButton* B_Pesquisa;
    vcl::TDBGrid* DBGrid1;

    // The listing of the rows shown, under the status boxes and the company chosen.
    rpt::TppDBPipeline ppDBPipeline1{QStringLiteral("ppDBPipeline1")};
    rpt::TppReport ppRelatorio;
    rpt::TppImage* ppImageLogo = nullptr;
    rpt::TppCheckBox* ppCheckAbertos = nullptr;
    rpt::TppCheckBox* ppCheckLiquidados = nullptr;
    rpt::TppCheckBox* ppCheckVencidos = nullptr;
    rpt::TppCheckBox* ppCheckPagFor = nullptr;
    rpt::TppLabel* ppLabelEmpresa = nullptr;
    rpt::TppLabel* ppLabelUsuario = nullptr;
    void B_PrintClick(QObject* Sender);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    // The receipts of the selected titles, one per payee: previewed from the button, else printed.
    void B_ReciboClick(QObject* Sender);
    void Combo_EmpresaCloseUp(QObject* Sender);
    void CheckBox2Click(QObject* Sender);
    void CheckBox4Click(QObject* Sender);
    void Campo_PesquisaChange(QObject* Sender);
    void DBGrid1DrawColumnCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                               vcl::TCellStyle& Style);

    void Q_TituloPagarBeforeOpen(db::TDataSet& DataSet);
    void Q_TituloPagarAfterOpen(db::TDataSet& DataSet);
    void Q_TituloPagarAfterInsert(db::TDataSet& DataSet);
    void Q_TituloPagarBeforePost(db::TDataSet& DataSet);
    void Q_TituloPagarAfterPost(db::TDataSet& DataSet);
    void Q_TituloPagarAfterEdit(db::TDataSet& DataSet);
    void Q_TituloPagarBeforeDelete(db::TDataSet& DataSet);

    // A new payable typed by hand whose issue date the user may choose, within DiasEmissaoAvulso days.
    bool habilitarDataEmissao(db::TDataSet& dataSet) override;
    bool ValidaDataEmissao(db::TDataSet& dataSet);
    void AjustaTipoDesconto();
    int DiasEmissaoAvulso();
    // The user sees only the payables he created: no employee row, or one that says so.
    bool SomenteTitulosDoUsuario();
    void AplicaOperadorPesquisa(const QString& bloco, const QString& operador);

    db::TQuery& ConsultaTitulo() override { return *Q_TituloPagar; }
    db::TDataSource& FonteTitulo() override { return *DS_TituloPagar; }
    QString SQLPrincipal() const override { return GetSQLPrincipal(); }
    const db::TQuery& BloqueioAlteracao() const override { return *Q_BloqueiaAlteracaoTitulo; }
    TDevolucaoPagar Devolucao() const override
    {
        return {utiliza_devolucao, v_EmpresaDevolucao, v_ClienteDevolucao, v_ValorDevolucao};
    }
    bool ListaNaTela() const override { return isVisible(); }
    void ReabreAbertos() override;

private:
    void build();
    void buildConsultas();
    void buildRelatorio();
    bool logoCarregado_ = false;
    db::TField& Campo(const QString& nome) const;
    // The status parameters from the three boxes.
    void ParametrosDeSituacao();
    // The payable detail's origin group after a save and when an edit starts.
    void AjustaOrigem();
    [[noreturn]] void Recusa(const QString& mensagem, vcl::TMsgDlgType tipo, QWidget* foco = nullptr);
    bool mudandoSituacao_ = false;
    bool buscando_ = false; // the list's own search or company choice opens the query
    // The detail this list created, which its save rules read.
    QPointer<TF_Titulo_Pagar_Detalhe> detalhe_;
    // The payment-date dialog and the receipts, owned by the list.
    TF_Titulo_Pagar_DataPagamento* recibo_ = nullptr;
};

extern TF_Titulo_Pagar* F_Titulo_Pagar;
