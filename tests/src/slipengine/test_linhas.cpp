// The lines of a file: kept with their CR LF, split from a file's bytes in its code page, and the line
// ends and characters a record may not hold.
#include "ApoioCnab.h"

#include "src/slipengine/Erros.h"
#include "src/slipengine/Linhas.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using namespace slip;

namespace {

std::vector<std::string> dividir(const std::string& bytes)
{
    return apoio::linhasDe(TslLinhas::DoConteudo(bytes, "A.RET"));
}

// The message and line of the refusal.
std::pair<std::string, int> recusa(const std::string& bytes)
{
    try {
        TslLinhas::DoConteudo(bytes, "A.RET");
    } catch (const EslLinhaRetorno& e) {
        return {e.what(), e.Linha()};
    }
    ADD_FAILURE() << "aceitou " << bytes;
    return {};
}

TEST(TslLinhas, KeepsEveryLineWithItsLineBreak)
{
    TslLinhas l;
    l.Add("abc");
    std::copy_n("xyz", 3, l.Acrescentar(5));
    l.Add("");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0], "abc");
    EXPECT_EQ(l[1], "xyz  ");
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l.Texto(), "abc\r\nxyz  \r\n\r\n");
    EXPECT_THROW(l[3], EslIndiceLista);
    EXPECT_THROW(l[-1], EslIndiceLista);
    l.Clear();
    EXPECT_TRUE(l.Vazia());
}

TEST(TslLinhas, SplitsCrLfLines)
{
    const std::pair<std::string, std::vector<std::string>> casos[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\nb\r\n\r\n\r\n", {"a", "b"}},
        {"a\r\nb\r\n\x1A", {"a", "b"}},
        {"", {}},
        {"\r\n\r\n", {}},
        {"\xEF\xBB\xBF"
         "a\r\n",
         {"a"}},
    };
    for (const auto& [bytes, linhas] : casos)
        EXPECT_EQ(dividir(bytes), linhas) << bytes;
    EXPECT_TRUE(TslLinhas::DoConteudo("a\r\nb", "A").UltimaSemQuebra());
    EXPECT_FALSE(TslLinhas::DoConteudo("a\r\nb\r\n", "A").UltimaSemQuebra());
}

