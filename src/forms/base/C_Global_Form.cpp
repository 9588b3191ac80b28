/*
 * Sets the older screens' window defaults and shared toolbar layout first, so that descendants'
 * constructors, which run later, can override or extend them.
 */
#include "src/forms/base/C_Global_Form.h"

using namespace vcl;

TF_Global_Form::TF_Global_Form(TComponent* owner) : TForm(owner)
{
    build();
}

void TF_Global_Form::build()
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);
}

void TF_Global_Form::B_SairClick(QObject*)
{
    Close();
}
