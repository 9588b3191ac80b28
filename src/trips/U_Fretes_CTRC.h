#pragma once
// The freight documents (CTRC) of one company issued in a period, by state, and the hub of the
// freight forms: the detail edits this list's current row through DS_Fretes, and the detail, the
// save rules and the title data read the list's company, company parameters and public fields.
// The trip detail uses it unshown, as the holder of one document it views.

#include "platform/db/DataSource.h"
#include "platform/textprint/RDprint.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/trips/FretesLista.h"

#include <QDate>

#include <memory>

class TF_Fretes_CTRC : public TF_EntryGrid2, public TFretesLista
{
    Q_OBJECT
public:
    explicit TF_Fretes_CTRC(vcl::TComponent* owner);
    ~TF_Fretes_CTRC() override;

    db::TQuery* Q_Fretes;
    std::unique_ptr<db::TUpdateSQL> upd_Fretes;
    db::TDataSource* DS_Fretes;
    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    db::TQuery* Q_Parametros;
    db::TQuery* Q_PropriedadeRural;
    // The document's payer and the freight title supplier are companies of the group.
    db::TQuery* Q_Verifica_Coligada;
    // The company generates receivables of outside payers and the document's payer is one.
    db::TQuery* Q_Terceiros;
    db::TQuery* Q_LiberaCTRC;
    // The manifest items of a document, and its manifests set to printed.
    db::TQuery* Q_Relatorio;
    db::TQuery* Q_Imprime;
    // The pre-printed CTRC form, and the cargo manifest's page.
    textprint::TRDprint RDprint1;
    textprint::TRDprint RDprint;

    vcl::TSpeedButton* B_Visualiza;
    vcl::TSpeedButton* B_Cancela;
    vcl::TSpeedButton* B_Libera;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* b_liberar_emissao;

    vcl::TPanel* Panel1;
    vcl::TLabel* Label1;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    vcl::TLabel* Label2;
    vcl::TAdrockDateTimeEdit* AdrockDateTimeEdit1;
    vcl::TLabel* Label3;
    vcl::TAdrockDateTimeEdit* AdrockDateTimeEdit2;
    vcl::TGroupBox* GroupBox1;
    vcl::TCheckBox* cbPendentes;
    vcl::TCheckBox* cbImpressos;
    vcl::TCheckBox* cbCancelados;
    vcl::TDBGrid* DBGrid1;

    // Prefill of a new document by a caller (none in this system sets them).
    bool Faturamento = false;
    bool editar_frete = false;
    QDate Emissao;
    int Empresa = 0;
    int Ent_Remetente = 0;
    int Tipo_Preco = 0;
    int Quem_Paga = 0;
    QString Especie;
    QString Placa;
    double Peso_Fatura = 0;
    double Total_Fatura = 0;
    double Qtd_Volumes = 0;
    double Peso_Frete = 0;
    // What the title data dialog gathers for the payable and the receivable.
    QString objeto_custo;
    QString observacao;
    QString empenho_pagar;
    QDate vencimento_pagar;
    QString objeto_custo_receber;
    QString especie_cobranca_receber;
    QString observacao_receber;
    QString empenho_receber;
    QDate vencimento_receber;
    bool Imprimir = false;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FiltrarTipo();
    // New, alter and delete: the detail made for the action and released after it.
    void B_NovoClick(QObject* Sender);
    void ExcluirFretes();
    void Q_FretesAfterScroll(db::TDataSet& DataSet);
    void Q_FretesAfterInsert(db::TDataSet& DataSet);
    void Q_FretesBeforePost(db::TDataSet& DataSet);
    void DBGrid1DrawColumnCell(vcl::TDBGrid& Sender, int Row, vcl::TColumn& Column, int State,
                               vcl::TCellStyle& Style);
    // Print (B_Print) and preview (B_Visualiza) on the pre-printed form.
    void B_PrintClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_LiberaClick(QObject* Sender);
    void b_liberar_emissaoClick(QObject* Sender);
    // A new cargo manifest, and the current document's manifest printed.
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    // Invoices the selected documents; unless the situation stays, they become printed.
    void GeraNotaFrete(bool SituacaoPermanece);
    // The title data of the current document: true when the dialog was shown and accepted; a
    // refusal ends with its message and a silent abort.
    bool VerificaDadosTitulo();
    // The page of the current document on RDprint1.
    void ImprimeFrete();
    // Reads the freight parameters of a company into Q_Parametros.
    void AbreParametros(const QVariant& codigoEmpresa);
    // Reopens Q_Verifica_Coligada and Q_Terceiros for the current document.
    void VerificaPagador();
    // The key of the company box.
    QVariant EmpresaLista() const override;
    // A parameter of the company read, null when it has none.
    QVariant Parametro(const QString& campo) const override;

    db::TQuery& ConsultaFretes() override { return *Q_Fretes; }
    db::TDataSource& FonteFretes() override { return *DS_Fretes; }
    db::TQuery& PropriedadeRural() override { return *Q_PropriedadeRural; }
    std::optional<TFaturamentoFrete> PreenchimentoFatura() const override
    {
        if (!Faturamento) return std::nullopt;
        return TFaturamentoFrete{Emissao, Empresa,     Ent_Remetente, Tipo_Preco,  Quem_Paga, Especie,
                                 Placa,   Peso_Fatura, Total_Fatura,  Qtd_Volumes, Peso_Frete};
    }

private:
    void build();
    void buildConsultas();
    // The selected documents' bookmarks, in selection order; a message and a silent abort when none.
    QList<db::TBookmark> Selecionados(const QString& mensagem);
    // One anonymous block of the freight package for the current document, committed by itself.
    void ExecutaPacote(const QString& chamada);
    // The group and outside-payer decisions of the title data check.
    bool coligada_ = false;
    bool terceiros_ = false;
    // The detail's page and control that hold a field the save refuses: message, page, focus, abort.
    [[noreturn]] void Recusa(const QString& mensagem, vcl::TMsgDlgType tipo, int pagina,
                             const QString& campo);
};

extern TF_Fretes_CTRC* F_Fretes_CTRC;
