#pragma once
// The lines of a remittance or return file. They are kept as one text with where each line starts and
// ends, so that a file of a hundred thousand records is one allocation, is written in one piece and is
// read without copying each record.

#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace slip {

class TslLinhas
{
public:
    int Count() const { return static_cast<int>(descarregadas_ + inicios_.size()); }
    bool Vazia() const { return Count() == 0; }
    // The line without its line break; raises EslIndiceLista outside the list and for a line already handed
    // to the descarga.
    std::string_view operator[](int Index) const;

    void Add(std::string_view Linha);
    // Appends a line of Tamanho blanks and returns where its characters start, for the caller to
    // write them in place.
    char* Acrescentar(std::size_t Tamanho);
    void Clear();
    void Reservar(std::size_t linhas, std::size_t caracteres);

    // The text that holds the lines. For lines added here, every line followed by CR LF: the file as
    // it is written (without the lines handed on); for lines read, the file's text with its own line
    // ends; empty for the lines of DoArquivoEmPedacos, whose text is the file's.
    std::string_view Texto() const;

    // From now on, whenever the text would pass Limite characters, the lines held are handed to
    // Descarga and dropped, so that a file of any size is written through a buffer of its own size.
    using TslDescarga = std::function<void(std::string_view)>;
    void DescarregarEm(TslDescarga Descarga, std::size_t Limite);
    // Whether the last line reached the end of its file without a line break.
    bool UltimaSemQuebra() const { return ultimaSemQuebra_; }
    // Whether every line is known to be plain ASCII, where a character is a byte: so for the lines of
    // a file that was all ASCII, and for lines added with Add that are; not after Acrescentar, whose
    // caller writes the line.
    bool Ascii() const { return ascii_; }

    // The lines of a file's bytes. A file that starts with a byte-order mark is read as UTF-8 or UTF-16,
    // any other as Windows-1252; the lines come out in UTF-8. A line ends with CR LF, LF or CR, in any
    // mix, and the last may end the file without one; empty lines and a Ctrl-Z after the last line
    // are dropped. A line holding a control character raises EslLinhaRetorno naming the line and
    // NomeArquivo. An empty file gives no lines.
    static TslLinhas DoConteudo(std::string Conteudo, std::string_view NomeArquivo);
    // The lines of the file Nome, as DoConteudo reads its bytes. Raises EslErro when the file is
    // missing, is not a regular file (a pipe, a device) or cannot be read, and when another program
    // changes its size while it is read; a first line that DoConteudo refuses is refused before the
    // rest of the file is read.
    static TslLinhas DoArquivo(const std::string& Nome);
    // The lines of the file Nome for one reading of them from the first to the last, without the
    // file's bytes held in memory: a file of plain ASCII is split through one piece of a megabyte,
    // and its lines are read again through that same piece as they are asked for (the first and last
    // lines are kept apart), so that a return of forty megabytes takes no fresh memory for its bytes.
    // A line of the middle of the file stays valid only until a line outside the piece is asked for.
    // The file must stay as it is meanwhile: a change of its size or time raises EslErro, as
    // DoArquivo does for a change during its read. Any other file is read as DoArquivo reads it.
    static TslLinhas DoArquivoEmPedacos(const std::string& Nome);

private:
    // The piece through which DoArquivoEmPedacos reads, and the file it reads.
    class Janela;
    // A file's bytes as read, in memory of their own taken at once (no copy into a text, no page
    // touched twice); the lines of a plain ASCII file are read there instead of in texto_.
    class Lido;

    void abrirEspaco(std::size_t tamanho);
    void dividir(std::string_view NomeArquivo);
    // Splits s, the bytes of the text from offset base, into lines, the last one ended by the end of s
    // (terminado: a LF came after it, so a CR before that end is its line break); numero is the number
    // of the next line, and is the number after the last line on return.
    void dividirTrecho(std::string_view s, std::size_t base, bool terminado, int& numero,
                       std::string_view NomeArquivo);

    std::string texto_;
    std::shared_ptr<const Lido> lido_;
    std::shared_ptr<Janela> janela_;
    std::vector<std::size_t> inicios_;
    std::vector<std::size_t> fins_;
    bool ultimaSemQuebra_ = false;
    bool ascii_ = true;
    TslDescarga descarga_;
    std::size_t limite_ = 0;
    std::size_t descarregadas_ = 0;
};

// Whether every byte of s is below 0x80.
bool TextoAscii(std::string_view s);

// The message "Arquivo retorno <name>, linha <n>: <what>" as an EslLinhaRetorno.
[[noreturn]] void ErroLinhaRetorno(std::string_view NomeArquivo, int Linha, const std::string& Detalhe);

// What a system error code (errno) means, in Portuguese, for the engine's file messages.
std::string DescricaoErroSistema(int codigo);

// The whole content of a file; raises EslErro when it cannot be read.
std::string LerArquivo(const std::string& Nome);
// A file written in pieces under a temporary name, which replaces the file Nome only when Confirmar
// is called; otherwise it is removed. Nothing is created before the first piece. Failures raise
// EslErro naming the file.
class TslArquivoGravado
{
public:
    explicit TslArquivoGravado(std::string Nome);
    ~TslArquivoGravado();
    TslArquivoGravado(const TslArquivoGravado&) = delete;
    TslArquivoGravado& operator=(const TslArquivoGravado&) = delete;

    void Escrever(std::string_view Texto);
    void Confirmar();

private:
    [[noreturn]] void falha(const std::string& motivo);

    std::string nome_;
    std::string temporario_;
    std::ofstream f_;
    bool aberto_ = false;
    bool confirmado_ = false;
};

// Writes Conteudo as the file Nome, replacing it only once the whole text is written.
void GravarArquivo(const std::string& Nome, std::string_view Conteudo);

} // namespace slip
