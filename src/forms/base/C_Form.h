#pragma once
// A closable screen of the older family: sizeable, with the toolbar's "&Sair" and its Esc in the
// context menu. Enter moves through the controls: a data grid's next column (wrapping to the
// first), anywhere else the next control, memos included. Descendants add their toolbar buttons
// after B_Sair by creating them on ToolBar1, and call the handlers below first from their own.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Menus.h"
#include "src/forms/base/C_Global_Form.h"

class TF_Single_Form : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_Single_Form(vcl::TComponent* owner);

    vcl::TSpeedButton* B_Sair;
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* Sair1; // clicks B_Sair

    // The root's B_SairClick, then close.
    void B_SairClick(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);

private:
    void build();
};
