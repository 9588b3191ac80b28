#pragma once
// The trip detail: one trip entered, reviewed and closed. Its header edits the trip list's current
// row (its DS_ViagemTransportadora); under it four tabs: the revenues (freight
// documents and receivable titles), the expense items, the supplier advances and the closing, whose
// block the trip package runs. Every tab's statement takes its trip from the trip's expense header
// row, so a trip not yet stored shows empty tabs.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_DetailGrid5.h"

#include <functional>
#include <memory>

class TF_FechamentoViagemDetalheDespesa;
class TF_AdiantamentoFornecedor;
namespace vcl::ui {
struct Box;
}

// What the detail reads of the trip list that creates it: the trips, whose current row it edits,
// and their data source, which its header binds to.
struct TFechamentoViagemLista
{
    db::TQuery* Q_ViagemTransportadora = nullptr;
    db::TDataSource* DS_ViagemTransportadora = nullptr;
};

class TF_FechamentoViagemDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_FechamentoViagemDetalhe(vcl::TComponent* owner, const TFechamentoViagemLista& lista);

    const TFechamentoViagemLista Lista;
    ~TF_FechamentoViagemDetalhe() override;

    // The trip shown is closed: the dialog is read-only.
    bool p_fechado = false;
    // The closing button undoes the closing.
    bool p_fechou = false;
    // Keys of the bank account and the title species chosen as closing parameters; 0 is none.
    double seq_conta = 0;
    double seq_especie_titulo = 0;
    // The advance list's main statement as first found, kept on its first use.
    QString SQL_AdiantamentFornecedor;
    // 1: the unified chart of accounts (the closing asks for a ledger account, not a commitment).
    int plano_contas_unificado = 0;

    // header
    vcl::TPanel* Panel1;
    vcl::TcxDBDateEdit* cxDBDateEdit1;
    vcl::TDBEdit* DBEdit6;
    vcl::TSpeedButton* b_Transportadora;
    vcl::TDBText* DBText_RazaoSocial;
    vcl::TDBEdit* DBEdit1;
    vcl::TSpeedButton* b_veiculo;
    vcl::TDBText* DBText_Veiculo;
    vcl::TDBEdit* DBEdit7;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* b_motorista;
    vcl::TDBText* DBText_Motorista;
    vcl::TDBEdit* DBEdit8;
    vcl::TSpeedButton* b_Categoria;
    vcl::TDBText* DBText_Categoria;
    vcl::TDBEdit* DBEdit3;
    vcl::TDBEdit* DBEdit4;
    vcl::TDBText* DBText_KmRodados;
    vcl::TcxDBDateEdit* cxDBDateEdit2;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit3;
    vcl::TcxDBDateEdit* cxDBDateEdit3;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit4;
    vcl::TDBEdit* DBEdit5;
    vcl::TDBText* DBText_ValorFrete;
    vcl::TDBMemo* DBMemo1;

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheet1; // "Receitas"
    vcl::TTabSheet* TabSheet2; // "Despesas"
    vcl::TTabSheet* TabSheet3; // "Adiantamento"
    vcl::TTabSheet* TabSheet4; // "Fechamento Viagem"

    // revenues
    vcl::TSpeedButton* b_adiciona;
    vcl::TSpeedButton* b_exclui;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TcxGrid* cxGrid1;
    vcl::TcxGridDBTableView* cxGrid1DBTableView1;
    vcl::TDBText* DBText_ValorBruto;
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* Adiciona2;
    vcl::TMenuItem* Exclui2;
    vcl::TMenuItem* DetalhesdoCTRC1;

    // expenses
    vcl::TSpeedButton* SpeedButton4;
    vcl::TSpeedButton* SpeedButton6;
    vcl::TSpeedButton* SpeedButton5;
    vcl::TcxGrid* cxGrid2;
    vcl::TcxGridDBTableView* cxGrid2DBTableView1;
    vcl::TDBText* DBText_TotalVista;
    vcl::TDBText* DBText_TotalPrazo;

    // advances
    vcl::TSpeedButton* SpeedButton7;
    vcl::TSpeedButton* SpeedButton9;
    vcl::TSpeedButton* SpeedButton8;
    vcl::TcxGrid* cxGrid3;
    vcl::TcxGridDBTableView* cxGrid3DBTableView1;
    vcl::TPopupMenu* PopupMenu4;
    vcl::TMenuItem* Adiciona3;
    vcl::TMenuItem* Modifica3;
    vcl::TMenuItem* Exclui3;

    // closing
    vcl::TGroupBox* GroupBox_Totais;
    vcl::TDBText* DBText_Adiantamento;
    vcl::TDBText* DBText_Despesas;
    vcl::TDBText* DBText_Total;
    vcl::TGroupBox* GroupBox_Caixa;
    vcl::TEdit* Edit1;
    vcl::TSpeedButton* SpeedButton10;
    vcl::TLabel* Label24;
    vcl::TcxDateEdit* cxDateEdit1;
    vcl::TEdit* Edit2;
    vcl::TSpeedButton* SpeedButton11;
    vcl::TLabel* Label25;
    vcl::TGroupBox* GroupBox_Reembolso;
    vcl::TcxDateEdit* cxDateEdit2;
    vcl::TLabel* Label22;
    vcl::TEdit* Edit3;
    vcl::TSpeedButton* SpeedButton12;
    vcl::TLabel* Label26;
    vcl::TEdit* Edit5;
    vcl::TSpeedButton* SpeedButton13;
    vcl::TLabel* Label27;
    vcl::TEdit* Edit6;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TLabel* Label29;
    vcl::TSpeedButton* b_FecharFrete;

    db::TQuery* Q_VerificaLancamento;
    db::TQuery* Q_Item_Lancamento_Despesa;
    std::unique_ptr<db::TUpdateSQL> Upd_Item_Lancamento_Despesa;
    db::TDataSource* DS_Item_Lancamento_Despesa;
    // The trip's revenues: freight documents and receivable titles, with VALOR_BRUTO their sum.
    db::TQuery* Q_FreteCTRC;
    db::TDataSource* DS_FreteCTRC;
    db::TQuery* Q_AdiantamentoViagem;
    db::TDataSource* DS_AdiantamentoViagem;
    db::TQuery* Q_DadosFechamento;
    db::TDataSource* DS_DadosFechamento;
    db::TQuery* Q_ContaContabil;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void PageControl1Change(QObject* Sender);

    // header lookups
    void b_veiculoClick(QObject* Sender);
    void b_motoristaClick(QObject* Sender);
    void b_TransportadoraClick(QObject* Sender);
    void b_CategoriaClick(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit6Exit(QObject* Sender);
    void DBEdit8Exit(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);

    // revenues
    void b_adicionaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    // expenses
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void Q_Item_Lancamento_DespesaAfterInsert(db::TDataSet& DataSet);
    void Q_Item_Lancamento_DespesaBeforePost(db::TDataSet& DataSet);
    // advances
    void SpeedButton7Click(QObject* Sender);
    void SpeedButton9Click(QObject* Sender);
    void SpeedButton8Click(QObject* Sender);

    // closing
    void b_FecharFreteClick(QObject* Sender);
    void verifica_conta_contabil(double conta);
    void Edit1Exit(QObject* Sender);
    void Edit2Exit(QObject* Sender);
    void Edit3Exit(QObject* Sender);
    void Edit5Exit(QObject* Sender);
    void Edit6Exit(QObject* Sender);
    void SpeedButton10Click(QObject* Sender);
    void SpeedButton11Click(QObject* Sender);
    void SpeedButton12Click(QObject* Sender);
    void SpeedButton13Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    // Empties the parameter boxes and their labels and forgets the keys found.
    void LimpaParametros();
    // TOTAL of Q_DadosFechamento: the advances less the cash expenses; 0 when not read.
    double Total() const;

    // Reopens the revenues (their trip from the expense header row) and, when their total is not
    // negative, brings the trip's VALOR_FRETE up to it: the trip row is posted and its change
    // accepted locally (nothing is written now; the next save of the trip writes every column), and
    // the row is put back in edit state. A new trip in insert state is posted only by its own save,
    // so it is left alone.
    void AtualizaValorFrete();
    // The revenues' total, VALOR_BRUTO of Q_FreteCTRC; 0 when the trip has no revenue.
    double ValorBruto() const;

private:
    void build();
    void buildConsultas();
    vcl::ui::Box cabecalho(db::TDataSource* ds);
    vcl::ui::Box paginaReceitas();
    vcl::ui::Box paginaDespesas();
    vcl::ui::Box paginaAdiantamentos();
    vcl::ui::Box paginaFechamento();
    void colunasReceitas(vcl::TcxGridDBTableView& v);
    void colunasDespesas(vcl::TcxGridDBTableView& v);
    void colunasAdiantamentos(vcl::TcxGridDBTableView& v);

    // The trip: the list's current row.
    db::TQuery& Viagem() const;
    double IdViagem() const;
    // The trip id of the expense header row, null without one, for the tabs' statements.
    QVariant ViagemDoLancamento() const;
    bool Editando() const;
    // A tab action's start: the trip's pending edits saved and the trip put back in edit state.
    void GravaPendente();
    // The trip's row as the database holds it after the trip package closed it or undid the
    // closing; no change of the user's, so that nothing is asked or written for it.
    void ReleViagem();
    void AbreVerificaLancamento();
    void ReabreReceitas();
    void ReabreItens();
    void ReabreAdiantamentos();
    // The search dialog over the statement; a chosen value goes into the trip's column and the
    // box's exit handler runs.
    void PesquisaCabecalho(vcl::TDBEdit* box, const QString& sql, const QString& coluna,
                           const std::function<void()>& saida);
    // The same for a parameter box of the closing.
    void PesquisaParametro(vcl::TEdit* box, const QString& sql, int resultado, int busca,
                           const std::function<void()>& saida);
    void HabilitaPainel(std::initializer_list<QWidget*> controles, bool habilita);
    // The advance list's parameters from the trip's company and its boxes.
    void PreparaAdiantamentos();
    // Whether the advance of that key is stored.
    bool AdiantamentoGravado(double id) const;

    TF_FechamentoViagemDetalheDespesa* despesa_ = nullptr;
    TF_AdiantamentoFornecedor* adiantamentos_ = nullptr;
};

extern TF_FechamentoViagemDetalhe* F_FechamentoViagemDetalhe;
