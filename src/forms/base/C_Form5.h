#pragma once
// A closable screen of the newer family: sizeable, with the toolbar's "&Sair" and its Esc in the
// context menu, and Enter that moves through the controls (a grid's next column, wrapping; a memo
// keeps it). Descendants add their toolbar buttons after B_Sair by creating them on ToolBar1, and
// call the handlers below first from their own.

#include "platform/vcl/Menus.h"
#include "src/forms/base/C_Global_Form5.h"

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(vcl::TComponent* owner);

    vcl::TSpeedButton* B_Sair;
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* Sair1; // clicks B_Sair

    void B_SairClick(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);

private:
    void build();
};
