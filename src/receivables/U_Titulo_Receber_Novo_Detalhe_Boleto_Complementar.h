#pragma once
// The complementary or substitute slip of the receivable detail's title: the new title's number,
// ledger account, collection species, bank, account, due date and value kind, given to the server
// package that makes the new title (and undoes it while it has no slip); then the new title's detail
// shown and its slip made or opened. The detail creates it modally for its title with
// v_origem_processo "C" (complementary) or "S" (substitute).

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Consult_Form5.h"

class TF_Titulo_Receber_Novo_Detalhe;

// The parts of a title's number split by the company's instalment separator.
struct TPartesNumeroTitulo
{
    QString prefixo;
    QString sufixo; // empty when none
    double parcela = 1;
};
TPartesNumeroTitulo DivideNumeroTitulo(const QString& numero, const QString& separador);

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(vcl::TComponent* owner,
                                                       TF_Titulo_Receber_Novo_Detalhe& detalhe);
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() override;

    // "C" complementary or "S" substitute, set by the caller before showing.
    QString v_origem_processo;

    vcl::TSpeedButton* B_Gravar;
    vcl::TLabel* lblCliente;
    vcl::TLabel* txtCliente;
    vcl::TLabel* lblTitulo;
    vcl::TEdit* edtTitulo;
    vcl::TLabel* lblContaContabil;
    vcl::TEdit* edtContaContabil;
    vcl::TSpeedButton* btnContaContabil;
    vcl::TLabel* txtDescricaoContaContabil;
    vcl::TLabel* lblEspecieCobranca;
    vcl::TEdit* edtEspecieCobranca;
    vcl::TSpeedButton* btnEspecieCobranca;
    vcl::TLabel* txtDescricaoEspecieCobranca;
    vcl::TLabel* lblBanco;
    vcl::TEdit* edtBanco;
    vcl::TSpeedButton* btnBanco;
    vcl::TLabel* txtDescricaoBanco;
    vcl::TLabel* lblContaCorrente;
    vcl::TEdit* edtContaCorrente;
    vcl::TSpeedButton* btnContaCorrente;
    vcl::TLabel* txtDescricaoContaCorrente;
    vcl::TLabel* lblDataVencimento;
    vcl::TDateEdit* edtDataVencimento;
    vcl::TRadioGroup* cxRadioGroupValor;
    vcl::TLabel* lblValor;
    vcl::TLabel* txtValor;

    db::TQuery* Q_NumeroTitulo;
    db::TQuery* Q_LocalizaTitulo;
    db::TQuery* Q_VerificaBoleto;
    db::TQuery* Q_TituloReceberGerado;
    db::TDataSource* DS_TituloReceberGerado;
    db::TQuery* Q_ParametrosPlugBoleto;
    db::TQuery* Q_Obs_Banco;
    db::TQuery* Q_SolicitaPlugBoleto;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void B_GravarClick(QObject* Sender);
    void b_imprimeClick(QObject* Sender);
    void b_detalheClick(QObject* Sender);
    void cxRadioGroupValorClick(QObject* Sender);
    void edtContaContabilExit(QObject* Sender);
    void edtEspecieCobrancaExit(QObject* Sender);
    void edtBancoEnter(QObject* Sender);
    void edtBancoExit(QObject* Sender);
    void edtContaCorrenteExit(QObject* Sender);
    // The account search of the chosen bank: the column given (5 = "ID"), Null when none is chosen.
    QVariant pesquisaContaCorrente(int colunaRetorno);
    // The remittance type of that title's account ("PM", "PA": the registration service).
    QString TipoParametrizacao(double ATituloReceber);

private:
    void build();
    db::TField& Campo(const QString& nome) const;
    double Chave() const;
    // The first number free for the title's company, client and species.
    QString NumeroProposto();
    // The accounts with the typed number at the chosen bank's agencies, by the company rule.
    QString CondicaoContas() const;
    void HabilitaBanco(bool habilita);
    void Estado(bool gerado);
    void ReabreGerado();

    TF_Titulo_Receber_Novo_Detalhe& detalhe_;
    double v_sequencial_conta_corrente = 0;
    QString v_numero_titulo;
    double NewCodBanco = 0;
    double OldCodBanco = 0;
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar* F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;
