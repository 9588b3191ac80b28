#include "src/slipengine/Linhas.h"

#include "src/slipengine/Erros.h"
#include "src/slipengine/Texto.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace slip {

std::string DescricaoErroSistema(int codigo)
{
    switch (codigo) {
    case 0:
        return "o sistema não informou o motivo";
    case ENOENT:
        return "o arquivo ou a pasta não existe";
    case EISDIR:
        return "é uma pasta, não um arquivo";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    case EACCES:
    case EPERM:
        return "o usuário não tem permissão de acesso";
    case EROFS:
        return "o disco só permite leitura";
    case ENOSPC:
        return "não há espaço no disco";
    case EDQUOT:
        return "a cota de disco do usuário se esgotou";
    case ENOMEM:
        return "não há memória suficiente";
    case EIO:
        return "erro de leitura ou gravação no disco";
    case ENAMETOOLONG:
        return "o nome é longo demais";
    case EMFILE:
    case ENFILE:
        return "há arquivos demais abertos";
    case EBUSY:
    case ETXTBSY:
        return "o arquivo está em uso";
    case EEXIST:
        return "o arquivo já existe";
    case EXDEV:
        return "a pasta de destino fica em outro disco";
    case ELOOP:
        return "o caminho tem ligações simbólicas demais";
    case EFBIG:
        return "o arquivo é grande demais";
    case EINVAL:
        return "o nome ou a operação não é válido";
    default:
        return "erro do sistema número " + std::to_string(codigo);
    }
}

