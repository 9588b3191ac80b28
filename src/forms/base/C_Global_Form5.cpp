/*
 * Sets the newer screens' window defaults and builds the shared layout, asking for the strip under
 * the toolbar.
 */
#include "src/forms/base/C_Global_Form5.h"

using namespace vcl;

TF_Global_Form5::TF_Global_Form5(TComponent* owner) : TForm(owner)
{
    build();
}

void TF_Global_Form5::build()
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, true);
}
