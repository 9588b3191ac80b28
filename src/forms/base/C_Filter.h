#pragma once
// The parameter dialog of the older family: the white toolbar with "&OK" and "&Cancela", both of
// which close the dialog. A descendant sets its result or acts in its own handler before calling
// the base's; shown modally, the dialog closes after the click even when that handler aborts.
// Enter moves through the controls (a data grid's next column); a memo keeps its Enter.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Form.h"
#include "src/forms/base/C_Layout.h"

class TFilter : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    explicit TFilter(vcl::TComponent* owner);

    vcl::TSpeedButton* B_OK;
    vcl::TSpeedButton* B_Cancela;

    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

private:
    void build();
    // Runs a button's handler; a modal dialog closes even when it raised.
    void Fecha();
    void FechaApos(QObject* Sender, void (TFilter::*handler)(QObject*));
};