// Memory for a file's bytes, taken from the system in one call: a return file of a hundred thousand
// records is forty megabytes, which a text would fill with zeros and take page by page before the read
// writes it. In large pages where the system has them, so that the read touches a few dozen pages
// instead of ten thousand.
class TslLinhas::Lido
{
public:
    static std::unique_ptr<Lido> Tomar(std::size_t n)
    {
        constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;
        const std::size_t total = (n + 2 * kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
        void* p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        const auto base = reinterpret_cast<std::uintptr_t>(p);
        char* alinhado = reinterpret_cast<char*>((base + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande);
        ::madvise(alinhado, total - static_cast<std::size_t>(alinhado - static_cast<char*>(p)),
                  MADV_HUGEPAGE);
        return std::unique_ptr<Lido>(new Lido(static_cast<char*>(p), total, alinhado));
    }
    ~Lido() { ::munmap(mapa_, total_); }
    Lido(const Lido&) = delete;
    Lido& operator=(const Lido&) = delete;
    char* dados() const { return p_; }
    std::string_view texto() const { return {p_, usados_}; }
    void usar(std::size_t n) { usados_ = n; }

private:
    Lido(char* mapa, std::size_t total, char* p) : mapa_(mapa), total_(total), p_(p) {}
    char* mapa_;
    std::size_t total_;
    char* p_;
    std::size_t usados_ = 0;
};

namespace {

// Reads n bytes at offset em into p, fewer only at the end of the file.
std::size_t lerEm(int fd, const std::string& nome, char* p, std::size_t n, std::size_t em)
{
    std::size_t lido = 0;
    while (lido < n) {
        const ssize_t r = ::pread(fd, p + lido, n - lido, static_cast<off_t>(em + lido));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw EslErro(Mensagem(msg::ArquivoNaoLido, {nome, DescricaoErroSistema(errno)}));
        if (r == 0) break;
        lido += static_cast<std::size_t>(r);
    }
    return lido;
}

bool mesmoEstado(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ino == b.st_ino;
}

} // namespace

// The open file, its first and last bytes, and one piece of memory that holds the bytes from inicio_
// to fim_: the same piece through which the file was split.
class TslLinhas::Janela
{
public:
    static constexpr std::size_t kPedaco = std::size_t{1} << 20;
    static constexpr std::size_t kPontas = 64 * 1024;

    Janela(std::string nome, int fd, const struct stat& st)
        : nome_(std::move(nome)), fd_(fd), estado_(st), tamanho_(static_cast<std::size_t>(st.st_size)),
          pedaco_(new char[kPedaco]), capacidade_(kPedaco)
    {
    }
    ~Janela() { ::close(fd_); }
    Janela(const Janela&) = delete;
    Janela& operator=(const Janela&) = delete;

    std::size_t tamanho() const { return tamanho_; }
    char* pedaco() { return pedaco_.get(); }
    std::size_t capacidade() const { return capacidade_; }
    // Room for n bytes in the piece, keeping the first guardar.
    void crescer(std::size_t n, std::size_t guardar)
    {
        if (n <= capacidade_) return;
        std::unique_ptr<char[]> maior(new char[n]);
        std::memcpy(maior.get(), pedaco_.get(), guardar);
        pedaco_ = std::move(maior);
        capacidade_ = n;
    }
    // The first bytes of the file, kept apart from the piece.
    void guardarInicio(std::string_view primeiros)
    {
        cabeca_.assign(primeiros.substr(0, std::min(primeiros.size(), kPontas)));
    }
    // Once split: the last bytes kept apart too, and the piece free for the lines between.
    void guardarPontas()
    {
        conferir();
        const std::size_t n = std::min(tamanho_, kPontas);
        cauda_.resize(n);
        if (lerEm(fd_, nome_, cauda_.data(), n, tamanho_ - n) != n) alterado();
        inicio_ = fim_ = 0;
    }

    std::string_view linha(std::size_t a, std::size_t b)
    {
        if (b <= cabeca_.size()) return {cabeca_.data() + a, b - a};
        if (a >= tamanho_ - cauda_.size()) return {cauda_.data() + (a - (tamanho_ - cauda_.size())), b - a};
        if (a < inicio_ || b > fim_) carregar(a, b);
        return {pedaco_.get() + (a - inicio_), b - a};
    }

    // The whole file, for lines added after the file's.
    std::string tudo()
    {
        std::string r(tamanho_, '\0');
        if (lerEm(fd_, nome_, r.data(), tamanho_, 0) != tamanho_) alterado();
        return r;
    }

    [[noreturn]] void alterado() const { throw EslErro(Mensagem(msg::ArquivoAlterado, {nome_})); }
    void conferir() const
    {
        struct stat st = {};
        if (::fstat(fd_, &st) != 0 || !mesmoEstado(st, estado_)) alterado();
    }

private:
    void carregar(std::size_t a, std::size_t b)
    {
        conferir();
        const std::size_t n = std::min(std::max(kPedaco, b - a + 1), tamanho_ - a);
        crescer(n, 0);
        if (lerEm(fd_, nome_, pedaco_.get(), n, a) != n) alterado();
        // The line still ends where the split found its end.
        if (b < tamanho_ && b - a < n && pedaco_[b - a] != '\n' && pedaco_[b - a] != '\r') alterado();
        inicio_ = a;
        fim_ = a + n;
    }

    std::string nome_;
    int fd_;
    struct stat estado_;
    std::size_t tamanho_;
    std::unique_ptr<char[]> pedaco_;
    std::size_t capacidade_;
    std::string cabeca_, cauda_;
    std::size_t inicio_ = 0, fim_ = 0;
};

std::string_view TslLinhas::Texto() const
{
    return lido_ ? lido_->texto() : std::string_view(texto_);
}

std::string_view TslLinhas::operator[](int Index) const
{
    if (Index < static_cast<int>(descarregadas_) || Index >= Count())
        throw EslIndiceLista(Mensagem(msg::IndiceLista, {std::to_string(Index)}));
    const auto i = static_cast<std::size_t>(Index) - descarregadas_;
    if (janela_) return janela_->linha(inicios_[i], fins_[i]);
    return Texto().substr(inicios_[i], fins_[i] - inicios_[i]);
}

void TslLinhas::abrirEspaco(std::size_t tamanho)
{
    // Lines added to lines read from a file go after a copy of its text.
    if (lido_) {
        texto_.assign(lido_->texto());
        lido_.reset();
    }
    if (janela_) {
        texto_ = janela_->tudo();
        janela_.reset();
    }
    if (descarga_ && !inicios_.empty() && texto_.size() + tamanho + 2 > limite_) {
        descarga_(texto_);
        descarregadas_ += inicios_.size();
        texto_.clear();
        inicios_.clear();
        fins_.clear();
    }
}

void TslLinhas::DescarregarEm(TslDescarga Descarga, std::size_t Limite)
{
    descarga_ = std::move(Descarga);
    limite_ = Limite;
}

void TslLinhas::Add(std::string_view Linha)
{
    abrirEspaco(Linha.size());
    inicios_.push_back(texto_.size());
    texto_.append(Linha);
    fins_.push_back(texto_.size());
    texto_.append("\r\n");
    ascii_ = ascii_ && TextoAscii(Linha);
}

char* TslLinhas::Acrescentar(std::size_t Tamanho)
{
    abrirEspaco(Tamanho);
    const std::size_t inicio = texto_.size();
    inicios_.push_back(inicio);
    fins_.push_back(inicio + Tamanho);
    ascii_ = false;
    texto_.resize(inicio + Tamanho + 2, ' ');
    texto_[inicio + Tamanho] = '\r';
    texto_[inicio + Tamanho + 1] = '\n';
    return texto_.data() + inicio;
}

void TslLinhas::Clear()
{
    texto_.clear();
    lido_.reset();
    janela_.reset();
    inicios_.clear();
    fins_.clear();
    ultimaSemQuebra_ = false;
    ascii_ = true;
    descarregadas_ = 0;
}

void TslLinhas::Reservar(std::size_t linhas, std::size_t caracteres)
{
    if (descarga_) {
        // The text never grows past the limit and one more line.
        caracteres = std::min(caracteres, limite_ + 512);
        linhas = std::min(linhas, limite_ / 64 + 1);
    }
    inicios_.reserve(linhas);
    fins_.reserve(linhas);
    texto_.reserve(caracteres);
}

bool TextoAscii(std::string_view s)
{
    // Eight bytes at a time; a text of a hundred thousand records is forty megabytes.
    const char* p = s.data();
    std::uint64_t alto = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        alto |= x;
    }
    for (; i < s.size(); ++i)
        alto |= static_cast<unsigned char>(p[i]);
    return (alto & 0x8080808080808080ULL) == 0;
}

void ErroLinhaRetorno(std::string_view NomeArquivo, int Linha, const std::string& Detalhe)
{
    const std::string n = std::to_string(Linha);
    if (Aparado(NomeArquivo).empty())
        throw EslLinhaRetorno(Mensagem(msg::LinhaRetornoSemNome, {n, Detalhe}), Linha);
    throw EslLinhaRetorno(Mensagem(msg::LinhaRetorno, {NomeArquivo, n, Detalhe}), Linha);
}

namespace {

void utf8(char32_t cp, std::string& r)
{
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | (cp >> 18));
        r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252: the bytes 0x80 to 0x9F are typographic signs; the five that the code page leaves
// undefined keep their own value, as Windows itself does.
std::string deWindows1252(std::string_view s)
{
    static constexpr char16_t c1[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string r;
    r.reserve(s.size() + s.size() / 8);
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            r += c;
        else
            utf8(b < 0xA0 ? c1[b - 0x80] : b, r);
    }
    return r;
}

// Malformed sequences become U+FFFD, so that every later count of characters agrees.
std::string deUtf8(std::string_view s)
{
    if (TextoAscii(s)) return std::string(s);
    std::string r;
    r.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            r += s[i++];
            continue;
        }
        std::size_t n = 0;
        char32_t v = 0, minimo = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF)
            n = 2, v = b0 & 0x1F, minimo = 0x80;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
            n = 3, v = b0 & 0x0F, minimo = 0x800;
        else if (b0 >= 0xF0 && b0 <= 0xF4)
            n = 4, v = b0 & 0x07, minimo = 0x10000;
        bool ok = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xC0) == 0x80;
            v = (v << 6) | (b & 0x3F);
        }
        ok = ok && v >= minimo && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
        if (ok) {
            r.append(s.substr(i, n));
            i += n;
        } else {
            utf8(0xFFFD, r);
            ++i;
        }
    }
    return r;
}

