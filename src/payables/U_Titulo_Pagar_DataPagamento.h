#pragma once
// The payment receipts of payable titles: the dialog that asks the payment date ("Informe a
// data"), the receipts' statements and the six layouts chosen by the configuration column
// IMPRIME_RECIBO_PAGAR. The caller hands the titles' keys (NIMBO.CLAUSULA_IN key 0) and the
// company of its current title; one receipt is printed per payee, listing all its titles.

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/data/Extenso.h"
#include "src/forms/base/C_Filter.h"
#include "src/payables/RelatorioRecibo.h"

#include <QList>

#include <memory>

class TF_Titulo_Pagar_DataPagamento : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_DataPagamento(vcl::TComponent* owner);
    ~TF_Titulo_Pagar_DataPagamento() override;

    vcl::TLabel* Label1;
    vcl::TDateEdit* data_pagamento;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Cancela1;

    // 'S': the receipt of the values settled by the payment transactions of keys 99 and 12.
    QString v_lista_valor_liquidado;
    // The figure of layouts C and D, computed while they print.
    double v_valor_titulo = 0;
    TExtenso Extenso1;

    db::TQuery* Q_Empresa_Report;
    db::TQuery* Q_Firma;
    db::TQuery* Q_Recibo;
    db::TQuery* Q_HistoricoPagamento;
    db::TQuery* Q_Pagamento;
    db::TQuery* Q_FormaPagamento;
    db::TQuery* Q_Recibo_layoutA;

    rpt::TppDBPipeline ppRecibo{QStringLiteral("ppRecibo")};
    rpt::TppDBPipeline ppReciboLayoutA{QStringLiteral("ppReciboLayoutA")};
    rpt::TppReport ppReport1; // B
    rpt::TppReport ppReport2; // C
    rpt::TppReport ppReport3; // D
    rpt::TppReport ppReport4; // A
    rpt::TppReport ppReport5; // E
    rpt::TppReport ppRLayout_F;
    // The copies of each layout: two on the page of B, C, E and F.
    std::unique_ptr<TViaRecibo> viaB[2], viaC[2], viaD, viaE[2], viaF[2];
    // Layout A's texts.
    rpt::TppLabel* ppExtensoA = nullptr;
    rpt::TppLabel* ppVencimentoA = nullptr;

    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;
    void FormCreate(QObject* Sender);
    void Q_ReciboBeforeOpen(db::TDataSet& DataSet);
    void Q_FormaPagamentoBeforeOpen(db::TDataSet& DataSet);

    void ppDetailBand3BeforePrint();      // B
    void ppDetailBand1BeforePrint();      // C
    void ppGroupHeaderBand2BeforePrint(); // D
    void ppDetailBand5BeforePrint();      // E
    void ppDetailBand6BeforePrint();      // F
    void ppGroupHeaderBand4BeforePrint(); // A

    // The layout configured: "LAYOUT_B" .. "LAYOUT_F", anything else A.
    static QString LayoutConfigurado();
    // The latest day the title was paid by a paying settlement of kind B, C or D; null when never.
    static QDate UltimoPagamento(double sequencialTitulo);

    // The printing procedure: the titles' keys under key 0, the company block of `empresa`, the
    // configured layout, the date asked for layouts C and D (from the latest payment of the current
    // title `chaveAtual`), the payment check, and the report to the preview (`tela`, the receipt
    // button) or to the printer. Refusals abort silently after their message.
    void Imprime(const QList<double>& chaves, double empresa, double chaveAtual, const QString& numeroAtual,
                 bool tela, vcl::TComponent* dono);
    // The company block and the company of the declaration.
    void AbreEmpresa(double empresa);
    // Q_Pagamento for a payee.
    void AbrePagamento(double codigoFornecedor);
    // A report of the form to the preview or the printer; the preview is released in any case.
    static void ImprimeRelatorio(rpt::TppReport& r, bool tela, vcl::TComponent* dono);

    // The company block of the receipts, from Q_Empresa_Report and Q_Firma.
    TDadosViaRecibo DadosEmpresa(bool estiloF = false) const;
    TDadosViaRecibo DadosDoHistorico(int descricoes, int observacoes);
    // The payment-history texts of a payee (or title) on the payment date: phrase, net total and
    // descriptions, and the observations with the titles beside them.
    struct Historico
    {
        bool temLinhas = false;
        QString referente;
        double total = 0;
        QStringList descricoes, observacoes, titulos;
    };
    static Historico LeHistorico(db::TQuery& q, int maxDescricoes, int maxObservacoes);

private:
    void build();
    void buildConsultas();
    void buildRelatorios();
    QDate dataVinculada() const;
    void preencheB(TViaRecibo* vias[2], bool estiloF);
    bool logoCarregado_ = false;
};

extern TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento;

// Statement texts the advance's receipts share with these.
namespace recibo {
// The payments of the titles that `filtro` selects (P. payments, F. invoice payments, T. the title)
// on :DATA, of the settlement kinds B, C and D of a paying type, with their descriptions.
QString SqlHistorico(const QString& filtro);
// The payee's name, address, city, state, number and phone (a client's or a supplier's) of T.
QString SqlFavorecido();
extern const QString kTabelasFavorecido;
extern const QString kJuncaoFavorecido;
// The company block of the receipts (:CODIGO_EMPRESA); with the formatted CNPJ and registration.
QString SqlEmpresa(bool formatada);
// The company block and the payer of the declaration from those statements.
TDadosViaRecibo DadosEmpresa(db::TDataSet& empresa, db::TDataSet& firma, bool estiloF = false);
} // namespace recibo
