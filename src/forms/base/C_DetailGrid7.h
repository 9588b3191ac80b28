#pragma once
// The detail screen of the minimal pair: "&Novo", "&Grava" and "&Sair" on the toolbar, their menu,
// and a menu for the descendants' grids. "&Novo" runs the show handler again (descendants prepare
// their new row there); "&Grava", the menu's close and the grid menu are the descendants' to bind.

#include "platform/vcl/Menus.h"
#include "src/forms/base/C_Global_Form7.h"

class TCF_DetailGrid7 : public TCF_Global_Form7
{
    Q_OBJECT
public:
    explicit TCF_DetailGrid7(vcl::TComponent* owner);

    vcl::TSpeedButton* B_Novo;
    vcl::TSpeedButton* B_Grava;
    vcl::TToolButton* Template_Separator2;
    vcl::TSpeedButton* B_Sair;
    vcl::TPopupMenu* Detail_PopupMenu;
    vcl::TMenuItem* Novo1;
    vcl::TMenuItem* Grava1;
    vcl::TMenuItem* N1;
    vcl::TMenuItem* Sair1;
    vcl::TPopupMenu* Child_PopupMenu;
    vcl::TMenuItem* Adiciona1;
    vcl::TMenuItem* Modifica1;
    vcl::TMenuItem* Exclui1;

    void B_NovoClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    // The menu items: click B_Novo or B_Grava.
    void B_Novo2Click(QObject* Sender);
    void B_Grava2Click(QObject* Sender);

private:
    void build();
};
