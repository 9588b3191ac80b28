#include "src/reports/U_Preview.h"

#include "platform/report/Render.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Preview* F_Preview = nullptr;

TF_Preview::TF_Preview(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Preview::FormShow);
}

void TF_Preview::build()
{
    setObjectName(QStringLiteral("F_Preview"));
    SetCaption(QStringLiteral("Visualização"));
    Position = poScreenCenter;
    TPanel* barra = nullptr;
    TPanel* paginacao = nullptr;
    TPanel* zoom = nullptr;
    auto plano = [](TSpeedButton& b) { b.SetFlat(true); };
    ui::Lay(
        this,
        ui::Column(
            {0, 0, 0, 0}, 0,
            {
                ui::Make(barra, u"Panel_ToolBar"_s)
                    .Holds(ui::Row(
                        {4, 2, 4, 2}, -1,
                        {
                            UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Fechar a janela"_s).Set(plano),
                            UI_MAKE(B_Imprime, u"&Imprime"_s).Hint(u"Imprimir o relatório"_s).Set(plano),
                            UI_MAKE(B_Salva, u"Sa&lva"_s)
                                .Hint(u"Salvar o relatório em arquivo PDF"_s)
                                .Set(plano),
                            ui::Make(paginacao, u"Panel_Paginacao"_s, u"Paginação"_s)
                                .Holds(ui::Row({2, 2, 2, 2}, -1,
                                               {
                                                   UI_MAKE(SpeedButton3, u"|<"_s)
                                                       .Hint(u"Primeira página"_s)
                                                       .Set(plano)
                                                       .OnClick([this](QObject*) { ppViewer1->FirstPage(); }),
                                                   UI_MAKE(SpeedButton4, u"<"_s)
                                                       .Hint(u"Página anterior"_s)
                                                       .Set(plano)
                                                       .OnClick([this](QObject*) { ppViewer1->PriorPage(); }),
                                                   UI_MAKE(NumEdit1)
                                                       .Width(70)
                                                       .Hint(u"Ir para a página ..."_s)
                                                       .Set([](TNumEdit& e) {
                                                           e.SetDecimals(0);
                                                           e.SetThousandSeparator(true);
                                                           e.setAlignment(Qt::AlignCenter);
                                                       }),
                                                   UI_MAKE(SpeedButton5, u">"_s)
                                                       .Hint(u"Próxima página"_s)
                                                       .Set(plano)
                                                       .OnClick([this](QObject*) { ppViewer1->NextPage(); }),
                                                   UI_MAKE(SpeedButton6, u">|"_s)
                                                       .Hint(u"Última página"_s)
                                                       .Set(plano)
                                                       .OnClick([this](QObject*) { ppViewer1->LastPage(); }),
                                               })),
                            ui::Make(zoom, u"Panel_Zoom"_s, u"Zoom"_s)
                                .Holds(ui::Row({2, 2, 2, 2}, -1,
                                               {
                                                   UI_MAKE(AdrockComboBox1, csDropDownList)
                                                       .Hint(u"Zoom"_s)
                                                       .Set([](TComboBox& c) {
                                                           c.SetItems(
                                                               {u"Largura da Página"_s, u"Página Inteira"_s,
                                                                u"Tamanho Normal"_s, u"10%"_s, u"25%"_s,
                                                                u"50%"_s, u"75%"_s, u"100%"_s, u"150%"_s});
                                                       }),
                                               })),
                            ui::Stretch(),
                        })),
                UI_MAKE(ppViewer1).Stretch(1).Set([](rpt::TppViewer& v) {
                    v.DeadSpace = 30;
                    v.SetZoomSetting(rpt::zsPageWidth);
                    v.setBackgroundRole(QPalette::Dark);
                }),
                UI_MAKE(Panel1).Holds(
                    ui::Row({6, 2, 6, 2}, -1,
                            {
                                UI_MAKE(L_Status, u"..."_s).Set([](TLabel& l) { l.SetFontBold(true); }),
                            })),
            }));

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = new TMenuItem(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                             TextToShortCut(QStringLiteral("Ctrl+P")));
    new TMenuItem(PopupMenu1, QStringLiteral("N1"), QStringLiteral("-"));
    IrParaPagina1 =
        new TMenuItem(PopupMenu1, QStringLiteral("IrParaPagina1"), QStringLiteral("Ir para página ..."),
                      TextToShortCut(QStringLiteral("Ctrl+G")));
    Zoom1 = new TMenuItem(PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                          TextToShortCut(QStringLiteral("Ctrl+Z")));
    new TMenuItem(PopupMenu1, QStringLiteral("N2"), QStringLiteral("-"));
    Sair1 = new TMenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"),
                          TextToShortCut(QStringLiteral("Esc")));
    SetPopupMenu(PopupMenu1);

    B_Sair->OnClick = Method(this, &TF_Preview::B_SairClick);
    Sair1->OnClick = Method(this, &TF_Preview::B_SairClick);
    B_Imprime->OnClick = Method(this, &TF_Preview::B_ImprimeClick);
    B_Salva->OnClick = Method(this, &TF_Preview::B_SalvaClick);
    Imprime1->OnClick = Method(this, &TF_Preview::B_ImprimeClick);
    IrParaPagina1->OnClick = [this](QObject*) { NumEdit1->SetFocus(); };
    Zoom1->OnClick = [this](QObject*) { AdrockComboBox1->SetFocus(); };
    AdrockComboBox1->OnChange = Method(this, &TF_Preview::AdrockComboBox1Change);
    NumEdit1->OnEnter = Method(this, &TF_Preview::NumEdit1Enter);
    NumEdit1->OnExit = Method(this, &TF_Preview::NumEdit1Exit);
    NumEdit1->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { NumEdit1KeyDown(s, k, m); };
    ppViewer1->OnPageChange = [this] { ppViewer1PageChange(); };
    ppViewer1->OnStatusChange = [this] { ppViewer1StatusChange(); };
}

