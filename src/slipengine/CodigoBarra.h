#pragma once
// The 44-digit bank-slip bar code, its 47-digit typeable line, the interleaved 2 of 5 element pattern
// and its picture, and the checks of a bar code or a typeable line that comes from outside.

#include "src/slipengine/Texto.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slip {

// "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE": 47 digits, 54 characters.
using TslLinhaDigitavel = TextoFixo<54>;

// A monochrome raster, row by row, one byte a pixel: 1 black, 0 white.
struct TslImagem
{
    int Largura = 0;
    int Altura = 0;
    std::vector<std::uint8_t> Pixels;

    bool Preto(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Largura + x] != 0; }
};

class TslCobCodBar
{
public:
    static constexpr int AlturaImagem = 50;

    TslCobCodBar() = default;
    explicit TslCobCodBar(std::string_view codigo) { setCodigo(codigo); }

    std::string_view Codigo() const { return longo_ ? std::string_view(texto_) : curto_.view(); }
    void setCodigo(std::string_view codigo);

    // The typeable line of the code; raises EslErro unless the code is 44 digits.
    TslLinhaDigitavel LinhaDigitavel() const;

    // Interleaved 2 of 5 elements, "0" narrow and "1" wide, start "0000" and stop "100"; an odd number
    // of digits gets a leading zero. "Erro" when the code holds anything but digits.
    std::string Padrao() const;

    // The symbol, 50 pixels high, 1 pixel a narrow and 3 a wide element, bars black, no quiet zone.
    // A code that is not all digits gives a picture with the text "Erro" and no bars.
    TslImagem Imagem() const;
    // The same into an existing picture, reusing its storage.
    void Imagem(TslImagem& destino) const;

    // The bar code of a typeable line, with or without its dots and blanks. Raises EslErro when the
    // line is not 47 digits or one of its check digits, or the bar code's general digit, is wrong.
    static TslCobCodBar DeLinhaDigitavel(std::string_view linha);

private:
    TextoFixo<44> curto_;
    std::string texto_;
    bool longo_ = false;
};

// Raises EslErro unless the code is 44 digits with a right general check digit.
void ValidarCodigoBarra(std::string_view codigo);
bool CodigoBarraValido(std::string_view codigo) noexcept;
bool LinhaDigitavelValida(std::string_view linha) noexcept;

namespace detail {
// The general check digit of a bar code from the other 43 digits: Modulo 11 with weights 2 to 9, the
// results 0, 10 and 11 read as 1.
char digitoGeral(std::string_view k43);
// The 54 characters of the typeable line of 44 digits.
void montarLinha(const char* c44, char* out54);
} // namespace detail

} // namespace slip
