#pragma once
// One collection instruction given to many open receivable titles at once: the user picks the
// instruction (for one that changes the collection species, the new species and the bank account),
// searches open titles, lists them with the instruction's complement, and confirms; confirming
// writes one instruction row per listed title, all or none. In returns mode (`devolucao`) the
// goods-return wizard hands over the return's titles, default instruction and amounts, every
// instruction written is linked to the return order, and the instructed total is checked on close.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form.h"

#include <QPointer>
#include <QString>

#include <vector>

class TF_Instrucao_Titulo_Detalhe;

// The bank account chosen for a species change, with its agency and bank.
class TContaCorrente
{
public:
    // Reads the account by key; an unknown key leaves every field empty.
    void carregaDados(double sequencialContaCorrente);
    void limpaDados();
    double getSequencialContaCorrente() const { return sequencialContaCorrente; }
    double getNumeroConta() const { return numeroConta; }
    // The number as the account stores it ("0071544").
    QString getNumeroContaTexto() const { return numeroContaTexto; }
    double getCodigoBanco() const { return codigoBanco; }
    QString getDescricaoConta() const { return descricaoConta; }
    QString getNomeBanco() const { return nomeBanco; }
    QString getCodigoAgencia() const { return codigoAgencia; }
    QString getNomeAgencia() const { return nomeAgencia; }

private:
    double sequencialContaCorrente = 0;
    double numeroConta = 0;
    QString numeroContaTexto;
    double codigoBanco = 0;
    QString descricaoConta;
    QString nomeBanco;
    QString codigoAgencia;
    QString nomeAgencia;
};

// What the goods-return wizard knows of the return being processed, for returns mode.
struct TDevolucaoInstrucao
{
    int Tipo = 0;       // kind of return (0, 1, 3, 4, 6, 8)
    int Liquidacao = 0; // 0 partial, 1 integral
    bool Opcao = false; // the return screen's option box
    int Abatimento = 0; // 1: the rebate rules for the complement
    QString Composicao; // "O": the surcharge-discount rule
    double TOTAL_DESCONTO = 0;
    double TOTAL_DESCONTO_2 = 0;
    double TOTAL_VALOR_ICMS_ST = 0;
    double TOTAL_GERAL = 0;
    double DESCONTO_SOBREPRECO = 0;
    // The return parameters' integral instruction, whose complements the closing check adds up.
    double CODIGO_INSTRUCAO_INTEGRAL = 0;
    double SEQUENCIAL_PEDIDO = 0;
    double ID_DEVOLUCAO_PEDIDO = 0;
    // The return's titles: a statement with the parameter SEQUENCIAL_PEDIDO and the columns of the
    // list's own title query ("Chave", "Numero", "Favorecido", "Vencimento", "Valor", ABATIMENTO,
    // NUMERO_TITULO_BANCO, VALOR_ABERTO ...), the title's alias T.
    QString SqlTitulos;
    // The instruction preset in the list.
    QString CodigoInstrucao;
};

