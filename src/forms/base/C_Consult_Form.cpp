#include "src/forms/base/C_Consult_Form.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Consult_Form::TF_Consult_Form(TComponent* owner) : TF_Single_Form(owner)
{
    build();
}

void TF_Consult_Form::build()
{
    BorderIcons = biSystemMenu | biMinimize | biMaximize;
    ui::Add(ToolBar1,
            {
                ui::Make(ToolButton1, u"ToolButton1"_s, tbsDivider),
                ui::Make(b_legenda, u"b_legenda"_s, u"&Legenda"_s).Visible(false),
                ui::Make(b_grafico, u"b_grafico"_s, u"&Gráfico"_s).Hint(u"Exibe gráfico"_s).Visible(false),
                ui::Make(b_detalhe, u"b_detalhe"_s, u"&Detalhes"_s).Hint(u"Exibe detalhes"_s),
                ui::Make(b_imprime, u"b_imprime"_s, u"&Imprime"_s).Hint(u"Imprime os dados"_s),
            });
    PrintDialog1 = new TPrintDialog(this, QStringLiteral("PrintDialog1"));
}
