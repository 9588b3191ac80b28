#pragma once
// Failures of the slip engine. Every message is a finished Portuguese text that the caller can show as
// it is; messages about a bank name its three-digit code.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace slip {

class EslErro : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A character that is not a digit where a check-digit routine needs one.
class EslConversao : public EslErro
{
public:
    using EslErro::EslErro;
};

// An index outside a title list.
class EslIndiceLista : public EslErro
{
public:
    using EslErro::EslErro;
};

// The fixed messages. "%s" stands for the values, in order.
namespace msg {
inline constexpr std::string_view BancoIndisponivel = "O banco %s não está disponível";
inline constexpr std::string_view NomeBancoIndisponivel = "O nome do banco %s não está disponível";
inline constexpr std::string_view BoletosIndisponiveis = "Os boletos para o banco %s não estão disponíveis";
inline constexpr std::string_view DigitoIndisponivel =
    "O cálculo do dígito do nosso número para o banco %s não está disponível";
inline constexpr std::string_view CodigoBarraIndisponivel =
    "A geração de código de barras para títulos do banco %s não está disponível";

inline constexpr std::string_view VencimentoNaoInformado =
    "A data de vencimento do boleto do banco %s não foi informada";
inline constexpr std::string_view VencimentoAnteriorBase =
    "O vencimento %s do boleto do banco %s é anterior a 07/10/1997, data base do fator de vencimento";
inline constexpr std::string_view VencimentoInvalido =
    "A data de vencimento do boleto do banco %s não é uma data válida";
inline constexpr std::string_view ValorNegativo = "O valor %s do boleto do banco %s é negativo";
inline constexpr std::string_view ValorExcedente =
    "O valor %s do boleto do banco %s não cabe no código de barras (máximo de 99.999.999,99)";
inline constexpr std::string_view AgenciaNaoInformada =
    "A agência da conta do beneficiário não foi informada para o boleto do banco %s";
inline constexpr std::string_view ContaNaoInformada =
    "O número da conta do beneficiário não foi informado para o boleto do banco %s";
inline constexpr std::string_view CedenteNaoInformado =
    "O código do beneficiário não foi informado para o boleto do banco %s";
inline constexpr std::string_view ConvenioNaoInformado =
    "O código do convênio não foi informado para o boleto do banco %s";
inline constexpr std::string_view EmpresaBancoNaoInformada =
    "O código da empresa no banco não foi informado para o boleto do banco %s";
inline constexpr std::string_view ContratoNaoInformado =
    "O número do contrato não foi informado para o boleto do banco %s";
inline constexpr std::string_view DataJulianaNaoInformada =
    "A data juliana do vencimento não foi informada para o boleto do banco %s";
inline constexpr std::string_view CampoLivreTamanho =
    "O campo livre do boleto do banco %s tem %s caracteres em vez de 25";
inline constexpr std::string_view CampoLivreNaoNumerico =
    "O campo livre \"%s\" do boleto do banco %s contém caracteres que não são dígitos";

inline constexpr std::string_view ValorInteiroInvalido = "'%s' não é um valor inteiro válido";
inline constexpr std::string_view DataInvalida = "%s não é uma data válida";
inline constexpr std::string_view DataAnteriorBase =
    "A data %s é anterior a 07/10/1997, data base do fator de vencimento";
inline constexpr std::string_view MoedaForaDaFaixa = "O valor %s está fora da faixa de valores monetários";
inline constexpr std::string_view IndiceLista = "Índice da lista fora dos limites (%s)";

inline constexpr std::string_view CodigoBarraTamanho = "O código de barras \"%s\" não tem 44 dígitos";
inline constexpr std::string_view CodigoBarraDigitoGeral =
    "O dígito verificador geral do código de barras \"%s\" não confere";
inline constexpr std::string_view LinhaTamanho = "A linha digitável \"%s\" não tem 47 dígitos";
inline constexpr std::string_view LinhaCaractere = "A linha digitável \"%s\" contém caracteres inválidos";
inline constexpr std::string_view LinhaDigitoCampo =
    "O dígito verificador do campo %s da linha digitável \"%s\" não confere";
inline constexpr std::string_view LinhaDigitoGeral =
    "O dígito verificador geral da linha digitável \"%s\" não confere";
} // namespace msg

// The message with its "%s" replaced by the values in order.
std::string Mensagem(std::string_view modelo, std::initializer_list<std::string_view> valores);

} // namespace slip
