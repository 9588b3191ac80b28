#pragma once
// The options of the trip report: whether the term expenses print. "&Visualiza" previews the report
// of the trip current in the trip list, "&Imprime" prints it.

#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/reports/C_Print_Form5.h"

class TF_FechamentoViagemImprimir : public TF_Print_Form5
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagemImprimir(vcl::TComponent* owner);

    vcl::TGroupBox* GroupBox1;
    vcl::TCheckBox* CheckBox1;
    // Esc closes the options, as it closes the other screens.
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Sair1;

    // Both buttons: the sender B_Imprime prints, any other previews.
    void B_VisualizaClick(QObject* Sender);

private:
    void build();
};

extern TF_FechamentoViagemImprimir* F_FechamentoViagemImprimir;
