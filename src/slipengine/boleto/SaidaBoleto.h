#pragma once
// What a title's slip becomes: a preview, a printout, a PDF file in the temporary folder and
// pictures of its page. The title's own operations (TslTitulo::Visualizar, GerarPDF, ...) make
// their layouts with CriarLayoutBoleto; these take the maker of the layout, so that the output
// can be driven with layouts of another kind. Each call makes one layout, fills it, uses it and
// frees it, also when it fails, and passes every error on.

#include "src/slipengine/Modelo.h"
#include "src/slipengine/boleto/LayoutBoleto.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace slip {

using TslCriarLayout = std::function<std::unique_ptr<TslLayoutBoleto>(TslModeloBoleto)>;

void Visualizar(const TslTitulo& ATitulo, const TslCriarLayout& ACriar);
void Imprimir(const TslTitulo& ATitulo, const TslCriarLayout& ACriar);
std::string GerarPDF(const TslTitulo& ATitulo, const TslCriarLayout& ACriar, std::string_view Operacao,
                     std::string_view OrigemGeracao, std::vector<std::string>& MensagemInstrucao);
// The pictures always use the generic layout, whatever the title's bank.
QImage ImagemBoleto(const TslTitulo& ATitulo, const TslCriarLayout& ACriar);
QImage ImagemFichaCompensacao(const TslTitulo& ATitulo, const TslCriarLayout& ACriar);

// The filled layout as a PDF file, one A4 portrait page per page of the layout; an existing file of
// that name is replaced. An OrigemGeracao other than "A" moves the layout to a PDF printer first.
void GravarPDF(TslLayoutBoleto& ALayout, const QString& ACaminho, std::string_view OrigemGeracao);

// The slips of many titles as one PDF file, each title's pages after the previous title's, in the
// titles' order, each page A4 portrait; an existing file of that name is replaced. The fonts, the
// bank marks and other pictures are stored once for the whole file. No titles, or a title whose slip
// cannot be filled, raise the error and write nothing.
void GravarPDFLote(const std::vector<TslTitulo>& ATitulos, const TslCriarLayout& ACriar,
                   const QString& ACaminho);

// The first of the printers, in their order, whose name in capitals holds "PDF" becomes the
// layout's printer; without one the layout keeps its printer. The first form walks the installed
// printers.
void SelecionarImpressoraPDF(TslLayoutBoleto& ALayout);
void SelecionarImpressoraPDF(TslLayoutBoleto& ALayout, const QStringList& AImpressoras);

} // namespace slip
