/*
 * Puts the Caixa mark in place of the bank's name; captions stay as built.
 */
#include "src/slipengine/boleto/slBoleto104.h"

using namespace Qt::Literals::StringLiterals;

namespace slip {

void TBoleto104::PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte)
{
    MostrarBanco(ATitulo, AParte, u"Caixa"_s, false, 10);
}

} // namespace slip
