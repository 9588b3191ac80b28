#pragma once
// The payables approval of the ERP, as far as the goods returns meet it: its company, its current
// receivable title (a title a return produced, waiting for approval) and its timer, which refreshes
// the screen and stands still while a title is shown. The ERP owns this screen; the plug-in carries
// this stand-in of it, listing the titles of the registered returns, so that the return detail can be
// reached in approval mode (a screen program, the tests). AbrirTituloReceberAprovacao is the
// system's own.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "src/returns/U_AprovacaoTituloPagarDetalhe.h"

class TF_AprovacaoTituloPagar : public vcl::TForm, public TAprovacaoTituloReceber
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagar(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* b_Detalhe;
    vcl::TSpeedButton* b_Sair;
    vcl::TTimer* Timer1;

    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    // The titles of the company's registered returns: SEQUENCIAL_TITULO_RECEBER first.
    db::TQuery* Q_Titulo;
    db::TDataSource* DS_Titulo;

    // "&Título Receber" of the return detail: the current title shown read-only; the timer runs
    // again afterwards, also when the showing fails.
    void AbrirTituloReceberAprovacao() override;
    QVariant TituloAprovacao() const override;
    // Shows the return detail of the current title modally.
    void b_DetalheClick(QObject* Sender);
    void FormShow(QObject* Sender);

private:
    void build();
    void ReabreTitulos();
};

extern TF_AprovacaoTituloPagar* F_AprovacaoTituloPagar;
