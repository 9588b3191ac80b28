/*
 * Runs a small parameter dialog whose two buttons both go through FechaApos, which calls the
 * button's virtual handler, so a descendant's override runs, and closes a modal dialog even if
 * that handler throws.
 */
#include "src/forms/base/C_Filter.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TFilter::TFilter(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this).OnKeyPress(&TFilter::FormKeyPress);
}

void TFilter::build()
{
    setObjectName(QStringLiteral("Filter"));
    SetCaption(QStringLiteral("Filter"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    KeyPreview = true;

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);
    ui::Add(ToolBar1,
            {
                UI_MAKE(B_OK, u"&OK"_s).OnClick([this](QObject* s) { FechaApos(s, &TFilter::B_OKClick); }),
                UI_MAKE(B_Cancela, u"&Cancela"_s).OnClick([this](QObject* s) {
                    FechaApos(s, &TFilter::B_CancelaClick);
                }),
            });
}

void TFilter::FechaApos(QObject* Sender, void (TFilter::*handler)(QObject*))
{
    try {
        (this->*handler)(Sender);
    } catch (...) {
        // Without this, an abort in a descendant's handler would skip the base's Fecha and leave
        // the dialog open. The exception still travels on to the caller.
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
