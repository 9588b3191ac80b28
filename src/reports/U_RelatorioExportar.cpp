#include "src/reports/U_RelatorioExportar.h"

#include "platform/vcl/Application.h"

#include <QFileInfo>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(TComponent* owner) : TF_Consult_Form5(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_RelatorioExportar::FormCreate)
        .OnShow(&TF_RelatorioExportar::FormShow)
        .OnDestroy(&TF_RelatorioExportar::FormDestroy);
}

void TF_RelatorioExportar::build()
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    SetCaption(QStringLiteral("Exportar"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    resize(520, 128);
    B_Localiza->SetCaption(QStringLiteral("Sa&lvar"));
    B_Localiza->SetHint(QStringLiteral("Salvar"));
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);

    ui::Lay(ClientArea,
            ui::Grid({
                         ui::At(0, 0, UI_MAKE(Label1, u"Formato"_s)),
                         ui::At(1, 0, UI_MAKE(cxComboFormaExportar, csDropDownList).Set([](TComboBox& c) {
                             c.SetItems({u"Excel"_s, u"PDF"_s});
                         })),
                         ui::At(0, 1, UI_MAKE(Label11, u"Caminho"_s)),
                         ui::At(1, 1, UI_MAKE(caminho)),
                         ui::At(1, 2,
                                UI_MAKE(b_arquivo, u"…"_s)
                                    .Width(26)
                                    .Hint(u"Escolher o arquivo"_s)
                                    .Set([](TSpeedButton& b) { b.SetFlat(true); })),
                     })
                .Margins({12, 10, 12, 14})
                .Spacing(8, 4)
                .ColumnMinWidth(0, 110)
                .ColumnMinWidth(1, 330)
                .ColumnStretch(1, 1)
                .RowStretch(2, 1));
    SaveDialog1 = new TSaveDialog(this, QStringLiteral("SaveDialog1"));
    SaveDialog1->DefaultExt = QStringLiteral("xlsx");

    B_Localiza->OnClick = Method(this, &TF_RelatorioExportar::B_LocalizaClick);
    b_arquivo->OnClick = Method(this, &TF_RelatorioExportar::b_arquivoClick);
}

void TF_RelatorioExportar::FormCreate(QObject* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    Application->CreateForm(F_Print_Form5);
}

void TF_RelatorioExportar::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender)
{
    FreeAndNil(F_Print_Form5);
    TF_Consult_Form5::FormDestroy(Sender);
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    if (SaveDialog1->Execute()) {
        caminho->SetText(SaveDialog1->FileName);
    }
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const QString arquivo = caminho->Text();
    if (arquivo.isEmpty()) {
        MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                   mtInformation, {mbOK});
        SetActiveControl(caminho);
        return;
    }
    if (cxComboFormaExportar->Text() == QLatin1String("PDF")) {
        if (!ppRelatorio) {
            throw Exception(QStringLiteral("Não há relatório para exportar"));
        }
        F_Print_Form5->exportar_pdf(*ppRelatorio, arquivo + QStringLiteral(".pdf"));
    } else if (cxComboFormaExportar->Text() == QLatin1String("Excel")) {
        if (!Q_Registro) {
            throw Exception(QStringLiteral("Não há dados para exportar"));
        }
        // a name typed without an extension is saved as a workbook the spreadsheet programs know
        F_Print_Form5->exportar_excel2(
            *Q_Registro, QFileInfo(arquivo).suffix().isEmpty() ? arquivo + QStringLiteral(".xlsx") : arquivo);
    }
}
