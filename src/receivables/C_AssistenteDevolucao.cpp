#include "src/receivables/C_AssistenteDevolucao.h"

namespace {
TRegistroAssistenteDevolucao& registrado()
{
    static TRegistroAssistenteDevolucao r;
    return r;
}
} // namespace

void RegistraAssistenteDevolucao(TRegistroAssistenteDevolucao registro)
{
    registrado() = std::move(registro);
}

TAssistenteDevolucao* AssistenteDevolucaoEmUso()
{
    return registrado().EmUso ? registrado().EmUso() : nullptr;
}

TAssistenteDevolucao* CriaAssistenteDevolucao(vcl::TComponent* dono)
{
    return registrado().Cria ? registrado().Cria(dono) : nullptr;
}