class TF_Instrucao_Titulo : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Instrucao_Titulo(vcl::TComponent* owner);

    // header
    vcl::TLabel* Label1;
    vcl::TEdit* Edit_Instrucao;
    vcl::TSpeedButton* b_instrucao;
    vcl::TLabel* Lb_Instrucao;
    vcl::TLabel* Label2;
    vcl::TEdit* Edit_Especie;
    vcl::TSpeedButton* b_especie;
    vcl::TLabel* Lb_Especie;
    // account of a species change
    vcl::TPanel* pnlContaCorrente;
    vcl::TLabel* Label7;
    vcl::TEdit* EdtEmpresaLocal;
    vcl::TSpeedButton* b_pesquisaEmpresaLocal;
    vcl::TLabel* lblDescricaoEmpresaLocal;
    vcl::TLabel* Label8;
    vcl::TEdit* EdtContaCorrente;
    vcl::TSpeedButton* b_pesquisaContaCorrente;
    vcl::TLabel* lblDescricaoContaCorrente;
    vcl::TLabel* Label9;
    vcl::TLabel* lblDescricaoBanco;
    vcl::TLabel* Label10;
    vcl::TLabel* lblDescricaoAgencia;
    // title search
    vcl::TGroupBox* GroupBox1;
    vcl::TLabel* Label3;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    vcl::TLabel* Label4;
    vcl::TComboBox* ComboBox1;
    vcl::TComboBox* ComboBox2;
    vcl::TLabel* Label5;
    vcl::TEdit* Word_Search;
    vcl::TRadioButton* RadioMaiuscula;
    vcl::TRadioButton* RadioMinuscula;
    vcl::TRadioButton* RadioIdentico;
    vcl::TCheckBox* CheckBox1;
    vcl::TAdrockDateTimeEdit* AdrockDateTimeEdit1;
    vcl::TAdrockDateTimeEdit* AdrockDateTimeEdit2;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TCheckBox* CheckBox2;
    vcl::TCheckBox* cbEspecie;
    vcl::TEdit* edEspecie;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TLabel* lbEspecie;
    vcl::TSpeedButton* B_Pesquisa;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* b_seleciona;
    vcl::TDBGrid* DBGrid1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Adiciona1;
    // the list
    vcl::TGroupBox* GroupBox2;
    vcl::TDBGrid* DBGrid2;
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* Remove1;
    vcl::TLabel* Label11;
    vcl::TLabel* Label6;
    vcl::TSpeedButton* b_adiciona;
    vcl::TSpeedButton* b_remove;
    vcl::TSpeedButton* b_confirmar;

    db::TQuery* Q_Titulo;
    db::TDataSource* DS_Titulo;
    db::TQuery* Q_Auxiliar;
    db::TQuery* Q_Instrucao;
    db::TDataSource* DS_Instrucao;
    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    db::TQuery* Q_Parametros;
    db::TQuery* Q_Parametros_Financeiro;

    TF_Instrucao_Titulo_Detalhe* F_Detalhe = nullptr;

    bool devolucao = false;
    double valor_total = 0;
    double valor_instrucao_dev = 0;
    double totalComplemento = 0;
    TContaCorrente* contaCorrenteSelecionada = nullptr;

    // Returns mode for the goods-return wizard, before it shows the list: the return's titles
    // opened, the search controls disabled, the instruction preset.
    void PreparaDevolucao(const TDevolucaoInstrucao& dados);
    // The instructions written since the list was shown (returns mode keeps them until it closes).
    const std::vector<double>& InstrucoesGravadas() const { return instrucoesGravadas_; }

    // The comparison of a search with the operator chosen; the value goes into the statement as
    // the parameter PESQUISA, kept for the next opening.
    QString Predicado(const QString& operador, const QString& valor);
    void Montar_SQL_Titulo();
    void Atualiza_Dados();
    double Truncar(double Valor) const;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void b_instrucaoClick(QObject* Sender);
    void Edit_InstrucaoExit(QObject* Sender);
    void b_especieClick(QObject* Sender);
    void Edit_EspecieExit(QObject* Sender);
    void b_pesquisaEmpresaLocalClick(QObject* Sender);
    void EdtEmpresaLocalExit(QObject* Sender);
    void b_pesquisaContaCorrenteClick(QObject* Sender);
    void EdtContaCorrenteExit(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
    void CheckBox2Click(QObject* Sender);
    void cbEspecieClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void edEspecieExit(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_selecionaClick(QObject* Sender);
    void b_adicionaClick(QObject* Sender);
    void Adiciona1Click(QObject* Sender);
    void b_removeClick(QObject* Sender);
    void Remove1Click(QObject* Sender);
    void b_confirmarClick(QObject* Sender);
    void DBGrid1TitleClick(vcl::TColumn& Column);

private:
    void build();
    void OrdenaTituloPorColuna(vcl::TDBGrid& Grid, vcl::TColumn& Column);
    void ValidaEmpresaLocal(bool fromButton);
    bool ValidaContaCorrente(bool fromButton);

    // The search's body: the period, closed-folder or plain statement as chosen.
    QString CorpoPesquisa() const;
    // The WHERE line of a search by the field and operator chosen.
    QString LinhaPesquisa();
    // " WHERE "Chave" NOT IN (...)" over the listed titles, in lists the server takes, bound as
    // CHAVE_n; empty when nothing is listed.
    QString ExcluiListados(const QString& juncao) const;
    // Every parameter the statement has, from the screen's choices.
    void DefineParametros(db::TQuery& consulta) const;
    void ParametroEmpresaLocal(db::TQuery& consulta) const;
    void AbreListaVazia();
    void AtualizaTotal();
    // The instruction's complement set up on the list's new row and the dialog, as the instruction
    // takes it.
    void PreparaComplemento(int complemento, const QString& tipo);
    // The complement that returns mode proposes for the grid's current title.
    QString ComplementoDevolucao() const;
    // The row of the list filled from the grid's current title.
    void PreencheLinha(const QString& descricao);
    // The return's instruction for a species collected electronically or not.
    void InstrucaoDevolucao(bool eletronica);
    // The titles chosen in the grid, in the grid's order; the current one when none is.
    std::vector<db::TBookmark> TitulosEscolhidos();

    QString sql_anterior_titulo;
    QString sql_apos_pesquisa;
    QString sql_apos_pesquisa2;
    QString filtro_pesquisar_incluir;
    QString sql_periodo_vencimento;
    QString sql_periodo_emissao;
    QString sql_pastas_fechadas;
    QString pesquisa_;
    bool temPesquisa_ = false;
    TDevolucaoInstrucao dev_;
    std::vector<double> instrucoesGravadas_;
    // Takes back, inside the returns wizard's transaction, what a failing confirmation wrote: its
    // instructions with their links to the return order, and the marks of its first titles.
    void desfazConfirmacao(const std::vector<double>& gravadas, const std::vector<double>& titulos,
                           std::size_t marcados);
    QPointer<TF_Instrucao_Titulo_Detalhe> detalhe_;
};

extern TF_Instrucao_Titulo* F_Instrucao_Titulo;