std::string deUtf16(std::string_view s, bool bigEndian)
{
    std::string r;
    r.reserve(s.size() / 2);
    auto unidade = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        const char32_t u = unidade(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const char32_t w = unidade(i + 2);
            if (w >= 0xDC00 && w <= 0xDFFF) {
                utf8(0x10000 + ((u - 0xD800) << 10) + (w - 0xDC00), r);
                i += 2;
                continue;
            }
        }
        utf8(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u, r);
    }
    if (i < s.size()) utf8(0xFFFD, r);
    return r;
}

// The text in UTF-8; ascii tells whether the file had nothing but ASCII after its byte-order mark.
std::string decodificar(std::string conteudo, bool& ascii)
{
    const std::string_view s = conteudo;
    ascii = false;
    if (s.starts_with("\xEF\xBB\xBF")) return deUtf8(s.substr(3));
    if (s.starts_with("\xFF\xFE")) return deUtf16(s.substr(2), false);
    if (s.starts_with("\xFE\xFF")) return deUtf16(s.substr(2), true);
    if (TextoAscii(s)) {
        ascii = true;
        return conteudo;
    }
    return deWindows1252(s);
}

bool controle(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// The first control character of a line, as "position (code)" for the message.
[[noreturn]] void erroControle(std::string_view nome, int numero, std::string_view linha)
{
    std::size_t i = 0;
    while (i < linha.size() && !controle(static_cast<unsigned char>(linha[i])))
        ++i;
    const auto codigo = static_cast<unsigned char>(linha[i]);
    const std::string posicao = std::to_string(ContarCaracteres(linha.substr(0, i)) + 1);
    ErroLinhaRetorno(nome, numero, Mensagem(msg::RegistroControle, {posicao, std::to_string(codigo)}));
}

// Eight bytes at a time: a byte below 0x20 or equal to 0x7F sets the high bit of its lane (the tests
// are exact for "some byte is"); the rare bad line is searched again byte by byte.
bool temControle(std::string_view linha)
{
    constexpr std::uint64_t uns = 0x0101010101010101ULL, altos = 0x8080808080808080ULL;
    const char* p = linha.data();
    const std::size_t n = linha.size();
    std::uint64_t achou = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        const std::uint64_t y = x ^ (uns * 0x7F);
        achou |= ((x - uns * 0x20) & ~x & altos) | ((y - uns) & ~y & altos);
    }
    if (achou) return true;
    for (; i < n; ++i)
        if (controle(static_cast<unsigned char>(p[i]))) return true;
    return false;
}

} // namespace

