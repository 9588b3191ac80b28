#pragma once
// The revenues of a trip, added from the trip detail: freight documents that belong to no trip yet,
// ticked and linked to the current trip (whose freight value then follows its revenues), or a
// receivable title entered through the receivable service and recorded as a revenue with its
// consignee, weight and direction. The current trip is the trip detail's MainTable row.

#include "platform/db/DataSource.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_Form5.h"

#include <memory>

class TF_FechamentoViagemDetalheReceitas : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemDetalheReceitas(vcl::TComponent* owner);
    ~TF_FechamentoViagemDetalheReceitas() override;

    // The freight documents without a trip; the ticks (SELECIONA) stay in the cache.
    db::TQuery* Q_FreteCTRC;
    std::unique_ptr<db::TUpdateSQL> Upd_FreteCTRC;
    db::TDataSource* DS_FreteCTRC;

    vcl::TSpeedButton* SpeedButton1; // "&Inserir"
    vcl::TPanel* Panel1;
    vcl::TRadioButton* RadioButton1; // "CTRC"
    vcl::TRadioButton* RadioButton2; // "Título a Receber"
    vcl::TcxGrid* cxGrid1;
    vcl::TcxGridDBTableView* cxGrid1DBTableView1;
    vcl::TGroupBox* GroupBox1;
    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label2;
    vcl::TNumEdit* NumEdit1;
    vcl::TcxRadioGroup* cxRadioGroup1;

    void FormShow(QObject* Sender);
    void RadioButton1Click(QObject* Sender);
    void RadioButton2Click(QObject* Sender);
    void cxGrid1Enter(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void Edit1Exit(QObject* Sender);

private:
    void build();
    void buildConsultas();
    void HabilitaTitulo(bool habilita);
    void InsereCTRC();
    void InsereTitulo();
    // The key of the receivable title entered through the service; 0 when none was saved.
    double NovoTituloReceber();
};

extern TF_FechamentoViagemDetalheReceitas* F_FechamentoViagemDetalheReceitas;
