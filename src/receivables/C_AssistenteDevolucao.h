#pragma once
// The goods-return wizard as the screens below its folder see it. The wizard lives in src/returns/,
// which links this folder; it registers itself here when the plug-in loads, so that a screen of
// receivables or payables can find the wizard in use, or create one, without linking it. Until it
// registers there is no wizard: none is in use and none can be created.

#include <functional>

namespace vcl {
class TComponent;
} // namespace vcl

// What those screens read of the wizard: the flag its receivable-title step sets on its own
// instance, right before it runs the receivable list's new-title action. The wizard form derives
// from it, so the flag is the wizard's own public field.
class TAssistenteDevolucao
{
public:
    virtual ~TAssistenteDevolucao() = default;
    bool titulo_devolucao = false;
};

struct TRegistroAssistenteDevolucao
{
    // The wizard that F_DevolucaoMercadoriaAssistente names, or none.
    std::function<TAssistenteDevolucao*()> EmUso;
    // A new wizard owned by `dono`, not shown.
    std::function<TAssistenteDevolucao*(vcl::TComponent* dono)> Cria;
};

void RegistraAssistenteDevolucao(TRegistroAssistenteDevolucao registro);
// The wizard in use, or null (also while nothing is registered).
TAssistenteDevolucao* AssistenteDevolucaoEmUso();
// A new wizard owned by `dono`, or null while nothing is registered.
TAssistenteDevolucao* CriaAssistenteDevolucao(vcl::TComponent* dono);
