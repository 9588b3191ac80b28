#pragma once
// The filter dialog of the older browse lists ("Filtro"): the user writes a selection criterion over
// the list's columns, helped by buttons that append comparisons with prompted values, and chooses
// the sort columns. OK tests the resulting statement against the database (no row is fetched) and
// hands it back; the list reopens its query with it.
//
// The criterion is read and written again by LeCriterioFiltro (CriterioFiltro.h); the values travel
// back to the list with the statement's own parameters, in ParametersValues.

#include "platform/db/DataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Layout.h"
#include "src/forms/base/CriterioFiltro.h"

#include <vector>

// True when the statement's text ends inside a "--" comment, so that what is added after it must
// start on a new line.
bool TerminaEmComentarioDeLinha(const QString& sql);

class TF_FiltroGlobal : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(vcl::TComponent* owner);

    vcl::TSpeedButton* B_OK;
    vcl::TSpeedButton* B_Cancela;
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheet1;
    vcl::TLabel* Label1;
    vcl::TListBox* ListFieldWhere;
    vcl::TLabel* Label2;
    vcl::TMemo* MemoWhere;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TGroupBox* GroupBox1;
    vcl::TSpeedButton* B_Igual;
    vcl::TSpeedButton* B_Diferente;
    vcl::TSpeedButton* B_Menor;
    vcl::TSpeedButton* B_Maior;
    vcl::TSpeedButton* B_MenorIgual;
    vcl::TSpeedButton* B_MaiorIgual;
    vcl::TSpeedButton* B_IniciadoPor;
    vcl::TSpeedButton* B_Contendo;
    vcl::TSpeedButton* B_FinalizadoPor;
    vcl::TSpeedButton* B_Periodo;
    vcl::TSpeedButton* B_E;
    vcl::TSpeedButton* B_OU;
    vcl::TSpeedButton* B_AbreParenteses;
    vcl::TSpeedButton* B_FechaParenteses;
    vcl::TTabSheet* TabSheet2;
    vcl::TLabel* Label3;
    vcl::TListBox* ListFieldOrder;
    vcl::TLabel* Label4;
    vcl::TListBox* ListFieldOrderSelect;
    vcl::TSpeedButton* B_adiciona;
    vcl::TSpeedButton* B_Remove;
    vcl::TCheckBox* ckDesc;
    db::TQuery* Query1;

    // The statement to filter, an extra condition of the list's own (program text, taken as it is),
    // the statement OK built, and the parameters of both.
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    QString ResultCommand;
    std::vector<TValorParametro> ParametersValues;
    int ParametersCount = 0;

    // The statement the list is to run. Hidden: OK at once, and a refused criterion ends the call
    // with a silent abort after its message. Shown: the query's statement unchanged unless OK.
    QString Filtro(db::TQuery*& MTable, bool Oculto);

    // One comparison of the selected column with a prompted value, as criterion text; empty when
    // nothing is to be appended.
    QString Expressao(const QString& Titulo, const QString& Operador);
    // 1 "Iniciado por", 2 "Contendo", 3 "Finalizado por".
    QString ExpressaoLike(int Tipo);

    // The chosen order as a comma text: entries holding a blank, a comma or a quote in double quotes.
    QString OrdemCommaText() const;
    void SetOrdemCommaText(const QString& text);

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void B_adicionaClick(QObject* Sender);
    void B_RemoveClick(QObject* Sender);
    void ListFieldOrderDblClick(QObject* Sender);
    void ListFieldOrderSelectDblClick(QObject* Sender);
    void ListFieldWhereDblClick(QObject* Sender);

    // A column the criterion may name.
    using TCampo = TCampoFiltro;

private:
    void build();
    void Acrescenta(const QString& texto);
    // The column selected in ListFieldWhere, or null.
    const TCampo* CampoSelecionado() const;
    // The typed value as criterion text for the column; aborts after the message when it is no
    // value of the column's kind.
    QString Literal(const TCampo& campo, const QString& valor) const;
    void LeCampos();
    void InsereOrdenado(vcl::TListBox* lista, const QString& nome);

    db::TQuery* MTable = nullptr;
    QString StrWhere;
    std::vector<TCampo> Campos;
    // The list's own parameters, before the filter's values are added.
    std::vector<TValorParametro> ParametrosDaLista;
};
