#pragma once
// The error form: the application's exception handler. It shows the text the database's error
// package gives for a raw message, keeps the raw message for the technical copy, and sends the
// messages of the online accounting check to the list of accounting inconsistencies.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_Form5.h"

#include <exception>

class TF_Erro : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_Erro(vcl::TComponent* owner);

    vcl::TImage* Image1;
    vcl::TImage* Image2;
    vcl::TMemo* Memo1;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Copiarinformaestcnicas1;
    vcl::TMenuItem* Fechar1;

    // The raw message of the last translated exception.
    QString sMensagemTecnica;

    // The application's exception handler.
    void Translate(QObject* Sender, const std::exception& E);
    void SpeedButton1Click(QObject* Sender);
    void Copiarinformaestcnicas1Click(QObject* Sender);

    // The text of an exception as the user's code raised it.
    static QString MessageOf(const std::exception& e);

private:
    void build();
    void FitToText();
    void ProcessaInconsistenciaContabil();
};

// The accounting inconsistencies the server recorded for the session, listed with their count and
// printed; the print button is enabled once the report library has registered the print.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(vcl::TComponent* owner);

    db::TQuery* Q_Inconsistencia;
    db::TDataSource* DS_Inconsistencia;
    vcl::TcxGrid* cxGrid1;
    vcl::TcxGridDBTableView* cxGrid1DBTableView1;
    vcl::TToolButton* ToolButton1;
    vcl::TToolButton* B_Imprime;

    // What the printed list's header shows: the company's name and the period (the day of listing).
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);

private:
    void build();
};

extern TF_Erro* F_Erro;
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
