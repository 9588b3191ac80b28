// The contracts' whole load into fresh registries (what it adds to the plug-in's load), and the
// lookups the message converter makes of what it registered.
#include "src/webservices/Contratos.h"

#include <benchmark/benchmark.h>

namespace {

// The registries are made anew in each iteration, so no load finds entries of the one before.
// Their destruction at the end of the body falls after ResumeTiming and is therefore timed, while
// FinalizaContratos is not.
void BM_CargaDosDozeModulos(benchmark::State& state)
{
    for (auto _ : state) {
        soap::TInvokableClassRegistry interfaces;
        soap::TRemotableTypeRegistry tipos;
        ws::RegistraContratos(interfaces, tipos);
        benchmark::DoNotOptimize(tipos.Count());
        state.PauseTiming();
        ws::FinalizaContratos();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CargaDosDozeModulos)->Unit(benchmark::kMillisecond);

// Registries loaded once for the lookups, which all run after FinalizaContratos, so the registries
// must still answer after that call.
struct Carregado
{
    soap::TInvokableClassRegistry interfaces;
    soap::TRemotableTypeRegistry tipos;
    Carregado()
    {
        ws::RegistraContratos(interfaces, tipos);
        ws::FinalizaContratos();
    }
};

Carregado& carga()
{
    static Carregado c;
    return c;
}

void BM_BuscaPorNamespaceENomeXML(benchmark::State& state)
{
    // The load and the namespace expansion stay before the loop, so that the lookup alone is
    // timed.
    Carregado& c = carga();
    const std::string uri = ws::expandeNamespace("{DC}Dominio.ObjetosDeValor.Embarcador.Frota");
    bool escalar = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.tipos.URIToClass(uri, "Veiculo", escalar));
}
BENCHMARK(BM_BuscaPorNamespaceENomeXML);

// Measures a lookup by a name meant to miss, for comparison with the one above.
void BM_BuscaDeNomeAusente(benchmark::State& state)
{
    Carregado& c = carga();
    const std::string uri = ws::expandeNamespace("{DC}Dominio.ObjetosDeValor.WebService.Carga");
    bool escalar = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.tipos.URIToClass(uri, "NaoExiste", escalar));
}
BENCHMARK(BM_BuscaDeNomeAusente);

void BM_NomeExternoDeMembro(benchmark::State& state)
{
    Carregado& c = carga();
    // The type is resolved once here; the loop times the member name alone.
    const soap::TypeInfo* veiculo = ws::Tipo("WSNFe", "Veiculo");
    for (auto _ : state)
        benchmark::DoNotOptimize(c.tipos.GetExternalPropName(veiculo, "Reboques"));
}
BENCHMARK(BM_NomeExternoDeMembro);

} // namespace
