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
                ui::Make(ToolButton1, u"ToolButton1"_s, tbsDivider),
                ui::Make(B_Localiza, u"B_Localiza"_s, u"&Localizar"_s).Hint(u"Localiza um registro"_s),
                ui::Make(b_detalhe, u"b_detalhe"_s, u"&Detalhes"_s)
                    .Hint(u"Exibir detalhes do item selecionado"_s),
                ui::Make(b_imprime, u"b_imprime"_s, u"&Imprime"_s).Hint(u"Imprimir os dados da consulta"_s),
                ui::Make(b_grafico, u"b_grafico"_s, u"&Gráfico"_s)
                    .Hint(u"Exibir o gráfico da consulta"_s)
                    .Visible(false),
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
