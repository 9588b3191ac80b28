// What remittance and return files cost: writing the remittance of 100,000 titles and reading the
// return of 100,000 titles, in each of the three layouts, to and from a file. A CNAB 240 lot holds at
// most 49,999 titles (its record counter has five digits), which are nearly 100,000 lines. Items are
// lines of the file.
//
// A user reads a return file once, in a process whose heap has not yet grown to hold it: every read
// goes into a fresh collection, and between reads (outside the timing) the collection is freed and
// malloc_trim(0) gives the allocator's free memory back to the system, so that each read pays for
// the first touch of every page it takes, as the first read of a fresh process does. The file lies
// in the system's file cache, as one just downloaded or copied does; each read reads it anew. The
// counter bytes_per_title is the heap that the titles of the read hold once it is done, divided by
// their number; titles reports how many were read, and page_faults how many pages of memory the
// read touched for the first time, which on a cold heap is most of what it costs. A CNAB 240 return
// is read as one lot, which holds at most 49,999 titles: its file has nearly 100,000 records. The Itaú
// read runs a second time with large pages refused to the process, which shows on any machine what
// the first touch of each page costs where the system grants none.

#include "src/slipengine/Datas.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

using namespace slip;

namespace {

// The page faults of the process so far: the pages a read touches for the first time.
long faltas()
{
    rusage u = {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// Bytes the allocator has handed out and not yet taken back.
std::size_t emUso()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

constexpr int kTitulos = 100000;
constexpr int kTitulos240 = 49999;

std::string caminho(const std::string& nome)
{
    return (std::filesystem::temp_directory_path() / ("fv-bench-" + std::to_string(::getpid()) + "-" + nome))
        .string();
}

std::string numero(std::mt19937& g, int tamanho)
{
    std::string s(static_cast<std::size_t>(tamanho), '0');
    for (char& c : s)
        c = static_cast<char>('0' + g() % 10);
    return s;
}

void por(std::string& linha, int pos, std::string_view v)
{
    linha.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
}

std::string seq(long long n, int largura)
{
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(largura) - s.size(), '0') + s;
}

// Titles with varying numbers, names, dates and amounts, all of one bank.
TslCobranca cobranca(const std::string& banco, int titulos, TLayoutArquivo layout)
{
    std::mt19937 g(341);
    TslCobranca c;
    c.LayoutArquivo = layout;
    c.DataArquivo = EncodeDate(2025, 5, 20) + 0.6;
    c.NumeroArquivo = 17;
    const char* nomes[] = {"José da Silva Conceição", "Maria Aparecida dos Santos",
                           "Transportes Irmãos Ávila Ltda", "Açougue São João"};
    for (int i = 0; i < titulos; ++i) {
        auto t = std::make_unique<TslTitulo>();
        t->Cedente().TipoInscricao = tiPessoaJuridica;
        t->Cedente().NumeroCPFCGC = "12345678000190";
        t->Cedente().Nome = "Frigorífico Vale Verde Ltda";
        t->Cedente().CodigoCedente = "123456";
        auto& cb = t->Cedente().ContaBancaria();
        cb.Banco.setCodigo(banco);
        cb.CodigoAgencia = "0730";
        cb.DigitoAgencia = "4";
        cb.NumeroConta = "03511";
        cb.DigitoConta = "0";
        // Segment P keeps the seu número in a numeric field.
        t->SeuNumero = (layout == laCNAB240 ? "" : "NF-") + numero(g, 6);
        t->NossoNumero = numero(g, 8);
        t->Carteira = layout == laCNAB400 && banco == "104" ? "01" : "109";
        t->NumeroDocumento = numero(g, 6);
        t->DataVencimento = EncodeDate(2025, 3, 1) + static_cast<double>(g() % 300);
        t->DataDocumento = EncodeDate(2025, 2, 1);
        t->ValorDocumento = Currency::DeCentavos(g() % 10000000);
        t->ValorMoraJuros = Currency::DeCentavos(g() % 100);
        t->DataProtesto = t->DataVencimento + 30;
        t->Sacado.TipoInscricao = i % 2 ? tiPessoaFisica : tiPessoaJuridica;
        t->Sacado.NumeroCPFCGC = numero(g, i % 2 ? 11 : 14);
        t->Sacado.Nome = nomes[i % 4];
        t->Sacado.Endereco().Rua = "Rua das Flores";
        t->Sacado.Endereco().Numero = std::to_string(i % 1000);
        t->Sacado.Endereco().Bairro = "Centro";
        t->Sacado.Endereco().CEP = numero(g, 8);
        t->Sacado.Endereco().Cidade = "São Paulo";
        t->Sacado.Endereco().Estado = "SP";
        t->Boleto().Instrucoes = {"Não receber após 30 dias"};
        c.Titulos.Insert(c.Titulos.Count(), std::move(t));
    }
    return c;
}

void remessa(benchmark::State& state, const std::string& banco, int titulos, TLayoutArquivo layout)
{
    TslCobranca c = cobranca(banco, titulos, layout);
    c.NomeArquivo = caminho("remessa.REM");
    int linhas = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.GerarRemessa());
        linhas = layout == laCNAB240 ? 2 * titulos + 4 : titulos + 2;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * linhas);
    std::filesystem::remove(c.NomeArquivo);
}

