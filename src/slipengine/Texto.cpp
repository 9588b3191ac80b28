#include "src/slipengine/Texto.h"

#include "src/slipengine/Montador.h"

#include <vector>

namespace slip {

namespace {

// Length in bytes of the character at s[i] and its code point; a malformed byte is a character of
// its own (U+FFFD).
std::size_t passo(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t n;
    char32_t v;
    char32_t minimo;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, v = b0 & 0x1F, minimo = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, v = b0 & 0x0F, minimo = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, v = b0 & 0x07, minimo = 0x10000;
    } else {
        cp = 0xFFFD;
        return 1;
    }
    if (i + n > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (b & 0x3F);
    }
    if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    cp = v;
    return n;
}

// What an ASCII byte becomes in a field: lower-case letters upper-cased, the characters that bank
// files do not admit (controls, "?", DEL) a blank.
struct TabelaAscii
{
    char t[128];
    constexpr TabelaAscii() : t{}
    {
        for (int c = 0; c < 128; ++c) {
            char r = ' ';
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
                r = static_cast<char>(c);
            else if (c >= 'a' && c <= 'z')
                r = static_cast<char>(c - 'a' + 'A');
            else if (c >= 0x20 && c < 0x7F && c != '?')
                r = static_cast<char>(c);
            t[c] = r;
        }
    }
};
constexpr TabelaAscii kAscii;

// A character outside ASCII: the accented Latin letters fold to their plain capitals; everything else,
// other Latin-1 letters such as Å, Æ and Ø included, is a blank.
char dobrar(char32_t cp)
{
    if (cp < 0x80) return kAscii.t[cp];
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) cp -= 0x20;
    if (cp >= 0xC0 && cp <= 0xC4) return 'A';
    if (cp == 0xC7) return 'C';
    if (cp >= 0xC8 && cp <= 0xCB) return 'E';
    if (cp >= 0xCC && cp <= 0xCF) return 'I';
    if (cp == 0xD1) return 'N';
    if (cp >= 0xD2 && cp <= 0xD6) return 'O';
    if (cp >= 0xD9 && cp <= 0xDC) return 'U';
    // Dotless i and long s are lower-case letters whose capitals are plain ASCII.
    if (cp == 0x131) return 'I';
    if (cp == 0x17F) return 'S';
    return ' ';
}

bool ascii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Byte offset of the character that follows the first n characters.
std::size_t deslocamento(std::string_view s, std::size_t n)
{
    std::size_t i = 0;
    char32_t cp;
    while (n > 0 && i < s.size()) {
        i += passo(s, i, cp);
        --n;
    }
    return i;
}

} // namespace

std::size_t ContarCaracteres(std::string_view s)
{
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < s.size(); ++n)
        i += passo(s, i, cp);
    return n;
}

std::string_view PrimeirosCaracteres(std::string_view s, std::size_t n)
{
    return s.substr(0, deslocamento(s, n));
}

std::string_view SemUltimosCaracteres(std::string_view s, std::size_t n)
{
    const std::size_t total = ContarCaracteres(s);
    return PrimeirosCaracteres(s, total > n ? total - n : 0);
}

std::string_view UltimosCaracteres(std::string_view s, std::size_t n)
{
    const std::size_t total = ContarCaracteres(s);
    return total > n ? s.substr(deslocamento(s, total - n)) : s;
}

std::string_view CaracteresDe(std::string_view s, std::size_t inicio, std::size_t n)
{
    if (inicio < 1) inicio = 1;
    const std::string_view resto = s.substr(deslocamento(s, inicio - 1));
    return PrimeirosCaracteres(resto, n);
}

