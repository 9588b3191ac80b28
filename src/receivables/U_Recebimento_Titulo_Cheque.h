#pragma once
// The settlement by post-dated cheques: the titles being settled, the account the cheques go to,
// and the cheques received, each stored as soon as its editor saves it. OK wants the cheques to
// add up to the titles' net total and then writes one receipt per title, linked to every cheque,
// in one transaction after the titles were locked and found still open; Cancel removes the cheques
// entered here.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Filter.h"
#include "src/receivables/RecebimentoTituloTela.h"

class TF_Recebimento_Titulo_Banco_Detalhe;
class TF_Recebimento_Titulo_Cheque_Detalhe;

class TF_Recebimento_Titulo_Cheque : public TFilter
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Cheque(vcl::TComponent* owner, TRecebimentoTituloTela& tela);

    vcl::TGroupBox* GroupBox1;
    vcl::TDBGrid* DBGrid1;
    vcl::TButton* b_modifica;
    vcl::TButton* b_exclui;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Modifica1;
    vcl::TMenuItem* Exclui1;
    vcl::TLabel* Label5;
    vcl::TDBText* DBText1;
    vcl::TLabel* Label1;
    vcl::TEdit* Edit3;
    vcl::TSpeedButton* b_conta;
    vcl::TLabel* Label_Conta;
    vcl::TLabel* Label2;
    vcl::TLabel* Label_Banco;
    vcl::TLabel* Label3;
    vcl::TLabel* Label_Agencia;
    vcl::TGroupBox* GroupBox2;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TDBGrid* DBGrid2;
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* Adiciona2;
    vcl::TMenuItem* Modifica2;
    vcl::TMenuItem* Exclui2;
    vcl::TLabel* Label4;
    vcl::TLabel* lbTotalCheque;
    // Esc cancels, as the other settlement dialogs do.
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* Cancela1;

    db::TQuery* Q_Total;
    db::TDataSource* DS_Total;

    // "N" while a cheque is added, "A" while one is changed; the editor reads it.
    QString operacao = QStringLiteral("N");
    // "N" for a new settlement; anything else lets cheques and lines be changed only.
    QString operacao_cheque = QStringLiteral("N");

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void Edit3Exit(QObject* Sender);
    void b_contaClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;

    // The net total of the titles and the total of the cheques, in cents.
    qint64 TotalRecebimentos();
    qint64 TotalCheques();
    // The rule of one cheque for several titles: "Adiciona" only while it holds.
    void RegraUmCheque();
    void AtualizaTotalCheque();

private:
    void build();
    bool ContaValida(bool avisa);
    void ReabreTotal();
    void Grava();

    TRecebimentoTituloTela& tela_;
    TF_Recebimento_Titulo_Banco_Detalhe* detalhe_ = nullptr;
    TF_Recebimento_Titulo_Cheque_Detalhe* cheque_ = nullptr;
    bool empresaLocal_ = false;
    bool gravou_ = false;
};

extern TF_Recebimento_Titulo_Cheque* F_Recebimento_Titulo_Cheque;
