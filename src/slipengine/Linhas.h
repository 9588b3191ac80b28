#pragma once
// The lines of a remittance or return file. They are kept as one text in which every line is followed
// by CR LF, with the offset of each line, so that a file of a hundred thousand records is one
// allocation, is written in one piece and is read without copying each record.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace slip {

class TslLinhas
{
public:
    int Count() const { return static_cast<int>(inicios_.size()); }
    bool Vazia() const { return inicios_.empty(); }
    // The line without its CR LF; raises EslIndiceLista outside the list.
    std::string_view operator[](int Index) const;

    void Add(std::string_view Linha);
    // Appends a line of Tamanho blanks and returns where its characters start, for the caller to
    // write them in place.
    char* Acrescentar(std::size_t Tamanho);
    void Clear();
    void Reservar(std::size_t linhas, std::size_t caracteres);

    // Every line followed by CR LF: the file as it is written.
    const std::string& Texto() const { return texto_; }
    // Whether the last line reached the end of its file without a line break.
    bool UltimaSemQuebra() const { return ultimaSemQuebra_; }

    // The lines of a file's bytes. A file that starts with a byte-order mark is read as UTF-8 or UTF-16,
    // any other as Windows-1252; the lines come out in UTF-8. Every line must end with CR LF, but the
    // last may end the file without one; empty lines and a Ctrl-Z after the last line are dropped. A
    // line ended by LF alone, or one holding a control character, raises EslLinhaRetorno naming the
    // line and NomeArquivo. An empty file gives no lines.
    static TslLinhas DoConteudo(std::string Conteudo, std::string_view NomeArquivo);

private:
    std::string texto_;
    std::vector<std::size_t> inicios_;
    bool ultimaSemQuebra_ = false;
};

// The message "Arquivo retorno <name>, linha <n>: <what>" as an EslLinhaRetorno.
[[noreturn]] void ErroLinhaRetorno(std::string_view NomeArquivo, int Linha, const std::string& Detalhe);

// The whole content of a file; raises EslErro when it cannot be read.
std::string LerArquivo(const std::string& Nome);
// Writes Conteudo as the file Nome, replacing it only once the whole text is written.
void GravarArquivo(const std::string& Nome, std::string_view Conteudo);

} // namespace slip
