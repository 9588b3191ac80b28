#pragma once
// What the bank rules share: short names for the fields they read, the checks that keep a bar code
// from being built on missing account data, and the field notation of the rules (X:n).

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Modulos.h"
#include "src/slipengine/Montador.h"
#include "src/slipengine/Texto.h"

#include <string>
#include <string_view>

namespace slip::regras {

inline const TslContaBancaria& conta(const TslTitulo& t)
{
    return t.Cedente().ContaBancaria();
}

// Raises the message, naming the bank, when the value is blank.
inline void exigir(const TslBancoClasse& banco, std::string_view valor, std::string_view mensagem)
{
    if (Aparado(valor).empty()) throw EslErro(Mensagem(mensagem, {banco.Codigo()}));
}
inline void exigirAgencia(const TslBancoClasse& b, const TslTitulo& t)
{
    exigir(b, conta(t).CodigoAgencia, msg::AgenciaNaoInformada);
}
inline void exigirConta(const TslBancoClasse& b, const TslTitulo& t)
{
    exigir(b, conta(t).NumeroConta, msg::ContaNaoInformada);
}
inline void exigirCedente(const TslBancoClasse& b, const TslTitulo& t)
{
    exigir(b, t.Cedente().CodigoCedente, msg::CedenteNaoInformado);
}
inline void exigirCarteira(const TslBancoClasse& b, const TslTitulo& t)
{
    exigir(b, t.Carteira, msg::CarteiraNaoInformada);
}
inline void exigirConvenio(const TslBancoClasse& b, const TslTitulo& t)
{
    exigir(b, t.Cedente().Convenio().CodigoConvenio, msg::ConvenioNaoInformado);
}

// Refuses an account digit of more characters than the bank's positions for it, leading zeros
// included: a rule that copies the digit beside the account would move them into the account.
void exigirDigitoConta(const TslBancoClasse& banco, const TslTitulo& t, std::size_t posicoes);

// X:n, FormatarCampo(X, n, False, "0"), as a text (box formatting).
inline std::string f(std::string_view x, int n)
{
    return FormatarCampo(x, n, false, '0');
}
// X in n, left-aligned, blank-filled.
inline std::string esquerdaBranco(std::string_view x, int n)
{
    return FormatarCampo(x, n, true, ' ');
}
// X in n, blank-filled on the left.
inline std::string direitaBranco(std::string_view x, int n)
{
    return FormatarCampo(x, n, false, ' ');
}
inline std::string aparado(std::string_view x)
{
    return std::string(Aparado(x));
}

// The width of a beneficiary code in the boxes: 7, or the code's own length when longer.
inline int larguraCedente(std::string_view cc)
{
    const auto n = ContarCaracteres(cc);
    return n > 7 ? static_cast<int>(n) : 7;
}

// Digits computed over texts that a rule assembles from fields.
template <std::size_t N> char m10(const Montador<N>& m)
{
    return detail::caractere(detail::modulo10(m.view()));
}
template <std::size_t N> char m11(const Montador<N>& m, int base)
{
    return detail::caractere(detail::modulo11(m.view(), base));
}

// The last two digits of the current year.
std::string anoCorrente2();

// The nosso-número digit of banks 237, 329 and 457 over X: Modulo 11 weights 2 to 7, remainder 1
// gives "P", 0 gives "0", any other 11 - remainder.
char digitoBradesco(std::string_view x);

} // namespace slip::regras
