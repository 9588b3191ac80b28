#pragma once
// "Impressão Boleto": the slip of one receivable title, asked for a base date, a justification and
// the value it carries, then viewed, printed or e-mailed. The title's account chooses the road: the
// slip-registration service for remittance types "PM" and "PA", the local slip producer otherwise.
// One instance serves a whole batch: after the first title the caller drives it unshown.

#include "platform/db/DataSet.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/banking/ImpressaoBoletoLista.h"
#include "src/reports/C_Print_Form5.h"

class TF_eDocImpressaoBoleto;

class TF_Titulo_Receber_Novo_Detalhe_Boleto : public TF_Print_Form5
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto(vcl::TComponent* owner);
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto() override;

    vcl::TLabel* lblDataBase;
    vcl::TDateEdit* edtDataBase;
    vcl::TLabel* lblJustificativa;
    vcl::TMemo* mmJustificativa;
    vcl::TRadioGroup* rdgValorDocumento;

    db::TQuery* qryParametrosFinanceiro;
    db::TQuery* Q_ParametrosPlugBoleto;
    db::TQuery* Q_Obs_Banco;
    db::TQuery* Q_SolicitaPlugBoleto;

    // Batch mode: refusals and errors become the title's inconsistencies; set by the caller.
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    // The receivable screens the dialog writes back to, at first the ones in use; none leaves the
    // write-back out and takes the title's own original due date.
    TImpressaoBoletoLista* Lista = nullptr;

    void setSequencialTitulo(double vSequencialTitulo);
    bool getNovoBoletoGerado() const { return NovoBoletoGerado; }
    // The title's stored slip is the one viewed or printed on the local road: nothing new is made.
    void usaBoletoGuardado() { NovoBoletoGerado = true; }
    void habilitaOpcaoValorDocumento(bool habilitar);
    void HabilitaDesabilitaComponentes(bool habilitar);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_EnviaClick(QObject* Sender);
    void rdgValorDocumentoClick(QObject* Sender);
    void Q_ParametrosPlugBoletoBeforeOpen(db::TDataSet& DataSet);
    void Q_Obs_BancoBeforeOpen(db::TDataSet& DataSet);
    void Q_SolicitaPlugBoletoBeforeOpen(db::TDataSet& DataSet);

private:
    void build();
    // View (true) or print: validation, write-back, then the road of the title's account.
    void ImprimeVisualiza(bool visualizar);
    void ViaPlugBoleto(bool visualizar);
    // Stops the action unless the base date suits the original due date (value option 2).
    void VerificaDataBase();
    QDate Hoje() const;
    void ModoDataBase(bool editavel, bool limpa);

    double SequencialTitulo = 0;
    bool NovoBoletoGerado = false;
    QString FSQLPlugBoleto;
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto* F_Titulo_Receber_Novo_Detalhe_Boleto;
