#pragma once
// The general search dialog: the caller writes a SELECT into Query (quoted column aliases are the
// titles), says which column Open returns and whether the statement filters by the pattern
// parameter WordSearch; the user narrows the rows by a word and confirms one. Title clicks re-sort
// the query through OrdenaGridPorTitulo, which other screens call for their own grids.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/search/PesquisaComum.h"

#include <QVariant>
#include <QVector>

class TF_PesquisaGlobal : public vcl::TForm, public pesquisa::TMenusPesquisa
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(vcl::TComponent* owner);

    pesquisa::TQueryPesquisa* Query;
    db::TDataSource* DataSource1;
    vcl::TToolBar* ToolBar1;
    vcl::TSpeedButton* B_OK;
    vcl::TSpeedButton* B_Cancela;
    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TRadioButton* RadioButton3;
    vcl::TEdit* Word_Search;
    vcl::TSpeedButton* B_Pesquisa;
    vcl::TDBGrid* DBGrid1;

    // 1-based position, in the SELECT list, of the column Open returns.
    int ResultField = 1;
    // The statement compares a column with the pattern parameter WordSearch: the search panel shows.
    bool WordSearch = false;

    // The value of column ResultField of the confirmed row; Null when the user cancelled or confirmed
    // an empty list. The query is closed afterwards.
    QVariant Open();
    // A value (1-based column) of the row of the last confirmed Open.
    QVariant GetResults(int index) const;

    void FormShow(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void DBGrid1TitleClick(vcl::TColumn& Column);

private:
    void build();
    // The pattern of the word and mode, bound to WordSearch, and the query opened again.
    void Pesquisa();

    QVector<QVariant> Results;
};

// Re-sorts the query behind a data grid by the clicked column: ascending, then descending when the
// same ascending order is in force. Only the statement's own ORDER BY is replaced; its condition
// and bound parameters stay. A statement that fails is put back, with "Erro no filtro!", and the
// action ends silently. A grid over anything but a query is left alone.
void OrdenaGridPorTitulo(vcl::TDBGrid& Grid, vcl::TColumn& Coluna);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
