// Typeable lines and bar codes from outside: the parser and the checks either accept and agree with
// each other, or refuse with the engine's error; the pattern and the picture take any text.

#include "src/slipengine/CodigoBarra.h"
#include "src/slipengine/Erros.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace slip;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const std::string_view entrada(reinterpret_cast<const char*>(dados), tamanho);

    try {
        const TslCobCodBar cb = TslCobCodBar::DeLinhaDigitavel(entrada);
        // A line that reads is a valid bar code whose own line has the same digits.
        ValidarCodigoBarra(cb.Codigo());
        const TslLinhaDigitavel linha = cb.LinhaDigitavel();
        std::string digitosEntrada, digitosLinha;
        for (char c : entrada)
            if (c >= '0' && c <= '9') digitosEntrada += c;
        for (char c : linha.view())
            if (c >= '0' && c <= '9') digitosLinha += c;
        if (digitosEntrada != digitosLinha) std::abort();
    } catch (const EslErro&) {
    }

    const TslCobCodBar cb(entrada);
    if (cb.Codigo() != entrada) std::abort();
    if (CodigoBarraValido(entrada)) {
        const TslLinhaDigitavel linha = cb.LinhaDigitavel();
        if (TslCobCodBar::DeLinhaDigitavel(linha).Codigo() != entrada) std::abort();
    }
    try {
        cb.LinhaDigitavel();
    } catch (const EslErro&) {
    }
    const std::string padrao = cb.Padrao();
    if (tamanho <= 256) {
        const TslImagem img = cb.Imagem();
        if (img.Pixels.size() != static_cast<std::size_t>(img.Largura) * static_cast<std::size_t>(img.Altura))
            std::abort();
        if (padrao != "Erro") {
            std::size_t largura = 0;
            for (char c : padrao)
                largura += c == '1' ? 3 : 1;
            if (largura != static_cast<std::size_t>(img.Largura)) std::abort();
        }
    }
    return 0;
}
