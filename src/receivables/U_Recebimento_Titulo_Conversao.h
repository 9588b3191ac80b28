#pragma once
// The settlement by conversion into new titles: the titles of one client (the origin) replaced by
// new titles of the same client (the destination), by default promissory notes. Each destination
// title is stored when its editor saves it; OK wants the destination to add up to the origin's
// gross total and then records the conversion with its items, in one transaction after the origin
// titles were locked and found still open (the conversion's items settle them); Cancel removes
// the destination titles stored here.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Filter.h"
#include "src/receivables/RecebimentoTituloTela.h"

class TF_Recebimento_Titulo_Conversao_Detalhe;

class TF_Recebimento_Titulo_Conversao : public TFilter
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Conversao(vcl::TComponent* owner, TRecebimentoTituloTela& tela);

    vcl::TLabel* Label1;
    vcl::TLabel* Label_Cliente;
    vcl::TGroupBox* GroupBox1;
    vcl::TDBGrid* DBGrid1;
    vcl::TButton* b_exclui_origem;
    vcl::TLabel* Label2;
    vcl::TDBText* DBText1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Exclui1;
    vcl::TGroupBox* GroupBox2;
    vcl::TDBGrid* DBGrid2;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TSpeedButton* B_Imprime;
    vcl::TLabel* Label3;
    vcl::TLabel* lbTotalTitulo;
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* Adiciona2;
    vcl::TMenuItem* Modifica2;
    vcl::TMenuItem* Exclui2;
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* Cancela1;

    db::TQuery* Q_Total;
    db::TDataSource* DS_Total;
    db::TQuery* Q_Titulo_Destino;
    db::TUpdateSQL* Upd_Titulo_Destino;
    db::TDataSource* DS_Titulo_Destino;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void b_exclui_origemClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;
    void Q_Titulo_DestinoAfterInsert(db::TDataSet& DataSet);
    void Q_Titulo_DestinoBeforePost(db::TDataSet& DataSet);
    void Q_Titulo_DestinoAfterOpen(db::TDataSet& DataSet);

    // The origin's gross total and the destination's total, in cents.
    qint64 TotalOrigem();
    qint64 TotalDestino();

private:
    void build();
    void ReabreTotal();
    void AtualizaTotalTitulo();
    void Grava();

    TRecebimentoTituloTela& tela_;
    TF_Recebimento_Titulo_Conversao_Detalhe* detalhe_ = nullptr;
    // What the next destination title is proposed with.
    double valor_novo_titulo = 0;
    bool gravou_ = false;
};

extern TF_Recebimento_Titulo_Conversao* F_Recebimento_Titulo_Conversao;
