// Titles filled with arbitrary field values for every bank: the bar code is either a valid 44-digit
// code whose typeable line reads back to it, or the engine refuses with its error.

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/CodigoBarra.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Modelo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace slip;

namespace {

// The input's fields, separated by '|'.
std::vector<std::string_view> campos(std::string_view s)
{
    // The views point into the input bytes, so they hold only while the fuzzer's buffer does.
    std::vector<std::string_view> r;
    std::size_t inicio = 0;
    // The loop goes one past the last character so that the final field is pushed too: "a||b"
    // gives "a", "" and "b".
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '|') {
            r.push_back(s.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    // The caller reads f[0] to f[19] without checking, so short input is filled up with empty
    // fields.
    while (r.size() < 20)
        r.emplace_back();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    // The first four bytes choose the options; with fewer, tamanho - 4 would wrap round to a huge
    // length.
    if (tamanho < 4) return 0;
    const auto bancos = BancosRegistrados();
    const std::string_view resto(reinterpret_cast<const char*>(dados) + 4, tamanho - 4);
    const auto f = campos(resto);

    TslTitulo t;
    auto& cb = t.Cedente().ContaBancaria();
    // Mostly a registered bank; sometimes the raw bytes, which may name none.
    if (dados[0] < 240)
        cb.Banco.setCodigo(bancos[dados[0] % bancos.size()]->Codigo());
    else
        cb.Banco.setCodigo(f[19]);
    cb.CodigoAgencia = f[0];
    cb.DigitoAgencia = f[1];
    cb.NumeroConta = f[2];
    cb.DigitoConta = f[3];
    cb.Boleto().PostoAgencia = f[4];
    cb.Boleto().BancoCorrespondente = f[5];
    cb.Boleto().CodigoAgenciaCorrespondente = f[6];
    cb.Boleto().TipoContrato = f[7];
    cb.Boleto().NumeroContrato = f[8];
    cb.Boleto().DigitoContrato = f[9];
    cb.Boleto().UsoBanco = f[10];
    // The second byte packs several choices: 29 (binary 11101) sets this flag, clears the next,
    // sets Cedente7posicoes, and gives CobrancaRegistrada 3 % 3 = 0.
    cb.Boleto().ImprimirDigitoBoleto = dados[1] & 1;
    cb.Boleto().NossoNumeroRegraPadrao = (dados[1] >> 1) & 1;
    t.Cedente().CodigoCedente = f[11];
    t.Cedente().DigitoCodigoCedente = f[12];
    t.Cedente().Convenio().CodigoConvenio = f[13];
    t.Cedente().Convenio().CodigoEmpresaBanco = f[14];
    t.Cedente().Convenio().Cedente7posicoes = ((dados[1] >> 2) & 1) != 0;
    t.NossoNumero = f[15];
    t.Carteira = f[16];
    t.Boleto().DataJuliana = f[17];
    t.Boleto().Parcela = f[18];
    t.CobrancaRegistrada = (dados[1] >> 3) % 3;
    t.EspecieDocumento = static_cast<TEspecieDocumento>(dados[2] % 31);
    t.DataVencimento = 30000.0 + dados[2] * 97.0 + dados[3] * 31.0;
    // A fourth byte of 16 gives a zero amount and smaller ones a negative amount; the product is
    // made in 64 bits because it does not fit in 32.
    t.ValorDocumento =
        Currency::DeEscalado((static_cast<std::int64_t>(dados[3]) - 16) * 104729LL * 1000003LL);

    try {
        // EslErro counts as a proper refusal; another exception type leaves the function, and a
        // line that reads back to a different code aborts.
        const TslCobCodBar codigo = t.CodigoBarra();
        ValidarCodigoBarra(codigo.Codigo());
        if (TslCobCodBar::DeLinhaDigitavel(codigo.LinhaDigitavel()).Codigo() != codigo.Codigo()) std::abort();
    } catch (const EslErro&) {
    }
    // A try block of its own lets the formatting run even when the bar code was refused.
    try {
        std::string a, n, c, e, u;
        t.ClasseBanco().FormatarBoleto(t, a, n, c, e, u);
    } catch (const EslErro&) {
    }
    return 0;
}
