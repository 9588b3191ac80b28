#pragma once
// The record dialog of one payable: the current row of its list's Q_TituloPagar, with its header
// (company, collection place, species, number, supplier, origin), its document values and dates, and
// the tabs of its cost split, payment lines, favoured party, occurrences, attachments, entry invoice,
// payments and conversions. The payables list creates it once; every data control binds to the
// list's DS_TituloPagar. Which controls may change is decided at each showing from the row's mode:
// new, changed, locked (approved or visaed in a company that forbids changes), read-only (a tax
// entry's payable), payroll, and view-only when the user may not update.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/payables/TituloPagarLista.h"

#include <QDate>
#include <QPointer>

#include <memory>

class TF_Titulo_Pagar_Detalhe_Custo;
class TF_Titulo_Pagar_Detalhe_Ocorrencia;
class TF_Titulo_Pagar_Detalhe_Anexos;
class TF_GerarParcelasContasPagar;
struct TRelatorioHistoricoPagamento;

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // Bound for its life to the list that creates it, whose current payable it edits.
    TF_Titulo_Pagar_Detalhe(vcl::TComponent* owner, TTituloPagarLista& lista);
    ~TF_Titulo_Pagar_Detalhe() override;

    // The payable may be changed: the list sets it before each action.
    bool AtivaOuDesativa = false;
    // Opened from the supplier-advance detail: the "Adiantamento" origin is offered.
    bool AdiantamentoFornecedorDetalhe = false;
    // The payable of a closed entry invoice: only its payment lines and observations change.
    bool v_nota_entrada_fechado = false;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    int gerou_parcela = 0;
    bool nao_gravou = false;

    db::TQuery* Q_Baixa;
    db::TDataSource* DSQ_Baixa;
    db::TQuery* Q_Custo_Titulo_Pagar;
    std::unique_ptr<db::TUpdateSQL> Upd_Custo_Titulo_Pagar;
    db::TDataSource* DS_Custo_Titulo_Pagar;
    db::TQuery* Q_Total_Custo;
    db::TDataSource* DS_Total_Custo;
    db::TQuery* Q_Titulo_Modalidade;
    std::unique_ptr<db::TUpdateSQL> Upd_Titulo_Modalidade;
    db::TDataSource* DS_Titulo_Modalidade;
    db::TQuery* Q_Total_Modalidade;
    db::TQuery* Q_Total;
    db::TQuery* Q_ValorAtualizado;
    // The exchange values of a new payable on its issue day.
    db::TQuery* Q_Cotacao;

    vcl::TSpeedButton* b_parcela;
    vcl::TToolButton* ToolButton1;

    // Header.
    vcl::TPanel* Panel1;
    vcl::TLabel* Label20;
    vcl::TDBEdit* DBEdit20;
    vcl::TSpeedButton* b_Empresa;
    vcl::TDBText* DBText20;
    vcl::TLabel* Label13;
    vcl::TDBEdit* DBEdit13;
    vcl::TSpeedButton* B_Local;
    vcl::TDBText* DBText13;
    vcl::TLabel* Label15;
    vcl::TDBEdit* DBEdit15;
    vcl::TSpeedButton* B_Especie;
    vcl::TDBText* DBText15;
    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* b_Fornecedor;
    vcl::TDBText* DBText2;
    vcl::TLabel* Label18;
    vcl::TDBEdit* DBEdit18;
    vcl::TSpeedButton* B_Contrato;
    vcl::TLabel* Label19;
    vcl::TDBEdit* dbdtDocumento;
    vcl::TSpeedButton* b_Matricula;
    vcl::TDBRadioGroup* RG_Origem;
    vcl::TLabel* Label32;

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheet1;
    vcl::TTabSheet* TabSheet2;
    vcl::TTabSheet* TabSheet3;
    vcl::TTabSheet* TabSheet4;
    vcl::TTabSheet* TabSheet5;
    vcl::TTabSheet* tabAnexos;
    vcl::TTabSheet* TabSheet6;
    vcl::TTabSheet* TabSheet8;
    vcl::TTabSheet* TabSheet7;
    vcl::TTabSheet* tbs_Conversao;
    vcl::TTabSheet* tabTitulosAdiantamento;
    vcl::TTabSheet* tabHistoricoCancelamento;

    // Document tab.
    vcl::TLabel* Label3;
    vcl::TDBDateEdit* DBDateEdit1;
    vcl::TLabel* Label4;
    vcl::TDBDateEdit* DBDateEdit2;
    vcl::TLabel* Label5;
    vcl::TDBDateEdit* DBDateEdit3;
    vcl::TLabel* Label6;
    vcl::TDBEdit* DBEdit4;
    vcl::TSpeedButton* b_indice;
    vcl::TDBText* DBText4;
    vcl::TLabel* Label45;
    vcl::TDBText* DBText45;
    vcl::TLabel* Label7;
    vcl::TAdrockDBCalcEdit* DBEdit7;
    vcl::TLabel* Label8;
    vcl::TAdrockDBCalcEdit* DBEdit8;
    vcl::TAdrockDBCalcEdit* dbMultaPerc;
    vcl::TLabel* Label9;
    vcl::TAdrockDBCalcEdit* DBEdit9;
    vcl::TAdrockDBCalcEdit* dbMoraPerc;
    vcl::TLabel* Label12;
    vcl::TAdrockDBCalcEdit* DBEdit12;
    vcl::TLabel* Label14;
    vcl::TAdrockDBCalcEdit* DBEdit14;
    vcl::TLabel* Label11;
    vcl::TDBEdit* DBEdit11;
    vcl::TLabel* Label16;
    vcl::TAdrockDBCalcEdit* DBEdit16;
    vcl::TLabel* Label10;
    vcl::TDBEdit* DBEdit10;
    vcl::TSpeedButton* b_Banco;
    vcl::TDBText* DBText10;
    vcl::TLabel* Label17;
    vcl::TAdrockDBCalcEdit* dbEdtTaxaBoleto;
    vcl::TGroupBox* GroupBoxDesconto;
    vcl::TAdrockDBCalcEdit* AdrockDBCalcEdit4;
    vcl::TDBComboBox* DBComboBox1;
    vcl::TDBDateEdit* DBDateEdit4;
    vcl::TLabel* Label21;
    vcl::TDBText* DBText_Atualizado;
    vcl::TLabel* Label22;
    vcl::TDBText* DBText_Liquido;
    vcl::TPanel* pnlFechamentoCambio;
    vcl::TPageControl* PageControl2;
    vcl::TTabSheet* tabObservacao;
    vcl::TDBMemo* edmObservacao;
    vcl::TTabSheet* tabObservacaoPagEletronico;
    vcl::TDBMemo* edmObservacaoPagEletronico;

    // Cost and payment-line tabs.
    vcl::TSpeedButton* b_adiciona;
    vcl::TSpeedButton* b_modifica;
    vcl::TSpeedButton* b_exclui;
    vcl::TDBGrid* DBGrid2;
    // The split table above the cost lines, under the unified chart of accounts.
    vcl::TPanel* Panel12;
    vcl::TEdit* Edit2;
    vcl::TSpeedButton* SpeedButton4;
    vcl::TSpeedButton* SpeedButton5;
    vcl::TLabel* Label44;
    // The cost split's totals.
    vcl::TDBText* DBText_ValorTitulo;
    vcl::TDBText* DBText_Distribuido;
    vcl::TDBText* DBText12;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TDBGrid* DBGrid3;
    // The payment lines' grid menu, the payable's amount in portfolio beside the grid.
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* MenuItem1;
    vcl::TMenuItem* MenuItem2;
    vcl::TMenuItem* MenuItem3;
    vcl::TDBText* DBText_ValorCarteira;
    // Electronic payments of the payable's lines that were cancelled, newest first.
    db::TQuery* Q_HistoricoCancelamentoPagFor;
    vcl::TDBGrid* DBGrid6;
    // The favoured party: its code and search, and what its account shows.
    vcl::TDBEdit* edtFavorecido;
    vcl::TSpeedButton* btnFavorecido;
    vcl::TDBText* DBText_RazaoFavorecido;
    vcl::TLabel* lblCNPJ;
    vcl::TDBEdit* edtCgcFavorecido;
    vcl::TDBText* DBText_BancoFavorecido;
    vcl::TDBText* DBText_AgenciaFavorecido;
    vcl::TDBText* DBText_ContaFavorecido;
    // The configured CNPJ or CPF mask of a person type (parameter TIPO_ENTIDADE).
    db::TQuery* Q_Aux;
    // Occurrences: their history, the buttons and the grid's menu.
    db::TQuery* Q_HistoricoOcorrencia;
    std::unique_ptr<db::TUpdateSQL> Upd_HistoricoOcorrencia;
    db::TDataSource* DS_HistoricoOcorrencia;
    vcl::TSpeedButton* b_add_ocorrencia;
    vcl::TSpeedButton* b_del_ocorrencia;
    vcl::TDBGrid* DBGrid4;
    vcl::TPopupMenu* PopupMenu4;
    vcl::TMenuItem* Adiciona2;
    vcl::TMenuItem* Exclui2;

    // Attachments: the list (never their contents), its buttons and menu.
    db::TQuery* Q_TituloPagarAnexos;
    std::unique_ptr<db::TUpdateSQL> UPD_TituloPagarAnexos;
    db::TDataSource* DS_TituloPagarAnexos;
    vcl::TSpeedButton* B_AdicionaAnexos;
    vcl::TSpeedButton* B_ModificaAnexos;
    vcl::TSpeedButton* B_ExcluiAnexos;
    vcl::TcxGrid* cxGridAnexos;
    vcl::TcxGridDBTableView* cxGridAnexosDBTV;
    vcl::TPopupMenu* PopupMenuAnexos;
    vcl::TMenuItem* AdicionaAnexo1;
    vcl::TMenuItem* ModificaAnexo1;
    vcl::TMenuItem* ExcluiAnexo1;

    // Entry invoices, and an advance's compensation.
    db::TQuery* Q_NotaEntrada;
    db::TDataSource* DS_NotaEntrada;
    vcl::TcxGrid* cxGrid2;
    vcl::TcxGridDBTableView* cxGrid2DBTableView1;
    vcl::TSpeedButton* SpeedButton6;
    vcl::TSpeedButton* B_AnexosNotaEntrada;
    vcl::TPopupMenu* PopupMenuNota;
    vcl::TMenuItem* Vencimentos1;
    db::TDataSource* DS_Total;
    vcl::TPanel* pCompensacao;
    vcl::TDBText* DBText_ValorAdiantamento;
    vcl::TDBText* DBText_Compensado;
    vcl::TDBText* DBText_Ressarcido;
    vcl::TDBText* DBText_Saldo;
    db::TQuery* Q_TipoBaixa;
    db::TDataSource* DS_TipoBaixa;
    vcl::TGroupBox* gbTipoBaixa;
    vcl::TDBGrid* DBGrid_TipoBaixa;

    // The payment history's summary: national and foreign currency, quotation; the currency step
    // of the showing captions and shows its rows.
    db::TQuery* Q_ConfigNimbo;
    db::TQuery* Q_Resumo;
    db::TDataSource* DS_Resumo;
    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* b_imprimir;
    vcl::TPanel* pLegenda;
    vcl::TPanel* pMoedaNacional;
    vcl::TLabel* lbMoedaNacional;
    vcl::TLabel* LbNacional;
    vcl::TLabel* LbEstrangeira1;
    vcl::TLabel* LbEstrangeira2;
    vcl::TLabel* LbEmAberto;
    vcl::TDBText* DBText_LiquidadoN;
    vcl::TDBText* DBText_Liquidado1E;
    vcl::TDBText* DBText_Liquidado2E;
    vcl::TDBText* DBText11;
    vcl::TPanel* pCotacao;
    vcl::TPanel* pMoedaEstrangeira;
    vcl::TLabel* lbMoedaEstrangeira;
    // Settlements of the payable that were cancelled, newest first.
    db::TQuery* Q_HistoricoCancelamento;
    vcl::TDBGrid* DBGrid_HistoricoCancelamento;
    // The conversion the payable takes part in, and the advance payables that paid it.
    db::TQuery* Q_Conversao;
    db::TQuery* Q_ConversaoOrigem;
    db::TQuery* Q_ConversaoDestino;
    db::TQuery* Q_TitulosAdiantamento;
    vcl::TDBGrid* dbg_Origem;
    vcl::TDBGrid* dbg_Destino;
    // The current destination's conversion, date and value.
    vcl::TDBText* DBText_Conversao;
    vcl::TDBText* DBText_DataConversao;
    vcl::TDBText* DBText_ValorConversao;
    vcl::TDBGrid* DBGrid_TitulosAdiantamento;

    // Public operations of the payable's other screens.
    void Gravar(db::TQuery& Query);
    void Calcula_Valor_Liquido();
    double CalculaValorAtualizado();
    double SomaBaixas();
    QString BuscaCifraMoeda(const QVariant& indice);
    double ValorIndice(const QVariant& indice);
    void VerificaFechamentoCambio();
    void Verifica_Rateio();
    void GeraCustoTituloPagar();
    void AtivaDesativaControle();
    void desabilita_origem_avulso();
    void habilita_origem_previsao();
    // Enables or disables the origin group's button for that origin letter.
    void HabilitaOrigem(const QString& origem, bool habilita);
    void ReabreTotal(double chave);
    // The value rounded to `casas` decimals, halves to the even neighbour.
    static double ArredondaValor(double valor, int casas);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void FormDestroy(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);

    // Header searches and exits.
    void b_EmpresaClick(QObject* Sender);
    void B_LocalClick(QObject* Sender);
    void B_EspecieClick(QObject* Sender);
    void b_FornecedorClick(QObject* Sender);
    void b_BancoClick(QObject* Sender);
    void b_indiceClick(QObject* Sender);
    void DBEdit20Exit(QObject* Sender);
    void DBEdit13Exit(QObject* Sender);
    void DBEdit15Exit(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit10Exit(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void DBDateEdit2Exit(QObject* Sender);
    // Value exits.
    void dbMultaPercExit(QObject* Sender);
    void DBEdit8Exit(QObject* Sender);
    void dbMoraPercExit(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void AdrockDBCalcEdit4Exit(QObject* Sender);
    void DBEdit16Exit(QObject* Sender);
    // Cost lines and payment lines.
    void b_adicionaClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    // The session user's right to add (0), alter (1) or delete (2) cost lines; abandons the action
    // after its message when refused.
    bool PermiteDistribuicao(int operacao);
    void SpeedButton4Click(QObject* Sender);
    void Edit2Exit(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    // The payment lines' events: the portfolio amount and the buttons after each opening, the
    // defaults of a new line, the rules a line must pass to be posted.
    void Q_Titulo_ModalidadeAfterOpen(db::TDataSet& DataSet);
    void Q_Titulo_ModalidadeAfterInsert(db::TDataSet& DataSet);
    void Q_Titulo_ModalidadeBeforePost(db::TDataSet& DataSet);
    // The line's favoured CPF or CNPJ, when the configuration asks for it; refuses after its message.
    void ValidaFavorecido(db::TDataSet& DataSet);
    // The favoured party's search and the lookup of its code among the supplier's favoured accounts.
    void btnFavorecidoClick(QObject* Sender);
    void edtFavorecidoExit(QObject* Sender);
    // Leaving the value: the cost split, fine and interest, and a new payable's currency amounts.
    void DBEdit7Exit(QObject* Sender);
    // The payment history's summary panels, with (true) or without the foreign-currency ones.
    void MostraPainelMoeda(bool estrangeira);
    // The instalments of the payable, made in the generator; the detail goes on with the last one.
    void b_parcelaClick(QObject* Sender);
    // What selecting a tab reads again.
    void PageControl1Change(QObject* Sender);
    // Occurrences.
    void b_add_ocorrenciaClick(QObject* Sender);
    void b_del_ocorrenciaClick(QObject* Sender);
    void Adiciona2Click(QObject* Sender);
    void Exclui2Click(QObject* Sender);
    void Q_HistoricoOcorrenciaAfterInsert(db::TDataSet& DataSet);
    void Q_HistoricoOcorrenciaBeforePost(db::TDataSet& DataSet);
    void Q_HistoricoOcorrenciaBeforeDelete(db::TDataSet& DataSet);
    // The payable read again after an occurrence changed it on the server, its header locked.
    void AtualizaTituloOcorrencia();
    void DBGrid4CellClick(vcl::TColumn& Column);
    // Attachments.
    void B_AdicionaAnexosClick(QObject* Sender);
    void B_ModificaAnexosClick(QObject* Sender);
    void B_ExcluiAnexosClick(QObject* Sender);
    void cxGridAnexosDBTVDblClick(QObject* Sender);
    void Q_TituloPagarAnexosAfterOpen(db::TDataSet& DataSet);
    void Q_TituloPagarAnexosAfterInsert(db::TDataSet& DataSet);
    void Q_TituloPagarAnexosBeforePost(db::TDataSet& DataSet);
    void Q_TituloPagarAnexosAfterPost(db::TDataSet& DataSet);
    void tabAnexosShow(QObject* Sender);
    // Writes the current attachment to a private file and hands it to the desktop; the path.
    QString cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject* Sender);
    // Entry invoices and compensation.
    void Q_NotaEntradaBeforeOpen(db::TDataSet& DataSet);
    void Q_NotaEntradaAfterOpen(db::TDataSet& DataSet);
    void Q_NotaEntradaAfterScroll(db::TDataSet& DataSet);
    void Q_TotalAfterOpen(db::TDataSet& DataSet);
    void Q_TipoBaixaAfterOpen(db::TDataSet& DataSet);
    void SpeedButton6Click(QObject* Sender);
    void Vencimentos1Click(QObject* Sender);
    void B_AnexosNotaEntradaClick(QObject* Sender);
    // The payment history printed in the preview.
    void b_imprimirClick(QObject* Sender);
    // The origin group and the contract search.
    void RG_OrigemChange(QObject* Sender);
    void RG_OrigemClick(QObject* Sender);
    void RG_OrigemEnter(QObject* Sender);
    void RG_OrigemExit(QObject* Sender);
    void B_ContratoClick(QObject* Sender);
    // The header's and the document's field rules: the title number's characters, the contract of
    // the supplier, the school enrolment as the document, the boleto fee, the discount's type, the
    // due date against the discount's, and the issue date open only where the list allows it.
    void DBEdit1Exit(QObject* Sender);
    void DBEdit18Exit(QObject* Sender);
    void DBEdit18KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void b_MatriculaClick(QObject* Sender);
    void dbdtDocumentoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbEdtTaxaBoletoExit(QObject* Sender);
    void DBComboBox1Exit(QObject* Sender);
    void DBDateEdit3Exit(QObject* Sender);
    void HabilitaDataEmissao();
    // The title number with its accented vowels plain and the signs a bank refuses made full stops.
    static QString LimpaNumeroTitulo(const QString& numero);
    // The cost lines' checks and what follows their posting and scrolling.
    void Q_Custo_Titulo_PagarBeforePost(db::TDataSet& DataSet);
    void Q_Custo_Titulo_PagarBeforeDelete(db::TDataSet& DataSet);
    void Q_Custo_Titulo_PagarAfterPost(db::TDataSet& DataSet);
    void Q_Custo_Titulo_PagarAfterScroll(db::TDataSet& DataSet);

private:
    TTituloPagarLista& lista_;
    void build();
    void buildConsultas();
    void buildDocumento(QWidget* pagina);
    db::TQuery& Titulo() const;
    db::TField& Campo(const QString& nome) const;
    bool Editando() const;
    void PoeEmEdicao();
    // The payable saved before a child line opens on it, then back in edit.
    void GravaTituloAntesDaLinha();
    // A cost or payment line opened in its dialog, new or for a change, the payable saved first when
    // asked.
    void AbreLinha(TF_DetailGrid2& dialogo, db::TQuery& linhas, bool nova, bool gravaTitulo);
    // The payable's value differs from the one stored.
    bool ValorAlterado();
    void ReabreDetalhes();
    // The shortest term of the collection place's company, from issue to due date; false after its
    // message when the payable falls short of it.
    bool PrazoMinimoAtendido();
    void VerificaEmpresaPermitida(const QVariant& codigo, QWidget* controle);
    void PreencheLocalCobranca();
    void Pesquisa5(QWidget* edit, const QString& sql, int resultado, int campo, const QString& coluna,
                   void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*));
    void Pesquisa(QWidget* edit, const QString& sql, int resultado, bool palavra, const QString& coluna,
                  void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*));
    // Enables or disables controls and paints their edits white or grey.
    void Habilita(std::initializer_list<QWidget*> controles, bool habilita, bool pinta = false);
    // Only "Outras Despesas" among the origin buttons, payroll's left as it is.
    void RestringeOutrasDespesas();
    void EmpresaPelaReplicacao();
    void EstadosDosControles();
    // Captions and rows of the payment history's summary by the currencies of the payable and of
    // its payments.
    void LegendasDasMoedas();
    void buildPagamentos();
    // The payment lines' statements and events, their cancelled electronic payments, the favoured tab.
    void buildLinhas();
    void buildFavorecido();
    // The modality dialog told which payable its line belongs to.
    void PreparaModalidade();
    // The lines and their totals read again.
    void ReabreLinhas();
    // The caption and the mask of the favoured party's document, by its person type.
    void MascaraFavorecido(const QString& tipo);
    void buildConversaoEAdiantamentos();
    // The occurrence, attachment and entry-invoice pages, and their reopening at each showing.
    void buildAbas();
    void buildOcorrencias();
    void buildAnexos();
    void buildNotaEntrada();
    void ReabreAbas();
    void SalvaTituloSeAberto(bool tambemInsercao);
    void ReabreConversaoEAdiantamentos();
    void F3(QWidget* edit, vcl::TSpeedButton*& botao);

    // The payment history's statement as designed: the showing keeps it, so that the statement
    // is rebuilt after a filter was put into it.
    QString sql_baixa;
    // The origin group's handlers and the cost lines' events.
    void LigaOrigem();
    // The field rules' handlers.
    void LigaCampos();
    // The focus entered the due date (and did not leave it since).
    bool vencimentoEntrou_ = false;
    // The list's row is an exchange contract's payable, which names no contract.
    bool ContratoCambio() const;
    // The payable has entry invoices: its own, or instalments of invoices it pays.
    bool TemNotasEntrada();
    // The payable's entry invoice carries its own cost distribution, which its lines follow.
    bool CustoDaNotaEntrada();
    // Refuses, after its message, a change of the lines that such an invoice's distribution decides.
    void RecusaCustoDaNotaEntrada();
    void ReabreTotalCusto();
    // The line's commitment and cost object allowed for the user and for each other, the
    // commitment's group and term, the ledger account's rules; refuses the line after its message.
    void ValidaDestinoDaLinha(db::TDataSet& linha);
    // The shortest term of the commitment, in place of the collection place's when it has one, unless
    // the payable's due date was released.
    void VerificaPrazoDoEmpenho(double empenho);
    // The payment lines are read again for themselves (their tab, a line added, changed or deleted):
    // only then is a new portfolio amount written with the payable; the showing and the cost lines'
    // actions only read it.
    bool gravaCarteira_ = false;
    // The origin's item index when the group received the focus.
    int oldOrigem = 0;
    // The group changed its choice since a button was last pressed.
    bool origemMudou_ = false;

    // The cost dialog belongs to the application, which may free it first when the library closes.
    QPointer<TF_Titulo_Pagar_Detalhe_Custo> custo_;
    TF_Titulo_Pagar_Detalhe_Ocorrencia* ocorrencia_ = nullptr;
    TF_Titulo_Pagar_Detalhe_Anexos* anexo_ = nullptr;
    // The instalment generator belongs to the application too.
    QPointer<TF_GerarParcelasContasPagar> parcelas_;
    // The payment history's report, built at its first print.
    std::unique_ptr<TRelatorioHistoricoPagamento> relatorio_;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;
