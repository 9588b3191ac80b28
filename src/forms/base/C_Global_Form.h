#pragma once
// The root of the older family of screens: a white toolbar panel on top, without a bevel, holding
// the toolbar and a line at its bottom, and the client area below it. A single border, centred on
// the screen.

#include "platform/vcl/Form.h"
#include "src/forms/base/C_Layout.h"

// The toolbar's components and the client area come from TLayoutBase.
class TF_Global_Form : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    explicit TF_Global_Form(vcl::TComponent* owner);

    // Closes the form.
    void B_SairClick(QObject* Sender);

private:
    void build();
};
