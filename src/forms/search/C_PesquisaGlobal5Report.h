#pragma once
// The search dialog for report parameters: like the newer field search, with a tick column to
// choose several rows, a filter by an active/inactive flag column, and the chosen values returned
// as a list of strings. The ticks live in the query's cache only; nothing is written.

#include "platform/vcl/TableView.h"
#include "src/forms/search/C_PesquisaCampo.h"

#include <QStringList>
#include <QVariant>

#include <memory>

struct TParametrosPesquisa
{
    QString Sql;
    // 1-based in single mode; in multiple mode counted from the column after the tick column.
    QVariant ResultField = 1;
    // 1-based among the columns offered (the tick and the flag columns are not).
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    // The active-flag column (1 active, 0 inactive); empty: none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    // Values for the parameters of the caller's own statement, bound by name.
    QVariantMap Valores;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaCampo
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(vcl::TComponent* owner);

    vcl::TSpeedButton* B_Localiza;
    vcl::TcxGrid* cxGrid1;
    vcl::TcxGridDBTableView* cxGrid1DBTableView1;
    vcl::TcxGridDBColumn* grdColunSelecionado;
    vcl::TcxGridDBColumn* grdAtivo;
    db::TUpdateSQL* UpdateSQL1;
    vcl::TPanel* pnlAtivo;
    vcl::TCheckBox* chkAtivos;
    vcl::TCheckBox* chkInativos;
    vcl::TPanel* pnlMultiplasSelecao;
    vcl::TSpeedButton* b_SelecionarTodos;
    vcl::TSpeedButton* b_DesmarcarTodos;
    vcl::TSpeedButton* b_InverterSelecao;

    // What the next Open lists; back at its defaults after each Open.
    TParametrosPesquisa parametrosPesquisa;

    // The values of the chosen rows (a new list for the caller), or null when the user cancels or
    // the statement cannot be listed.
    std::unique_ptr<QStringList> Open();
    // The caller's statement, wrapped between the markers, opened.
    void MontaConsultaPesquisa();
    void LimpaParametrosPesquisa();

    void FormShow(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void chkAtivosClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void cxGrid1DBTableView1DblClick(QObject* Sender);
    void cxGrid1DBTableView1DrawColumnCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                                           vcl::TCellStyle& Style);

private:
    void build();
    void PreparaColunas();
    void MontaLinhas();
    void Recolhe(QStringList& lista) const;
    // Sets the tick of every row: 1, 0, or (-1) the other value.
    void MarcaTodos(int valor);
    bool Multipla() const { return multipla_; }

    QList<vcl::TcxGridDBColumn*> colunas_; // the eleven columns, in order
    QString campoAtivo_;                   // the flag column as the statement names it
    QString campoSel_;
    bool multipla_ = false;
    int resultado_ = 1;
    bool mostrando_ = false; // the show handler's search confirms nothing
    bool montando_ = false;  // the check boxes are set from code
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
