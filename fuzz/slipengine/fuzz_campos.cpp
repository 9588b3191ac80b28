// Field and mask formatting of arbitrary text, valid UTF-8 or not: the field always has its width and
// holds only the characters that bank files admit.

#include "src/slipengine/Texto.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace slip;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    if (tamanho < 3) return 0;
    const int largura = static_cast<int>(dados[0] % 64) - 4;
    const bool esquerda = (dados[1] & 1) != 0;
    const char fill = static_cast<char>(dados[2]);
    const std::string_view texto(reinterpret_cast<const char*>(dados) + 3, tamanho - 3);

    const std::string campo = FormatarCampo(texto, largura, esquerda, fill);
    if (campo.size() != static_cast<std::size_t>(largura < 0 ? 0 : largura)) std::abort();
    for (char c : campo) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '?' || (c >= 'a' && c <= 'z')) std::abort();
    }

    const std::string semZeros = RemoverZerosEsquerda(texto);
    if (semZeros.size() > texto.size() || texto.substr(texto.size() - semZeros.size()) != semZeros)
        std::abort();

    const std::size_t meio = texto.size() / 2;
    FormatarComMascara(texto.substr(0, meio), texto.substr(meio));

    ContarCaracteres(texto);
    SemUltimosCaracteres(texto, dados[1] % 8);
    CaracteresDe(texto, dados[0] % 8, dados[1] % 8);
    return 0;
}
