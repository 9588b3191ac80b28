#pragma once
// The settlement of receivable titles ("Liquidação de Títulos"): the open titles that match a
// criterion, chosen and settled with a type of settlement. Cash, payroll discount and cancellation
// settle the current title through the settlement detail; a bank type hands the chosen titles to the
// bank-movement dialog. The titles being settled are work rows of this screen alone (a key drawn at
// its creation, in a table private to the session), so that two screens never share them.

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
#include "src/receivables/RecebimentoTituloTela.h"

#include <QDate>

#include <map>

class TF_Recebimento_Titulo : public TF_Single_Form, public TRecebimentoTituloTela
{
    Q_OBJECT
public:
    explicit TF_Recebimento_Titulo(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    vcl::TLabel* Label3;
    vcl::TDBLookupComboBox* DBLookupComboBox3;
    vcl::TLabel* Label5;
    vcl::TDateEdit* DataBase;
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheet1;
    vcl::TTabSheet* TabSheet2;
    vcl::TLabel* Label7;
    vcl::TComboBox* ComboBox1;
    vcl::TNumEdit* Edit1;
    vcl::TEdit* Edit4;
    vcl::TDateEdit* DateEdit1;
    vcl::TDateEdit* DateEdit2;
    vcl::TNumEdit* Edit2;
    vcl::TSpeedButton* b_cliente;
    vcl::TLabel* Label2;
    vcl::TLabel* Label6;
    vcl::TSpinEdit* Edit_Mes;
    vcl::TSpeedButton* b_executa;
    vcl::TLabel* Label8;
    vcl::TNumEdit* Edit3;
    vcl::TSpeedButton* b_tipobaixa;
    vcl::TLabel* Label4;
    vcl::TSpeedButton* b_baixar;
    vcl::TDBGrid* DBGrid3;
    vcl::TSpeedButton* b_detalhes;
    vcl::TSpeedButton* B_Imprime;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* InsereTitulos1;
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* InsereTtulos1;
    vcl::TMenuItem* ExecutaConsulta1;

    // the settled movements
    vcl::TLabel* Label9;
    vcl::TDateEdit* AdrockDateTimeEdit1;
    vcl::TDateEdit* AdrockDateTimeEdit2;
    vcl::TLabel* Label10;
    vcl::TDBLookupComboBox* DBLookupComboBox2;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TGroupBox* GroupBox1;
    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* b_cancelar;
    vcl::TLabel* Label11;
    vcl::TDBText* DBText4;
    vcl::TLabel* Label12;
    vcl::TDBText* DBText3;
    vcl::TGroupBox* GroupBox2;
    vcl::TDBGrid* DBGrid2;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* b_modifica;
    vcl::TPopupMenu* PopupMenu4;
    vcl::TMenuItem* MenuItem1;
    vcl::TMenuItem* MenuItem2;
    db::TQuery* Q_Tipo_Baixa;
    db::TQuery* Q_Baixa;
    db::TQuery* Q_Recebimento_Fatura;
    db::TQuery* Q_Recebimento;
    db::TQuery* Q_Recebimento_Titulo_Cheque;
    db::TQuery* Q_Recebimento_Conversao;
    db::TQuery* Q_Soma_Liquido;
    db::TUpdateSQL* Upd_Recebimento_Titulo2;
    db::TUpdateSQL* Upd_Recebimento_Titulo3;
    db::TUpdateSQL* Upd_Recebimento_Titulo4;
    db::TDataSource* DS_Tipo_Baixa;
    db::TDataSource* DS_Baixa;
    db::TDataSource* DSQ_Recebimento_Fatura;
    db::TDataSource* DSQ_Recebimento;
    db::TDataSource* DSQ_Recebimento_Titulo_Cheque;
    db::TDataSource* DSQ_Recebimento_Conversao;

    db::TQuery* Q_Local;
    db::TQuery* Q_Empresa;
    db::TQuery* Q_Titulo_Aberto;
    db::TQuery* Q_Recebimento_Titulo;
    db::TUpdateSQL* Upd_Recebimento_Titulo;
    db::TQuery* Q_Movimento;
    db::TUpdateSQL* Upd_Movimento;
    db::TQuery* Q_Cheque_Pre;
    db::TUpdateSQL* UpdateSQL3;
    db::TDataSource* DS_Local;
    db::TDataSource* DS_Empresa;
    db::TDataSource* DS_Titulo_Aberto;
    db::TDataSource* DS_Recebimento_Titulo;
    db::TDataSource* DS_Movimento;
    db::TDataSource* DS_Cheque_Pre;

    bool devolucao = false;
    bool devolucao_integral = false;
    QString v_tipo_baixa;
    double v_total_cheques_inserido = 0;
    int permite_cancelar = 0;
    // The key of this screen's work rows.
    double id_tela = 0;
    // What this screen read left open of each title it took into its work rows, by title key: the
    // check against another workstation compares it with what the database holds when writing.
    std::map<qint64, double> abertoLido;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void InsereTitulos1Click(QObject* Sender);
    void Edit4Exit(QObject* Sender);
    void InsereTtulos1Click(QObject* Sender);
    void b_executaClick(QObject* Sender);
    void ExecutaConsulta1Click(QObject* Sender);
    void Edit_MesExit(QObject* Sender);
    void DataBaseEnter(QObject* Sender);
    void DataBaseExit(QObject* Sender);
    void DBLookupComboBox1CloseUp(QObject* Sender);
    void Edit3Exit(QObject* Sender);
    void b_tipobaixaClick(QObject* Sender);
    void Edit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void Edit2Exit(QObject* Sender);
    void b_clienteClick(QObject* Sender);
    void Edit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void b_detalhesClick(QObject* Sender);
    void DBGrid3DblClick(QObject* Sender);
    void Q_Titulo_AbertoAfterOpen(db::TDataSet& DataSet);
    void PageControl1Change(QObject* Sender);
    void DBGrid3TitleClick(vcl::TColumn& Column);
    void DBGrid3DrawColumnCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                               vcl::TCellStyle& Style);
    void b_baixarClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void MenuItem2Click(QObject* Sender);
    void Q_BaixaAfterOpen(db::TDataSet& DataSet);
    void Q_BaixaAfterScroll(db::TDataSet& DataSet);
    void b_cancelarClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void DBGrid2DblClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void Reativa_Sql() override;

