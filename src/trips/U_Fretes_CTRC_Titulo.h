#pragma once
// The data of the payable and the receivable a freight document's printing generates: cost
// objects, ledger codes, collection species, due dates and observations. It reads its defaults from
// the freight list and writes the choices back into the list's public fields, never to the
// database.

#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Filter.h"

#include <QVariantMap>

class TF_Fretes_CTRC;
namespace db {
class TQuery;
}

class TF_Fretes_CTRC_Titulo : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Fretes_CTRC_Titulo(vcl::TComponent* owner);
    ~TF_Fretes_CTRC_Titulo() override;

    // 1: the ledger codes are accounts of a unified chart; otherwise commitments.
    int plano_contas_unificado = 0;

    vcl::TPanel* Panel1;
    vcl::TGroupBox* GroupBox1;
    vcl::TEdit* Edit1;
    vcl::TLabel* Label2;
    vcl::TSpeedButton* SpeedButton17;
    vcl::TMemo* Memo1;
    vcl::TLabel* Label8;
    vcl::TDateEdit* Vencimento_Pagar;
    vcl::TEdit* Edit5;
    vcl::TLabel* Label13;
    vcl::TSpeedButton* SpeedButton4;

    vcl::TPanel* Panel2;
    vcl::TGroupBox* GroupBox2;
    vcl::TEdit* Edit2;
    vcl::TLabel* Label4;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TEdit* Edit3;
    vcl::TLabel* Label6;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TDateEdit* Vencimento_Receber;
    vcl::TMemo* Memo2;
    vcl::TEdit* Edit4;
    vcl::TLabel* Label10;
    vcl::TLabel* Label11;
    vcl::TSpeedButton* SpeedButton3;

    db::TQuery* Q_Parametro_Receber;
    db::TQuery* Q_FreteCTRC;
    // Stays open after the dialog closes: the caller reads inclui_titulo_pagar.
    db::TQuery* Q_NaturezaCarga;
    db::TQuery* Q_ContaContabil;

    void FormShow(QObject* Sender);
    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;
    // The account of a ledger code decides the side's cost object: "P" payable, "R" receivable.
    void verifica_conta_contabil(double codigo_empenho, const QString& tipo);
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void Edit4Exit();
    void Edit5Exit();
    void VencimentoExit(vcl::TDateEdit* vencimento);

private:
    void build();
    void buildConsultas();
    TF_Fretes_CTRC& Lista() const;
    void Descricao(vcl::TEdit* edit, vcl::TLabel* rotulo, const QString& tabela, const QString& chave);
    void Empenho(vcl::TEdit* edit, vcl::TLabel* rotulo, const QString& tipo);
    // A value the cargo nature fixes goes into its edit, locked with its search button.
    void Fixa(vcl::TEdit* edit, vcl::TSpeedButton* botao, const QVariant& valor);
    // The search dialog over the statement; a choice goes into the edit and its exit runs.
    void Pesquisa(vcl::TEdit* edit, const QString& sql, int chave, int inicio, const QVariantMap& valores);
    void PesquisaObjetoCusto(const QString& tipo);
    void PesquisaEmpenho(vcl::TEdit* edit);
    void Altura(int altura);
};

extern TF_Fretes_CTRC_Titulo* F_Fretes_CTRC_Titulo;
