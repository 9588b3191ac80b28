#pragma once
// The record dialog of one bank: code, name and correspondent flag (locked once the bank's accounts
// have slip configurations in approval), the electronic-payment settings, the cheque layout, whose
// seven printed items each have a small dialog of line and column, and the lists the bank keeps
// beside its row: its bar-code layout types, its statement histories and its financial products.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

#include <memory>

class TF_Banco_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // The bank list gives its DS_Banco, which the controls show.
    TF_Banco_Detalhe(vcl::TComponent* owner, db::TDataSource* dsBanco);

    db::TDataSource* DS_Banco = nullptr;

    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit1; // code
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit2; // name
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit3; // home page
    vcl::TLabel* Label4;
    vcl::TDBEdit* DBEdit4; // ISPB
    vcl::TDBCheckBox* DBCheckBox1;
    vcl::TPageControl* PageControl1;

    vcl::TTabSheet* TabPagamentoEletronico;
    vcl::TLabel* Label5;
    vcl::TDBEdit* DBEdit5;
    vcl::TLabel* Label6;
    vcl::TDBEdit* DBEdit6;
    vcl::TLabel* Label7;
    vcl::TDBComboBox* DBComboBox1;
    vcl::TLabel* Label8;
    vcl::TDBEdit* DBEdit7;
    vcl::TLabel* Label9;
    vcl::TDBEdit* DBEdit8;
    vcl::TLabel* Label10;
    vcl::TDBEdit* DBEdit9;

    vcl::TTabSheet* TabCheque;
    vcl::TLabel* Label11;
    vcl::TDBEdit* DBEdit10;
    vcl::TLabel* Label12;
    vcl::TDBEdit* DBEdit11;
    vcl::TLabel* Label13;
    vcl::TDBEdit* DBEdit12;
    vcl::TLabel* Label14;
    vcl::TDBEdit* DBEdit13;
    vcl::TDBCheckBox* DBCheckBox2;
    vcl::TPanel* pnlCheque;
    vcl::TSpeedButton* b_valor;
    vcl::TSpeedButton* b_extenso1;
    vcl::TSpeedButton* b_extenso2;
    vcl::TSpeedButton* b_nominal;
    vcl::TSpeedButton* b_cidade;
    vcl::TSpeedButton* b_ano;
    vcl::TSpeedButton* btVencimento;
    vcl::TGroupBox* GroupBox1; // columns of the second and third cheque

    vcl::TTabSheet* TabTipoCodBar;
    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* bt_AdicionaTpCodBar;
    vcl::TSpeedButton* bt_ModificaTpCodBar;
    vcl::TSpeedButton* bt_ExcluirTpCodBar;
    vcl::TSpeedButton* b_copiaTpCodBar;
    vcl::TLabel* lblCodigoBarraPadrao;
    vcl::TPopupMenu* PopupMenuTipoCodBar;
    vcl::TMenuItem* AdicionaTpCodBar1;
    vcl::TMenuItem* ModificaTpCodBar1;
    vcl::TMenuItem* ExcluiTpCodBar1;
    vcl::TMenuItem* CopiaTpCodBar1;
    db::TQuery* Q_TipoCodBar;
    db::TDataSource* DS_TipoCodBar;
    std::unique_ptr<db::TUpdateSQL> Upd_TipoCodBar;

    vcl::TTabSheet* TabExtratoBancario;
    vcl::TDBGrid* DBGrid3;
    vcl::TSpeedButton* b_adiciona;
    vcl::TSpeedButton* b_modifica;
    vcl::TSpeedButton* b_exclui;
    vcl::TPopupMenu* PopupMenuExtrato;
    vcl::TMenuItem* MenuItem1;
    vcl::TMenuItem* MenuItem2;
    vcl::TMenuItem* MenuItem3;
    db::TQuery* Q_HistConcBanco;
    db::TDataSource* DS_HistConcBanco;
    std::unique_ptr<db::TUpdateSQL> Upd_HistConcBanco;

    vcl::TTabSheet* TabProdutosFinanceiros;
    vcl::TDBGrid* cxGridProdutosFinanceiros;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton4;
    db::TQuery* Q_ProdutoFinanceiro;
    db::TDataSource* DS_ProdutoFinanceiro;
    std::unique_ptr<db::TUpdateSQL> Upd_BancoProdutoFinanceiro;

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormShow(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit4KeyPress(QObject* Sender, QChar& Key);
    void b_valorClick(QObject* Sender);
    void b_extenso1Click(QObject* Sender);
    void b_extenso2Click(QObject* Sender);
    void b_nominalClick(QObject* Sender);
    void b_cidadeClick(QObject* Sender);
    void b_anoClick(QObject* Sender);
    void btVencimentoClick(QObject* Sender);
    void bt_AdicionaTpCodBarClick(QObject* Sender);
    void bt_ModificaTpCodBarClick(QObject* Sender);
    void bt_ExcluirTpCodBarClick(QObject* Sender);
    void b_copiaTpCodBarClick(QObject* Sender);
    void Q_TipoCodBarAfterInsert(db::TDataSet& DataSet);
    void Q_TipoCodBarBeforePost(db::TDataSet& DataSet);
    void b_adicionaClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    void Q_HistConcBancoAfterInsert(db::TDataSet& DataSet);
    void Q_HistConcBancoBeforePost(db::TDataSet& DataSet);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    // Whether another type of the bank is already its default.
    static bool ExisteOutroTipoCodBarPadrao(double codigoBanco, double idTipoCodBar);

    // Whether an account of an agency of the bank has slip configurations, or is the correspondent
    // account of one that has.
    static bool BancoPossuiHomologacao(double codigoBanco);
    void HabilitaIdentificacaoBanco(bool habilita);

private:
    void build();
    void buildListas();
    template <class Dialogo> void MostraDialogoCheque(Dialogo*& instancia);
    // The bank is saved, and put back into edit, before one of its lists changes.
    void GravaAntesDaLista();
    double CodigoBanco() const;
    void ReabreListas();
};

extern TF_Banco_Detalhe* F_Banco_Detalhe;
