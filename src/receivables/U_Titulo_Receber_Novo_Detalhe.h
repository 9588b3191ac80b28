#pragma once
// One receivable title, entered or edited modally on the receivable list's current row: every data
// control of the title is bound to the list's DS_Titulo_Receber, so this dialog edits the list's
// cached row and the list's update statements and before-post rules write it. The list creates the
// one instance and opens it through the record protocol; other screens reach it only through the
// list.
//
// Return-title mode: while the goods-return wizard in use (F_DevolucaoMercadoriaAssistente, found
// through C_AssistenteDevolucao.h) has its titulo_devolucao set, the save writes the title without
// a transaction of its own and the close asks nothing; with no wizard, or the flag clear, the
// dialog is in normal mode. It only reads the flag: it never creates a wizard of its own, whose
// flag would be clear.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/receivables/TituloReceberLista.h"

#include <memory>

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // Bound for its life to the list that creates it, whose current title it edits.
    TF_Titulo_Receber_Novo_Detalhe(vcl::TComponent* owner, TTituloReceberLista& lista);
    ~TF_Titulo_Receber_Novo_Detalhe() override;

    // toolbar
    vcl::TSpeedButton* b_parcela;
    vcl::TSpeedButton* B_EnviarAprovacao;

    // the title's head
    vcl::TPanel* PanelTitulo;
    vcl::TLabel* lbLocal;
    vcl::TDBEdit* DBEdit11;
    vcl::TSpeedButton* b_Local;
    vcl::TDBText* DBText23;
    vcl::TLabel* lbChave;
    vcl::TDBText* DBText1;
    vcl::TLabel* lbEmpresa;
    vcl::TDBEdit* DBEdit30;
    vcl::TSpeedButton* b_empresa;
    vcl::TDBText* DBText34;
    vcl::TLabel* lbEspecie;
    vcl::TDBEdit* DBEdit12;
    vcl::TSpeedButton* B_Especie;
    vcl::TDBText* DBText10;
    vcl::TLabel* lbNumero;
    vcl::TDBEdit* DBEdit1;
    vcl::TLabel* lbCliente;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* b_cliente;
    vcl::TDBText* DBText33;
    vcl::TLabel* Label32;
    vcl::TLabel* lbEmitente;
    vcl::TDBEdit* DBEdit14;
    vcl::TSpeedButton* b_emitente;
    vcl::TDBText* DBText31;
    vcl::TLabel* lbAgente;
    vcl::TDBEdit* DBEdit16;
    vcl::TSpeedButton* b_representante;
    vcl::TDBText* DBText5;
    vcl::TLabel* Label4;
    vcl::TDBEdit* DBEdit3;
    vcl::TSpeedButton* b_empenho;
    vcl::TDBText* DBText3;
    vcl::TLabel* lbObjetoCusto;
    vcl::TDBEdit* DBEdit15;
    vcl::TSpeedButton* b_objeto_custo;
    vcl::TDBText* DBText25;
    vcl::TLabel* lbEspecieCobranca;
    vcl::TDBEdit* DBEdit8;
    vcl::TSpeedButton* b_Especie_Cobranca;
    vcl::TDBText* DBText4;
    vcl::TLabel* lbBanco;
    vcl::TDBEdit* DBEdit27;
    vcl::TSpeedButton* b_banco;
    vcl::TDBText* DBText35;
    vcl::TLabel* lbContaCorrente;
    vcl::TDBEdit* DBEdit17;
    vcl::TSpeedButton* b_conta_corrente;
    vcl::TDBText* DBText27;
    vcl::TAdrockDBRadioGroup* AdrockDBRadioGroup1;
    vcl::TGroupBox* GroupBoxUsuarios;
    vcl::TLabel* lbCriacao;
    vcl::TDBText* DBTextUsuarioCriacao;
    vcl::TDBText* DBTextDataCriacao;
    vcl::TLabel* lbAprovacao;
    vcl::TDBText* DBTextUsuarioAprova;
    vcl::TDBText* DBTextDataAprova;
    vcl::TPanel* pnlSituacaoAprovacao;
    vcl::TLabel* Label36;
    vcl::TDBText* DBText_DESCRICAO_SITUACAO;
    vcl::TLabel* Label40;
    vcl::TDBText* DBText26;

    vcl::TPageControl* PageControl1;
    // "Documento"
    vcl::TTabSheet* TabSheet1;
    vcl::TLabel* Label5;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1;
    vcl::TLabel* lbVencimentoOriginal;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit2;
    vcl::TLabel* lbVencimento;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit3;
    vcl::TLabel* lbValor;
    vcl::TDBEdit* DBEdit4;
    vcl::TLabel* lbMulta;
    vcl::TDBEdit* DBEdit5;
    vcl::TLabel* lbMora;
    vcl::TDBEdit* DBEdit6;
    vcl::TLabel* lbDesconto;
    vcl::TDBEdit* DBEdit7;
    vcl::TLabel* lbDescontoAte;
    vcl::TDBDateEdit* DBDateEdit4;
    vcl::TLabel* lbDespesas;
    vcl::TDBEdit* DBEdit9;
    vcl::TLabel* lbAbatimento;
    vcl::TDBText* DBText13;
    vcl::TLabel* lbValorAtualizado;
    vcl::TDBText* DBText12;
    vcl::TLabel* lbTituloBanco;
    vcl::TDBEdit* DBEdit10;
    vcl::TLabel* lbMoeda;
    vcl::TDBEdit* DBEdit13;
    vcl::TSpeedButton* b_indice;
    vcl::TDBText* DBText11;
    vcl::TDBText* DBTextMoeda1;
    vcl::TDBText* DBTextMoeda2;
    vcl::TLabel* Label45;
    vcl::TDBText* DBText28;
    vcl::TLabel* lbCotacaoEmissao;
    vcl::TDBText* txtCotacao;
    vcl::TLabel* lbNotaSaida;
    vcl::TDBEdit* DBEdit21;
    vcl::TLabel* lbEspecieNota;
    vcl::TDBEdit* DBEdit22;
    vcl::TLabel* lbSerieNota;
    vcl::TDBEdit* DBEdit23;
    vcl::TLabel* lbTituloBancoCorrespondente;
    vcl::TDBEdit* DBEdit24;
    vcl::TLabel* lbDataBaixaPerda;
    vcl::TDBText* txtDataBaixaPerda;
    vcl::TPanel* pnlFechamentoCambio;
    vcl::TLabel* lbFechamentoCambio;
    vcl::TcxDBDateEdit* cxDBDateEdit1;
    vcl::TDBEdit* DBEdit20;
    vcl::TPanel* Panel8;
    vcl::TLabel* lbBancoCorrespondente;
    vcl::TDBEdit* DBEdit18;
    vcl::TDBText* DBText36;
    vcl::TLabel* lbContaCorrespondente;
    vcl::TDBEdit* DBEdit19;
    vcl::TDBText* DBText37;
    vcl::TLabel* lbObservacao;
    vcl::TDBMemo* DBMemo1;
    // "Instruções"
    vcl::TTabSheet* TabSheet5;
    vcl::TPanel* pnlInstrucaoBotao;
    vcl::TSpeedButton* b_add_instrucao;
    vcl::TSpeedButton* b_mod_Instrucao;
    vcl::TSpeedButton* b_del_instrucao;
    vcl::TDBGrid* DBGrid2;
    // "Boleto"
    vcl::TTabSheet* TabBoleto;
    vcl::TPanel* pnlBoletoBotao;
    vcl::TSpeedButton* btnNovoBoleto;
    vcl::TSpeedButton* btnVisualizaBoleto;
    vcl::TSpeedButton* btnEnvia;
    vcl::TSpeedButton* btnComplementar;
    vcl::TSpeedButton* btnSubstituirBoleto;
    vcl::TcxGrid* grdBoleto;
    vcl::TcxGridDBTableView* grdBoletoDBTV;
    // "Negociação"
    vcl::TTabSheet* TabSheet4;
    vcl::TRadioButton* cxRB_Banco;
    vcl::TRadioButton* cxRB_Factoring;
    vcl::TLabel* lbBordero;
    vcl::TDBText* DBTextBordero;
    vcl::TLabel* lbDataBordero;
    vcl::TDBText* DBTextDataBordero;
    vcl::TLabel* lbTaxaBordero;
    vcl::TDBText* DBTextTaxaBordero;
    vcl::TLabel* lbBancoBordero;
    vcl::TDBText* DBTextBancoBordero;
    vcl::TLabel* lbValorBrutoBordero;
    vcl::TDBText* DBTextValorBrutoBordero;
    vcl::TLabel* lbValorLiquidoBordero;
    vcl::TDBText* DBTextValorLiquidoBordero;
    vcl::TDBCheckBox* dbckbTitRetornaCartCobranca;
    // "Histórico Recebimento"
    vcl::TTabSheet* TabSheet2;
    vcl::TDBGrid* DBGrid1;
    // The totals: in national currency, and for a title in another currency also in the title's
    // currency with the quotations.
    vcl::TPanel* Panel4;
    vcl::TPanel* pMoedaNacional;
    vcl::TLabel* lbMoedaNacional;
    vcl::TLabel* lbOriginal;
    vcl::TDBText* DBTextOriginal;
    vcl::TLabel* LbNacional;
    vcl::TDBText* DBTextLiquidoN;
    vcl::TLabel* LbEstrangeira1;
    vcl::TDBText* DBText29;
    vcl::TLabel* LbEstrangeira2;
    vcl::TDBText* DBText30;
    vcl::TLabel* Label19;
    vcl::TDBText* DBText8;
    vcl::TLabel* lbAtualizado;
    vcl::TDBText* DBTextAtualizado;
    vcl::TPanel* pMoedaEstrangeira;
    vcl::TLabel* lbMoedaEstrangeira;
    vcl::TDBText* DBTextTotalConvertido;
    vcl::TDBText* DBTextLiquidoDolar;
    vcl::TDBText* DBTextAbertoDolar;
    vcl::TDBText* DBTextAtualizadoDolar;
    vcl::TPanel* pCotacao;
    vcl::TLabel* lbCotacao;
    vcl::TDBText* DBTextCotacaoHoje;
    vcl::TDBText* DBTextValorCambio;
    // "Conversão"
    vcl::TTabSheet* TabConversao;
    vcl::TLabel* Lbl_TituloConversao;
    vcl::TDBGrid* grdOrigemConversao;
    vcl::TDBGrid* grdDestinoConversao;
    vcl::TPanel* Pnl_ComissaoConversao;
    // "Serasa/PEFIN"
    vcl::TTabSheet* TabSerasa;
    vcl::TDBGrid* grdOrigemSerasa;
    vcl::TDBGrid* grdDestinoSerasa;
    vcl::TSpeedButton* btnVisualizaBoletoSerasa;
    // "Lucros e Perdas"
    vcl::TTabSheet* TabSheet7;
    vcl::TLabel* lbDataLucroPerda;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit4;
    vcl::TLabel* lbIndiceLucroPerda;
    vcl::TDBLookupComboBox* DBLookupComboBox3;
    vcl::TLabel* lbValorLucroPerda;
    vcl::TDBEdit* DBEdit29;
    // the instruction grid's menu: "Adiciona" and "Exclui" press the tab's buttons
    vcl::TPopupMenu* pmInstrucao = nullptr;
    vcl::TMenuItem* Adiciona2 = nullptr;
    vcl::TMenuItem* Exclui2 = nullptr;
    // "Observações"
    vcl::TTabSheet* TabSheet3;
    vcl::TPanel* pnlObservacaoBotao;
    vcl::TSpeedButton* b_add_pagar;
    vcl::TSpeedButton* b_modifica_pagar;
    vcl::TSpeedButton* b_exclui_pagar;
    vcl::TDBGrid* DBGrid3;
    // "Comentários"
    vcl::TTabSheet* TabSheet6;
    vcl::TPanel* pnlComentarioBotao;
    vcl::TSpeedButton* b_add_adiciona;
    vcl::TSpeedButton* b_Mod_Comentario;
    vcl::TSpeedButton* b_Del_comentario;
    vcl::TDBGrid* DBGrid4;
    // "Comissão"
    vcl::TTabSheet* TabSheet8;
    vcl::TDBGrid* grdComissao;
    // "Hist. Cancelamento Baixa"
    vcl::TTabSheet* TabSheet9;
    vcl::TDBGrid* Grd_HistCancelamentoBaixa;

    // detail queries
    db::TQuery* Q_Instrucao;
    std::unique_ptr<db::TUpdateSQL> Upd_Instrucao;
    db::TDataSource* DSQ_Instrucao_Titulo;
    db::TQuery* Q_Observacao;
    std::unique_ptr<db::TUpdateSQL> Upd_Observacao;
    db::TDataSource* DS_Observacao;
    db::TQuery* Q_Comentario;
    std::unique_ptr<db::TUpdateSQL> Upd_Comentario;
    db::TDataSource* Ds_Comentario;
    db::TQuery* Q_Baixa;
    db::TDataSource* DS_Baixa;
    db::TQuery* Q_Resumo;
    db::TDataSource* DS_Resumo;
    db::TQuery* Q_ConfigNimbo;
    db::TQuery* Q_Bordero;
    db::TDataSource* DS_Bordero;
    db::TQuery* Q_Origem;
    db::TDataSource* DS_Origem;
    db::TQuery* Q_Destino;
    db::TDataSource* DS_Destino;
    db::TQuery* Q_Conversao;
    db::TQuery* Q_Comissao;
    db::TDataSource* DS_Comissao;
    db::TQuery* Q_Comissao_Transferida;
    db::TQuery* Q_HistCancelamentoBaixa;
    db::TDataSource* DS_HistCancelamentoBaixa;
    db::TQuery* Q_OrigemSerasa;
    db::TDataSource* DS_OrigemSerasa;
    db::TQuery* Q_BoletoSerasa;
    db::TDataSource* DS_BoletoSerasa;
    db::TQuery* Q_Cotacao;
    db::TQuery* Q_ContaContabil;
    db::TQuery* Q_Parametros;
    db::TQuery* Q_Parametro;
    db::TQuery* Q_ParametrosVenda;
    db::TQuery* QParametroVenda;
    db::TQuery* Q_Documento;
    db::TDataSource* DS_Documento;
    db::TQuery* qryTituloReceberBoleto;
    db::TDataSource* DS_TituloReceberBoleto;
    db::TQuery* Q_SolicitaPlugBoleto;
    db::TQuery* Q_RetiradaBanco;
    db::TQuery* Q_InstrucaoValor;
    db::TQuery* Q_VerficaConversao;

    QString numero;
    int gerou_parcela = 0;
    int gerou_abatimento_integral = 0;
    double mora = 0;
    double multa = 0;
    double old_banco = 0;
    double new_banco = 0;
    double old_conta = 0;
    double new_conta = 0;
    int plano_contas_unificado = 0;
    int nUtilizaEmpresaLocal = 0;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    bool vErroHomologacao = false;
    bool vMostrouTelaImpressaoBoleto = false;

    void ValidaContaCorrente();
    bool BuscarDadosConta(double SEQUENCIAL_CONTA_CORRENTE);
    QVariant pesquisaContaCorrente(int colunaRetorno);
    void verifica_conta_contabil(double codigo_empenho);
    // Re-reads the title from the database into the list's cached row (RecarregaTitulo).
    void AtualizaTituloReceber();
    // Sends a manual title for approval, or returns it to editing.
    void B_EnviarAprovacaoClick(QObject* Sender);

    // The slip actions of the "Boleto" tab. Every one first checks that the title's invoices are
    // authorised: in batch mode a refusal is an exception carrying the message, otherwise an error box
    // and a silent stop.
    void VerificaSituacaoNota(double p_sequencial_titulo_receber);
    // The newest stored slip opened; without one, the offer to make it.
    void btnVisualizaBoletoClick(QObject* Sender);
    // A new slip for the title in the slip dialog, or, in batch mode, for every ticked title of the
    // list without a stored slip, each refusal recorded as the title's inconsistency.
    void btnNovoBoletoClick(QObject* Sender);
    // The newest stored slip attached to a notification for the title's client in the composer.
    void btnEnviaClick(QObject* Sender);
    // A new title replacing one withdrawn from the bank, or for what is still due on a title with
    // receipts, made in the complementary-slip form.
    void btnSubstituirBoletoClick(QObject* Sender);
    void btnComplementarClick(QObject* Sender);
    // The slip of the Serasa PEFIN item that includes the title, made through a temporary title
    // that the server creates and that goes again in the same transaction.
    void btnVisualizaBoletoSerasaClick(QObject* Sender);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void FormDestroy(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void PageControl1Change(QObject* Sender);

    // Code fields: leaving one looks its name up; F3 or the button beside it searches.
    void DBEdit11Exit(QObject* Sender);
    void DBEdit30Exit(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit14Exit(QObject* Sender);
    void DBEdit16Exit(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);
    void DBEdit15Exit(QObject* Sender);
    void DBEdit8Exit(QObject* Sender);
    void DBEdit27Enter(QObject* Sender);
    void DBEdit27Exit(QObject* Sender);
    void DBEdit17Exit(QObject* Sender);
    void DBEdit13Exit(QObject* Sender);

    // Amounts: the value computes the charges and converted values, the discount governs its date,
    // the original due date is copied while the title is new or was split.
    void DBEdit4Exit(QObject* Sender);
    void DBEdit7Enter(QObject* Sender);
    void DBEdit7Exit(QObject* Sender);
    void AdrockDBDateTimeEdit2Exit(QObject* Sender);
    void DBLookupComboBox3Exit(QObject* Sender);

    // Saves the title and splits it in the instalment generator; the dialog then holds the first
    // instalment, or the same title when none was made.
    void b_parcelaClick(QObject* Sender);
    // The origin chosen in the group opens the fields that origin takes.
    void AdrockDBRadioGroup1Change(QObject* Sender);

    // The instructions tab: each add, change or delete runs in the instruction dialog's transaction,
    // in which the title is then re-read from the database.
    void b_add_instrucaoClick(QObject* Sender);
    void b_mod_InstrucaoClick(QObject* Sender);
    void b_del_instrucaoClick(QObject* Sender);
    void DBGrid2DblClick(QObject* Sender);
    void Q_InstrucaoAfterScroll(db::TDataSet& DataSet);
    void Q_InstrucaoAfterInsert(db::TDataSet& DataSet);
    void Q_InstrucaoBeforePost(db::TDataSet& DataSet);
    void Q_InstrucaoBeforeDelete(db::TDataSet& DataSet);

    // The observations tab: rows edited in the grid, written with the title, or at once when one
    // is deleted.
    void b_add_pagarClick(QObject* Sender);
    void b_modifica_pagarClick(QObject* Sender);
    void b_exclui_pagarClick(QObject* Sender);
    // The comments tab: each comment written by the follow-up dialog in its own transaction; only
    // its author changes it, and the sales parameters say who removes it.
    void b_add_adicionaClick(QObject* Sender);
    void b_Mod_ComentarioClick(QObject* Sender);
    void b_exclui_comentarioClick(QObject* Sender);
    void DBGrid4DblClick(QObject* Sender);

    // The dialog is in return-title mode: a goods-return wizard is entering the title.
    static bool ModoDevolucao();

    void Grava() override;

private:
    friend class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;
    void build();
    void buildDocumento();
    void buildAbas();
    void buildConsultas();
    TTituloReceberLista& lista_;
    db::TQuery& Titulo() const;
    db::TDataSource* fonteDoTitulo() const;
    db::TField& Campo(const QString& nome) const;
    bool Editando() const;
    void Reabre(db::TQuery* q, std::initializer_list<std::pair<const char*, QVariant>> parametros);
    // Looks up name in tabela by the code in the row's field codigo and writes it into the row's
    // field nome; an unknown code is refused with mensagem, leaving the focus on edit.
    void BuscaNome(vcl::TDBEdit* edit, const QString& codigo, const QString& nome, const QString& sql,
                   const QString& mensagem);
    // The search of a code field: the chosen value goes into the field, whose exit then runs. A
    // negative column turns the word search off; valores binds the statement's other parameters.
    void Pesquisa(vcl::TDBEdit* edit, const QString& campo, const QString& sql, int coluna,
                  const QVariantMap& valores = {});
    void FocaPrimeiroEditavel();
    void ModoConsulta();
    // Which fields take input, by origin, insertion, rights, shipment and approval state.
    void AplicaEditabilidade();
    // The open set (a new title, or one returned to editing) or the closed one.
    void HabilitaCampos(bool abertos);
    void RegraReplicacao();
    void RegraBotaoAprovacao();
    void PintaSituacaoAprovacao();
    // The index's value on the server's day; 1 when there is none to read.
    double ValorIndiceDia(const QVariant& indice);
    QString CifraMoeda(const QVariant& codigoMoeda);
    void RegraDataDesconto();
    // The totals panel in the layout of a title in another currency (its own and the quotations
    // beside the national one) or in national currency.
    void LayoutMoeda(bool estrangeira);
    // The totals panel's currency captions and rows, by the currencies of the title and of its
    // receipts.
    void LayoutTotais();
    void AbreCotacao();
    // The bank field, and its search button, open or locked.
    void HabilitaBanco(bool habilita);
    // The discount and the local company stay locked once an instruction changed them at the bank.
    void TravasInstrucao();
    void RegraEmitente();
    // The collection-parameter view, or the slip buttons a supplier authorisation leaves.
    void RegraParametrosCobranca();
    // Posts the observation grid's row and writes its cache, inside the caller's transaction.
    void GravaObservacoes();
    // The instruction dialog's commit hook re-reads the title; the title is saved first when asked.
    void PreparaInstrucao(bool gravaTitulo);
    void ReabreInstrucoes();
    // A code typed (or changed) that names no row: the box, the focus kept on the field.
    bool CodigoNovo(const QString& campo) const;

    // The observation, comment and information tabs (U_Titulo_Receber_Novo_Detalhe_Abas.cpp).
    void LigaAcoesAbas();
    void AbreConversao();
    void AbreComissaoTransferida();
    void ReabreComentarios();

    // The slip side (U_Titulo_Receber_Novo_Detalhe_Boletos.cpp).
    void buildConsultasBoleto();
    void LigaAcoesBoleto();
    void NovoBoletoTitulo();
    void NovoBoletoLote();
    bool InstrucaoValorModificada(double chave);
    bool ExisteBoletoTitulo() const;
    // The checks substitute and complementary share; false when one refused.
    bool VerificaComplemento(bool substituto);
    void AbreBoletoComplementar(const QString& origem, const QString& caption);
    // The title's open value read again after a conversion, the title left in edit.
    void AtualizaValorAberto();
    // The "Serasa/PEFIN" tab's titles and slip, with its button (U_..._Boletos.cpp).
    static QString SqlOrigemSerasa();
    static QString SqlBoletoSerasa();
    void ReabreSerasa();

    bool PesquisarConta = false;
    // The title in edit reimburses a supplier advance: its client stays locked.
    bool vRessarcimento = false;
    double NewCodBanco = 0;
    double OldCodBanco = 0;
};

extern TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe;

// The title refresh installed as the instruction dialog's commit hook: the list's row takes what the
// database now holds for the title (an instruction may have changed it), without writing the title,
// and one row of key 43 is left in NIMBO.CLAUSULA_IN. The argument of commit hooks is not used.
void RecarregaTitulo(int);
