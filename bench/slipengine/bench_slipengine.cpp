// What a slip costs: bar code and typeable line of titles spread over all 27 banks, and the picture
// of one bar code.

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/CodigoBarra.h"
#include "src/slipengine/Modelo.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

using namespace slip;

// Heap allocations of this program, so that the slip path can show that it makes none.
static std::atomic<long> g_alocacoes{0};

// Out of line, like the deallocation below, so that the compiler does not pair malloc and delete.
[[gnu::noinline]] void* operator new(std::size_t n)
{
    g_alocacoes.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Titles of every bank with varying numbers, dates and amounts, each valid for its bank's rules.
std::vector<TslTitulo> titulosDeTodosOsBancos(std::size_t porBanco)
{
    std::mt19937 gerador(341);
    auto numero = [&](int tamanho) {
        std::string s(static_cast<std::size_t>(tamanho), '0');
        for (char& c : s)
            c = static_cast<char>('0' + gerador() % 10);
        return s;
    };
    std::vector<TslTitulo> titulos;
    for (std::size_t i = 0; i < porBanco; ++i) {
        for (const TslBancoClasse* banco : BancosRegistrados()) {
            TslTitulo t;
            auto& cb = t.Cedente().ContaBancaria();
            cb.Banco.setCodigo(banco->Codigo());
            cb.CodigoAgencia = numero(3);
            cb.DigitoAgencia = numero(1);
            cb.NumeroConta = numero(5);
            cb.DigitoConta = numero(1);
            cb.Boleto().PostoAgencia = numero(2);
            cb.Boleto().NumeroContrato = numero(7);
            cb.Boleto().TipoContrato = numero(2);
            cb.Boleto().DigitoContrato = numero(1);
            // Every field as wide as the narrowest bank's positions for it, so that every bank builds
            // its code; some nosso números come with the leading zeros of a wider field.
            t.Cedente().CodigoCedente = numero(5);
            t.Cedente().DigitoCodigoCedente = numero(1);
            t.Cedente().Convenio().CodigoConvenio = numero(i % 2 == 0 ? 7 : 6);
            t.Cedente().Convenio().CodigoEmpresaBanco = numero(8);
            t.Carteira = numero(1);
            t.NossoNumero = (i % 3 == 0 ? std::string(10, '0') : std::string()) + numero(7);
            t.Boleto().DataJuliana = numero(4);
            t.Boleto().Parcela = numero(1);
            t.CobrancaRegistrada = static_cast<int>(i % 2);
            t.DataVencimento = EncodeDate(2025, 2, 22) + static_cast<double>(gerador() % 3000);
            t.ValorDocumento = Currency::DeCentavos(gerador() % 100000000);
            titulos.push_back(std::move(t));
        }
    }
    return titulos;
}

void BM_CodigoBarraELinhaDigitavel_27Bancos(benchmark::State& state)
{
    std::vector<TslTitulo> titulos = titulosDeTodosOsBancos(40);
    for (TslTitulo& t : titulos)
        t.CodigoBarra();
    std::size_t i = 0;
    const long antes = g_alocacoes.load();
    for (auto _ : state) {
        TslTitulo& t = titulos[i];
        const TslCobCodBar cb = t.CodigoBarra();
        const TslLinhaDigitavel linha = cb.LinhaDigitavel();
        benchmark::DoNotOptimize(linha.data());
        if (++i == titulos.size()) i = 0;
    }
    state.counters["allocs_per_title"] =
        static_cast<double>(g_alocacoes.load() - antes) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodigoBarraELinhaDigitavel_27Bancos);

void BM_ImagemCodigoBarra(benchmark::State& state)
{
    const TslCobCodBar cb("34196934600001234561091234567800057123457000");
    for (auto _ : state) {
        TslImagem img = cb.Imagem();
        benchmark::DoNotOptimize(img.Pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImagemCodigoBarra);

void BM_ImagemCodigoBarraReusada(benchmark::State& state)
{
    const TslCobCodBar cb("34196934600001234561091234567800057123457000");
    TslImagem img;
    for (auto _ : state) {
        cb.Imagem(img);
        benchmark::DoNotOptimize(img.Pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImagemCodigoBarraReusada);

void BM_DeLinhaDigitavel(benchmark::State& state)
{
    for (auto _ : state) {
        TslCobCodBar cb =
            TslCobCodBar::DeLinhaDigitavel("34191.09123 34567.800056 71234.570001 6 93460000123456");
        benchmark::DoNotOptimize(cb.Codigo().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeLinhaDigitavel);

} // namespace
