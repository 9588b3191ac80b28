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
    ui::Add(ToolBar1, {
                          ui::Make(B_Novo, u"B_Novo"_s, u"&Novo"_s).Hint(u"Gravar e inserir um registro"_s),
                          ui::Make(B_Grava, u"B_Grava"_s, u"&Grava"_s).Hint(u"Gravar e fechar a tela"_s),
                          ui::Make(Template_Separator2, u"Template_Separator2"_s, tbsDivider),
                          ui::Make(B_Sair, u"B_Sair"_s, u"&Sair"_s).Hint(u"Fechar a janela"_s),
                      });

    ui::Menu(Detail_PopupMenu, this, u"Detail_PopupMenu"_s,
             {
                 ui::MenuEntry(Novo1, u"Novo1"_s, u"&Novo"_s, u"Ins"_s),
                 ui::MenuEntry(Grava1, u"Grava1"_s, u"&Grava"_s, u"Ctrl+S"_s),
                 ui::MenuEntry(N1, u"N1"_s, u"-"_s),
                 ui::MenuEntry(Sair1, u"Sair1"_s, u"&Sair"_s, u"Ctrl+F4"_s),
             });
    SetPopupMenu(Detail_PopupMenu);
    ui::Menu(Child_PopupMenu, this, u"Child_PopupMenu"_s,
             {
                 ui::MenuEntry(Adiciona1, u"Adiciona1"_s, u"&Adiciona"_s, u"Ctrl+Ins"_s),
                 ui::MenuEntry(Modifica1, u"Modifica1"_s, u"&Modifica"_s, u"Ctrl+Enter"_s),
                 ui::MenuEntry(Exclui1, u"Exclui1"_s, u"&Exclui"_s, u"Ctrl+Del"_s),
             });

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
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
