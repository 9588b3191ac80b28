#pragma once
// The preview window of the banded reports: the report viewer with paging, a page-number field,
// a zoom list, printing and a status line.

#include "platform/report/Viewer.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TF_Preview : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_Preview(vcl::TComponent* owner);

    // Shows the report modally; returns when the window closes. Errors of the report reach the
    // caller, which still releases the window.
    void Execute(rpt::TppReport& report);

    rpt::TppViewer* ppViewer1;
    vcl::TPanel* Panel1;
    vcl::TLabel* L_Status;
    vcl::TSpeedButton* B_Sair;
    vcl::TSpeedButton* B_Imprime;
    // Saves every page of the report as a PDF file.
    vcl::TSpeedButton* B_Salva;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TSpeedButton* SpeedButton4;
    vcl::TSpeedButton* SpeedButton5;
    vcl::TSpeedButton* SpeedButton6;
    vcl::TNumEdit* NumEdit1;
    vcl::TComboBox* AdrockComboBox1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Imprime1;
    vcl::TMenuItem* IrParaPagina1;
    vcl::TMenuItem* Zoom1;
    vcl::TMenuItem* Sair1;

    void FormShow(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void B_ImprimeClick(QObject* Sender);
    void B_SalvaClick(QObject* Sender);
    void B_SairClick(QObject* Sender);

private:
    void build();
    void goToFieldPage();
    bool Executed = false;
    // The report shown asks for the whole page in view instead of the page's width.
    bool paginaInteira_ = false;
};

extern TF_Preview* F_Preview;

// The print dialog for the report: the printer and copies chosen go into its printer setup, and,
// when permiteArquivo, the PDF file chosen instead of a printer ("Print to File"). False when the
// user cancelled.
bool EscolheImpressora(rpt::TppReport& report, bool permiteArquivo);

// The report in a preview window owned by the application (F_Preview), released afterwards, also
// when the report fails.
void VisualizaRelatorio(rpt::TppReport& report);
