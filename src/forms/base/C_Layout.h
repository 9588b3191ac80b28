#pragma once
// The layout every screen of both families shares: a white toolbar panel on top, without a bevel,
// holding the toolbar (buttons created on it line up in creation order), a white strip under it
// where the family has one, and a line at its bottom; below it the client area, where the screen
// lays out its own controls.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"

struct TLayoutBase
{
    vcl::TPanel* Panel_ToolBar = nullptr;
    vcl::TPanel* Panel_TopToolBar = nullptr;
    vcl::TToolBar* ToolBar1 = nullptr;
    vcl::TPanel* Panel_Separator_1 = nullptr; // only where asked for
    vcl::TBevel* Bevel_Panel = nullptr;
    QWidget* ClientArea = nullptr;
};

TLayoutBase CriaLayoutBase(vcl::TForm* form, bool separador);
