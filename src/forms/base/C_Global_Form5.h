#pragma once
// The root of the newer family of screens: a white toolbar panel on top, with a white strip under
// the toolbar and a line at its bottom, and the client area below it. A single border, centred on
// the screen; no behaviour of its own.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"

class TF_Global_Form5 : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(vcl::TComponent* owner);

    vcl::TPanel* Panel_ToolBar;
    vcl::TPanel* Panel_TopToolBar;
    // Buttons created on it line up in creation order, after the ones the bases put there.
    vcl::TToolBar* ToolBar1;
    vcl::TPanel* Panel_Separator_1;
    vcl::TBevel* Bevel_Panel;
    // Where descendants lay out their controls, below the toolbar.
    QWidget* ClientArea;

private:
    void build();
};
