#include "src/slipengine/Registros.h"

#include "src/slipengine/Erros.h"
#include "src/slipengine/Texto.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace slip::cnab {

namespace {

bool digitos(std::string_view v)
{
    for (const char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether a value right-aligned in len characters keeps all it says: what the field leaves out on the
// left is zeros. A zero is one byte, so the characters left out are the bytes checked; a text of no
// more bytes than the field has no more characters either.
bool cabe(std::string_view v, int len)
{
    const std::string_view t = Aparado(v);
    const auto largura = static_cast<std::size_t>(len);
    if (t.size() <= largura) return true;
    const std::size_t total = TextoAscii(t) ? t.size() : ContarCaracteres(t);
    return total <= largura || t.substr(0, total - largura).find_first_not_of('0') == std::string_view::npos;
}

// Eight ASCII digits from p as a number, or false when one of them is not a digit. Each byte must have
// 3 as its high nibble both as it is and with 6 added; the digits are then joined in pairs, fours and
// eights (the first byte is the lowest, and the most significant digit).
bool oitoDigitos(const char* p, std::uint64_t& r)
{
    if constexpr (std::endian::native != std::endian::little) {
        // The joining below takes the first byte as the lowest; elsewhere the digits go one by one.
        r = 0;
        for (int i = 0; i < 8; ++i) {
            const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
            if (d > 9) return false;
            r = r * 10 + d;
        }
        return true;
    }
    constexpr std::uint64_t altos = 0xF0F0F0F0F0F0F0F0ULL;
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    if (((x & altos) | (((x + 0x0606060606060606ULL) & altos) >> 4)) != 0x3333333333333333ULL) return false;
    x -= 0x3030303030303030ULL;
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFULL;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFULL;
    r = (x * 10000 + (x >> 32)) & 0xFFFFFFFFULL;
    return true;
}

void doisDigitos(char* p, int v)
{
    p[0] = static_cast<char>('0' + v / 10 % 10);
    p[1] = static_cast<char>('0' + v % 10);
}

} // namespace

Gravador::Gravador(TslLinhas& linhas, std::size_t tamanho, const TslBancoClasse& banco,
                   const TslTitulo* titulo)
    : r_(linhas.Acrescentar(tamanho)), tamanho_(static_cast<int>(tamanho)), banco_(banco), titulo_(titulo)
{
}

char* Gravador::em(int pos, int len)
{
    if (pos != proxima_ || len < 0 || pos + len - 1 > tamanho_)
        throw std::logic_error("campo fora de ordem na posição " + std::to_string(pos) + " (esperada " +
                               std::to_string(proxima_) + ")");
    proxima_ = pos + len;
    return r_ + (pos - 1);
}

void Gravador::fim() const
{
    if (proxima_ != tamanho_ + 1)
        throw std::logic_error("registro incompleto: termina na posição " + std::to_string(proxima_ - 1));
}

std::string Gravador::nossoNumero() const
{
    return titulo_ ? titulo_->NossoNumero.str() : std::string();
}

std::string Gravador::seuNumero() const
{
    return titulo_ ? titulo_->SeuNumero.str() : std::string();
}

Gravador& Gravador::x(int pos, int len, std::string_view v)
{
    detail::formatarCampoEm(v, len, true, ' ', em(pos, len));
    return *this;
}

Gravador& Gravador::xd(int pos, int len, std::string_view v)
{
    detail::formatarCampoEm(v, len, false, ' ', em(pos, len));
    return *this;
}

Gravador& Gravador::n(int pos, int len, std::string_view v, std::string_view campo)
{
    if (!digitos(Aparado(v)))
        throw EslErro(
            Mensagem(msg::CampoNaoNumerico, {campo, nossoNumero(), seuNumero(), v, banco_.Codigo()}));
    if (!cabe(v, len))
        throw EslErro(Mensagem(msg::CampoExcedente,
                               {campo, nossoNumero(), seuNumero(), v, std::to_string(len), banco_.Codigo()}));
    detail::formatarCampoEm(v, len, false, '0', em(pos, len));
    return *this;
}

Gravador& Gravador::d(int pos, int len, std::string_view v, std::string_view campo)
{
    return n(pos, len, v, campo);
}

Gravador& Gravador::exigido(std::string_view v, std::string_view campo)
{
    if (Aparado(v).empty())
        throw EslErro(
            Mensagem(msg::CampoObrigatorioRemessa, {campo, nossoNumero(), seuNumero(), banco_.Codigo()}));
    return *this;
}

bool Gravador::data(TDateTime d, std::string_view campo, bool exigida, bool anoDoisDigitos, int& dia,
                    int& mes, int& ano) const
{
    if (!diaMesAno(d, dia, mes, ano)) {
        if (exigida)
            throw EslErro(
                Mensagem(msg::CampoObrigatorioRemessa, {campo, nossoNumero(), seuNumero(), banco_.Codigo()}));
        return false;
    }
    if (anoDoisDigitos && (ano < 1970 || ano > 2069))
        throw EslErro(Mensagem(msg::DataForaDoSeculoRemessa,
                               {campo, nossoNumero(), seuNumero(), FormatarData(d), banco_.Codigo()}));
    return true;
}

Gravador& Gravador::de(int pos, int len, std::string_view v, std::string_view campo)
{
    if (!digitos(Aparado(v)))
        throw EslErro(
            Mensagem(msg::CampoNaoNumerico, {campo, nossoNumero(), seuNumero(), v, banco_.Codigo()}));
    detail::formatarCampoEm(v, len, true, '0', em(pos, len));
    return *this;
}

Gravador& Gravador::inteiro(int pos, int len, long long v)
{
    const std::string t = std::to_string(v);
    if (v < 0 || t.size() > static_cast<std::size_t>(len))
        throw std::logic_error("contador " + t + " fora do campo de " + std::to_string(len) +
                               " posições na posição " + std::to_string(pos));
    detail::formatarCampoEm(t, len, false, '0', em(pos, len));
    return *this;
}

Gravador& Gravador::numeroArquivo(int pos, int len, long long v)
{
    const std::string t = std::to_string(v);
    if (v < 0) throw EslErro(Mensagem(msg::NumeroArquivoNegativo, {t, banco_.Codigo()}));
    if (t.size() > static_cast<std::size_t>(len))
        throw EslErro(Mensagem(msg::NumeroArquivoExcedente, {t, std::to_string(len), banco_.Codigo()}));
    detail::formatarCampoEm(t, len, false, '0', em(pos, len));
    return *this;
}

Gravador& Gravador::lit(int pos, std::string_view v)
{
    std::copy(v.begin(), v.end(), em(pos, static_cast<int>(v.size())));
    return *this;
}

Gravador& Gravador::brancos(int pos, int len)
{
    em(pos, len);
    return *this;
}

Gravador& Gravador::zeros(int pos, int len)
{
    std::fill_n(em(pos, len), len, '0');
    return *this;
}

Gravador& Gravador::valor(int pos, int len, Currency v, std::string_view campo)
{
    const std::int64_t c = v.Centavos();
    if (c < 0)
        throw EslErro(Mensagem(msg::ValorNegativoRemessa,
                               {campo, nossoNumero(), seuNumero(), v.Formatado(), banco_.Codigo()}));
    char* p = em(pos, len);
    auto resto = static_cast<std::uint64_t>(c);
    for (int i = len; i-- > 0;) {
        p[i] = static_cast<char>('0' + resto % 10);
        resto /= 10;
    }
    if (resto != 0)
        throw EslErro(Mensagem(msg::ValorExcedenteRemessa, {campo, nossoNumero(), seuNumero(), v.Formatado(),
                                                            std::to_string(len), banco_.Codigo()}));
    return *this;
}

bool diaMesAno(TDateTime d, int& dia, int& mes, int& ano)
{
    if (!std::isfinite(d) || std::trunc(d) == 0 || d < -693593.0 || d > DataMaxima) return false;
    DecodeDate(d, ano, mes, dia);
    return true;
}

bool diasEntre(TDateTime a, TDateTime b, long long& dias)
{
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e9 || std::fabs(b) > 1e9) return false;
    dias = static_cast<long long>(std::floor(b)) - static_cast<long long>(std::floor(a));
    return true;
}

Gravador& Gravador::ddmmaa(int pos, TDateTime d, std::string_view campo, bool exigida)
{
    int dia, mes, ano;
    const bool definida = data(d, campo, exigida, true, dia, mes, ano);
    char* p = em(pos, 6);
    if (!definida) {
        std::fill_n(p, 6, '0');
        return *this;
    }
    doisDigitos(p, dia);
    doisDigitos(p + 2, mes);
    doisDigitos(p + 4, ano % 100);
    return *this;
}

Gravador& Gravador::ddmmaaaa(int pos, TDateTime d, std::string_view campo, bool exigida)
{
    int dia, mes, ano;
    const bool definida = data(d, campo, exigida, false, dia, mes, ano);
    char* p = em(pos, 8);
    if (!definida) {
        std::fill_n(p, 8, '0');
        return *this;
    }
    doisDigitos(p, dia);
    doisDigitos(p + 2, mes);
    doisDigitos(p + 4, ano / 100);
    doisDigitos(p + 6, ano % 100);
    return *this;
}

Gravador& Gravador::hhmmss(int pos, TDateTime d)
{
    char* p = em(pos, 6);
    long long ms = 0;
    if (std::isfinite(d) && std::fabs(d) < 1e9) {
        const double fracao = std::fabs(d - std::trunc(d));
        ms = std::llround(fracao * 86400000.0);
        if (ms >= 86400000) ms = 86399999;
    }
    const long long s = ms / 1000;
    doisDigitos(p, static_cast<int>(s / 3600));
    doisDigitos(p + 2, static_cast<int>(s / 60 % 60));
    doisDigitos(p + 4, static_cast<int>(s % 60));
    return *this;
}

Leitor::Leitor(const TslCobranca& cobranca, std::string_view linha, int numero, bool ascii)
    : cobranca_(cobranca), linha_(linha), numero_(numero), tamanho_(linha.size())
{
    if (!ascii && !TextoAscii(linha)) {
        // Lines are valid UTF-8 (the loader made them so); a lead byte starts each character.
        deslocamentos_.reserve(linha.size());
        for (std::size_t i = 0; i < linha.size(); ++i)
            if ((static_cast<unsigned char>(linha[i]) & 0xC0) != 0x80)
                deslocamentos_.push_back(static_cast<std::uint32_t>(i));
        tamanho_ = deslocamentos_.size();
    }
}

std::string_view Leitor::textoDe(std::size_t inicio, std::size_t n) const
{
    const std::size_t a = deslocamentos_[inicio];
    const std::size_t b = inicio + n < tamanho_ ? deslocamentos_[inicio + n] : linha_.size();
    return linha_.substr(a, b - a);
}

std::string_view Leitor::aparado(int pos, int len) const
{
    return Aparado(texto(pos, len));
}

char Leitor::em(int pos) const
{
    const std::string_view c = texto(pos, 1);
    return c.size() == 1 ? c[0] : '\0';
}

void Leitor::erro(const std::string& detalhe) const
{
    ErroLinhaRetorno(cobranca_.NomeArquivo, numero_, detalhe);
}

void Leitor::exigirTamanho(std::size_t esperado, bool ultimaSemQuebra) const
{
    if (tamanho_ == esperado) return;
    const std::string tem = std::to_string(tamanho_), deve = std::to_string(esperado);
    if (ultimaSemQuebra && tamanho_ < esperado) erro(Mensagem(msg::RegistroIncompleto, {tem, deve}));
    erro(Mensagem(msg::RegistroTamanho, {tem, deve}));
}

long long Leitor::numeroDe(std::string_view v, int pos, int len, std::string_view campo) const
{
    // The widest numeric field is 15 digits, far inside the range of the count.
    auto naoNumero = [&] {
        erro(Mensagem(msg::RegistroNaoNumerico,
                      {campo, std::to_string(pos), std::to_string(pos + len - 1), texto(pos, len)}));
    };
    if (v.empty() || v.size() > 18) naoNumero();
    std::uint64_t r = 0;
    std::size_t i = 0;
    for (std::uint64_t oito; v.size() - i >= 8; i += 8) {
        if (!oitoDigitos(v.data() + i, oito)) naoNumero();
        r = r * 100000000 + oito;
    }
    for (; i < v.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(v[i]) - unsigned{'0'};
        if (d > 9) naoNumero();
        r = r * 10 + d;
    }
    return static_cast<long long>(r);
}

long long Leitor::inteiro(int pos, int len, std::string_view campo) const
{
    return numeroDe(texto(pos, len), pos, len, campo);
}

long long Leitor::inteiroAparado(int pos, int len, std::string_view campo) const
{
    std::string_view v = texto(pos, len);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    return numeroDe(v, pos, len, campo);
}

Currency Leitor::valor(int pos, int len, std::string_view campo) const
{
    return Currency::DeCentavos(inteiro(pos, len, campo));
}

Currency Leitor::valorAparado(int pos, int len, std::string_view campo) const
{
    return Currency::DeCentavos(inteiroAparado(pos, len, campo));
}

TDateTime Leitor::data(int pos, int len, std::string_view campo) const
{
    const std::string_view v = texto(pos, len);
    const std::string_view a = Aparado(v);
    if (a.empty() || (digitos(a) && a.find_first_not_of('0') == std::string_view::npos)) {
        if (v.size() == static_cast<std::size_t>(len)) return 0;
    }
    auto invalida = [&] {
        erro(Mensagem(msg::RegistroDataInvalida,
                      {campo, std::to_string(pos), std::to_string(pos + len - 1), v}));
    };
    if (v.size() != static_cast<std::size_t>(len) || !digitos(v)) invalida();
    auto dois = [&](std::size_t i) { return (v[i] - '0') * 10 + (v[i + 1] - '0'); };
    const int dia = dois(0), mes = dois(2);
    int ano = len == 6 ? dois(4) : dois(4) * 100 + dois(6);
    if (len == 6) ano += ano >= 70 ? 1900 : 2000;
    try {
        return EncodeDate(ano, mes, dia);
    } catch (const EslErro&) {
        invalida();
    }
    return 0;
}

TDateTime Leitor::ddmmaa(int pos, std::string_view campo) const
{
    return data(pos, 6, campo);
}

TDateTime Leitor::ddmmaaaa(int pos, std::string_view campo) const
{
    return data(pos, 8, campo);
}

} // namespace slip::cnab
