/*
 * Adds an exit button, its menu twin and Enter-as-Tab to the older root form: build() makes the
 * controls, then the constructor ties the form's events to the handlers below.
 */
#include "src/forms/base/C_Form.h"

#include "platform/vcl/Application.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Single_Form::TF_Single_Form(TComponent* owner) : TF_Global_Form(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_Single_Form::FormCreate)
        .OnShow(&TF_Single_Form::FormShow)
        .OnDestroy(&TF_Single_Form::FormDestroy)
        .OnKeyPress(&TF_Single_Form::FormKeyPress);
}

void TF_Single_Form::build()
{
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize;
    KeyPreview = true;

    // ToolBar1 exists by now, since the root's constructor has already run its own build().
    ui::Add(ToolBar1, {UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Cerra la pantalla"_s)});
    UI_MENU(PopupMenu3, this, {UI_MENU_ENTRY(Sair1, u"&Salir"_s, u"Esc"_s).Clicks(B_Sair)});
    SetPopupMenu(PopupMenu3);

    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_Single_Form::B_SairClick(QObject* Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    // The root has closed it already unless its close was refused.
    if (isVisible()) Close();
}

void TF_Single_Form::FormKeyPress(QObject*, QChar& Key)
{
    // With false a memo gives up its Enter too; TF_Single_Form5 passes true to let it keep the
    // key.
    EnterAsTab(Key, false);
}

void TF_Single_Form::FormCreate(QObject*)
{
    Application->ProcessMessages();
}

void TF_Single_Form::FormShow(QObject*)
{
}

void TF_Single_Form::FormDestroy(QObject*)
{
}