std::string_view Aparado(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

namespace detail {

void formatarCampoEm(std::string_view x, int tamanho, bool esquerda, char fill, char* out)
{
    if (tamanho <= 0) return;
    const auto n = static_cast<std::size_t>(tamanho);
    const auto f = static_cast<unsigned char>(fill);
    fill = f < 0x80 && ((f >= '0' && f <= '9') || (f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z'))
               ? kAscii.t[f]
               : ' ';

    const std::string_view t = Aparado(x);
    if (ascii(t)) {
        const std::size_t k = std::min(n, t.size());
        const std::size_t p = n - k;
        const char* origem = esquerda ? t.data() : t.data() + (t.size() - k);
        if (!esquerda) out = std::fill_n(out, p, fill);
        for (std::size_t i = 0; i < k; ++i)
            *out++ = kAscii.t[static_cast<unsigned char>(origem[i])];
        if (esquerda) std::fill_n(out, p, fill);
        return;
    }

    const std::size_t total = ContarCaracteres(t);
    const std::size_t k = std::min(n, total);
    const std::size_t p = n - k;
    std::size_t i = esquerda ? 0 : deslocamento(t, total - k);
    if (!esquerda) out = std::fill_n(out, p, fill);
    char32_t cp;
    for (std::size_t j = 0; j < k; ++j) {
        i += passo(t, i, cp);
        *out++ = dobrar(cp);
    }
    if (esquerda) std::fill_n(out, p, fill);
}

std::string_view removerZerosEsquerda(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '-' || (s[i] >= '1' && s[i] <= '9')) return s.substr(i);
    return {};
}

} // namespace detail

std::string FormatarCampo(std::string_view Texto, int Tamanho, bool AlinharEsquerda, char Preenchimento)
{
    std::string r(static_cast<std::size_t>(std::max(Tamanho, 0)), ' ');
    detail::formatarCampoEm(Texto, Tamanho, AlinharEsquerda, Preenchimento, r.data());
    return r;
}

std::string RemoverZerosEsquerda(std::string_view Texto)
{
    return std::string(detail::removerZerosEsquerda(Texto));
}

std::string FormatarComMascara(std::string_view Mascara, std::string_view Valor)
{
    // Only the first field of "mask;save literals;blank" shapes the text: the value is taken as
    // holding no literals and the blank fills empty positions.
    std::string_view mascara = Mascara;
    for (std::size_t i = 0; i < Mascara.size(); ++i) {
        if (Mascara[i] == '\\') {
            ++i;
        } else if (Mascara[i] == ';') {
            mascara = Mascara.substr(0, i);
            break;
        }
    }
    bool daDireita = false;
    if (!mascara.empty() && mascara.front() == '!') {
        daDireita = true;
        mascara.remove_prefix(1);
    }

    enum class Caixa
    {
        Nenhuma,
        Alta,
        Baixa
    };
    struct Elemento
    {
        bool posicao;
        std::string_view literal;
        Caixa caixa;
    };
    std::vector<Elemento> elementos;
    Caixa caixa = Caixa::Nenhuma;
    char32_t cp;
    for (std::size_t i = 0; i < mascara.size();) {
        const char c = mascara[i];
        if (c == '\\' && i + 1 < mascara.size()) {
            const std::size_t n = passo(mascara, i + 1, cp);
            elementos.push_back({false, mascara.substr(i + 1, n), caixa});
            i += 1 + n;
        } else if (c == '>' || c == '<') {
            if (c == '<' && i + 1 < mascara.size() && mascara[i + 1] == '>') {
                caixa = Caixa::Nenhuma;
                i += 2;
            } else {
                caixa = c == '>' ? Caixa::Alta : Caixa::Baixa;
                ++i;
            }
        } else if (std::string_view("#09LlAaCc").find(c) != std::string_view::npos) {
            elementos.push_back({true, {}, caixa});
            ++i;
        } else {
            const std::size_t n = passo(mascara, i, cp);
            elementos.push_back({false, c == '_' ? std::string_view(" ") : mascara.substr(i, n), caixa});
            i += n;
        }
    }

    std::vector<std::string_view> valor;
    for (std::size_t i = 0; i < Valor.size();) {
        const std::size_t n = passo(Valor, i, cp);
        valor.push_back(Valor.substr(i, n));
        i += n;
    }
    std::size_t posicoes = 0;
    for (const auto& e : elementos)
        posicoes += e.posicao;

    auto emCaixa = [](std::string_view c, Caixa k) {
        std::string r(c);
        if (r.size() == 1) {
            if (k == Caixa::Alta && r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 'a' + 'A');
            if (k == Caixa::Baixa && r[0] >= 'A' && r[0] <= 'Z') r[0] = static_cast<char>(r[0] - 'A' + 'a');
        }
        return r;
    };

    std::string r;
    // Value characters that find no position: in front when filling from the right, at the end
    // otherwise.
    const std::size_t sobra = valor.size() > posicoes ? valor.size() - posicoes : 0;
    std::size_t proximo = 0;
    if (daDireita) {
        for (std::size_t i = 0; i < sobra; ++i)
            r += valor[i];
        proximo = sobra;
    }
    const std::size_t vazias = daDireita && valor.size() < posicoes ? posicoes - valor.size() : 0;
    std::size_t vista = 0;
    for (const auto& e : elementos) {
        if (!e.posicao) {
            r += e.literal;
            continue;
        }
        if (vista++ < vazias || proximo >= valor.size())
            r += ' ';
        else
            r += emCaixa(valor[proximo++], e.caixa);
    }
    if (!daDireita)
        for (std::size_t i = proximo; i < valor.size(); ++i)
            r += valor[i];
    return r;
}

bool detail::excede(std::string_view x, std::size_t largura, bool esquerda)
{
    const std::string_view t = Aparado(x);
    if (t.size() <= largura) return false;
    const std::size_t n = ContarCaracteres(t);
    if (n <= largura) return false;
    // A zero is one byte: the characters left out are zeros when as many bytes are.
    return esquerda || t.substr(0, n - largura).find_first_not_of('0') != std::string_view::npos;
}

} // namespace slip
