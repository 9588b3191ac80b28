#pragma once
// How the paying bank pays a payable, or a part of it: one row of the payable's modalities, edited
// with one tab per paying bank. The payable detail creates the dialog once and opens it on its
// modalities' query, through the record protocol or, in returns mode, on a row it put into insert or
// edit itself; before posting a row it calls SetaValorCampoBoleto and reads leiaute_pagfor.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/payables/CodigoBarraModalidade.h"

#include <span>
#include <vector>

namespace serial {
class TComPort;
class TComDataPacket;
} // namespace serial

// What the dialog reads of the payable whose modality it edits, which the payable detail and the
// payables list keep.
struct TTituloPagarModalidade
{
    db::TQuery* Q_Titulo_Modalidade = nullptr;
    // The payables list's current payable; two controls write its own columns.
    db::TDataSource* DS_TituloPagar = nullptr;
    double sequencial_titulo_pagar = 0;
    double codigo_fornecedor = 0;
    // Greater than 0 when the favoured party comes from its own register.
    double codigo_favorecido = 0;
    // The payables list works for the returns screens (1): the dialog posts and applies itself.
    int utiliza_devolucao = 0;
    // The payable comes from a closed entry invoice: nothing may change.
    bool v_nota_entrada_fechado = false;
};

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(vcl::TComponent* owner);

    TTituloPagarModalidade Titulo;
    // The paying bank's remittance layout: "CNAB 240" selects the Bradesco CNAB 240 tab.
    QString leiaute_pagfor;
    // The favoured bank last seen.
    double NovoCodBanco = 0;

    db::TDataSource* DS_Titulo_Modalidade;
    // The slip's fields as the user corrects them; kept in memory, never applied.
    db::TQuery* Q_Grid;
    db::TDataSource* DS_Grid;
    // The look-up lists of the paying banks that take their choices from the database, each of the
    // paying bank (parameter codigo_banco).
    db::TQuery* Q_ModalidadePagFor;
    db::TDataSource* DS_ModalidadePagFor;
    db::TQuery* Q_FinalidadeDocPagto;
    db::TDataSource* DS_FinalidadeDocPagto;
    db::TQuery* Q_CompTipoServicoPagto;
    db::TDataSource* DS_CompTipoServicoPagto;
    db::TQuery* Q_FinalidadeTedPagto;
    db::TDataSource* DS_FinalidadeTedPagto;

    vcl::TSpeedButton* B_AtualizaCadForn;
    vcl::TSpeedButton* B_Leitor;
    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* SpeedButton6;
    vcl::TSpeedButton* SpeedButton7;
    vcl::TDBText* DBText1;

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabBrasil;
    vcl::TTabSheet* TabSantander;
    vcl::TTabSheet* tabBanrisul;
    vcl::TTabSheet* TabBradesco;
    vcl::TTabSheet* TabBradescoCNAB240;
    vcl::TTabSheet* TabItau;
    vcl::TTabSheet* TabReal;
    vcl::TTabSheet* TabHSBC;
    vcl::TTabSheet* TabUnibanco;
    vcl::TTabSheet* tabSafra;
    vcl::TTabSheet* tabSofisa;
    vcl::TTabSheet* TabCitibank;
    vcl::TTabSheet* TbSSicoob;

    vcl::TPageControl* pgFormaLancBradesco;
    vcl::TTabSheet* TabPix;
    vcl::TPageControl* pgFormaLancItau;
    vcl::TTabSheet* tbPIX;
    vcl::TPageControl* pgcSofisaTipoDocumentos;
    vcl::TTabSheet* tabSofisaPIX;
    vcl::TGroupBox* pnlBanrisulPix;
    vcl::TGroupBox* pnlPagadorItau;
    vcl::TDBEdit* DBEdit19;
    vcl::TDBEdit* edtObservacaoPagFor;

    // The PIX pages: key type, key, QR code.
    vcl::TDBRadioGroup* cxTipoChave;
    vcl::TDBMemo* memoChave;
    vcl::TDBMemo* memoQRCode;
    vcl::TDBRadioGroup* cxDBRG_tipo_chave_pix;
    vcl::TDBMemo* DBM_chave_pix;
    vcl::TDBMemo* DBM_pix_qrcode;
    vcl::TDBRadioGroup* ckb_Sofisa_tipo_chave_pix;
    vcl::TDBMemo* edt_Sofisa_chave_pix;
    vcl::TDBMemo* edt_sofisa_pix_qrcode;
    vcl::TDBRadioGroup* ckb_Banrisul_tipo_chave_pix;
    vcl::TDBMemo* edt_Banrisul_chave_pix;

    void FormShow(QObject* Sender);
    void Grava() override;
    void B_GravaClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton6Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton11Click(QObject* Sender);
    void SpeedButton31Click(QObject* Sender);
    void SpeedButton36Click(QObject* Sender);
    // The slip pages' buttons of the bank register.
    void cadBancoClick(QObject* Sender);
    void DBEdit19Exit(QObject* Sender);
    void DBEdit115Exit(QObject* Sender);
    void DBEdit6Exit(QObject* Sender);
    void DBEdit156Exit(QObject* Sender);
    // The credit pages' favoured bank: leaving its edit looks it up, its button searches it, F3 in
    // the edit presses the button.
    void dbeCodBancoFornExit(QObject* Sender);
    void psqBancoBB1Click(QObject* Sender);
    void dbeCodBancoFornKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbeCodBancoFornRealExit(QObject* Sender);
    void psqBancoReal1Click(QObject* Sender);
    void dbeCodBancoFornRealKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbeCodBancoFornUnbExit(QObject* Sender);
    void psqBancoUnb1Click(QObject* Sender);
    void dbeCodBancoFornUnbKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbeCodBancoFornCtbExit(QObject* Sender);
    void psqBancoCtb1Click(QObject* Sender);
    void dbeCodBancoFornCtbKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbeCodBancoFornItauExit(QObject* Sender);
    void psqBancoItau1Click(QObject* Sender);
    void dbeCodBancoFornItauKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbeCodBancoFornSantanderExit(QObject* Sender);
    void psqBancoSantander1Click(QObject* Sender);
    void dbeCodBancoFornSantanderKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dbeCodBancoFornBradescoExit(QObject* Sender);
    void psqBancoBradescoClick(QObject* Sender);
    void dbeCodBancoFornBradescoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtBanrisulBancoFornecedorExit(QObject* Sender);
    void btnBanrisulBancoFornecedorClick(QObject* Sender);
    void edtBanrisulBancoFornecedorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtSafraBancoFornecedorExit(QObject* Sender);
    void btnSafraBancoFornecedorClick(QObject* Sender);
    void edtSafraBancoFornecedorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtSofisaBancoFornecedorExit(QObject* Sender);
    void btnSofisaBancoFornecedorClick(QObject* Sender);
    void edtSofisaBancoFornecedorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBEdit19KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBEdit26KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBEdit115KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBEdit6KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBEdit156KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton9Click(QObject* Sender);
    void DBEdit11Exit(QObject* Sender);
    void AdrockRadioGroup2Click(QObject* Sender);
    void DBM_chave_pixExit(QObject* Sender);
    // The Banrisul key type locks or opens the favoured account of the Banrisul credit page.
    void ckb_Banrisul_tipo_chave_pixClick(QObject* Sender);

    // Writes the slip field list's values into their columns: every row, or only the current one.
    void SetaValorCampoBoleto(bool todosCampos);
    // The bank's default bar-code layout type; 0 when it has none.
    double BuscaTipoCodBar(double banco);
    // The slip field list of the record's layout type, in the layout the paying bank's tab shows.
    void MontaGridCamposBoleto();
    // Cuts the text of the paying bank's bar-code edit into the columns its layout names.
    void SetarCodBarraBoleto();
    // Checks a utility or tax bar code; a refusal is told and aborts.
    payables::TCodBarFEBRABAN ValidaCodBarraContaTributo(const QString& codigo);
    // "B": the bill is typed as its bar code, else as its four blocks.
    void AlternaLayoutContaTributo(const QString& M);
    bool VencimentoNoCodBarra(const QString& codigo);
    // Only the paying bank's tab shows; then the form of launching chooses its sub-page.
    void MostraTabBanco();
    // The sub-page, panels and defaults of the record's form of launching, for the banks that have
    // their own routines (Banrisul, Safra, Sofisa, Sicoob).
    void MostraTabModalidade();
    // The four look-up lists of the record's paying bank, read again.
    void AbreListasBanco();

    // The forms of launching of the banks with fixed lists: each writes the bank's code and the
    // defaults that go with it, then the dispatcher shows its sub-page.
    void AplicaFormaLancamentoBB();
    void dbFormaLancamentoChange(QObject* Sender);
    void dbFormaLancamentoRealChange(QObject* Sender);
    void dbFormaLancamentoUnbChange(QObject* Sender);
    void dbFormaLancamentoCtbChange(QObject* Sender);
    void dbFormaLancamentoItauChange(QObject* Sender);
    void dbFormaLancamentoSantanderChange(QObject* Sender);
    void DBCBFormaLancamentoBradescoChange(QObject* Sender);
    // The older Bradesco PagFor and HSBC combos switch their pages themselves.
    void DBComboBox1Change(QObject* Sender);
    void DBComboBox2Change(QObject* Sender);
    void PageControl1Change(QObject* Sender);

    // The serial bar-code reader: opened with the workstation's settings, each read written into the
    // bar-code edit of the sub-page the record shows.
    serial::TComPort* ComPortLeitor = nullptr;
    serial::TComDataPacket* ComDataPacketLeitor = nullptr;
    void AbreLeitorCodBar();
    void ComDataPacketLeitorPacket(QObject* Sender, const QString& Packet);

    // The slip pages' bar-code edits: leaving checks the code (and cuts a line), Enter cuts it.
    void edtCodBarBBExit(QObject* Sender);
    void edtCodBarBBKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarSantanderExit(QObject* Sender);
    void edtCodBarSantanderKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtBanrisulCodBarraTTExit(QObject* Sender);
    void edtBanrisulCodBarraTTKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ed_Codigo_BarraExit(QObject* Sender);
    void ed_Codigo_BarraKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarBradescoExit(QObject* Sender);
    void edtCodBarBradescoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarItauExit(QObject* Sender);
    void edtCodBarItauKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarRealExit(QObject* Sender);
    void edtCodBarRealKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarHSBCExit(QObject* Sender);
    void edtCodBarHSBCKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarUnbExit(QObject* Sender);
    void edtCodBarUnbKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtSafraCodBarraTTExit(QObject* Sender);
    void edtSafraCodBarraTTKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtSofisaCodBarraTTExit(QObject* Sender);
    void edtSofisaCodBarraTTKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCodBarCtbExit(QObject* Sender);
    void edtCodBarCtbKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void EdtCodBarraSicoobExit(QObject* Sender);
    void EdtCodBarraSicoobKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // The bills pages: leaving the bar code checks it and fills the line, amount and due date;
    // the four blocks of a page share one handler.
    void edtCodBarraBradescoCtaTriComCodigoBarraExit(QObject* Sender);
    void edtLinDig1BradescoCtaTriComCodigoBarraExit(QObject* Sender);
    void edtCodBarraSantanderCtaTriComCodigoBarraExit(QObject* Sender);
    void edtLinDig1SantanderCtaTriComCodigoBarraExit(QObject* Sender);
    void EdtCodBarraBanrisulCtaTriComCodigoBarraExit(QObject* Sender);
    void EdtLinDig1BanrisulCtaTriComCodigoBarraExit(QObject* Sender);
    void EdtCodBarraSofisaCtaTriComCodigoBarraExit(QObject* Sender);
    void EdtLinDig1SofisaCtaTriComCodigoBarraExit(QObject* Sender);
    void EdtCodBarraSicoobCtaTriComCodigoBarraExit(QObject* Sender);
    void EdtLinDig1SicoobCtaTriComCodigoBarraExit(QObject* Sender);
    void B_LeitorClick(QObject* Sender);
    // The reader lights' captions follow the port.
    void ComLedChange();

    // The supplier's bank account, or PIX key, copied from the record into the supplier register.
    void B_AtualizaCadFornClick(QObject* Sender);

    // The INSS payment code of the tax pages: its search, and its check on leaving the code.
    void dbtCodigoPagamentoItauExit(QObject* Sender);
    void psqCodigoPagamentoItauClick(QObject* Sender);
    void dbtCodigoPagamentoBradescoExit(QObject* Sender);
    void psqCodigoPagamentoBradescoClick(QObject* Sender);
    void edtBanrisulTributoCodPagamentoExit(QObject* Sender);
    void btnBanrisulTributoCodPagamentoClick(QObject* Sender);
    void edtSofisaTributoCodPagamentoExit(QObject* Sender);
    void btnSofisaTributoCodPagamentoClick(QObject* Sender);
    void Edt_CodigoPagamentoSicoobExit(QObject* Sender);
    void SpBCodigoPagamentoSicoobClick(QObject* Sender);
    // The GPS payment code and its document type, chosen from the fixed list.
    void psqCodPagGPSUnbClick(QObject* Sender);
    void psqTipoDocUnbClick(QObject* Sender);
    // The Citibank branch, chosen from the fixed list and shown by name.
    void psqFilialCitiBankClick(QObject* Sender);
    void dbeFilialCitiBankExit(QObject* Sender);
    // The Banrisul clearing house opens the PIX fields only for the PIX form of launching; the Safra
    // group runs it too.
    void rgpBanrisulCamaraCompensacaoClick(QObject* Sender);

