#include "src/forms/base/C_Filter.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TFilter::TFilter(TComponent* owner) : TForm(owner)
{
    build();
    OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

void TFilter::build()
{
    setObjectName(QStringLiteral("Filter"));
    SetCaption(QStringLiteral("Filter"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    KeyPreview = true;

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);
    ui::Add(ToolBar1, {
                          ui::Make(B_OK, u"B_OK"_s, u"&OK"_s),
                          ui::Make(B_Cancela, u"B_Cancela"_s, u"&Cancela"_s),
                      });
    B_OK->OnClick = [this](QObject* s) { FechaApos(s, &TFilter::B_OKClick); };
    B_Cancela->OnClick = [this](QObject* s) { FechaApos(s, &TFilter::B_CancelaClick); };
}

void TFilter::FechaApos(QObject* Sender, void (TFilter::*handler)(QObject*))
{
    try {
        (this->*handler)(Sender);
    } catch (...) {
        if (Modal()) Fecha();
        throw;
    }
}

void TFilter::B_OKClick(QObject*)
{
    Fecha();
}

void TFilter::B_CancelaClick(QObject*)
{
    Fecha();
}

void TFilter::Fecha()
{
    // A result the descendant set stays: the modal loop ends with it.
    if (Modal() && ModalResult() != mrNone) return;
    Close();
}

void TFilter::FormKeyPress(QObject*, QChar& Key)
{
    EnterAsTab(Key, true);
}