void TF_Preview::Execute(rpt::TppReport& report)
{
    ppViewer1->SetReport(&report);
    ppViewer1->Regenerate();
    NumEdit1->SetValue(1);
    const rpt::TppPreviewSetup& janela = report.PreviewSetup;
    paginaInteira_ = janela.WholePage;
    SetCaption(janela.CaptionFromTitle && !report.Title.isEmpty() ? report.Title
                                                                  : QStringLiteral("Visualização"));
    if (janela.Maximized || janela.Width <= 0 || janela.Height <= 0) {
        SetWindowState(wsMaximized);
    } else {
        SetWindowState(wsNormal);
        resize(janela.Width, janela.Height);
    }
    ShowModal();
}

void TF_Preview::FormShow(QObject*)
{
    Executed = false;
    AdrockComboBox1->SetItemIndex(paginaInteira_ ? 1 : 0);
    ppViewer1->SetZoomSetting(paginaInteira_ ? rpt::zsWholePage : rpt::zsPageWidth);
}

void TF_Preview::AdrockComboBox1Change(QObject*)
{
    const QString t = AdrockComboBox1->Text();
    if (t == QStringLiteral("Largura da Página")) {
        ppViewer1->SetZoomSetting(rpt::zsPageWidth);
    } else if (t == QStringLiteral("Página Inteira")) {
        ppViewer1->SetZoomSetting(rpt::zsWholePage);
    } else if (t == QLatin1String("Tamanho Normal")) {
        ppViewer1->SetZoomSetting(rpt::zs100Percent);
    } else {
        ppViewer1->SetZoomPercentage(QString(t).remove(QLatin1Char('%')).toInt());
    }
    NumEdit1->SetFocus();
}

void TF_Preview::NumEdit1Enter(QObject*)
{
    if (!Executed) {
        ppViewer1->finishLayout(); // the whole report, so that every page can be asked for
        Executed = true;
    }
}

void TF_Preview::goToFieldPage()
{
    ppViewer1->GotoPage(QString::number(NumEdit1->AsInteger()).toInt());
}

void TF_Preview::NumEdit1Exit(QObject*)
{
    goToFieldPage();
}