private:
    // Switched on by the show for a payable of a closed entry invoice, as its locks are, and never
    // off: the dialog then only shows, and the bar-code reader writes nothing.
    bool somenteLeitura_ = false;
    struct PaginaPix
    {
        vcl::TDBRadioGroup* tipo;
        vcl::TDBMemo* chave;
        bool limpaAoTrocar; // the Itaú page empties the key when the type changes
    };

    void build();
    db::TField& Campo(const QString& nome) const;
    void PoeEmEdicao();
    vcl::TTabSheet* AbaDoBanco(int banco) const;
    void MostraBancoCredito();
    void ChecaChavePix(const PaginaPix& pagina);
    void AbreCadastroBancos();
    // The shared search on the statement, from the edit it fills: the chosen value, or null.
    QVariant Pesquisa(vcl::TControl* edicao, const QString& sql, int resultado);
    // The favoured-bank edits of the credit pages: their searches, F3 and the name looked up on leaving.
    enum class SaidaBanco
    {
        Simples,      // the name, or empty when the bank is not found
        Brasil,       // as Simples; bank 1 empties the clearing house; an empty edit does nothing
        Bradesco,     // as Simples; a bank not found is told
        Recusa,       // a bank not found is refused
        PagFor,       // DBEdit19Exit
        PagForDoc,    // the DOC page runs the credit page's exit
        Rastreamento, // DBEdit115Exit
        HSBC,         // DBEdit6Exit
        Sicoob,       // DBEdit156Exit
    };
    void PesquisaBancoFavorecido(vcl::TDBEdit* edicao, SaidaBanco saida);
    void SaiBancoFavorecido(vcl::TDBEdit* edicao, SaidaBanco saida);
    // The favoured bank of a credit page: its edit, its search button, how leaving it looks the bank
    // up, and the handlers the three are bound to.
    struct BancoCredito
    {
        const char16_t* edicao;
        const char16_t* botao;
        SaidaBanco saida;
        void (TF_Titulo_Pagar_Detalhe_Modalidade::*sai)(QObject*);
        void (TF_Titulo_Pagar_Detalhe_Modalidade::*pesquisa)(QObject*);
        void (TF_Titulo_Pagar_Detalhe_Modalidade::*tecla)(QObject*, int&, Qt::KeyboardModifiers);
    };
    static std::span<const BancoCredito> BancosCredito();
    static const BancoCredito& BancoCreditoDe(const char16_t* edicao);
    void SaiBancoCredito(const char16_t* edicao);
    void PesquisaBancoCredito(const char16_t* edicao);
    void TeclaBancoCredito(const char16_t* edicao, int& key);
    void EscreveBancoCredito(const QVariant& nome);
    bool Editando() const;
    void LigaCampos();

    // The controls of a bank tab's slip page.
    struct PaginaBoleto
    {
        int banco = 0;
        int leiaute237 = 0;           // bank 237: 1 the PagFor tab, 2 the CNAB 240 one
        QStringList modalidades;      // forms of launching whose texts are checked on leaving the edit
        bool favorecidoAntes = false; // the favoured bank comes before the bar code
        bool refusaNome = false;      // a failing name look-up of the favoured bank is not ignored
        bool avisaBanco = false;      // a favoured bank not found is told
        vcl::TEdit* codigo = nullptr;
        vcl::TRadioGroup* leiaute = nullptr;
        vcl::TLabel* rotuloCodigo = nullptr;
        vcl::TDBEdit* tipo = nullptr;
        vcl::TSpeedButton* pesquisaTipo = nullptr;
        vcl::TLabel* rotuloTipo = nullptr;
        vcl::TDBEdit* bancoFornecedor = nullptr;
        vcl::TSpeedButton* pesquisaBanco = nullptr;
        vcl::TLabel* nomeBanco = nullptr;
        vcl::TDBEdit* valorCampo = nullptr;
        vcl::TTabSheet* pagina = nullptr;
    };
    // The controls of a bank tab's page of bills with bar code.
    struct PaginaContas
    {
        int banco = 0;
        vcl::TRadioGroup* leiaute = nullptr;
        vcl::TDBEdit* codigo = nullptr;
        vcl::TDBEdit* blocos[4] = {};
        vcl::TDBDateEdit* vencimento = nullptr;
        vcl::TDBEdit* valor = nullptr;
        bool focoNoCodigo = false; // Banrisul and Sofisa: an incomplete first block goes back to the code
    };
    void LigaBoletos();
    // The slip or bills page the paying bank's tab shows is made ready.
    void PreparaPaginasBoleto();
    const PaginaBoleto* BoletoDoPagador() const;
    const PaginaContas* ContasDoPagador() const;
    QDate EmissaoTitulo() const;
    void SaiCodigoBarra(const PaginaBoleto& p);
    void EnterCodigoBarra(const PaginaBoleto& p);
    // The checks of leaving the edit (the favoured bank first, then length and check digits for the
    // forms of launching that settle slips); gives the text as read, or refuses it.
    QString ConfereCodigoBarra(const PaginaBoleto& p);
    const PaginaBoleto& BoletoDoCodigo(const char16_t* codigo) const;
    const PaginaContas& ContasDoCodigo(const char16_t* codigo) const;
    void TeclaCodigoBarra(const PaginaBoleto& p, int& key);
    void SaiTipoCodBar(const PaginaBoleto& p);
    void PesquisaTipoCodBar(const PaginaBoleto& p);
    void SaiBancoBoleto(const PaginaBoleto& p);
    void PesquisaBancoBoleto(const PaginaBoleto& p);
    void SaiCodBarraConta(const PaginaContas& p);
    void SaiBlocoConta(const PaginaContas& p, vcl::TDBEdit* bloco);

    // The GPS payment codes and the Citibank branches, as query texts.
    QString SQL_TipoDocUnb;
    QString SQL_FilialCitiBank;
    // The form of launching the newer banks' new-record routines handled last.
    QString V_ModalidadePagamento;

    void LigaBancosNovos();
    void LigaFormasLancamento();
    void LigaLeitor();
    void AtualizaCadastroFornecedor();
    // A column of the payables list's current payable; null when there is none.
    QVariant ColunaTitulo(const QString& nome) const;
    db::TQuery* Q_EmpresaLocal = nullptr;
    db::TQuery* Q_ParametroPerifericos = nullptr;
    // The dispatcher's branches of the banks with fixed forms of launching, and its closing steps.
    void DespachaBrasil(const QString& codigo);
    void DespachaSantander(const QString& codigo);
    void DespachaItau(const QString& codigo);
    void DespachaReal(const QString& codigo);
    void DespachaUnibanco(const QString& codigo);
    void DespachaPagFor(const QString& codigo);
    void DespachaBradesco(const QString& codigo);
    void DespachaCitibank(const QString& codigo);
    void PreencheFavorecido();
    void LimpaInss();
    void LimpaConta();
    void LimpaContribuinte();
    void DefaultsChavePix();
    // The pages of the older Bradesco PagFor and HSBC tabs, chosen from the stored form of launching.
    void MostraPaginaPagFor();
    void MostraPaginaHSBC();
    void MostraTabBanrisul();
    void MostraTabSafra();
    void MostraTabSofisa();
    void MostraTabSicoob();
    void MostraBoletoBancoNovo(vcl::TPageControl* controle, vcl::TTabSheet* pagina, int banco);
    void LimpaCamposBanrisul();
    void LimpaCamposSafra();
    void LimpaCamposSofisa();
    void LimpaCamposSicoob();
    // What the four routines of a new record share; false when the record is not being inserted.
    bool IniciaLimpaCampos();
    void PesquisaCodigoPagamentoInss(vcl::TDBEdit* edicao);
    void SaiCodigoPagamentoInss();
    QVariant PesquisaLista(vcl::TControl* edicao, const QString& sql, int resultado);
    const PaginaBoleto* BoletoDoBanco(int banco) const;
    std::vector<PaginaBoleto> boletos_;
    std::vector<PaginaContas> contas_;
    bool montandoGrid_ = false;
    bool reiniciandoLeiautes_ = false;
    // The bill's bar code before the user typed it: a code refused puts it back.
    QString codigoContaAntes_;
    // the reader wrote a bill's code that leaving its edit has not checked yet
    bool codigoContaLido_ = false;
    void GuardaCodigoContaAntes();
    std::vector<vcl::TTabSheet*> abas_;
    std::vector<PaginaPix> paginasPix_;
    std::vector<vcl::TEdit*> codigosBarra_;
    std::vector<vcl::TRadioGroup*> gruposLeiaute_;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;
