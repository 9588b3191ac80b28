/*
 * Shows the HSBC mark with the bank's name kept, and words the payment-place caption for that bank
 * in every part.
 */
#include "src/slipengine/boleto/slBoleto5SemRegistro.h"

using namespace Qt::Literals::StringLiterals;

namespace slip {

void TBoletoSemRegistro::PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte)
{
    MostrarBanco(ATitulo, AParte, u"HSBC"_s, true, AParte == TslParte::Entrega ? 9 : 10);
    Escrever(u"lblLocalPagamento"_s, AParte,
             u"Local de Pagamento (Pagar preferencialmente em agência do HSBC)"_s);
}

} // namespace slip
