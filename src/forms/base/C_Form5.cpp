/*
 * Gives the newer root form a way out by button or menu, and Enter that moves on; build() makes
 * the controls before the constructor attaches the form's event handlers.
 */
#include "src/forms/base/C_Form5.h"

#include "platform/vcl/Application.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Single_Form5::TF_Single_Form5(TComponent* owner) : TF_Global_Form5(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_Single_Form5::FormCreate)
        .OnShow(&TF_Single_Form5::FormShow)
        .OnDestroy(&TF_Single_Form5::FormDestroy)
        .OnKeyPress(&TF_Single_Form5::FormKeyPress);
}

void TF_Single_Form5::build()
{
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize;
    KeyPreview = true;

    // The root's constructor has filled ToolBar1 before this build() runs; buttons that
    // descendants create on it later line up after this one.
    ui::Add(ToolBar1, {UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Fechar a tela"_s)});
    UI_MENU(PopupMenu3, this, {UI_MENU_ENTRY(Sair1, u"&Sair"_s, u"Esc"_s).Clicks(B_Sair)});
    SetPopupMenu(PopupMenu3);

    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    // The newer root has no exit handler of its own to call first.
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
