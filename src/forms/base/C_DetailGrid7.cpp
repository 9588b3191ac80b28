#include "src/forms/base/C_DetailGrid7.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TCF_DetailGrid7::TCF_DetailGrid7(TComponent* owner) : TCF_Global_Form7(owner)
{
    build();
}

void TCF_DetailGrid7::build()
{
    BorderIcons = biSystemMenu | biMinimize;
    ui::Add(ToolBar1,
            {
                UI_MAKE(B_Novo, u"&Novo"_s)
                    .Hint(u"Gravar e inserir um registro"_s)
                    .OnClick(&TCF_DetailGrid7::B_NovoClick),
                UI_MAKE(B_Grava, u"&Grava"_s).Hint(u"Gravar e fechar a tela"_s),
                UI_MAKE(Template_Separator2, tbsDivider),
                UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Fechar a janela"_s).OnClick(&TCF_DetailGrid7::B_SairClick),
            });

    UI_MENU(Detail_PopupMenu, this,
            {
                UI_MENU_ENTRY(Novo1, u"&Novo"_s, u"Ins"_s),
                UI_MENU_ENTRY(Grava1, u"&Grava"_s, u"Ctrl+S"_s),
                UI_MENU_ENTRY(N1, u"-"_s),
                UI_MENU_ENTRY(Sair1, u"&Sair"_s, u"Ctrl+F4"_s),
            });
    SetPopupMenu(Detail_PopupMenu);
    UI_MENU(Child_PopupMenu, this,
            {
                UI_MENU_ENTRY(Adiciona1, u"&Adiciona"_s, u"Ctrl+Ins"_s),
                UI_MENU_ENTRY(Modifica1, u"&Modifica"_s, u"Ctrl+Enter"_s),
                UI_MENU_ENTRY(Exclui1, u"&Exclui"_s, u"Ctrl+Del"_s),
            });

    Novo1->OnClick = [this](QObject* s) { B_Novo2Click(s); };
    Grava1->OnClick = [this](QObject* s) { B_Grava2Click(s); };
}

void TCF_DetailGrid7::B_NovoClick(QObject* Sender)
{
    if (OnShow) OnShow(Sender);
}

void TCF_DetailGrid7::B_SairClick(QObject*)
{
    Close();
}

void TCF_DetailGrid7::B_Novo2Click(QObject*)
{
    B_Novo->Click();
}

void TCF_DetailGrid7::B_Grava2Click(QObject*)
{
    B_Grava->Click();
}
