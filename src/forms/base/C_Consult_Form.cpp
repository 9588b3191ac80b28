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
    ui::Add(ToolBar1, {
                          UI_MAKE(ToolButton1, tbsDivider),
                          UI_MAKE(b_legenda, u"&Legenda"_s).Visible(false),
                          UI_MAKE(b_grafico, u"&Gráfico"_s).Hint(u"Exibe gráfico"_s).Visible(false),
                          UI_MAKE(b_detalhe, u"&Detalhes"_s).Hint(u"Exibe detalhes"_s),
                          UI_MAKE(b_imprime, u"&Imprime"_s).Hint(u"Imprime os dados"_s),
                      });
    PrintDialog1 = new TPrintDialog(this, QStringLiteral("PrintDialog1"));
}