// Splits Texto() at every CR LF, LF and CR. Most files end every line with CR LF or LF, which one
// search for the LF finds; a CR alone is a control character to the search of each line, which then
// splits the line at it.
void TslLinhas::dividir(std::string_view NomeArquivo)
{
    const std::string_view t = Texto();
    std::size_t fim = t.size();
    if (fim > 0 && t[fim - 1] == '\x1A') --fim;
    std::size_t corpo = fim;
    while (corpo > 0 && (t[corpo - 1] == '\r' || t[corpo - 1] == '\n'))
        --corpo;
    if (corpo == 0) return;
    ultimaSemQuebra_ = corpo == fim;

    const std::string_view s = t.substr(0, corpo);
    // The first line tells roughly how many follow.
    const void* p = std::memchr(s.data(), '\n', s.size());
    const std::size_t primeira =
        p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data()) : s.size();
    inicios_.reserve(s.size() / (primeira + 1) + 2);
    fins_.reserve(inicios_.capacity());
    int numero = 1;
    dividirTrecho(s, 0, false, numero, NomeArquivo);
}

void TslLinhas::dividirTrecho(std::string_view s, std::size_t base, bool terminado, int& numero,
                              std::string_view NomeArquivo)
{
    std::size_t inicio = 0;
    auto linha = [&](std::size_t a, std::size_t b) {
        inicios_.push_back(base + a);
        fins_.push_back(base + b);
    };
    for (;;) {
        const void* p = std::memchr(s.data() + inicio, '\n', s.size() - inicio);
        const std::size_t lf =
            p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data()) : s.size();
        // A line ends at a LF, or at the end of a piece that a LF follows, without the CR before it.
        const std::size_t fimLinha = (p || terminado) && lf > inicio && s[lf - 1] == '\r' ? lf - 1 : lf;
        std::size_t a = inicio;
        if (temControle(s.substr(inicio, fimLinha - inicio))) {
            for (std::size_t i = inicio; i < fimLinha; ++i) {
                if (s[i] == '\r') {
                    linha(a, i);
                    a = i + 1;
                    ++numero;
                } else if (controle(static_cast<unsigned char>(s[i]))) {
                    erroControle(NomeArquivo, numero, s.substr(a, fimLinha - a));
                }
            }
        }
        linha(a, fimLinha);
        ++numero;
        if (!p) break;
        inicio = lf + 1;
    }
}

