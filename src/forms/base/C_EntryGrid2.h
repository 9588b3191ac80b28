#pragma once
// The browse list of the older family: one query shown in a grid, with new, alter, delete, filter,
// print and close on the toolbar and in the context menu. Each show reads the session's rights
// (a denied update turns "&Altera" into "&Visualiza", which opens the row view-only) and opens the
// query; the filter dialog and a click on a grid title rewrite the statement and reopen it; one
// row can be read again from the database without reopening the list.
//
// A descendant sets MainTable (and Grid, or one of the table views, for the listing) in its
// constructor or creation handler, binds B_Novo, and calls the base handlers first from its own.

#include "platform/db/DataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "src/forms/base/C_Layout.h"

#include <QStringList>

namespace vcl {
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
} // namespace vcl
namespace rpt {
class TppReport;
}

class TF_EntryGrid2 : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid2(vcl::TComponent* owner);

    vcl::TSpeedButton* B_Novo;
    vcl::TSpeedButton* B_Altera;
    vcl::TSpeedButton* B_Exclui;
    vcl::TToolButton* ToolButton5;
    vcl::TSpeedButton* B_Filtro;
    vcl::TSpeedButton* B_Print;
    vcl::TToolButton* ToolButton6;
    vcl::TSpeedButton* B_Sair;
    // Novo1 to Sair1 click their buttons.
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Novo1;
    vcl::TMenuItem* Altera1;
    vcl::TMenuItem* Exclui1;
    vcl::TMenuItem* N1;
    vcl::TMenuItem* Filtro1;
    vcl::TMenuItem* Imprime1;
    vcl::TMenuItem* N2;
    vcl::TMenuItem* Sair1;
    vcl::TMenuItem* N3;
    vcl::TMenuItem* Permisses1;

    db::TQuery* MainTable = nullptr;
    // The query the filter and the title sort rewrite: MainTable unless SetMaintableFiltro says.
    db::TQuery* MainTableFiltro = nullptr;
    // The filtered query's statement when the list was shown: the base of every filter.
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    // The filter dialog's order, as the comma text of its chosen columns.
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid the listing prints: the descendant sets the one it shows.
    vcl::TDBGrid* Grid = nullptr;
    vcl::TcxGridDBTableView* cxGridTV = nullptr;
    vcl::TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    // For descendants; the base does not read them.
    rpt::TppReport* Report = nullptr;
    QStringList ReportFields;
    QString Log_Nimbo;

    void SetMaintableFiltro(db::TQuery* Query);
    QString GetCriterioFiltro() const;
    QString GetSQLPrincipal() const;
    // Filters without showing the dialog, with an extra condition of the program's own (SQL text
    // taken as it is); a refused filter ends with a silent abort after its message.
    void AplicaFiltro(const QString& Condicao);
    // Reads the current row of MainTable again by its unique key column, without reopening.
    void AtualizaValueFields(const QString& pChaveUnica);
    // Sorts by the clicked title's column, ascending, and descending on a second click.
    void OnCliqueTitulo(vcl::TColumn& Column);

    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_FiltroClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

private:
    void build();
    void Filtra(bool oculto, const QString& condicao);
};

// Sorts a grid's query by the clicked column, ascending; the grid argument is not read.
void OrdenaPorColuna(vcl::TDBGrid* Grid, vcl::TColumn& Column);
