#include "src/forms/base/C_Form5.h"

#include "platform/vcl/Application.h"

using namespace vcl;
using namespace Qt::StringLiterals;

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

    ui::Add(ToolBar1, {ui::Make(B_Sair, u"B_Sair"_s, u"&Sair"_s).Hint(u"Fechar a tela"_s)});
    ui::Menu(PopupMenu3, this, u"PopupMenu3"_s,
             {ui::MenuEntry(Sair1, u"Sair1"_s, u"&Sair"_s, u"Esc"_s).Clicks(B_Sair)});
    SetPopupMenu(PopupMenu3);

    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    Close();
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
