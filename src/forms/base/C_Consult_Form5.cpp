#include "src/forms/base/C_Consult_Form5.h"

#include "src/forms/base/C_OrdenaTitulo5.h"

using namespace vcl;

TF_Consult_Form5::TF_Consult_Form5(TComponent* owner) : TF_Single_Form5(owner)
{
    build();
}

void TF_Consult_Form5::build()
{
    BorderIcons = biSystemMenu | biMinimize | biMaximize;
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    ToolButton1 = new TToolButton(ToolBar1, QStringLiteral("ToolButton1"), tbsDivider);
    B_Localiza = new TSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->SetHint(QStringLiteral("Localiza um registro"));
    b_detalhe = new TSpeedButton(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"));
    b_detalhe->SetHint(QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = new TSpeedButton(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"));
    b_imprime->SetHint(QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = new TSpeedButton(ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"));
    b_grafico->SetHint(QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->SetVisible(false);
    PrintDialog1 = new TPrintDialog(this, QStringLiteral("PrintDialog1"));
}

void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    SetActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(TColumn& Column)
{
    db::TQuery* q = ConsultaDaColuna(Column);
    if (!q) return;
    OrdenaConsulta5(*q, CampoDaColuna(Column), TMarcadorWhere::QuandoNaoHaOrderBy);
}
