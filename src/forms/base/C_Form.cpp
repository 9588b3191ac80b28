#include "src/forms/base/C_Form.h"

#include "platform/vcl/Application.h"

using namespace vcl;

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

    B_Sair = new TSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    B_Sair->SetHint(QStringLiteral("Cerra la pantalla"));

    PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = new TMenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Salir"),
                          TextToShortCut(QStringLiteral("Esc")));
    SetPopupMenu(PopupMenu3);

    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    Sair1->OnClick = [this](QObject* s) { Sair1Click(s); };
}

void TF_Single_Form::B_SairClick(QObject* Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    // The root has closed it already unless its close was refused.
    if (isVisible()) Close();
}

void TF_Single_Form::Sair1Click(QObject*)
{
    B_Sair->Click();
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
