#pragma once
// The bank movement that receives the titles being settled: one movement of the chosen account for
// their net total, and one receipt per title tied to it, written in one transaction after the
// titles were locked and found still open.

#include "platform/db/DataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Filter.h"
#include "src/receivables/RecebimentoTituloTela.h"

class TF_Recebimento_Titulo_Banco_Detalhe;

class TF_Recebimento_Titulo_Banco : public TFilter
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Banco(vcl::TComponent* owner, TRecebimentoTituloTela& tela);

    vcl::TGroupBox* GroupBox1;
    vcl::TDBGrid* DBGrid1;
    vcl::TButton* b_modifica;
    vcl::TButton* b_exclui;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Modifica1;
    vcl::TMenuItem* Exclui1;
    // Esc cancels, as the parameter dialogs of the receivables do.
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* Cancela1;
    vcl::TLabel* Label1;
    vcl::TEdit* Edit3;
    vcl::TSpeedButton* b_conta;
    vcl::TLabel* Label_Conta;
    vcl::TLabel* Label2;
    vcl::TLabel* Label_Banco;
    vcl::TLabel* Label3;
    vcl::TLabel* Label_Agencia;
    vcl::TLabel* Label4;
    vcl::TEdit* Edit5;
    vcl::TSpeedButton* b_historico;
    vcl::TLabel* Label_Historico;
    vcl::TLabel* Label5;
    vcl::TEdit* Edit6;
    vcl::TSpeedButton* b_especie;
    vcl::TLabel* Label6;
    vcl::TEdit* Edit7;
    vcl::TLabel* Label7;
    vcl::TDateEdit* DateEdit1;
    vcl::TLabel* Label8;
    vcl::TLabel* Label9;
    vcl::TLabel* Label14;

    // "N": a new movement.
    QString operacao = u"N"_qs;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void Edit3Exit(QObject* Sender);
    void Edit5Exit(QObject* Sender);
    void Edit7Exit(QObject* Sender);
    void b_contaClick(QObject* Sender);
    void b_historicoClick(QObject* Sender);
    void b_especieClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;

private:
    void build();
    // The account typed, found among those the type of settlement may receive into; false, with the
    // message when told, when it is none.
    bool ContaValida(bool avisa);
    // With documents numbered by the movement key, false (with the message) when the account already
    // has a movement of that document and species.
    bool DocumentoLivre();
    double TotalLiquido();
    void Grava(double total);

    TRecebimentoTituloTela& tela_;
    TF_Recebimento_Titulo_Banco_Detalhe* detalhe_ = nullptr;
    double seq_conta = 0;
    double seq_movimento_bancario = 0;
    bool documentoSequencial_ = false;
    bool empresaLocal_ = false;
};

extern TF_Recebimento_Titulo_Banco* F_Recebimento_Titulo_Banco;