void BM_GerarRemessaCnab400Itau(benchmark::State& state)
{
    remessa(state, "341", kTitulos, laCNAB400);
}
void BM_GerarRemessaCnab400Caixa(benchmark::State& state)
{
    remessa(state, "104", kTitulos, laCNAB400);
}
void BM_GerarRemessaCnab240Caixa(benchmark::State& state)
{
    remessa(state, "104", kTitulos240, laCNAB240);
}

// Return files as a bank writes them: header, details of varying values, trailer.
std::string retornoCnab400(const std::string& banco, int titulos)
{
    std::mt19937 g(653);
    std::string r;
    r.reserve(static_cast<std::size_t>(titulos + 2) * 402);
    std::string h(400, ' ');
    por(h, 1, "02RETORNO01COBRANCA");
    por(h, 47, "FRIGORIFICO VALE VERDE LTDA");
    por(h, 77, banco);
    por(h, 80, banco == "104" ? "C ECON FEDERAL" : "BANCO ITAU S.A.");
    por(h, 95, "200525");
    por(h, 109, "00025");
    por(h, 390, "00017");
    por(h, 395, "000001");
    r += h + "\r\n";
    const char* nomes[] = {"JOSE DA SILVA", "MARIA APARECIDA", "TRANSPORTES IRMAOS AVILA",
                           "ACOUGUE SAO JOAO"};
    for (int i = 0; i < titulos; ++i) {
        std::string d(400, ' ');
        por(d, 1, "102");
        por(d, 4, "12345678000190");
        por(d, 18, "0730");
        por(d, 22, banco == "104" ? "000000035110" : "0003511");
        por(d, 38, "NF-" + numero(g, 6));
        por(d, 63, numero(g, 10));
        por(d, 80, seq(g() % 34, 3));
        por(d, 83, "109");
        por(d, 109, seq(g() % 60, 2));
        por(d, 153, seq(g() % 10000000, 13));
        por(d, 174, "01");
        for (const int pos : {176, 215, 228, 241, 267, 280})
            por(d, pos, seq(g() % 1000, 13));
        por(d, banco == "104" ? 294 : 296, "210525");
        por(d, 325, nomes[i % 4]);
        por(d, 395, seq(i + 2, 6));
        r += d + "\r\n";
    }
    std::string t(400, ' ');
    por(t, 1, "9201");
    por(t, 395, seq(titulos + 2, 6));
    r += t + "\r\n";
    return r;
}

