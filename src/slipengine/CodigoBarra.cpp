#include "src/slipengine/CodigoBarra.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Modulos.h"

#include <algorithm>
#include <cstring>

namespace slip {

namespace {

constexpr std::int64_t kMaximoCentavos = 9999999999;

// Elements of each digit, first element in the highest of the five bits; 1 is wide.
constexpr std::uint8_t kPadroes[10] = {0b00110, 0b10001, 0b01001, 0b11000, 0b00101,
                                       0b10100, 0b01100, 0b00011, 0b10010, 0b01010};

bool soDigitos(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Calls emitir(largo) for every element of the symbol, start and stop included.
template <class F> void elementos(std::string_view digitos, F&& emitir)
{
    for (int i = 0; i < 4; ++i)
        emitir(false);
    const bool impar = digitos.size() % 2 != 0;
    const std::size_t total = digitos.size() + (impar ? 1 : 0);
    auto digito = [&](std::size_t i) -> unsigned {
        if (impar) return i == 0 ? 0u : static_cast<unsigned>(digitos[i - 1] - '0');
        return static_cast<unsigned>(digitos[i] - '0');
    };
    for (std::size_t i = 0; i < total; i += 2) {
        const std::uint8_t barras = kPadroes[digito(i)];
        const std::uint8_t espacos = kPadroes[digito(i + 1)];
        for (int e = 4; e >= 0; --e) {
            emitir(((barras >> e) & 1) != 0);
            emitir(((espacos >> e) & 1) != 0);
        }
    }
    emitir(true);
    emitir(false);
    emitir(false);
}

// 5 x 7 glyphs of "Erro", one row a byte, the leftmost pixel in the highest of five bits.
constexpr std::uint8_t kGlifoE[7] = {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111};
constexpr std::uint8_t kGlifoR[7] = {0b00000, 0b00000, 0b10110, 0b11001, 0b10000, 0b10000, 0b10000};
constexpr std::uint8_t kGlifoO[7] = {0b00000, 0b00000, 0b01110, 0b10001, 0b10001, 0b10001, 0b01110};

void imagemErro(TslImagem& img)
{
    const std::uint8_t* glifos[4] = {kGlifoE, kGlifoR, kGlifoR, kGlifoO};
    img.Largura = 1 + 4 * 6;
    img.Altura = TslCobCodBar::AlturaImagem;
    img.Pixels.assign(static_cast<std::size_t>(img.Largura) * img.Altura, 0);
    for (int g = 0; g < 4; ++g)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if ((glifos[g][y] >> (4 - x)) & 1)
                    img.Pixels[static_cast<std::size_t>(1 + y) * img.Largura + 1 + g * 6 + x] = 1;
}

// Long outside texts are cut in messages.
std::string_view citado(std::string_view s)
{
    return PrimeirosCaracteres(s, 80);
}

} // namespace

namespace detail {

char digitoGeral(std::string_view k43)
{
    const unsigned d = 11 - resto11(k43, 9);
    return d > 9 ? '1' : caractere(d);
}

void montarLinha(const char* c, char* out)
{
    char a[10];
    std::memcpy(a, c, 4);
    std::memcpy(a + 4, c + 19, 5);
    a[9] = caractere(modulo10({a, 9}));
    std::memcpy(out, a, 5);
    out[5] = '.';
    std::memcpy(out + 6, a + 5, 5);
    out[11] = ' ';
    std::memcpy(out + 12, c + 24, 5);
    out[17] = '.';
    std::memcpy(out + 18, c + 29, 5);
    out[23] = caractere(modulo10({c + 24, 10}));
    out[24] = ' ';
    std::memcpy(out + 25, c + 34, 5);
    out[30] = '.';
    std::memcpy(out + 31, c + 39, 5);
    out[36] = caractere(modulo10({c + 34, 10}));
    out[37] = ' ';
    out[38] = c[4];
    out[39] = ' ';
    std::memcpy(out + 40, c + 5, 14);
}

} // namespace detail

TslCobCodBar TslTitulo::CodigoBarra()
{
    const TslBancoClasse& classe = ClasseBanco();
    const std::string_view b = classe.Codigo();

    unsigned fator = 0;
    switch (detail::fatorVencimento(DataVencimento, fator)) {
    case detail::Fator::Ok:
        break;
    case detail::Fator::NaoInformado:
        throw EslErro(Mensagem(msg::VencimentoNaoInformado, {b}));
    case detail::Fator::AnteriorBase:
        throw EslErro(Mensagem(msg::VencimentoAnteriorBase, {FormatarData(DataVencimento), b}));
    case detail::Fator::Invalido:
        throw EslErro(Mensagem(msg::VencimentoInvalido, {b}));
    }
    if (ValorDocumento < Currency())
        throw EslErro(Mensagem(msg::ValorNegativo, {ValorDocumento.Formatado(), b}));
    const std::int64_t centavos = ValorDocumento.Centavos();
    if (centavos > kMaximoCentavos)
        throw EslErro(Mensagem(msg::ValorExcedente, {ValorDocumento.Formatado(), b}));

    TslCampoLivre livre;
    classe.CampoLivre(*this, livre);
    if (livre.size() != 25)
        throw EslErro(Mensagem(msg::CampoLivreTamanho, {b, std::to_string(livre.size())}));
    if (!soDigitos(livre.view())) throw EslErro(Mensagem(msg::CampoLivreNaoNumerico, {livre.view(), b}));

    // K is the bar code without its general digit.
    char k[43];
    std::memcpy(k, b.data(), 3);
    k[3] = '9';
    for (int i = 3; i >= 0; --i, fator /= 10)
        k[4 + i] = detail::caractere(fator % 10);
    auto v = static_cast<std::uint64_t>(centavos);
    for (int i = 9; i >= 0; --i, v /= 10)
        k[8 + i] = detail::caractere(static_cast<unsigned>(v % 10));
    std::memcpy(k + 18, livre.view().data(), 25);

    char codigo[44];
    std::memcpy(codigo, k, 4);
    codigo[4] = detail::digitoGeral({k, 43});
    std::memcpy(codigo + 5, k + 4, 39);

    // Only a finished bar code touches the title.
    if (Cedente().ContaBancaria().Banco.Codigo() == "021")
        Boleto().ChaveASBACE.assign(livre.view());
    else if (boleto_.existe())
        Boleto().ChaveASBACE.clear();
    return TslCobCodBar({codigo, 44});
}

void TslCobCodBar::setCodigo(std::string_view codigo)
{
    if (codigo.size() <= curto_.capacity()) {
        curto_.assign(codigo);
        texto_.clear();
        longo_ = false;
    } else {
        texto_.assign(codigo);
        longo_ = true;
    }
}

TslLinhaDigitavel TslCobCodBar::LinhaDigitavel() const
{
    const std::string_view c = Codigo();
    if (c.size() != 44 || !soDigitos(c)) throw EslErro(Mensagem(msg::CodigoBarraTamanho, {citado(c)}));
    TslLinhaDigitavel r;
    detail::montarLinha(c.data(), r.buffer());
    r.resize(54);
    return r;
}

std::string TslCobCodBar::Padrao() const
{
    const std::string_view c = Codigo();
    if (!soDigitos(c)) return "Erro";
    std::string r;
    r.reserve(4 + 5 * (c.size() + 1) + 3);
    elementos(c, [&](bool largo) { r += largo ? '1' : '0'; });
    return r;
}

TslImagem TslCobCodBar::Imagem() const
{
    TslImagem img;
    Imagem(img);
    return img;
}

void TslCobCodBar::Imagem(TslImagem& img) const
{
    const std::string_view c = Codigo();
    if (!soDigitos(c)) {
        imagemErro(img);
        return;
    }
    // Every digit has two wide and three narrow elements: 9 pixels.
    const std::size_t digitos = c.size() + c.size() % 2;
    img.Largura = static_cast<int>(4 + 9 * digitos + 5);
    img.Altura = AlturaImagem;
    const auto largura = static_cast<std::size_t>(img.Largura);
    img.Pixels.resize(largura * static_cast<std::size_t>(img.Altura));

    std::uint8_t* linha = img.Pixels.data();
    std::size_t x = 0;
    std::uint8_t cor = 1;
    elementos(c, [&](bool largo) {
        const std::size_t w = largo ? 3 : 1;
        std::memset(linha + x, cor, w);
        x += w;
        cor ^= 1;
    });
    for (int y = 1; y < img.Altura; ++y)
        std::memcpy(linha + static_cast<std::size_t>(y) * largura, linha, largura);
}

TslCobCodBar TslCobCodBar::DeLinhaDigitavel(std::string_view linha)
{
    char d[47];
    std::size_t n = 0;
    for (char ch : linha) {
        if (ch >= '0' && ch <= '9') {
            if (n < 47) d[n] = ch;
            ++n;
        } else if (ch != '.' && ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') {
            throw EslErro(Mensagem(msg::LinhaCaractere, {citado(linha)}));
        }
    }
    if (n != 47) throw EslErro(Mensagem(msg::LinhaTamanho, {citado(linha)}));

    struct Campo
    {
        std::size_t inicio, tamanho;
        const char* nome;
    };
    constexpr Campo campos[3] = {{0, 9, "1"}, {10, 10, "2"}, {21, 10, "3"}};
    for (const Campo& k : campos)
        if (detail::caractere(detail::modulo10({d + k.inicio, k.tamanho})) != d[k.inicio + k.tamanho])
            throw EslErro(Mensagem(msg::LinhaDigitoCampo, {k.nome, citado(linha)}));

    char codigo[44];
    std::memcpy(codigo, d, 4);
    codigo[4] = d[32];
    std::memcpy(codigo + 5, d + 33, 14);
    std::memcpy(codigo + 19, d + 4, 5);
    std::memcpy(codigo + 24, d + 10, 10);
    std::memcpy(codigo + 34, d + 21, 10);

    char k[43];
    std::memcpy(k, codigo, 4);
    std::memcpy(k + 4, codigo + 5, 39);
    if (detail::digitoGeral({k, 43}) != codigo[4])
        throw EslErro(Mensagem(msg::LinhaDigitoGeral, {citado(linha)}));
    return TslCobCodBar({codigo, 44});
}

void ValidarCodigoBarra(std::string_view codigo)
{
    if (codigo.size() != 44 || !soDigitos(codigo))
        throw EslErro(Mensagem(msg::CodigoBarraTamanho, {citado(codigo)}));
    char k[43];
    std::memcpy(k, codigo.data(), 4);
    std::memcpy(k + 4, codigo.data() + 5, 39);
    if (detail::digitoGeral({k, 43}) != codigo[4])
        throw EslErro(Mensagem(msg::CodigoBarraDigitoGeral, {codigo}));
}

bool CodigoBarraValido(std::string_view codigo) noexcept
{
    try {
        ValidarCodigoBarra(codigo);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LinhaDigitavelValida(std::string_view linha) noexcept
{
    try {
        TslCobCodBar::DeLinhaDigitavel(linha);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slip