TslLinhas TslLinhas::DoConteudo(std::string Conteudo, std::string_view NomeArquivo)
{
    TslLinhas r;
    bool ascii = false;
    r.texto_ = decodificar(std::move(Conteudo), ascii);
    r.ascii_ = ascii;
    r.dividir(NomeArquivo);
    if (r.inicios_.empty()) return {};
    return r;
}

namespace {

// Refuses what is not a regular file before it is opened: reading a pipe or a device would wait for
// a writer or never end.
void verificarArquivo(const std::string& Nome)
{
    std::error_code ec;
    const std::filesystem::path caminho(Nome);
    if (Nome.empty() || !std::filesystem::exists(caminho, ec))
        throw EslErro(Mensagem(msg::ArquivoNaoLocalizado, {Nome}));
    if (std::filesystem::is_directory(caminho, ec))
        throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(EISDIR)}));
    if (!std::filesystem::is_regular_file(caminho, ec))
        throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, "não é um arquivo comum"}));
}

class Descritor
{
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() { ::close(fd_); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads up to n bytes into p, fewer only at the end of the file.
std::size_t lerAte(int fd, const std::string& nome, char* p, std::size_t n)
{
    // In pieces of a fixed size, which every system reads in one call.
    constexpr std::size_t kPedaco = std::size_t{1} << 20;
    std::size_t lido = 0;
    while (lido < n) {
        const ssize_t r = ::read(fd, p + lido, std::min(kPedaco, n - lido));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw EslErro(Mensagem(msg::ArquivoNaoLido, {nome, DescricaoErroSistema(errno)}));
        if (r == 0) break;
        lido += static_cast<std::size_t>(r);
    }
    return lido;
}

// The first line of a file, in the bytes read so far, refused as DoConteudo refuses it when it holds a
// control character: a file of other bytes is told at once, without the rest being read.
void verificarPrimeiraLinha(std::string_view inicio, std::string_view nome)
{
    if (inicio.starts_with("\xFF\xFE") || inicio.starts_with("\xFE\xFF")) return;
    const std::size_t bom = inicio.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::size_t fim = std::min(inicio.find_first_of("\r\n", bom), inicio.size());
    std::string_view linha = inicio.substr(bom, fim - bom);
    if (linha.ends_with('\x1A')) linha.remove_suffix(1);
    if (temControle(linha)) TslLinhas::DoConteudo(std::string(inicio.substr(0, fim)), nome);
}

} // namespace

// The file is read, not mapped: another program that cuts it short meanwhile makes the read shorter,
// which is told as such, where a mapping would fault on the pages lost.
TslLinhas TslLinhas::DoArquivo(const std::string& Nome)
{
    verificarArquivo(Nome);
    const int fd = ::open(Nome.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(errno)}));
    const Descritor arquivo(fd);
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(errno)}));
    if (!S_ISREG(st.st_mode)) throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, "não é um arquivo comum"}));
    const auto tamanho = static_cast<std::size_t>(st.st_size);
    if (tamanho == 0) return {};

    // A first piece holds the first line of every layout.
    constexpr std::size_t kInicio = 64 * 1024;
    char inicio[kInicio];
    std::size_t lido = lerAte(fd, Nome, inicio, std::min(tamanho, kInicio));
    verificarPrimeiraLinha({inicio, lido}, Nome);
    std::shared_ptr<Lido> bytes = Lido::Tomar(tamanho);
    if (!bytes) throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(ENOMEM)}));
    std::memcpy(bytes->dados(), inicio, lido);
    if (lido == kInicio) lido += lerAte(fd, Nome, bytes->dados() + lido, tamanho - lido);
    if (lido < tamanho) throw EslErro(Mensagem(msg::ArquivoAlterado, {Nome}));
    // What was written after the size was taken is not part of the file as it was found.
    char mais;
    if (lerAte(fd, Nome, &mais, 1) != 0) throw EslErro(Mensagem(msg::ArquivoAlterado, {Nome}));
    bytes->usar(lido);

    const std::string_view t = bytes->texto();
    if (t.starts_with("\xEF\xBB\xBF") || t.starts_with("\xFF\xFE") || t.starts_with("\xFE\xFF") ||
        !TextoAscii(t))
        return DoConteudo(std::string(t), Nome);
    TslLinhas r;
    r.lido_ = std::move(bytes);
    r.dividir(Nome);
    if (r.inicios_.empty()) return {};
    return r;
}

