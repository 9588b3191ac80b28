#pragma once
// The receivable titles, and the receivable service of the whole system: the trips, the supplier
// advances, the payable approval, the settlements and the goods returns create this form hidden,
// set the parameters of Q_Titulo_Receber and a few public fields, open it, fire B_Novo or B_Altera
// (the title detail opens modally on the query's current row) and read the title's key back from
// CHAVE. The detail binds all its data controls to DS_Titulo_Receber, so the query's cached row is
// the title being edited; the query's events hold the rules of every title, whoever edits it.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/banking/ImpressaoBoletoLista.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/receivables/TituloReceberLista.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>

struct TRelatorioTituloReceber;
struct TRelatorioListaTituloReceber;
class TF_Titulo_Receber_Novo_Detalhe;

class TF_Titulo_Receber_Novo : public TF_EntryGrid2, public TTituloReceberLista, public TImpressaoBoletoLista
{
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo(vcl::TComponent* owner);
    ~TF_Titulo_Receber_Novo() override;

    db::TQuery* Q_Titulo_Receber;
    std::unique_ptr<db::TUpdateSQL> Upd_Titulo_Receber;
    db::TDataSource* DS_Titulo_Receber;
    db::TQuery* Q_Empresa;
    db::TDataSource* DSEmpresa;
    db::TQuery* Q_RelatorioTituloReceber;
    db::TDataSource* DS_RelatorioTituloReceber;
    // ppReport_Ocorrencia over ppDBPipelineRelatorioTituloReceber, made when first printed.
    std::unique_ptr<TRelatorioTituloReceber> RelatorioTituloReceber;

    // The search panel of the screen; hidden callers leave it as created.
    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    vcl::TLabel* Label2;
    vcl::TComboBox* ComboBox1;
    vcl::TLabel* Label3;
    vcl::TComboBox* ComboBox2;
    vcl::TLabel* Label4;
    vcl::TEdit* Word_Search;
    vcl::TRadioButton* RadioMaiuscula;
    vcl::TRadioButton* RadioMinuscula;
    vcl::TRadioButton* RadioIdentico;
    vcl::TGroupBox* GroupBox1;
    vcl::TCheckBox* CheckBox1;
    vcl::TCheckBox* CheckBox2;
    vcl::TCheckBox* CheckBox3;
    vcl::TSpeedButton* B_Pesquisa;
    vcl::TPanel* PanelSelecao;
    vcl::TSpeedButton* b_SelecionarTodos;
    vcl::TSpeedButton* b_DesmarcarTodos;
    vcl::TSpeedButton* b_InverterSelecao;
    vcl::TcxGrid* grd_TituloReceber;
    vcl::TcxGridDBBandedTableView* view_TituloReceber;
    // The screen's own actions on the toolbar; nothing shows the reopening.
    vcl::TSpeedButton* b_Boleto;
    vcl::TSpeedButton* b_exportar;
    vcl::TSpeedButton* b_reabertura;
    // The export file, chosen by the user.
    vcl::TSaveDialog* OpenDialog1;
    // ppRelatorio over DS_Titulo_Receber, made when first printed.
    std::unique_ptr<TRelatorioListaTituloReceber> ListagemTitulos;

    // Set by no operation of the system; they stay as created.
    bool avulsa = false;
    bool cte = false;
    double id_cte = 0;
    double vSeqPedido = 0;
    double vSeqNotaSaida = 0;
    bool ConsultaParametrosCobranca = false;
    int plano_contas_unificado = 0;
    // The caller only shows a title: the detail keeps its editors and buttons disabled.
    bool consulta = false;
    // The title is edited from the supplier-advance detail.
    bool AdiantamentoFornecedorDetalhe = false;
    // The supplier advance the title reimburses; 0 when none.
    double id_adiantamento_fornecedor = 0;
    // 1 when the supplier-advance detail set the form up.
    double telaAdiantamentoFornecedor = 0;
    // The slip dialog's last choices, replayed for the next titles of a batch.
    QString ImprimeVisualiza;
    QDate ImpressaoBoletoDataBase;
    QString ImpressaoBoletoJustificativa;
    int ImpressaoBoletoValorDocumento = 0;
    int BoletosNovos = 0;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBLookupComboBox1Click(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    // The three status boxes: one of them stays ticked.
    void CliqueCheck(QObject* Sender);
    void view_TituloReceberCustomDrawCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                                          vcl::TCellStyle& Style);
    // The "Gerado" cell's button: the title's slip inconsistencies.
    void cxEditRepository1ButtonItem1PropertiesButtonClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    // The slips of the ticked titles: new ones through the detail's new-slip action, stored ones
    // viewed or printed as chosen for the first; every refusal recorded as an inconsistency.
    void b_BoletoClick(QObject* Sender);
    // The list as a text file of comma-separated values, the chosen name with ".csv" appended,
    // written whole or not at all.
    void b_exportarClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    // A new title copied from the current one, numbered with "-1", opened in the detail.
    void b_reaberturaClick(QObject* Sender);

