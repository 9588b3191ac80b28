/*
 * Builds the option window with its toolbar and puts one guarded path between the view and print
 * buttons and the handlers that produce a report. FormCreate takes whatever handlers the buttons
 * have at that moment and puts its own in their place, so a descendant must bind its handlers
 * before then. A click then passes through executaGuardado, where one flag shared by both buttons
 * refuses a second run. The remaining methods hand reports and queries on to the preview and
 * export routines.
 */
#include "src/reports/C_Print_Form5.h"

#include "platform/vcl/Application.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/C_Layout.h"
#include "src/reports/Exportacao.h"
#include "src/reports/U_Preview.h"
#include "src/reports/U_RelatorioExportar.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Print_Form5* F_Print_Form5 = nullptr;

TF_Print_Form5::TF_Print_Form5(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_Print_Form5::FormCreate)
        .OnShow(&TF_Print_Form5::FormShow)
        .OnKeyPress(&TF_Print_Form5::FormKeyPress);
}

void TF_Print_Form5::build()
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    SetCaption(QStringLiteral("Relatorio"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    // Lets the form receive keys before the focused control, which FormKeyPress needs in order to
    // handle Enter for all the controls.
    KeyPreview = true;

    const TLayoutBase base = CriaLayoutBase(this, false);
    Panel_ToolBar = base.Panel_ToolBar;
    ToolBar1 = base.ToolBar1;
    ClientArea = base.ClientArea;
    auto estilo = [](TSpeedButton& b) {
        b.SetFlat(true);
        b.setFixedSize(70, 26);
        b.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    };
    ui::Add(ToolBar1,
            {
                UI_MAKE(B_Visualiza, u"&Visualiza"_s).Hint(u"Exibir o relatório em vídeo"_s).Set(estilo),
                UI_MAKE(B_Imprime, u"&Imprime"_s).Hint(u"Imprimir o relatório"_s).Set(estilo),
                UI_MAKE(B_Exportar, u"E&xportar"_s).Hint(u"Exportar"_s).Set(estilo).Visible(false),
                UI_MAKE(B_Envia, u"&Envia"_s).Hint(u"Enviar E-mail"_s).Set(estilo).Visible(false),
                UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Fechar a janela"_s).Set(estilo),
            });

    PrintDialog1 = new TPrintDialog(this, QStringLiteral("PrintDialog1"));
    PrintDialog1->AllowPages = true;
    XLS.Version = xls::xvExcel2007;

    siLang_F_Print_Form5 = new lang::TsiLang(this, QStringLiteral("siLang_F_Print_Form5"));
    auto& t = *siLang_F_Print_Form5;
    t.AddCaption(QStringLiteral("B_Visualiza"),
                 {QStringLiteral("&Visualiza"), QStringLiteral("&Visualiza"), QStringLiteral("&View")});
    t.AddCaption(QStringLiteral("B_Imprime"),
                 {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    t.AddCaption(QStringLiteral("B_Exportar"),
                 {QStringLiteral("E&xportar"), QStringLiteral("E&xportar"), QStringLiteral("E&xport")});
    t.AddCaption(QStringLiteral("B_Envia"),
                 {QStringLiteral("&Envia"), QStringLiteral("&Envía"), QStringLiteral("S&end")});
    t.AddCaption(QStringLiteral("B_Sair"),
                 {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    // With the library module present, the translator is attached to its dispatcher; without it
    // there is none to attach to, and the captions are applied directly.
    if (DataModule_Library)
        t.SetDispatcher(DataModule_Library->siLangDispatcher_Main);
    else
        t.Apply();

    B_Visualiza->OnClick = Method(this, &TF_Print_Form5::B_VisualizaClick);
    B_Imprime->OnClick = Method(this, &TF_Print_Form5::B_ImprimeClick);
    B_Sair->OnClick = Method(this, &TF_Print_Form5::B_SairClick);
}

void TF_Print_Form5::B_VisualizaClick(QObject*)
{
}

void TF_Print_Form5::B_ImprimeClick(QObject*)
{
}

void TF_Print_Form5::B_SairClick(QObject*)
{
    Close();
}

void TF_Print_Form5::FormCreate(QObject*)
{
    Application->ProcessMessages();
    // The handlers are saved before the buttons are redirected. In the opposite order the saved
    // event would be ExecutaVisualiza itself, and a click would call back into the guard and
    // abort. A handler assigned to a button after this point replaces the guarded one and runs
    // without it.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = Method(this, &TF_Print_Form5::ExecutaVisualiza);
    B_Imprime->OnClick = Method(this, &TF_Print_Form5::ExecutaImprime);
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject*)
{
}

void TF_Print_Form5::ExecutaVisualiza(QObject* Sender)
{
    executaGuardado(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaImprime(QObject* Sender)
{
    executaGuardado(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::executaGuardado(const vcl::TNotifyEvent& evento, QObject* Sender)
{
    // Taking the focus away lets the field being edited finish its exit handling before the report
    // handler reads the options; a speed button doesn't take the focus by itself.
    SetActiveControl(nullptr);
    // Tested before the guard object exists: if a refused click had already created it, the Abort
    // would clear the flag of the report still running. As the flag is shared, printing is refused
    // also while a view is being produced.
    if (BotaoClicado) {
        Abort();
    }
    BotaoClicado = true;
    struct Libera
    {
        bool& b;
        // Clears the flag also when the report fails or aborts; otherwise both buttons would
        // refuse every later click.
        ~Libera() { b = false; }
    } libera{BotaoClicado};
    // An event may be unassigned, and the click then does nothing.
    if (evento) {
        evento(Sender);
    }
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key)
{
    // Enter: a data grid's next column, wrapping; a memo keeps it; elsewhere the next control
    EnterAsTab(Key, true);
}

void TF_Print_Form5::Preview(QObject*, rpt::TppReport& Report)
{
    VisualizaRelatorio(Report);
}

void TF_Print_Form5::exportar_relatorio(db::TQuery* Q_Registro, rpt::TppReport* relatorio,
                                        int NumeroTotalColunas)
{
    Application->CreateForm(F_RelatorioExportar);
    struct Libera
    {
        // Releases the dialog and empties its global also when ShowModal throws. The query, report
        // and column count are set before the dialog is shown because it works on them.
        ~Libera() { FreeAndNil(F_RelatorioExportar); }
    } libera;
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = relatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->ShowModal();
}

// The leading :: picks the free function of the same name. Without it the method would call itself
// without end; the same holds for the wrappers below.
void TF_Print_Form5::exportar_excel2(db::TDataSet& Q_Registro, const QString& arquivo)
{
    ::exportar_excel2(Q_Registro, arquivo);
}

void TF_Print_Form5::exportar_pdf(rpt::TppReport& relatorio, const QString& arquivo)
{
    ::exportar_pdf(relatorio, arquivo);
}

void TF_Print_Form5::exportar_excel(db::TDataSet& Q_Registro, const QString& arquivo, int NumeroTotalColunas)
{
    ::exportar_excel(Q_Registro, arquivo, NumeroTotalColunas);
}

void TF_Print_Form5::AbrePlanilha(const QString& Arquivo)
{
    ::AbrePlanilha(Arquivo);
}