std::string retornoCnab240(int titulos)
{
    std::mt19937 g(104);
    std::string r;
    r.reserve(static_cast<std::size_t>(2 * titulos + 4) * 242);
    std::string h(240, ' ');
    por(h, 1, "10400000");
    por(h, 18, "212345678000190");
    por(h, 33, "0000000000123456");
    por(h, 53, "007304000000003511");
    por(h, 73, "FRIGORIFICO VALE VERDE LTDA");
    por(h, 143, "2");
    r += h + "\r\n";
    std::string l(240, ' ');
    por(l, 1, "10400011T0100030 ");
    por(l, 184, "0000001720052025");
    r += l + "\r\n";
    const char* nomes[] = {"JOSE DA SILVA", "MARIA APARECIDA", "TRANSPORTES IRMAOS AVILA",
                           "ACOUGUE SAO JOAO"};
    for (int i = 0; i < titulos; ++i) {
        std::string t(240, ' ');
        por(t, 1, "1040001300000T ");
        por(t, 9, seq(2 * i + 1, 5));
        por(t, 16, seq(g() % 46, 2));
        por(t, 47, numero(g, 10));
        por(t, 59, "NF-" + numero(g, 6));
        por(t, 74, "15032025");
        por(t, 82, seq(g() % 10000000, 15));
        por(t, 133, "1" + numero(g, 15));
        por(t, 149, nomes[i % 4]);
        por(t, 199, seq(g() % 1000, 15));
        r += t + "\r\n";
        std::string u(240, ' ');
        por(u, 1, "1040001300000U ");
        por(u, 9, seq(2 * i + 2, 5));
        for (const int pos : {18, 33, 48, 63, 108, 123})
            por(u, pos, seq(g() % 1000, 15));
        por(u, 146, "21052025");
        r += u + "\r\n";
    }
    std::string tl(240, ' ');
    por(tl, 1, "10400015");
    por(tl, 18, seq(2 * titulos + 2, 6));
    r += tl + "\r\n";
    std::string ta(240, ' ');
    por(ta, 1, "10499999");
    por(ta, 18, "000001" + seq(2 * titulos + 4, 6));
    r += ta + "\r\n";
    return r;
}

void retorno(benchmark::State& state, const std::string& conteudo, int linhas)
{
    const std::string nome = caminho("retorno.RET");
    {
        std::ofstream f(nome, std::ios::binary);
        f << conteudo;
    }
    malloc_trim(0);
    double bytes = 0;
    long paginas = 0;
    int titulos = 0;
    for (auto _ : state) {
        auto c = std::make_unique<TslCobranca>();
        c->NomeArquivo = nome;
        const std::size_t antes = emUso();
        const long faltasAntes = faltas();
        benchmark::DoNotOptimize(c->LerRetorno());
        state.PauseTiming();
        paginas = faltas() - faltasAntes;
        titulos = c->Titulos.Count();
        if (titulos == 0) state.SkipWithError("nada lido");
        bytes = static_cast<double>(emUso() - antes);
        c.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * linhas);
    if (titulos > 0) state.counters["bytes_per_title"] = bytes / titulos;
    state.counters["titles"] = titulos;
    state.counters["page_faults"] = static_cast<double>(paginas);
    std::filesystem::remove(nome);
}

void BM_LerRetornoCnab400Itau(benchmark::State& state)
{
    retorno(state, retornoCnab400("341", kTitulos), kTitulos + 2);
}
// The same read where the system grants no large pages to the process (as many do not, by setting or
// because their memory is fragmented): every page of memory that the read takes for the first time is
// a fault of its own, which is where a read into fresh memory loses to one that reuses its buffer.
void BM_LerRetornoCnab400ItauSemPaginasGrandes(benchmark::State& state)
{
    if (::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        state.SkipWithError("o sistema não deixa recusar as páginas grandes");
        return;
    }
    retorno(state, retornoCnab400("341", kTitulos), kTitulos + 2);
    ::prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
}
void BM_LerRetornoCnab400Caixa(benchmark::State& state)
{
    retorno(state, retornoCnab400("104", kTitulos), kTitulos + 2);
}
void BM_LerRetornoCnab240Caixa(benchmark::State& state)
{
    retorno(state, retornoCnab240(kTitulos240), 2 * kTitulos240 + 4);
}

} // namespace

BENCHMARK(BM_GerarRemessaCnab400Itau)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GerarRemessaCnab400Caixa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GerarRemessaCnab240Caixa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerRetornoCnab400Itau)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerRetornoCnab400ItauSemPaginasGrandes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerRetornoCnab400Caixa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerRetornoCnab240Caixa)->Unit(benchmark::kMillisecond);