// A line ends with CR LF, LF or CR, as a text list reads it, in any mix; its size never counts it.
TEST(TslLinhas, ReadsEveryLineEnd)
{
    const std::pair<std::string, std::vector<std::string>> casos[] = {
        {"a\nbc\n", {"a", "bc"}},
        {"a\rbc\r", {"a", "bc"}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\nb\n\n\n", {"a", "b"}},
        {"a\r\n\nc\r\n", {"a", "", "c"}},
    };
    for (const auto& [bytes, linhas] : casos)
        EXPECT_EQ(dividir(bytes), linhas) << bytes;
    // The lines are read where they stand, with no copy of the text to set the line ends right.
    EXPECT_EQ(TslLinhas::DoConteudo("a\nb\rc", "A").Texto(), "a\nb\rc");
    EXPECT_TRUE(TslLinhas::DoConteudo("a\nb", "A").UltimaSemQuebra());
    EXPECT_FALSE(TslLinhas::DoConteudo("a\nb\r", "A").UltimaSemQuebra());
}

TEST(TslLinhas, RefusesControlCharacters)
{
    const std::tuple<std::string, int, std::string> casos[] = {
        {"ab\tc\r\n", 1, "a posição 3 contém um caractere de controle (código 9)"},
        {"a\nb\tc\n", 2, "a posição 2 contém um caractere de controle (código 9)"},
        {"\xEF\xBB\xBF"
         "x\r\nÁé\x01\r\n",
         2, "a posição 3 contém um caractere de controle (código 1)"},
        {"x\r\na\x7F\r\n", 2, "a posição 2 contém um caractere de controle (código 127)"},
        {"a\x1A\r\nb\r\n", 1, "a posição 2 contém um caractere de controle (código 26)"},
        {std::string("a\0b\r\n", 5), 1, "a posição 2 contém um caractere de controle (código 0)"},
    };
    for (const auto& [bytes, linha, detalhe] : casos) {
        const auto [mensagem, numero] = recusa(bytes);
        EXPECT_EQ(numero, linha) << bytes;
        EXPECT_EQ(mensagem, "Arquivo retorno A.RET, linha " + std::to_string(linha) + ": " + detalhe)
            << bytes;
    }
    try {
        TslLinhas::DoConteudo("a\x01\n", "");
        ADD_FAILURE();
    } catch (const EslLinhaRetorno& e) {
        EXPECT_STREQ(e.what(),
                     "Arquivo retorno, linha 1: a posição 2 contém um caractere de controle (código 1)");
    }
}

// Without a byte-order mark the file is Windows-1252; with one, UTF-8 or UTF-16.
TEST(TslLinhas, ReadsTheFilesCodePage)
{
    EXPECT_EQ(dividir("JOS\xC9 \x80\x9C\xE7\r\n"), std::vector<std::string>{"JOSÉ €œç"});
    EXPECT_EQ(dividir("\xEF\xBB\xBF"
                      "JOS\xC3\x89\r\n"),
              std::vector<std::string>{"JOSÉ"});
    EXPECT_EQ(dividir("\xEF\xBB\xBF"
                      "A\xC3\r\n"),
              std::vector<std::string>{"A\xEF\xBF\xBD"});
    EXPECT_EQ(dividir(std::string("\xFF\xFE"
                                  "J\0\xC9\0\r\0\n\0",
                                  10)),
              std::vector<std::string>{"JÉ"});
    EXPECT_EQ(dividir(std::string("\xFE\xFF\0J\0\xC9\0\r\0\n", 10)), std::vector<std::string>{"JÉ"});
    EXPECT_EQ(dividir(std::string("\xFF\xFE\x3D\xD8\x00\xDE\r\0\n\0", 10)),
              std::vector<std::string>{"\xF0\x9F\x98\x80"});
    EXPECT_EQ(dividir(std::string("\xFF\xFE\x00\xD8"
                                  "A\0",
                                  6)),
              std::vector<std::string>{"\xEF\xBF\xBD"
                                       "A"});
}

// A file is read as its bytes are: a plain ASCII file where the system maps it, any other converted.
TEST(TslLinhas, ReadsAFileAsItsBytes)
{
    apoio::PastaTemporaria pasta;
    const std::string casos[] = {
        "a\r\nb\r\n",
        "a\nb\rc\r\n\r\nd",
        "JOS\xC9\r\nx\n",
        "\xEF\xBB\xBF"
        "JOS\xC3\x89\n",
        std::string("\xFF\xFE"
                    "J\0\n\0",
                    6),
        "\r\n\r\n\x1A",
        "",
    };
    const std::string nome = pasta / "A.RET";
    for (const std::string& bytes : casos) {
        {
            std::ofstream f(nome, std::ios::binary);
            f << bytes;
        }
        const TslLinhas l = TslLinhas::DoArquivo(nome);
        const TslLinhas esperado = TslLinhas::DoConteudo(bytes, nome);
        EXPECT_EQ(apoio::linhasDe(l), apoio::linhasDe(esperado)) << bytes;
        EXPECT_EQ(l.UltimaSemQuebra(), esperado.UltimaSemQuebra()) << bytes;
        EXPECT_EQ(l.Ascii(), esperado.Ascii()) << bytes;
    }
    {
        std::ofstream f(nome, std::ios::binary);
        f << "ab\r\nc\x01\r\n";
    }
    try {
        TslLinhas::DoArquivo(nome);
        ADD_FAILURE();
    } catch (const EslLinhaRetorno& e) {
        EXPECT_EQ(e.Linha(), 2);
    }
    EXPECT_EQ(apoio::erro([&] { TslLinhas::DoArquivo(pasta / "nao-ha.RET"); }),
              "O arquivo " + (pasta / "nao-ha.RET") + " não foi localizado");

    // Lines added to lines read from a file follow them.
    {
        std::ofstream f(nome, std::ios::binary);
        f << "a\nb";
    }
    TslLinhas l = TslLinhas::DoArquivo(nome);
    l.Add("c");
    EXPECT_EQ(apoio::linhasDe(l), (std::vector<std::string>{"a", "b", "c"}));
}

// A file read in pieces gives the lines, the last line's break and the refusals that its bytes give
// whole, whatever falls on the border of a piece: a line, its CR, its LF, a line longer than a piece.
// Its lines are asked for in order, then again from the last to the first.
TEST(TslLinhas, ReadsAFileInPiecesAsWhole)
{
    apoio::PastaTemporaria pasta;
    const std::string nome = pasta / "P.RET";
    // Lines of 400 after a first one of k characters: with CR LF, k = 159 puts a CR and k = 158 a LF
    // on the last byte of the first megabyte, k = 100 the middle of a line.
    auto arquivo = [](std::size_t k, const std::string& quebra, int linhas, const std::string& fim) {
        std::string r(k, 'H');
        for (int i = 0; i < linhas; ++i)
            r += quebra + std::string(400, static_cast<char>('A' + i % 26));
        return r + fim;
    };
    std::vector<std::string> casos = {
        "a\r\nb\r\n",
        "a\r\nb",
        "a\r\n\r\nb\r\n",
        "a\r\nb\r\n\r\n\r\n",
        "a\r\nb\r\n\x1A",
        "\r\n\r\n",
        "a\nbc\n",
        "a\rbc\r",
        "a\nb\r\nc\rd",
        "a\r\n\nc\r\n",
        "\n\nx",
        "JOS\xC9\r\nx\n",
        "\xEF\xBB\xBF"
        "JOS\xC3\x89\n",
        "x\r\na\x7F\r\n",
        "",
    };
    for (const std::size_t k : {100, 158, 159})
        for (const std::string fim : {"\r\n", "", "\r\n\r\n\x1A"})
            casos.push_back(arquivo(k, "\r\n", 6000, fim));
    casos.push_back(arquivo(100, "\n", 6000, "\n"));
    casos.push_back(arquivo(100, "\r", 6000, "\r"));
    casos.push_back(arquivo(3u << 20, "\r\n", 3, "\r\n"));
    std::string controle = arquivo(100, "\r\n", 6000, "\r\n");
    controle[(2u << 20) + 7] = '\t';
    casos.push_back(controle);
    for (const std::string& bytes : casos) {
        SCOPED_TRACE(bytes.size() < 40 ? bytes : std::to_string(bytes.size()) + " bytes");
        {
            std::ofstream f(nome, std::ios::binary);
            f << bytes;
        }
        std::string erroInteiro, erroPedacos;
        std::optional<TslLinhas> esperado, lido;
        try {
            esperado = TslLinhas::DoConteudo(bytes, nome);
        } catch (const EslErro& e) {
            erroInteiro = e.what();
        }
        try {
            lido = TslLinhas::DoArquivoEmPedacos(nome);
        } catch (const EslErro& e) {
            erroPedacos = e.what();
        }
        EXPECT_EQ(erroPedacos, erroInteiro);
        if (!esperado || !lido) continue;
        ASSERT_EQ(lido->Count(), esperado->Count());
        EXPECT_EQ(lido->UltimaSemQuebra(), esperado->UltimaSemQuebra());
        for (int i = 0; i < lido->Count(); ++i)
            ASSERT_EQ((*lido)[i], (*esperado)[i]) << i;
        for (int i = lido->Count() - 1; i >= 0; --i)
            ASSERT_EQ((*lido)[i], (*esperado)[i]) << i;
    }
}

// A file changed by another program between the split and the reading of its lines is refused.
TEST(TslLinhas, AFileChangedWhileReadInPiecesIsRefused)
{
    apoio::PastaTemporaria pasta;
    const std::string nome = pasta / "MUDOU.RET";
    std::string bytes;
    for (int i = 0; i < 6000; ++i)
        bytes += std::string(400, 'A') + "\r\n";
    for (const bool encolher : {true, false}) {
        {
            std::ofstream f(nome, std::ios::binary);
            f << bytes;
        }
        const TslLinhas l = TslLinhas::DoArquivoEmPedacos(nome);
        if (encolher) {
            ASSERT_EQ(::truncate(nome.c_str(), 402 * 5000), 0);
        } else {
            std::ofstream f(nome, std::ios::binary | std::ios::app);
            f << "mais\r\n";
        }
        EXPECT_EQ(apoio::erro([&] { (void)l[3000]; }),
                  "O arquivo " + nome +
                      " foi alterado por outro programa durante a leitura; leia-o de novo quando ele estiver "
                      "completo");
    }
}

// What is not a regular file is refused before it is opened: reading a pipe would wait for a writer.
TEST(TslLinhas, OnlyRegularFilesAreRead)
{
    apoio::PastaTemporaria pasta;
    const std::string fila = pasta / "FILA.RET";
    ASSERT_EQ(::mkfifo(fila.c_str(), 0600), 0);
    EXPECT_EQ(apoio::erro([&] { TslLinhas::DoArquivo(fila); }),
              "Não foi possível ler o arquivo " + fila + ": não é um arquivo comum");
    EXPECT_EQ(apoio::erro([&] { TslLinhas::DoArquivo("/dev/zero"); }),
              "Não foi possível ler o arquivo /dev/zero: não é um arquivo comum");
}

// The engine's file errors are told in Portuguese, a folder given for a file among them.
TEST(TslLinhas, FileErrorsAreToldInPortuguese)
{
    apoio::PastaTemporaria pasta;
    const std::string dir = pasta / "RETORNOS";
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    TslCobranca retorno;
    retorno.NomeArquivo = dir;
    TslCobranca remessa, semPasta;
    remessa.NomeArquivo = dir;
    apoio::acrescentar(remessa, apoio::tituloCompleto("341"));
    semPasta.NomeArquivo = pasta / "nao-ha/CB.REM";
    apoio::acrescentar(semPasta, apoio::tituloCompleto("341"));
    const std::pair<std::function<void()>, std::string> casos[] = {
        {[&] { TslLinhas::DoArquivo(dir); },
         "Não foi possível ler o arquivo " + dir + ": é uma pasta, não um arquivo"},
        {[&] { retorno.LerRetorno(); },
         "Não foi possível ler o arquivo " + dir + ": é uma pasta, não um arquivo"},
        {[&] { LerArquivo(dir); }, "Não foi possível ler o arquivo " + dir + ": é uma pasta, não um arquivo"},
        {[&] { remessa.GerarRemessa(); },
         "Não foi possível gravar o arquivo " + dir + ": é uma pasta, não um arquivo"},
        {[&] { semPasta.GerarRemessa(); },
         "Não foi possível gravar o arquivo " + semPasta.NomeArquivo + ": o arquivo ou a pasta não existe"},
    };
    for (const auto& [f, mensagem] : casos)
        EXPECT_EQ(apoio::erro(f), mensagem);
    EXPECT_EQ(DescricaoErroSistema(EACCES), "o usuário não tem permissão de acesso");
    EXPECT_EQ(DescricaoErroSistema(ENOSPC), "não há espaço no disco");
    EXPECT_EQ(DescricaoErroSistema(4095), "erro do sistema número 4095");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(pasta.arquivos(), std::vector<std::string>{"RETORNOS"});
}

// A file whose first line holds control characters is refused at that line without the rest being read:
// here the rest is a terabyte of holes, which no read would get through.
TEST(TslLinhas, AFileOfOtherBytesIsRefusedAtItsFirstLine)
{
    apoio::PastaTemporaria pasta;
    const std::string nome = pasta / "LIXO.RET";
    {
        std::ofstream f(nome, std::ios::binary);
        f << "\x8F\xC3x\x02\xFFy\r\n";
    }
    if (::truncate(nome.c_str(), std::int64_t{1} << 40) != 0) GTEST_SKIP() << "sem arquivos esparsos";
    try {
        TslLinhas::DoArquivo(nome);
        ADD_FAILURE() << "nenhum erro";
    } catch (const EslLinhaRetorno& e) {
        EXPECT_EQ(e.Linha(), 1);
        EXPECT_EQ(std::string(e.what()),
                  "Arquivo retorno " + nome +
                      ", linha 1: a posição 4 contém um caractere de controle (código 2)");
    }
}

TEST(TslLinhas, HandsFullBuffersOnAndKeepsCounting)
{
    std::string escrito;
    TslLinhas l;
    l.DescarregarEm([&](std::string_view t) { escrito += t; }, 10);
    l.Add("abcd");
    l.Add("efgh");
    l.Add("ij");
    EXPECT_EQ(escrito, "abcd\r\n");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_THROW(l[0], EslIndiceLista);
    EXPECT_EQ(l[1], "efgh");
    EXPECT_EQ(l.Texto(), "efgh\r\nij\r\n");
    std::copy_n("klmnopqrstuv", 12, l.Acrescentar(12));
    EXPECT_EQ(escrito, "abcd\r\nefgh\r\nij\r\n");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l[3], "klmnopqrstuv");
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

} // namespace
