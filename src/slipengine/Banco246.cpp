// Banco ABC do Brasil: digit, free field and boxes of bank 212.
#include "src/slipengine/Bancos.h"

namespace slip {

std::string TslBanco246::GetNomeBanco() const
{
    return "ABC do Brasil";
}

void TslBanco246::FormatarBoleto(const TslTitulo& t, std::string& agencia, std::string& nossoNumero,
                                 std::string& carteira, std::string& especie, std::string& uso) const
{
    TslBanco212::FormatarBoleto(t, agencia, nossoNumero, carteira, especie, uso);
}

} // namespace slip
