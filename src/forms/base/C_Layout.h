#pragma once
// The layout every screen of both families shares: a white toolbar panel on top, without a bevel,
// holding the toolbar (buttons created on it line up in creation order), a white strip under it
// where the family has one, and a line at its bottom; below it the client area, where the screen
// lays out its own controls.

#include "platform/vcl/Builder.h"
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

// The toolbar panel alone, for the forms that name its parts otherwise or lay out what lies under
// it themselves: the white panel `painel` named `nome`, the toolbar with the buttons given, and the
// line at its bottom. The toolbar lies on a white inner panel where `interno` is given, and a white
// strip lies under it where `separador` is.
struct TPartesBarra
{
    vcl::TPanel*& painel;
    QString nome;
    vcl::TToolBar*& barra;
    vcl::TBevel*& linha;
    vcl::TPanel** interno = nullptr;
    vcl::TPanel** separador = nullptr;
};
vcl::ui::Item PainelBarra(const TPartesBarra& partes, std::initializer_list<vcl::ui::Item> botoes = {});
