#include "src/reports/U_RelatorioExportar.h"

#include "platform/vcl/Application.h"

#include <QFileInfo>
#include <QGridLayout>

using namespace vcl;

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(TComponent* owner) : TF_Consult_Form5(owner)
{
    build();
    OnCreate = Method(this, &TF_RelatorioExportar::FormCreate);
    OnShow = Method(this, &TF_RelatorioExportar::FormShow);
    OnDestroy = Method(this, &TF_RelatorioExportar::FormDestroy);
}

void TF_RelatorioExportar::build()
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    SetCaption(QStringLiteral("Exportar"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    resize(520, 128);
    B_Localiza->SetCaption(QStringLiteral("&Salvar"));
    B_Localiza->SetHint(QStringLiteral("Salvar"));
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);

    Label1 = new TLabel(ClientArea, QStringLiteral("Label1"), QStringLiteral("Formato"));
    cxComboFormaExportar = new TComboBox(ClientArea, QStringLiteral("cxComboFormaExportar"), csDropDownList);
    cxComboFormaExportar->SetItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = new TLabel(ClientArea, QStringLiteral("Label11"), QStringLiteral("Caminho"));
    caminho = new TEdit(ClientArea, QStringLiteral("caminho"));
    b_arquivo = new TSpeedButton(ClientArea, QStringLiteral("b_arquivo"), QStringLiteral("…"));
    b_arquivo->SetFlat(true);
    b_arquivo->SetHint(QStringLiteral("Escolher o arquivo"));
    SaveDialog1 = new TSaveDialog(this, QStringLiteral("SaveDialog1"));
    SaveDialog1->DefaultExt = QStringLiteral("xlsx");

    auto* g = new QGridLayout(ClientArea);
    g->setContentsMargins(12, 10, 12, 14);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    g->addWidget(Label1, 0, 0);
    g->addWidget(cxComboFormaExportar, 1, 0);
    g->addWidget(Label11, 0, 1);
    g->addWidget(caminho, 1, 1);
    g->addWidget(b_arquivo, 1, 2);
    g->setColumnMinimumWidth(0, 110);
    g->setColumnMinimumWidth(1, 330);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    b_arquivo->setFixedWidth(26);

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
