#include "src/forms/base/C_Consult_Form.h"

using namespace vcl;

TF_Consult_Form::TF_Consult_Form(TComponent* owner) : TF_Single_Form(owner)
{
    build();
}

void TF_Consult_Form::build()
{
    BorderIcons = biSystemMenu | biMinimize | biMaximize;
    ToolButton1 = new TToolButton(ToolBar1, QStringLiteral("ToolButton1"), tbsDivider);
    b_legenda = new TSpeedButton(ToolBar1, QStringLiteral("b_legenda"), QStringLiteral("&Legenda"));
    b_legenda->SetVisible(false);
    b_grafico = new TSpeedButton(ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"));
    b_grafico->SetHint(QStringLiteral("Exibe gráfico"));
    b_grafico->SetVisible(false);
    b_detalhe = new TSpeedButton(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"));
    b_detalhe->SetHint(QStringLiteral("Exibe detalhes"));
    b_imprime = new TSpeedButton(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"));
    b_imprime->SetHint(QStringLiteral("Imprime os dados"));
    PrintDialog1 = new TPrintDialog(this, QStringLiteral("PrintDialog1"));
}
