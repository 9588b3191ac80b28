#pragma once
// What the return-file fuzz targets share: a well-formed file of one layout, bent by the input (bytes
// replaced, removed, inserted, lines cut), or the input's bytes as they are; and the promises every
// read keeps: it ends with a result or with the engine's error, a failed read leaves no title, an
// error about a line names a line of the file, and no title comes from nowhere.

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline void por(std::string& linha, int pos, std::string_view v)
{
    linha.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
}

inline std::string seq(int n, int largura)
{
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(largura) - s.size(), '0') + s;
}

// The input's bytes applied to the file four at a time: an offset (two bytes), an operation and a
// byte. Line breaks are among the bytes the input may insert.
inline std::string dobrar(std::string arquivo, std::string_view entrada)
{
    for (std::size_t i = 0; i + 4 <= entrada.size() && !arquivo.empty(); i += 4) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(entrada[i + k]); };
        const std::size_t pos = (b(0) | (b(1) << 8)) % arquivo.size();
        const char v = static_cast<char>(b(3));
        switch (b(2) % 6) {
        case 0:
            arquivo[pos] = v;
            break;
        case 1:
            arquivo.erase(pos, 1);
            break;
        case 2:
            arquivo.insert(pos, 1, v);
            break;
        case 3:
            arquivo.resize(pos);
            break;
        case 4:
            arquivo[pos] = static_cast<char>('0' + b(3) % 10);
            break;
        default:
            arquivo.insert(pos, b(3) % 2 ? "\r\n" : "\n");
            break;
        }
    }
    return arquivo;
}

// Reads the content through the collection and straight through the bank class, checking the
// promises of a read.
inline void ler(const std::string& conteudo, const char* banco)
{
    slip::TslCobranca c;
    c.NomeArquivo = "FUZZ.RET";
    int linhas = 0;
    try {
        const slip::TslLinhas l = slip::TslLinhas::DoConteudo(conteudo, c.NomeArquivo);
        linhas = l.Count();
        try {
            slip::ProcurarBanco(banco)->LerRetorno(c, l);
            if (c.Titulos.Count() > linhas) std::abort();
        } catch (const slip::EslLinhaRetorno& e) {
            if (e.Linha() < 1 || e.Linha() > linhas || c.Titulos.Count() != 0) std::abort();
        } catch (const slip::EslErro&) {
            if (c.Titulos.Count() != 0) std::abort();
        }
    } catch (const slip::EslLinhaRetorno& e) {
        if (e.Linha() < 1) std::abort();
    }
    try {
        c.LerConteudoRetorno(conteudo);
        if (c.Titulos.Count() > linhas) std::abort();
    } catch (const slip::EslErro&) {
        if (c.Titulos.Count() != 0) std::abort();
    }
}

// The input drives the file: its first byte chooses between the bytes as they are and a
// well-formed file of the layout with up to seven titles, bent by the rest.
template <class Modelo>
void executar(const std::uint8_t* dados, std::size_t tamanho, const char* banco, Modelo modelo)
{
    if (tamanho == 0) return;
    const std::string_view resto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
    if (dados[0] < 32) {
        ler(std::string(resto), banco);
        return;
    }
    ler(dobrar(modelo(dados[0] % 8), resto), banco);
}

} // namespace fuzz
