#pragma once
// The instalment generator of the payable detail: from the payable open in the detail it creates
// as many further payables as asked, each with the next instalment number, a due date by one of
// three rules, the payable's value (the last one of an entry invoice's payable takes what the
// invoice still lacks) and the payable's cost lines adjusted to that value; the origin is kept or
// turned into a forecast for another local company and issue date. The series is written in one
// transaction: all of its instalments with their cost lines, or none.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form.h"

#include <QDate>

class TF_Titulo_Pagar_Detalhe;
class TTituloPagarLista;

class TF_GerarParcelasContasPagar : public TF_Single_Form
{
    Q_OBJECT
public:
    // Bound for its life to the detail that creates it and to that detail's list, whose current
    // payable is the source of every instalment.
    TF_GerarParcelasContasPagar(vcl::TComponent* owner, TF_Titulo_Pagar_Detalhe& detalhe,
                                TTituloPagarLista& lista);

    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TAdrockRadioGroup* AdrockRadioGroup1;
    vcl::TLabel* Label2;
    vcl::TcxDateEdit* cxDateEdit1;
    vcl::TNumEdit* edtDiaFixo;
    vcl::TEdit* Edit2;
    vcl::TLabel* Label4;
    vcl::TLabel* Label7;
    vcl::TcxRadioGroup* cxRadioGroup1;
    vcl::TPanel* Panel2;
    vcl::TLabel* Label9;
    vcl::TEdit* EditEmpresaLocal;
    vcl::TSpeedButton* B_Local;
    vcl::TLabel* Label10;
    vcl::TLabel* Label11;
    vcl::TcxDateEdit* cxDateEdit2;
    vcl::TSpeedButton* B_OK;
    // A contract's totals, which the payable detail hides.
    vcl::TLabel* Label5;
    vcl::TLabel* Label6;
    vcl::TLabel* Label8;
    vcl::TDBText* DBText1;

    // The key of the last instalment created; 0 after the showing and when a run wrote nothing.
    double v_new_sequencial = 0;
    // The number of the last instalment created.
    QString v_numero_titulo;

    void FormShow(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void AdrockRadioGroup1Click(QObject* Sender);
    void cxRadioGroup1Click(QObject* Sender);
    void B_LocalClick(QObject* Sender);
    void EditEmpresaLocalExit(QObject* Sender);
    void EditEmpresaLocalKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_OKClick(QObject* Sender);
    // The source's cost lines copied to the instalment `novo`, adjusted so that they add up to its
    // value to the cent; nothing when the instalment has lines already.
    void CopiaCustoParcela(double valor, double novo, double origem);

private:
    void build();
    bool Previsao() const;
    // The due date of instalment i (from 1), the previous one given.
    QDate Vencimento(int i, const QDate& anterior, int dias);
    TF_Titulo_Pagar_Detalhe& detalhe_;
    TTituloPagarLista& lista_;
};

extern TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar;

// A payable's number read for its instalments, each "/" taken as "-": the text before the first
// "-", the instalment between the first and the second (the whole number without "-"; "1" when
// empty) and the original text after the second.
struct TPartesNumeroParcela
{
    QString Prefixo;
    QString Parcela;
    QString Sufixo;
};
TPartesNumeroParcela PartesNumeroParcela(const QString& numero);
// The instalment that follows the number's own: its instalment plus one, or 1 when it is no integer.
qint64 ProximaParcela(const TPartesNumeroParcela& partes);
// Prefix, "-", the instalment, and "/" with the suffix when there is one.
QString NumeroParcela(const TPartesNumeroParcela& partes, qint64 parcela);
