#pragma once
// The browse list of the newer family: a toolbar of new, alter, delete, search, filter, print and
// exit over the list's query (cached updates through its update object), the session's rights read
// at each show, buttons that follow the rights and the rows, the criteria filter whose rows the list
// keeps between runs, the listing print and the sort by a grid title. Captions follow the
// user-interface language. Descendants give MainTable its statement, bind B_Novo and call
// B_AlteraClick, B_ExcluiClick and B_LocalizaClick first from their own.

#include "platform/db/DataSource.h"
#include "platform/lang/Translation.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TableView.h"

#include <memory>

class TF_FiltroGlobal2;

// Empties `destino` (closed and opened again, so that its cached rows are gone) and appends to it a
// copy of every row of `origem`, field by field in position order.
void CopiaRegistros(db::TQuery& destino, db::TDataSet& origem);

class TF_EntryGrid5 : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_EntryGrid5(vcl::TComponent* owner);
    ~TF_EntryGrid5() override;

    vcl::TPanel* Template_Panel1;
    vcl::TToolBar* ToolBar1;
    vcl::TToolButton* Template_Separator1;
    vcl::TSpeedButton* B_Novo;
    vcl::TSpeedButton* B_Altera;
    vcl::TSpeedButton* B_Exclui;
    vcl::TToolButton* Template_Separator2;
    vcl::TSpeedButton* B_Localiza;
    vcl::TSpeedButton* B_Pesquisa_Principal;
    vcl::TSpeedButton* B_Filtro;
    vcl::TSpeedButton* B_Print;
    vcl::TToolButton* Template_Separator3;
    vcl::TSpeedButton* B_Sair;
    vcl::TBevel* Bevel_Panel;
    // Where descendants lay out their controls.
    QWidget* ClientArea;

    // Each item but the separators clicks its button.
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Novo1;
    vcl::TMenuItem* Altera1;
    vcl::TMenuItem* Exclui1;
    vcl::TMenuItem* N1;
    vcl::TMenuItem* Filtro1;
    vcl::TMenuItem* Imprime1;
    vcl::TMenuItem* N2;
    vcl::TMenuItem* Sair1;

    db::TQuery* MainTable;
    db::TUpdateSQL* UPD_MainTable;
    db::TDataSource* DS_MainTable;
    // The criteria of the filter, kept between its runs (in the cache only).
    db::TQuery* Q_Criterio_Filtro2;
    db::TUpdateSQL* Upd_Criterio;
    lang::TsiLang* siLang_F_EntryGrid5;

    // The grid the listing prints: the first of the three that is set.
    vcl::TDBGrid* Grid = nullptr;
    vcl::TcxGridDBTableView* cxGridTV = nullptr;
    vcl::TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    // For descendants.
    QObject* Report = nullptr;
    QStringList ReportFields;
    QString Log_Nimbo;

    void Ativa_Desativa_Botoes();
    // No control stays active, so the value being typed reaches its field; descendants call this
    // first and then run their query.
    void B_LocalizaClick(QObject* Sender);
    // Sorts MainTable (or the grid's query) by the clicked column, ascending.
    void CliqueTitulo(vcl::TColumn& Column);
    // The same for a table view: by the view's focused column (not the argument), in the direction
    // the view shows for it, over the query of the form's view of that name.
    void CliqueTituloCxGrid(vcl::TcxGridDBTableView& pGrid, vcl::TcxGridDBColumn& Column);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void FormDestroy(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void B_FiltroClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void MainTableAfterOpen(db::TDataSet& DataSet);
    void MainTableAfterPost(db::TDataSet& DataSet);
    void MainTableAfterDelete(db::TDataSet& DataSet);

    bool NoInsert() const { return NO_Insert; }
    bool NoUpdate() const { return NO_Update; }
    bool NoDelete() const { return NO_Delete; }
    // The criteria dialog while the filter runs, else null.
    TF_FiltroGlobal2* FiltroAberto() const { return F_FiltroGlobal2; }

private:
    void build();
    void traducoes();

    std::unique_ptr<db::TUpdateSQL> updMainTable_;
    std::unique_ptr<db::TUpdateSQL> updCriterio_;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// The statement of the kept criteria: five empty text columns and no row.
QString SQLCriteriosVazios();
// The comment statements that let criteria rows be added, changed and removed in the cache only.
void PreparaAtualizacaoCriterios(db::TUpdateSQL& upd);
