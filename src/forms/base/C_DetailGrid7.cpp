#include "src/forms/base/C_DetailGrid7.h"

using namespace vcl;

TCF_DetailGrid7::TCF_DetailGrid7(TComponent* owner) : TCF_Global_Form7(owner)
{
    build();
}

void TCF_DetailGrid7::build()
{
    BorderIcons = biSystemMenu | biMinimize;
    B_Novo = new TSpeedButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"));
    B_Novo->SetHint(QStringLiteral("Gravar e inserir um registro"));
    B_Grava = new TSpeedButton(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
    B_Grava->SetHint(QStringLiteral("Gravar e fechar a tela"));
    Template_Separator2 = new TToolButton(ToolBar1, QStringLiteral("Template_Separator2"), tbsDivider);
    B_Sair = new TSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));

    Detail_PopupMenu = new TPopupMenu(this, QStringLiteral("Detail_PopupMenu"));
    Novo1 = new TMenuItem(Detail_PopupMenu, QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                          TextToShortCut(QStringLiteral("Ins")));
    Grava1 = new TMenuItem(Detail_PopupMenu, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                           TextToShortCut(QStringLiteral("Ctrl+S")));
    N1 = new TMenuItem(Detail_PopupMenu, QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = new TMenuItem(Detail_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                          TextToShortCut(QStringLiteral("Ctrl+F4")));
    SetPopupMenu(Detail_PopupMenu);
    Child_PopupMenu = new TPopupMenu(this, QStringLiteral("Child_PopupMenu"));
    Adiciona1 = new TMenuItem(Child_PopupMenu, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                              TextToShortCut(QStringLiteral("Ctrl+Ins")));
    Modifica1 = new TMenuItem(Child_PopupMenu, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                              TextToShortCut(QStringLiteral("Ctrl+Enter")));
    Exclui1 = new TMenuItem(Child_PopupMenu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                            TextToShortCut(QStringLiteral("Ctrl+Del")));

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
