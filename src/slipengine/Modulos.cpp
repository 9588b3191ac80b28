#include "src/slipengine/Modulos.h"

#include <cmath>
#include <cstdint>

namespace slip {

namespace detail {

void naoEDigito(std::string_view valor)
{
    throw EslConversao(Mensagem(msg::ValorInteiroInvalido, {valor}));
}

Fator fatorVencimento(TDateTime data, unsigned& fator)
{
    if (data == 0) return Fator::NaoInformado;
    if (!std::isfinite(data) || data > DataMaxima + 1) return Fator::Invalido;
    if (!(data >= kBaseFatorVencimento)) return Fator::AnteriorBase;
    const auto dias = static_cast<std::int64_t>(data - kBaseFatorVencimento);
    fator = static_cast<unsigned>(dias < 10000 ? dias : 1000 + (dias - 10000) % 9000);
    return Fator::Ok;
}

} // namespace detail

std::string Modulo10(std::string_view Valor)
{
    return std::string(1, detail::caractere(detail::modulo10(Valor)));
}

std::string Modulo11(std::string_view Valor, int Base, bool Resto)
{
    if (Resto) return std::to_string(detail::resto11(Valor, Base));
    return std::string(1, detail::caractere(detail::modulo11(Valor, Base)));
}

std::string Modulo11Base9(std::string_view Valor)
{
    const unsigned r = detail::resto11(Valor, 9);
    return std::string(1, detail::caractere(r <= 1 ? 0 : 11 - r));
}

std::string CalcularFatorVencimento(TDateTime Data)
{
    unsigned fator = 0;
    switch (detail::fatorVencimento(Data, fator)) {
    case detail::Fator::Ok:
        return std::to_string(fator);
    case detail::Fator::NaoInformado:
    case detail::Fator::AnteriorBase:
        throw EslErro(Mensagem(msg::DataAnteriorBase, {FormatarData(Data)}));
    case detail::Fator::Invalido:
        break;
    }
    throw EslErro(Mensagem(msg::DataInvalida, {std::isfinite(Data) ? FormatarData(Data) : "A data"}));
}

} // namespace slip
