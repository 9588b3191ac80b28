#include "src/returns/RegistroAssistente.h"

#include "platform/vcl/Application.h"
#include "src/receivables/C_AssistenteDevolucao.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"

void RegistraDevolucoes()
{
    RegistraAssistenteDevolucao({[]() -> TAssistenteDevolucao* { return F_DevolucaoMercadoriaAssistente; },
                                 [](vcl::TComponent* dono) -> TAssistenteDevolucao* {
                                     // the new wizard is one more holder of the order query; the one in use
                                     // stays in use
                                     TF_DevolucaoMercadoriaAssistente* anterior =
                                         F_DevolucaoMercadoriaAssistente;
                                     auto* novo = vcl::Create<TF_DevolucaoMercadoriaAssistente>(dono);
                                     if (anterior) F_DevolucaoMercadoriaAssistente = anterior;
                                     return novo;
                                 }});
}