    void Q_Titulo_ReceberBeforeOpen(db::TDataSet& DataSet);
    void Q_Titulo_ReceberAfterOpen(db::TDataSet& DataSet);
    void Q_Titulo_ReceberAfterInsert(db::TDataSet& DataSet);
    void Q_Titulo_ReceberAfterEdit(db::TDataSet& DataSet);
    void Q_Titulo_ReceberBeforePost(db::TDataSet& DataSet);
    void Q_Titulo_ReceberAfterPost(db::TDataSet& DataSet);

    // Records why a title's slip was not made, outside the cached updates and without a commit.
    void InsereInconsistencia(double sequencial_titulo_receber, const QString& msg) override;
    // The slip dialog's write-back: its choices, the current title's original due date, and the
    // flags and stored slips of the detail this list created.
    void GravaEscolhasBoleto(const QString& imprimeVisualiza, const QDate& dataBase,
                             const QString& justificativa, int valorDocumento) override;
    QVariant DataVencimentoOriginalBoleto() override;
    TEscolhasBoleto EscolhasBoleto() override
    {
        return {ImprimeVisualiza, ImpressaoBoletoDataBase, ImpressaoBoletoJustificativa,
                ImpressaoBoletoValorDocumento, BoletosNovos};
    }
    void DefineMostrouTelaImpressaoBoleto(bool mostrou) override;
    void DefineErroHomologacao(bool erro) override;
    void ReabreBoletosTitulo() override;
    // The approval report of one title: GeraArquivo 1 stores it as the title's attachment, 0 and any
    // other value preview it (0 also says when there is no title).
    void GeraRelatorio(double Chave, const QDate& Data, int GeraArquivo) override;
    // Whether the emission-date window applies to the row: a new manual title, with a window.
    bool habilitarDataEmissao(db::TDataSet& dataSet) override;

    // A selection tick is being posted: the validation before post is skipped.
    void SetSelecao(bool selecao) { vSelecao = selecao; }

    db::TQuery& ConsultaTitulo() override { return *Q_Titulo_Receber; }
    db::TUpdateSQL& AtualizacaoTitulo() override { return *Upd_Titulo_Receber; }
    db::TDataSource& FonteTitulo() override { return *DS_Titulo_Receber; }
    bool SomenteConsulta() const override { return consulta; }
    bool ConsultaCobranca() const override { return ConsultaParametrosCobranca; }
    bool DoAdiantamentoFornecedor() const override { return AdiantamentoFornecedorDetalhe; }
    void SoltaAdiantamento() override { id_adiantamento_fornecedor = 0; }
    void Pesquisa() override { B_Pesquisa->Click(); }
    void ReabreAbertos(const QString& numero) override;

private:
    void build();
    void buildAcoes();
    // Every row's tick set by the rule given the old tick; the current row kept.
    void MarcaTodos(const std::function<int(int)>& marca);
    void buildConsultas();
    // The days back an emission date may lie ("p$dias_emissao_titulo_avulso"); 0 without a window.
    int DiasEmissaoAvulso() const;
    void ValidaReembolso(db::TDataSet& d);
    void ValidaEntidades(db::TDataSet& d);
    void ValidaContaContabil(db::TDataSet& d, bool inserindo);

    QString sql_anterior;
    bool vSelecao = false;
    bool postMarcacao = false; // the post under way only changes a tick
    // The detail this list created, which its rules read.
    QPointer<TF_Titulo_Receber_Novo_Detalhe> detalhe_;
};

extern TF_Titulo_Receber_Novo* F_Titulo_Receber_Novo;

// The main statement of the receivable titles, as the service holds it when it is created.
QString TextoTituloReceber();