void TF_Preview::NumEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    rpt::TppViewer& v = *ppViewer1;
    const int step = v.ScrollIncrement();
    const bool ctrlOnly = Shift == Qt::ControlModifier;
    const int bottom = v.VertScrollRange() - v.ClientHeight();
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goToFieldPage();
        break;
    case Qt::Key_PageUp:
        if (v.VertScrollPos() <= 0 && v.AbsolutePageNo() > 1) {
            v.PriorPage();
            v.ScrollTo(v.VertScrollRange());
        } else if (v.VertScrollPos() <= 0) {
            v.ScrollTo(v.VertScrollRange()); // the top of the first page goes to its bottom
        } else {
            v.ScrollBy(-10 * step);
        }
        break;
    case Qt::Key_PageDown:
        if (v.VertScrollPos() >= bottom) {
            v.NextPage();
            v.ScrollTo(0); // the bottom of the last page goes back to its top
        } else {
            v.ScrollBy(10 * step);
        }
        break;
    case Qt::Key_Home:
        ctrlOnly ? v.FirstPage() : v.ScrollTo(0);
        break;
    case Qt::Key_End:
        if (ctrlOnly) {
            v.LastPage();
        } else {
            v.ScrollTo(v.VertScrollRange());
        }
        break;
    case Qt::Key_Up:
        v.ScrollBy(-step);
        break;
    case Qt::Key_Down:
        v.ScrollBy(step);
        break;
    case Qt::Key_Left:
        v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->value() - step);
        break;
    case Qt::Key_Right:
        v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->value() + step);
        break;
    default:
        return;
    }
    Key = 0;
}

void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->SetCaption(ppViewer1->Status());
}

void TF_Preview::B_ImprimeClick(QObject*)
{
    rpt::TppReport* r = ppViewer1->Report();
    if (!r) {
        return;
    }
    // the pages a user sees can always go into a PDF file, also where no printer is installed
    if (r->ShowPrintDialog && !EscolheImpressora(*r, true)) {
        return;
    }
    r->DeviceType = QStringLiteral("Printer");
    r->Print();
}

void TF_Preview::B_SalvaClick(QObject*)
{
    rpt::TppReport* r = ppViewer1->Report();
    if (!r) {
        return;
    }
    FileRequest req;
    req.Mode = FileRequest::Save;
    req.Title = QStringLiteral("Salvar o relatório");
    req.Filter = QStringLiteral("Arquivo PDF (*.pdf)|*.pdf");
    req.FilterIndex = 1;
    req.DefaultExt = QStringLiteral("pdf");
    QString nome = r->Title.isEmpty() ? QStringLiteral("Relatorio") : r->Title;
    for (QChar c : QStringLiteral("\"*/:<>?\\|")) {
        nome.replace(c, QLatin1Char('-'));
    }
    req.FileName = nome + QStringLiteral(".pdf");
    if (!Dialogs().ChooseFile(req) || req.FileName.isEmpty()) {
        return;
    }
    QString arquivo = req.FileName;
    if (QFileInfo(arquivo).suffix().isEmpty()) {
        arquivo += QStringLiteral(".pdf");
    }
    ppViewer1->finishLayout(); // every page, not only those looked at
    rpt::writePdf(ppViewer1->document(), arquivo);
}

void TF_Preview::B_SairClick(QObject*)
{
    Close();
}

bool EscolheImpressora(rpt::TppReport& report, bool permiteArquivo)
{
    PrinterRequest req;
    req.PrinterName = report.PrinterSetup.PrinterName;
    req.Copies = report.PrinterSetup.Copies;
    req.AllowPrintToFile = permiteArquivo;
    if (!Dialogs().ChoosePrinter(req)) {
        return false;
    }
    report.PrinterSetup.PrinterName = req.PrinterName;
    report.PrinterSetup.Copies = req.Copies;
    report.PrinterSetup.OutputFileName = req.OutputFileName;
    return true;
}

void VisualizaRelatorio(rpt::TppReport& report)
{
    Application->CreateForm(F_Preview);
    struct Libera
    {
        ~Libera() { FreeAndNil(F_Preview); }
    } libera;
    F_Preview->Execute(report);
}
