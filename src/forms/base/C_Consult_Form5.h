#pragma once
// A query screen of the newer family: the closable screen with search, detail, print and chart
// buttons after "&Sair" (the chart hidden), which descendants bind, and a sort by a grid title.

#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "src/forms/base/C_Form5.h"

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(vcl::TComponent* owner);

    vcl::TToolButton* ToolButton1;
    vcl::TSpeedButton* B_Localiza;
    vcl::TSpeedButton* b_detalhe;
    vcl::TSpeedButton* b_imprime;
    vcl::TSpeedButton* b_grafico;
    vcl::TPrintDialog* PrintDialog1;

    // No control stays active, so the value being typed reaches its field; descendants call this
    // first and then run their query.
    void B_LocalizaClick(QObject* Sender);
    // Sorts the grid's query by the clicked column, ascending.
    void CliqueTitulo(vcl::TColumn& Column);

private:
    void build();
};
