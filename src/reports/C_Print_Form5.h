#pragma once
// The base of the small option screens from which a report is previewed or printed: a toolbar of
// view, print, export, send and close. It runs the descendant's view and print handlers behind a
// guard, so that a second click while a report is being produced is refused.

#include "platform/db/DataSet.h"
#include "platform/lang/Translation.h"
#include "platform/report/Report.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/xls/XLSReadWriteII.h"

class TF_Print_Form5 : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(vcl::TComponent* owner);

    vcl::TPanel* Panel_ToolBar;
    vcl::TToolBar* ToolBar1;
    vcl::TSpeedButton* B_Visualiza;
    vcl::TSpeedButton* B_Imprime;
    vcl::TSpeedButton* B_Exportar;
    vcl::TSpeedButton* B_Envia;
    vcl::TSpeedButton* B_Sair;
    vcl::TPrintDialog* PrintDialog1;
    lang::TsiLang* siLang_F_Print_Form5;
    xls::TXLSReadWriteII XLS;
    QWidget* ClientArea; // where a descendant lays out its options

    // For descendants; the base itself does not read them.
    db::TQuery* MainTable = nullptr;
    rpt::TppReport* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Empty: a descendant binds its own handlers of these names to the buttons before creation ends.
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

    // The report in the preview window; the window is released also when the report fails.
    void Preview(QObject* Sender, rpt::TppReport& Report);

    // The export dialog over the query and the report.
    void exportar_relatorio(db::TQuery* Q_Registro, rpt::TppReport* ppRelatorio, int NumeroTotalColunas);
    void exportar_excel2(db::TDataSet& Q_Registro, const QString& caminho);
    void exportar_pdf(rpt::TppReport& ppRelatorio, const QString& caminho);
    // Every column up to NumeroTotalColunas (0: all), each value as a number when its text reads as
    // one, else as a date when it reads as one, else as text; text of digits only stays text.
    void exportar_excel(db::TDataSet& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void AbrePlanilha(const QString& Arquivo);

private:
    void build();
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void executaGuardado(const vcl::TNotifyEvent& evento, QObject* Sender);

    bool BotaoClicado = false;
    vcl::TNotifyEvent EventoVisualizaFilho;
    vcl::TNotifyEvent EventoImprimeFilho;
};

extern TF_Print_Form5* F_Print_Form5;
