#pragma once
// The root of the newer family of screens: a white toolbar panel on top, with a white strip under
// the toolbar and a line at its bottom, and the client area below it. A single border, centred on
// the screen; no behaviour of its own.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "src/forms/base/C_Layout.h"

// The toolbar's components and the client area come from TLayoutBase.
class TF_Global_Form5 : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(vcl::TComponent* owner);

private:
    void build();
};
