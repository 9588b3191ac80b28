#pragma once
// The trip list: the trips of one company settled in a range of dates, pending, closed or both. Its
// query is also the record the trip detail edits; from it a trip is created, deleted (only while
// pending), opened in the detail, and printed.

#include "platform/db/DataSource.h"
#include "platform/report/Report.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_Consult_Form5.h"

#include <memory>

class TF_FechamentoViagemDetalhe;
class TF_FechamentoViagemImprimir;

class TF_FechamentoViagem : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagem(vcl::TComponent* owner);
    ~TF_FechamentoViagem() override;

    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    db::TQuery* Q_ViagemTransportadora;
    std::unique_ptr<db::TUpdateSQL> Upd_ViagemTransportadora;
    db::TDataSource* DS_ViagemTransportadora;

    vcl::TSpeedButton* b_Exclui;
    vcl::TSpeedButton* b_Novo;

    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* DBLookupComboBox2;
    vcl::TLabel* Label2;
    vcl::TAdrockDateTimeEdit* AdrockDateTimeEdit1;
    vcl::TLabel* Label3;
    vcl::TAdrockDateTimeEdit* AdrockDateTimeEdit2;
    vcl::TCheckBox* CheckBox1;
    vcl::TCheckBox* CheckBox3;

    vcl::TcxGrid* cxGrid1;
    vcl::TcxGridDBTableView* cxGrid1DBTableView1;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    // The search ("&Localiza").
    void b_NovoClick(QObject* Sender);
    // A new trip ("&Novo").
    void B_LocalizaClick(QObject* Sender);
    void b_detalheClick(QObject* Sender);
    void b_ExcluiClick(QObject* Sender);
    void b_imprimeClick(QObject* Sender);
    void Q_ViagemTransportadoraAfterInsert(db::TDataSet& DataSet);
    void Q_ViagemTransportadoraBeforePost(db::TDataSet& DataSet);
    void cxGrid1DBTableView1CustomDrawCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                                           vcl::TCellStyle& Style);
    void cxGrid1DBTableView1FocusedRecordChanged();
    void cxGrid1DBTableView1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBLookupComboBox2Select(QObject* Sender);

    // The company chosen in the lookup: the current row of Q_Empresa.
    QVariant EmpresaEscolhida() const;

    // The settlement report of the current trip (U_FechamentoViagemRelatorio.cpp): one query and
    // one pipeline per section, the report with its five sub-reports.
    db::TQuery* Q_Relatorio;
    db::TQuery* Q_Frete;
    db::TQuery* Q_CTRC;
    db::TQuery* Q_DespesaAVista;
    db::TQuery* Q_DespesaAPrazo;
    db::TQuery* Q_Adiantamento;
    db::TQuery* Q_Fechamento;
    rpt::TppDBPipeline ppBDEPipeline1{QStringLiteral("ppBDEPipeline1")};
    rpt::TppDBPipeline ppBDEFrete{QStringLiteral("ppBDEFrete")};
    rpt::TppDBPipeline ppBDECTRC{QStringLiteral("ppBDECTRC")};
    rpt::TppDBPipeline ppBDEDespesaAVista{QStringLiteral("ppBDEDespesaAVista")};
    rpt::TppDBPipeline ppBDEDespesaAPrazo{QStringLiteral("ppBDEDespesaAPrazo")};
    rpt::TppDBPipeline ppBDEAdiantamento{QStringLiteral("ppBDEAdiantamento")};
    rpt::TppDBPipeline ppBDEFechamento{QStringLiteral("ppBDEFechamento")};
    rpt::TppReport ppReport1;
    rpt::TppImage* ppImage1 = nullptr;
    rpt::TppSubReport* ppSubReport1 = nullptr; // advances
    rpt::TppSubReport* ppSubReport2 = nullptr; // freight summary
    rpt::TppSubReport* ppSubReport4 = nullptr; // freight documents
    rpt::TppSubReport* ppSubReport5 = nullptr; // cash expenses
    rpt::TppSubReport* ppSubReport3 = nullptr; // term expenses, printed only when asked for

    // Opens the report's queries for the current trip; the term expenses only when asked for, and
    // their section shows exactly then.
    void AbreRelatorio(bool DespesasAPrazo);

private:
    void build();
    void buildConsultas();
    void buildRelatorio();
    void buildSubRelatorios(rpt::TppBand& detalhe);
    // The list's columns, over the trips' query.
    void colunasDaGrade(vcl::TcxGridDBTableView& v);

    // The list's own forms replace those of a list shown before it while it lives.
    TF_FechamentoViagemDetalhe* detalheAnterior_ = nullptr;
    TF_FechamentoViagemImprimir* imprimirAnterior_ = nullptr;
    bool validandoData_ = false; // the search is moving the focus to a date box it refuses
};

extern TF_FechamentoViagem* F_FechamentoViagem;

// What the library's export does: with the modal flag, the list is shown modally unless the
// server's clock and the workstation's are more than three hours apart, and freed afterwards;
// without it, the list is shown modeless and stays until the library is unloaded.
void ExecutaFechamentoViagem(bool Modal);