TslLinhas TslLinhas::DoArquivoEmPedacos(const std::string& Nome)
{
    verificarArquivo(Nome);
    const int fd = ::open(Nome.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(errno)}));
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        ::close(fd);
        throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, S_ISREG(st.st_mode) ? DescricaoErroSistema(e)
                                                                               : "não é um arquivo comum"}));
    }
    auto j = std::make_shared<Janela>(Nome, fd, st);
    const std::size_t tamanho = j->tamanho();
    if (tamanho == 0) return {};

    TslLinhas r;
    r.janela_ = j;
    int numero = 1;
    std::size_t base = 0;     // offset in the file of the piece's first byte
    std::size_t guardado = 0; // bytes at the piece's start that a line which goes on left there
    std::size_t lido = 0;     // bytes of the file read so far
    for (;;) {
        const std::size_t n = std::min(j->capacidade() - guardado, tamanho - lido);
        const std::size_t veio = lerEm(fd, Nome, j->pedaco() + guardado, n, lido);
        if (veio < n) j->alterado();
        lido += veio;
        const std::string_view pedaco(j->pedaco(), guardado + veio);
        if (base == 0) {
            // Another code page or bytes that are not text: read as the whole file.
            if (pedaco.starts_with("\xEF\xBB\xBF") || pedaco.starts_with("\xFF\xFE") ||
                pedaco.starts_with("\xFE\xFF"))
                return DoArquivo(Nome);
            verificarPrimeiraLinha(pedaco, Nome);
            const std::size_t primeira = std::min(pedaco.find('\n'), pedaco.size());
            r.inicios_.reserve(tamanho / (primeira + 1) + 2);
            r.fins_.reserve(r.inicios_.capacity());
        }
        if (!TextoAscii(pedaco.substr(guardado))) return DoArquivo(Nome);
        if (base == 0) j->guardarInicio(pedaco);
        if (lido == tamanho) {
            char mais;
            if (lerEm(fd, Nome, &mais, 1, lido) != 0) j->alterado();
            // The end of the file as DoConteudo takes it: a Ctrl-Z and the line breaks after the last
            // line are not lines.
            std::string_view resto = pedaco;
            if (resto.ends_with('\x1A')) resto.remove_suffix(1);
            const std::size_t comQuebras = resto.size();
            while (!resto.empty() && (resto.back() == '\r' || resto.back() == '\n'))
                resto.remove_suffix(1);
            if (!resto.empty()) {
                r.dividirTrecho(resto, base, false, numero, Nome);
                r.ultimaSemQuebra_ = resto.size() == comQuebras;
            } else {
                while (!r.inicios_.empty() && r.inicios_.back() == r.fins_.back()) {
                    r.inicios_.pop_back();
                    r.fins_.pop_back();
                }
            }
            break;
        }
        // The lines that end in this piece; the rest of the last one goes to the start of the next. A
        // piece without a LF may end its lines with CRs, the last of which may be half of a CR LF.
        std::size_t corte = pedaco.rfind('\n'), consumido = corte + 1;
        if (corte == std::string_view::npos && pedaco.size() > 1) {
            const std::size_t cr = pedaco.rfind('\r', pedaco.size() - 2);
            if (cr != std::string_view::npos) corte = consumido = cr + 1;
        }
        if (corte == std::string_view::npos) {
            // One line longer than the piece: the piece grows to hold it.
            j->crescer(2 * j->capacidade(), pedaco.size());
            guardado = pedaco.size();
            continue;
        }
        r.dividirTrecho(pedaco.substr(0, corte), base, true, numero, Nome);
        guardado = pedaco.size() - consumido;
        std::memmove(j->pedaco(), j->pedaco() + consumido, guardado);
        base += consumido;
    }
    if (r.inicios_.empty()) return {};
    j->guardarPontas();
    return r;
}

