#include "src/forms/base/C_Form5.h"

#include "platform/vcl/Application.h"

using namespace vcl;

TF_Single_Form5::TF_Single_Form5(TComponent* owner) : TF_Global_Form5(owner)
{
    build();
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
    OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

void TF_Single_Form5::build()
{
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize;
    KeyPreview = true;

    B_Sair = new TSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    B_Sair->SetHint(QStringLiteral("Fechar a tela"));

    PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = new TMenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                          TextToShortCut(QStringLiteral("Esc")));
    SetPopupMenu(PopupMenu3);

    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    Sair1->OnClick = [this](QObject* s) { Sair1Click(s); };
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    Close();
}

void TF_Single_Form5::Sair1Click(QObject*)
{
    B_Sair->Click();
}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key)
{
    // Enter: a data grid's next column, wrapping; a memo keeps it; elsewhere the next control
    EnterAsTab(Key, true);
}

void TF_Single_Form5::FormCreate(QObject*)
{
    Application->ProcessMessages();
}

void TF_Single_Form5::FormShow(QObject*)
{
}

void TF_Single_Form5::FormDestroy(QObject*)
{
}
