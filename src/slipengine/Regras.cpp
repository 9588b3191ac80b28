#include "src/slipengine/Regras.h"

namespace slip::regras {

std::string anoCorrente2()
{
    int a, m, d;
    DecodeDate(Agora(), a, m, d);
    const int yy = ((a % 100) + 100) % 100;
    return {static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10)};
}

char digitoBradesco(std::string_view x)
{
    const unsigned r = detail::resto11(x, 7);
    if (r == 1) return 'P';
    if (r == 0) return '0';
    return detail::caractere(11 - r);
}

void exigirDigitoConta(const TslBancoClasse& banco, const TslTitulo& t, std::size_t posicoes)
{
    const std::string_view dig = conta(t).DigitoConta;
    if (ContarCaracteres(Aparado(dig)) <= posicoes) return;
    throw EslErro(Mensagem(msg::CampoExcedenteCodigoBarra, {"dígito da conta", t.NossoNumero, t.SeuNumero,
                                                            dig, std::to_string(posicoes), banco.Codigo()}));
}

} // namespace slip::regras
