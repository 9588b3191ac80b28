// The title's own output, on the layouts that CriarLayoutBoleto makes. Apart from the rest of the
// output, so that what links the output alone does not need the layouts.
#include "src/slipengine/boleto/SaidaBoleto.h"

namespace slip {

void TslTitulo::Visualizar() const
{
    slip::Visualizar(*this, CriarLayoutBoleto);
}

void TslTitulo::Imprimir() const
{
    slip::Imprimir(*this, CriarLayoutBoleto);
}

std::string TslTitulo::GerarPDF(std::string_view Operacao, std::string_view OrigemGeracao,
                                std::vector<std::string>& MensagemInstrucao) const
{
    return slip::GerarPDF(*this, CriarLayoutBoleto, Operacao, OrigemGeracao, MensagemInstrucao);
}

QImage TslTitulo::ImagemBoleto() const
{
    return slip::ImagemBoleto(*this, CriarLayoutBoleto);
}

QImage TslTitulo::ImagemFichaCompensacao() const
{
    return slip::ImagemFichaCompensacao(*this, CriarLayoutBoleto);
}

} // namespace slip