std::string LerArquivo(const std::string& Nome)
{
    verificarArquivo(Nome);
    std::ifstream f(std::filesystem::path(Nome), std::ios::binary);
    if (!f) throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(errno)}));
    std::string r;
    f.seekg(0, std::ios::end);
    const std::streamoff tamanho = f.tellg();
    if (tamanho > 0) {
        r.resize(static_cast<std::size_t>(tamanho));
        f.seekg(0);
        f.read(r.data(), tamanho);
        r.resize(static_cast<std::size_t>(f.gcount()));
    }
    if (f.bad()) throw EslErro(Mensagem(msg::ArquivoNaoLido, {Nome, DescricaoErroSistema(errno)}));
    return r;
}

TslArquivoGravado::TslArquivoGravado(std::string Nome) : nome_(std::move(Nome)), temporario_(nome_ + ".tmp")
{
}

TslArquivoGravado::~TslArquivoGravado()
{
    if (aberto_ && !confirmado_) {
        f_.close();
        std::error_code ec;
        std::filesystem::remove(temporario_, ec);
    }
}

void TslArquivoGravado::falha(const std::string& motivo)
{
    if (aberto_) {
        f_.close();
        std::error_code ec;
        std::filesystem::remove(temporario_, ec);
        aberto_ = false;
    }
    throw EslErro(Mensagem(msg::ArquivoNaoGravado, {nome_, motivo}));
}

void TslArquivoGravado::Escrever(std::string_view Texto)
{
    if (!aberto_) {
        if (nome_.empty()) falha(DescricaoErroSistema(ENOENT));
        f_.open(std::filesystem::path(temporario_), std::ios::binary | std::ios::trunc);
        if (!f_) falha(DescricaoErroSistema(errno));
        aberto_ = true;
    }
    f_.write(Texto.data(), static_cast<std::streamsize>(Texto.size()));
    if (!f_) falha(DescricaoErroSistema(errno));
}

void TslArquivoGravado::Confirmar()
{
    if (!aberto_) Escrever({});
    f_.close();
    if (!f_) falha(DescricaoErroSistema(errno));
    std::error_code ec;
    std::filesystem::rename(temporario_, nome_, ec);
    if (ec) falha(DescricaoErroSistema(ec.value()));
    confirmado_ = true;
}

void GravarArquivo(const std::string& Nome, std::string_view Conteudo)
{
    TslArquivoGravado f(Nome);
    f.Escrever(Conteudo);
    f.Confirmar();
}

} // namespace slip
