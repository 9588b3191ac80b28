#pragma once
// The export dialog: the format (a spreadsheet of the query's rows, or the report as a PDF file)
// and the target file, written by "Sa&lvar" through a hidden report screen of its own.

#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Consult_Form5.h"
#include "src/reports/C_Print_Form5.h"

class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TComboBox* cxComboFormaExportar;
    vcl::TLabel* Label11;
    vcl::TEdit* caminho;
    vcl::TSpeedButton* b_arquivo;
    vcl::TSaveDialog* SaveDialog1;

    // Set by the opener.
    db::TQuery* Q_Registro = nullptr;
    rpt::TppReport* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void b_arquivoClick(QObject* Sender);

private:
    void build();
};

extern TF_RelatorioExportar* F_RelatorioExportar;
