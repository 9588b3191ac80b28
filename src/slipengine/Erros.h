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

// A line of a return file that cannot be read; Linha() is its number, from 1.
class EslLinhaRetorno : public EslErro
{
public:
    EslLinhaRetorno(const std::string& mensagem, int linha) : EslErro(mensagem), linha_(linha) {}
    int Linha() const { return linha_; }

private:
    int linha_;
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
inline constexpr std::string_view CampoExcedenteCodigoBarra =
    "O campo %s do título (Nosso número: %s / Seu número: %s) contém \"%s\", que não cabe nas %s posições "
    "do código de barras do banco %s";
inline constexpr std::string_view CampoNaoNumericoCodigoBarra =
    "O campo %s do título (Nosso número: %s / Seu número: %s) contém \"%s\", que não é um valor inteiro "
    "válido para o boleto do banco %s";
inline constexpr std::string_view ConversaoNoBanco = "%s (boleto do banco %s)";
inline constexpr std::string_view NossoNumeroNaoInformado =
    "O nosso número não foi informado para o boleto do banco %s";
inline constexpr std::string_view CarteiraNaoInformada =
    "A carteira não foi informada para o boleto do banco %s";
inline constexpr std::string_view CampoLivreNaoNumerico =
    "O campo livre \"%s\" do boleto do banco %s contém caracteres que não são dígitos";

inline constexpr std::string_view EstadoInvalido =
    "O estado \"%s\" não é válido: o estado do endereço é a sigla de duas letras (SP)";
inline constexpr std::string_view CEPInvalido =
    "O CEP \"%s\" não é válido: o CEP do endereço tem 8 dígitos, com ou sem o hífen (01310-100)";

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

// Remittance files.
inline constexpr std::string_view RemessaSemTitulos =
    "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia";
inline constexpr std::string_view ArquivosIndisponiveis =
    "Processamento de arquivos remessa / retorno para o banco %s não está disponível";
inline constexpr std::string_view RemessaIndisponivel =
    "A geração de arquivo remessa para o banco %s não está disponível";
inline constexpr std::string_view RemessaRecusada =
    "Geração de arquivo remessa não está disponível para o banco %s - %s";
inline constexpr std::string_view TituloDeOutroBanco = "Titulo não pertence ao banco %s - %s";
inline constexpr std::string_view OcorrenciaRemessaInvalida =
    "Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s";
inline constexpr std::string_view RemessaVazia = "Não há títulos para gerar remessa";
inline constexpr std::string_view TituloDeOutroBanco240 =
    "O título (Nosso Número: %s) não pertence ao banco %s (%s)";
inline constexpr std::string_view CampoNaoNumerico =
    "O campo %s do título (Nosso número: %s / Seu número: %s) contém \"%s\": o arquivo remessa do banco "
    "%s só aceita dígitos nele";
inline constexpr std::string_view CampoExcedente =
    "O campo %s do título (Nosso número: %s / Seu número: %s) contém \"%s\", que não cabe nas %s posições "
    "do arquivo remessa do banco %s";
inline constexpr std::string_view CampoObrigatorioRemessa =
    "O campo %s do título (Nosso número: %s / Seu número: %s) não foi informado: o arquivo remessa do banco "
    "%s não o aceita vazio";
inline constexpr std::string_view DataForaDoSeculoRemessa =
    "O campo %s do título (Nosso número: %s / Seu número: %s) contém %s, que o ano de dois dígitos do "
    "arquivo "
    "remessa do banco %s leria em outro século: ele vai de 1970 a 2069";
inline constexpr std::string_view ValorNegativoRemessa =
    "O %s do título (Nosso número: %s / Seu número: %s) é negativo (%s): o arquivo remessa do banco %s "
    "não tem lugar para o sinal";
inline constexpr std::string_view ValorExcedenteRemessa =
    "O %s do título (Nosso número: %s / Seu número: %s), %s, não cabe nas %s posições do arquivo remessa "
    "do banco %s";
inline constexpr std::string_view PrazoExcedenteRemessa =
    "O prazo de %s de %s dias do título (Nosso número: %s / Seu número: %s) não cabe no arquivo remessa do "
    "banco %s, que aceita até %s dias";
inline constexpr std::string_view NumeroArquivoNegativo =
    "O número do arquivo remessa (%s) é negativo: o arquivo do banco %s não tem lugar para o sinal";
inline constexpr std::string_view NumeroArquivoExcedente =
    "O número do arquivo remessa (%s) não cabe nas %s posições do arquivo do banco %s";
inline constexpr std::string_view RemessaExcedente =
    "A remessa tem %s títulos; o arquivo do banco %s com layout %s aceita até %s";
inline constexpr std::string_view ArquivoNaoGravado = "Não foi possível gravar o arquivo %s: %s";

// Return files.
inline constexpr std::string_view ArquivoNaoLocalizado = "O arquivo %s não foi localizado";
inline constexpr std::string_view ArquivoNaoLido = "Não foi possível ler o arquivo %s: %s";
inline constexpr std::string_view ArquivoAlterado = "O arquivo %s foi alterado por outro programa durante a "
                                                    "leitura; leia-o de novo quando ele estiver completo";
inline constexpr std::string_view ArquivoRetornoVazio = "O arquivo retorno %s está vazio";
inline constexpr std::string_view NaoERetornoCNAB240 =
    " não é um arquivo de retorno de cobrança com layout CNAB240";
inline constexpr std::string_view NaoERetornoCNAB400 =
    " não é um arquivo de retorno de cobrança com layout CNAB400";
inline constexpr std::string_view NaoERetornoCNAB =
    " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400";
inline constexpr std::string_view NaoERetorno = " não é um arquivo de retorno de cobrança";
inline constexpr std::string_view RetornoIndisponivel =
    "O processamento de arquivo retorno do banco %s não está disponível";
inline constexpr std::string_view RetornoRecusado =
    "Processamento de arquivo retorno não está disponível para o banco %s - %s";
inline constexpr std::string_view RetornoVazio = "O retorno está vazio. Não há dados para processar";
inline constexpr std::string_view TamanhoRegistroInvalido = "Tamanho de registro inválido: %s";
inline constexpr std::string_view RetornoDeOutroBanco = "Este não é um retorno de cobrança do banco %s - %s";
inline constexpr std::string_view TamanhoDiferente240 =
    "Tamanho de registro diferente de 240 bytes. Tamanho = %s bytes";
inline constexpr std::string_view TamanhoDiferente400 =
    "Tamanho de registro diferente de 400 bytes. Tamanho = %s bytes";
inline constexpr std::string_view HeaderInvalido240 =
    "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240";
inline constexpr std::string_view LoteInvalido = "Este não é um lote de retorno de cobrança";

// A line of a return file that cannot be read: the file, the line number and what is wrong with it.
inline constexpr std::string_view LinhaRetorno = "Arquivo retorno %s, linha %s: %s";
inline constexpr std::string_view LinhaRetornoSemNome = "Arquivo retorno, linha %s: %s";
inline constexpr std::string_view RegistroControle =
    "a posição %s contém um caractere de controle (código %s)";
inline constexpr std::string_view RegistroTamanho = "a linha tem %s caracteres em vez de %s";
inline constexpr std::string_view RegistroIncompleto =
    "a última linha está incompleta: tem %s caracteres em vez de %s e não termina com quebra de linha";
inline constexpr std::string_view RegistroNaoNumerico =
    "o campo %s (posições %s a %s) contém \"%s\", que não é um número";
inline constexpr std::string_view RegistroDataInvalida =
    "o campo %s (posições %s a %s) contém \"%s\", que não é uma data válida";
inline constexpr std::string_view RegistroSequencia = "o registro tem o número %s em vez de %s";
inline constexpr std::string_view RegistroTipo = "registro do tipo \"%s\" onde se esperava %s";
inline constexpr std::string_view RegistroOutroBanco = "o registro é do banco %s, e não do banco %s";
inline constexpr std::string_view RegistroSegmentoU =
    "o segmento U (posição 14) não vem logo após o segmento T do seu título";
inline constexpr std::string_view RegistroSemSegmentoU =
    "o código de segmento \"%s\" (posição 14) está onde se esperava o segmento U do título cujo segmento T "
    "está na linha %s";
inline constexpr std::string_view RegistroLoteSemSegmentoU =
    "o lote termina aqui, sem o segmento U do título cujo segmento T está na linha %s";
inline constexpr std::string_view RegistroSegmentoY =
    "o segmento Y (posição 14) não vem após os segmentos T e U de um título";
inline constexpr std::string_view RegistroSegmentoDesconhecido =
    "o código de segmento \"%s\" (posição 14) não é o de um segmento de retorno de cobrança (T, U ou Y)";
inline constexpr std::string_view RegistroSegmento =
    "o código de segmento \"%s\" (posição 14) não é uma letra";
inline constexpr std::string_view RegistroContagem = "o %s conta %s registros, mas %s";
inline constexpr std::string_view TrailerTitulos = "o trailer conta %s títulos, mas o arquivo tem %s";
inline constexpr std::string_view TrailerValor =
    "o trailer soma %s nos valores dos títulos, mas os títulos do arquivo somam %s";
inline constexpr std::string_view ArquivoTruncado = "o arquivo termina aqui, sem %s";
} // namespace msg

// The message with its "%s" replaced by the values in order.
std::string Mensagem(std::string_view modelo, std::initializer_list<std::string_view> valores);

} // namespace slip
