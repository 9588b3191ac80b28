#pragma once
// The routes of a screen program: --help lists them (with what the program shows) on the standard
// output and ends it with 0; a route it does not offer is refused on the error output with 2, as
// the host program refuses an option it does not know. Call before the application is made, so
// that neither needs a display.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace telas {

// A name ending in "*" stands for every route that begins with what comes before it.
struct Rota
{
    const char* nome;
    const char* descricao;
};

// The route asked for (the first argument), the first route when there is none; what follows it is
// the program's to read.
inline std::string RotaPedida(int argc, char** argv, const char* programa, const char* descricao,
                              const std::vector<Rota>& rotas)
{
    const std::string pedida = argc > 1 ? argv[1] : rotas.front().nome;
    if (pedida == "--help" || pedida == "-h") {
        std::printf("%s [rota]: %s\n\nRotas (a primeira quando nenhuma é dada):\n", programa, descricao);
        for (const Rota& r : rotas)
            std::printf("  %-24s %s\n", r.nome, r.descricao);
        std::exit(0);
    }
    for (const Rota& r : rotas) {
        const std::string nome = r.nome;
        if (pedida == nome) return pedida;
        if (!nome.empty() && nome.back() == '*' && pedida.rfind(nome.substr(0, nome.size() - 1), 0) == 0)
            return pedida;
    }
    std::fprintf(stderr, "%s: rota desconhecida: %s\n%s --help lista as rotas.\n", programa, pedida.c_str(),
                 programa);
    std::exit(2);
}

} // namespace telas