    void Q_Recebimento_TituloBeforePost(db::TDataSet& DataSet);
    void Q_Recebimento_TituloAfterOpen(db::TDataSet& DataSet);
    void Q_MovimentoAfterInsert(db::TDataSet& DataSet);
    void Q_Cheque_PreBeforeInsert(db::TDataSet& DataSet);
    void Q_Cheque_PreAfterOpen(db::TDataSet& DataSet);
    void Q_Cheque_PreAfterInsert(db::TDataSet& DataSet);
    void Q_Cheque_PreBeforePost(db::TDataSet& DataSet);

    // The company at which the titles are settled: the local box, or in return mode the local
    // company of the current pending title.
    double EmpresaLocal() const override;
    double EmpresaTitulos() const;
    // The titles of the work rows locked, and each one checked to be still open for at least the
    // gross amount it is settled by.
    void ConfereTitulosAbertos() override;

    db::TQuery& ConsultaTrabalho() override { return *Q_Recebimento_Titulo; }
    db::TDataSource& FonteTrabalho() override { return *DS_Recebimento_Titulo; }
    db::TQuery& ConsultaMovimento() override { return *Q_Movimento; }
    db::TQuery& ConsultaCheque() override { return *Q_Cheque_Pre; }
    db::TDataSource& FonteCheque() override { return *DS_Cheque_Pre; }
    double TotalChequesInserido() const override { return v_total_cheques_inserido; }
    void Executa() override { b_executaClick(b_executa); }
    double ChaveTrabalho() const override { return id_tela; }
    double TipoBaixa() const override { return Edit3->Value(); }
    bool Devolucao() const override { return devolucao; }

private:
    void build();
    void buildConsultas();
    void buildLiquidados();
    // The kind of the current movement: 'F' a title settled by itself, 'B' a bank movement, 'C' a
    // cheque, 'V' a conversion; 0 for none.
    char TipoMovimento() const;
    void FechaDetalhes();
    bool tipos_abertos_ = false;
    void EscondeCriterios();
    void AbreTitulos(const QString& linhaExtra);
    void InsereTitulo(const QString& condicao, const QString& parametro, const QVariant& valor,
                      const QString& mensagem, QWidget* foco, bool somenteAbertos);
    // One work row for the current pending title (amounts of the financial parameters, or zeros).
    void InsereLinhaTrabalho(bool zerada);
    void AbreTrabalho(const QString& linhaExtra);
    void RecebimentoFatura();

    QString sql_anterior;
    QString sql_anterior_titulo;
    QString sql_anterior_cheque;
    QString clausula_in_titulo;
    QDate v_data_base;

    // The financial parameters of the local company, read at each settling.
    struct Parametros
    {
        QVariant conta[4]; // account numbers of addition 1, addition 2, discount 1, discount 2
        int acrescimo1Multa = 0, acrescimo1Mora = 0, acrescimo2Multa = 0, acrescimo2Mora = 0;
        int desconto1Ate = 0, desconto1Abatimento = 0, desconto2Ate = 0, desconto2Abatimento = 0;
    } parametros_;
};

extern TF_Recebimento_Titulo* F_Recebimento_Titulo;
