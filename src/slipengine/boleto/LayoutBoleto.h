#pragma once
// The page layouts a slip is printed on: a banded report for one A4 portrait page whose labels,
// memos and pictures a title fills. A layout is made for one output (preview, print, PDF, picture),
// filled once, laid out, shown, printed or rendered once, and freed.

#include "platform/report/QuickRep.h"
#include "src/slipengine/Modelo.h"

#include <QStringList>

#include <memory>

namespace slip {

// The four layouts, in the order in which a title is matched against them.
enum TslModeloBoleto
{
    mbBoletoSemRegistro, // bank 399 without registration
    mbBoleto104,
    mbBoleto021,
    mbBoleto, // every other title
};

class TslLayoutBoleto : public rpt::TQuickRep
{
public:
    ~TslLayoutBoleto() override = default;
    virtual TslModeloBoleto Modelo() const = 0;
    // Fills every part of the slip from the title; raises EslErro for a title the slip cannot show.
    virtual void Preencher(const TslTitulo& ATitulo) = 0;
    // The instruction lines as the payer's receipt shows them, once filled.
    virtual QStringList LinhasInstrucao() const = 0;

    // The band or component of that name (any letter case), in any part of the slip; nullptr if none.
    rpt::TppBand* FindBand(const QString& ANome);
    rpt::TppComponent* FindComponent(const QString& ANome);
    // The component of that name when it is of class T (a label, memo or image), else nullptr.
    template <class T> T* Componente(const QString& ANome) { return dynamic_cast<T*>(FindComponent(ANome)); }
};

// The layout that serves the title, by its account's bank code and its registration.
TslModeloBoleto ModeloBoleto(const TslTitulo& ATitulo);
// A new layout of that kind, not yet filled.
std::unique_ptr<TslLayoutBoleto> CriarLayoutBoleto(TslModeloBoleto AModelo);

} // namespace slip
