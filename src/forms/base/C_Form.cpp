#include "src/forms/base/C_Form.h"

#include "platform/vcl/Application.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Single_Form::TF_Single_Form(TComponent* owner) : TF_Global_Form(owner)
{
    build();
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
    OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

void TF_Single_Form::build()
{
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize;
    KeyPreview = true;

    ui::Add(ToolBar1, {ui::Make(B_Sair, u"B_Sair"_s, u"&Sair"_s).Hint(u"Cerra la pantalla"_s)});
    ui::Menu(PopupMenu3, this, u"PopupMenu3"_s,
             {ui::MenuEntry(Sair1, u"Sair1"_s, u"&Salir"_s, u"Esc"_s).Clicks(B_Sair)});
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
