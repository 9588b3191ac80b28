#include "src/slipengine/Moeda.h"

#include "src/slipengine/Erros.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace slip {

Currency::Currency(double valor)
{
    const double escalado = valor * static_cast<double>(Escala);
    // 2^63 is exactly representable; anything at or beyond it does not fit the count.
    if (!(std::fabs(escalado) < 9223372036854775808.0)) {
        char texto[64] = {};
        std::to_chars(texto, texto + sizeof texto - 1, valor, std::chars_format::general, 6);
        throw EslErro(Mensagem(msg::MoedaForaDaFaixa, {texto}));
    }
    v_ = std::llround(escalado);
}

std::string Currency::Formatado() const
{
    const std::int64_t c = Centavos();
    // Work on the magnitude as unsigned so that the most negative count still formats.
    std::uint64_t m = c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    char inteiros[32];
    int n = std::snprintf(inteiros, sizeof inteiros, "%llu", static_cast<unsigned long long>(m / 100));
    std::string r;
    if (v_ < 0) r += '-';
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += '.';
        r += inteiros[i];
    }
    r += ',';
    r += static_cast<char>('0' + (m % 100) / 10);
    r += static_cast<char>('0' + m % 10);
    return r;
}

} // namespace slip
