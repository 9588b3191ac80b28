#pragma once
// A query screen of the older family: the closable screen with legend, chart, detail and print
// buttons after "&Sair" (legend and chart hidden) and a print dialog. Descendants bind the buttons.

#include "platform/vcl/Dialogs.h"
#include "src/forms/base/C_Form.h"

class TF_Consult_Form : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Consult_Form(vcl::TComponent* owner);

    vcl::TToolButton* ToolButton1;
    vcl::TSpeedButton* b_legenda;
    vcl::TSpeedButton* b_grafico;
    vcl::TSpeedButton* b_detalhe;
    vcl::TSpeedButton* b_imprime;
    vcl::TPrintDialog* PrintDialog1;

private:
    void build();
};
