#include "src/forms/base/C_Consult_Form5.h"

#include "src/forms/base/C_OrdenaTitulo5.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Consult_Form5::TF_Consult_Form5(TComponent* owner) : TF_Single_Form5(owner)
{
    build();
}

void TF_Consult_Form5::build()
{
    BorderIcons = biSystemMenu | biMinimize | biMaximize;
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    ui::Add(ToolBar1,
            {
                UI_MAKE(ToolButton1, tbsDivider),
                UI_MAKE(B_Localiza, u"&Localizar"_s).Hint(u"Localiza um registro"_s),
                UI_MAKE(b_detalhe, u"&Detalhes"_s).Hint(u"Exibir detalhes do item selecionado"_s),
                UI_MAKE(b_imprime, u"&Imprime"_s).Hint(u"Imprimir os dados da consulta"_s),
                UI_MAKE(b_grafico, u"&Gráfico"_s).Hint(u"Exibir o gráfico da consulta"_s).Visible(false),
            });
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
