/*
 * Builds the toolbar panel and the base layout from ui items, top to bottom: toolbar, optional
 * strip, bottom line. PainelBarra describes the panel alone; CriaLayoutBase sets it above the
 * client area, lays both on the form and returns the pointers to what was made. Parts that are not
 * asked for keep their null pointers.
 */
#include "src/forms/base/C_Layout.h"

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

void painelBranco(TPanel& p)
{
    p.SetBevelOuter(bvNone);
    p.SetColor(Qt::white);
}

} // namespace

ui::Item PainelBarra(const TPartesBarra& partes, std::initializer_list<ui::Item> botoes)
{
    auto barra =
        ui::Make(partes.barra, u"ToolBar1"_s).Set([](TToolBar& t) { t.SetColor(Qt::white); }).Owns(botoes);
    const ui::Box linhaDaBarra = ui::Row({4, 2, 4, 2}, -1, {std::move(barra), ui::Stretch()});
    ui::Box coluna = ui::Column({0, 0, 0, 0}, 0, {});
    if (partes.interno)
        coluna.items.push_back(
            ui::Make(*partes.interno, u"Panel_TopToolBar"_s).Set(painelBranco).Holds(linhaDaBarra));
    else
        coluna.items.push_back(linhaDaBarra);
    if (partes.separador)
        coluna.items.push_back(
            ui::Make(*partes.separador, u"Panel_Separator_1"_s).Set(painelBranco).Height(4));
    coluna.items.push_back(ui::Make(partes.linha, u"Bevel_Panel"_s, bsBottomLine).Height(2));
    return ui::Make(partes.painel, partes.nome).Set(painelBranco).Holds(std::move(coluna));
}

TLayoutBase CriaLayoutBase(TForm* form, bool separador)
{
    TLayoutBase b;
    // PainelBarra gets references to the fields of the local b, so they must hold the created
    // controls before b is handed back on return.
    ui::Lay(form,
            ui::Column({0, 0, 0, 0}, 0,
                       {
                           PainelBarra({b.Panel_ToolBar, u"Panel_ToolBar"_s, b.ToolBar1, b.Bevel_Panel,
                                        &b.Panel_TopToolBar, separador ? &b.Panel_Separator_1 : nullptr}),
                           ui::Make(b.ClientArea, u"ClientArea"_s).Stretch(1),
                       }));
    return b;
}
