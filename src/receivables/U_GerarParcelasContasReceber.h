#pragma once
// The instalment generator of the receivable title detail: copies the title open in the detail as
// many times as asked, each copy with the next instalment number, its own due date and the same
// value. The series is written in one transaction: all of its instalments or none.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form.h"

#include <QDate>

#include <functional>

class TF_GerarParcelasContasReceber : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_GerarParcelasContasReceber(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TAdrockRadioGroup* AdrockRadioGroup1;
    vcl::TLabel* Label2;
    vcl::TEdit* Edit2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TLabel* Label7;
    vcl::TLabel* Label6;
    vcl::TDBText* DBText1;
    vcl::TLabel* Label5;
    vcl::TLabel* Label8;
    vcl::TSpeedButton* B_OK;

    // The number given to the last instalment of the last run.
    QString v_numero_titulo;
    // The key of the last instalment created by the last run; 0 when none was.
    double v_new_sequencial = 0;

    // What the receivable title detail hands over before showing the generator: the list's main
    // query, whose current row is the title (CHAVE, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO,
    // CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, VALOR); the detail's save, for a title
    // with unsaved changes; and the original due date as the detail's date edit shows it (the row's
    // DATA_VENCIMENTO_ORIGINAL when unset or empty).
    db::TQuery* Q_Titulo_Receber = nullptr;
    std::function<void()> GravaTitulo;
    std::function<QDate()> DataVencimentoTitulo;
    // The contract whose value (field VALOR) the instalments must add up to, in contract mode
    // (Label6 shown).
    db::TDataSource* DS_Contrato;

    void FormShow(QObject* Sender);
    void AdrockRadioGroup1Click(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void B_OKClick(QObject* Sender);

private:
    void build();
    bool ModoContrato() const;
    double ValorTitulo() const;
    // The instalments in cents against the contract's value; false, with the message, when they differ.
    bool ConfereContrato(qint64 parcelas);
    void GeraParcelas(int copias, int dias);
};

extern TF_GerarParcelasContasReceber* F_GerarParcelasContasReceber;

// A title number taken apart around the company's instalment separator: "123/2" or "123-2" gives
// prefix 123 and instalment 2, "123-2-A" also suffix A; a number without separator has no prefix
// and is all instalment.
struct TNumeroTituloParcela
{
    QString Prefixo;
    QString Parcela;
    QString Sufixo;
};
TNumeroTituloParcela DecompoeNumeroTitulo(const QString& numeroTitulo, const QString& separador);
