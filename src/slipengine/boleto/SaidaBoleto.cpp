#include "src/slipengine/boleto/SaidaBoleto.h"

#include "platform/report/Render.h"
#include "platform/shell/Shell.h"

#include <QPainter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace slip {

namespace {

// The pictures are drawn one pixel per design unit of the layouts.
constexpr double kResolucaoDesenho = 96;

// The strip of the page picture that the compensation sheet's picture holds, stretched to the page's
// width: from a little left of the page's left margin to a little right of its right margin, and
// from the sheet's top, wherever the parts above leave it, 404 pixels down (more for a higher sheet).
constexpr int kFichaEsquerda = 35;
constexpr int kFichaDireita = 762;
constexpr int kFichaAltura = 404;

// One bit per pixel, black where the drawing is darker than a light grey. The page is drawn with
// smoothed edges, so the strokes of 6 and 7 point captions and a rule on a pixel boundary are
// grey; half-way grey as the limit breaks the captions up.
constexpr int kLimiteBranco = 176;

QImage monocromatico(const QImage& imagem)
{
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    QImage mono(cinza.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.setDotsPerMeterX(imagem.dotsPerMeterX());
    mono.setDotsPerMeterY(imagem.dotsPerMeterY());
    mono.fill(0);
    for (int y = 0; y < cinza.height(); ++y) {
        const uchar* origem = cinza.constScanLine(y);
        uchar* destino = mono.scanLine(y);
        for (int x = 0; x < cinza.width(); ++x)
            if (origem[x] >= kLimiteBranco) destino[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

// The title's numbers go into the file name as they stand, except what would make it another
// folder's file or a name that file systems refuse.
void acrescentarSeguro(std::string& nome, std::string_view parte)
{
    for (const char c : parte) {
        const auto u = static_cast<unsigned char>(c);
        const bool recusado = u < 0x20 || u == 0x7f || std::strchr("/\\<>:\"|?*", c) != nullptr;
        nome += recusado ? '_' : c;
    }
}

std::unique_ptr<TslLayoutBoleto> criarPreenchido(const TslTitulo& titulo, const TslCriarLayout& criar,
                                                 TslModeloBoleto modelo)
{
    std::unique_ptr<TslLayoutBoleto> layout = criar(modelo);
    layout->Preencher(titulo);
    return layout;
}

} // namespace

std::string TslTitulo::NomeArquivoPDF() const
{
    std::string nome = "Tit";
    acrescentarSeguro(nome, NossoNumero.view());
    acrescentarSeguro(nome, NumeroDocumento.view());
    for (const char c : FormatarDataHora(Agora()))
        if (c >= '0' && c <= '9') nome += c;
    return nome + ".pdf";
}

void Visualizar(const TslTitulo& ATitulo, const TslCriarLayout& ACriar)
{
    criarPreenchido(ATitulo, ACriar, ModeloBoleto(ATitulo))->Preview();
}

void Imprimir(const TslTitulo& ATitulo, const TslCriarLayout& ACriar)
{
    criarPreenchido(ATitulo, ACriar, ModeloBoleto(ATitulo))->Print();
}

std::string GerarPDF(const TslTitulo& ATitulo, const TslCriarLayout& ACriar, std::string_view Operacao,
                     std::string_view OrigemGeracao, std::vector<std::string>& MensagemInstrucao)
{
    const QString caminho = shell::tempFolder() + QString::fromStdString(ATitulo.NomeArquivoPDF());
    const std::unique_ptr<TslLayoutBoleto> layout = criarPreenchido(ATitulo, ACriar, ModeloBoleto(ATitulo));
    MensagemInstrucao.clear();
    for (const QString& linha : layout->LinhasInstrucao())
        MensagemInstrucao.push_back(linha.toStdString());
    GravarPDF(*layout, caminho, OrigemGeracao);
    const char operacao = Operacao.empty() ? '\0' : Operacao.front();
    if (operacao == 'I')
        layout->Print();
    else if (operacao == 'V')
        layout->Preview();
    return caminho.toStdString();
}

namespace {

// The file's pages are A4 portrait whatever paper the layout names.
void emA4(rpt::Document& documento)
{
    for (rpt::Page& pagina : documento.pages) {
        pagina.width = 210;
        pagina.height = 297;
    }
}

} // namespace

void GravarPDF(TslLayoutBoleto& ALayout, const QString& ACaminho, std::string_view OrigemGeracao)
{
    if (OrigemGeracao != "A") SelecionarImpressoraPDF(ALayout);
    rpt::Document documento = ALayout.Prepare();
    emA4(documento);
    rpt::writePdf(documento, ACaminho);
}

void GravarPDFLote(const std::vector<TslTitulo>& ATitulos, const TslCriarLayout& ACriar,
                   const QString& ACaminho)
{
    if (ATitulos.empty())
        throw rpt::EReportError(QStringLiteral("Nenhum título para gravar em %1").arg(ACaminho));
    rpt::Document lote;
    for (const TslTitulo& titulo : ATitulos) {
        rpt::Document documento = criarPreenchido(titulo, ACriar, ModeloBoleto(titulo))->Prepare();
        emA4(documento);
        if (lote.pages.empty()) lote.title = documento.title;
        lote.append(documento);
    }
    rpt::writePdf(lote, ACaminho);
}

void SelecionarImpressoraPDF(TslLayoutBoleto& ALayout)
{
    SelecionarImpressoraPDF(ALayout, QPrinterInfo::availablePrinterNames());
}

void SelecionarImpressoraPDF(TslLayoutBoleto& ALayout, const QStringList& AImpressoras)
{
    for (const QString& nome : AImpressoras) {
        if (nome.toUpper().contains(QLatin1String("PDF"))) {
            ALayout.PrinterSetup.PrinterName = nome;
            return;
        }
    }
}

QImage ImagemBoleto(const TslTitulo& ATitulo, const TslCriarLayout& ACriar)
{
    const rpt::Document documento = criarPreenchido(ATitulo, ACriar, mbBoleto)->Prepare();
    if (documento.pages.empty()) throw rpt::EReportError(QStringLiteral("O boleto não gerou nenhuma página"));
    return monocromatico(rpt::renderPage(documento, 0, kResolucaoDesenho));
}

QImage ImagemFichaCompensacao(const TslTitulo& ATitulo, const TslCriarLayout& ACriar)
{
    const std::unique_ptr<TslLayoutBoleto> layout = criarPreenchido(ATitulo, ACriar, mbBoleto);
    const rpt::Document documento = layout->Prepare();
    // The parts above the sheet move it down the page, or to the next page when they fill the
    // first; the picture is cut where the sheet printed, so that the sheet always starts at its top.
    const rpt::TppBand* ficha = layout->FindBand(QStringLiteral("bandDetalhe"));
    if (ficha == nullptr || ficha->Printed().page < 0)
        throw rpt::EReportError(QStringLiteral("O boleto não imprimiu a ficha de compensação"));
    const rpt::TppBand::Placement& onde = ficha->Printed();
    const QImage pagina = rpt::renderPage(documento, onde.page, kResolucaoDesenho);
    const double pixelsPorMm = kResolucaoDesenho / 25.4;
    const int altura = std::max(kFichaAltura, int(std::ceil(onde.height * pixelsPorMm)) + 1);
    const int topo = int(std::floor(onde.top * pixelsPorMm));
    // Below the page's edge the strip is blank paper.
    QImage faixa(kFichaDireita - kFichaEsquerda, altura, QImage::Format_RGB32);
    faixa.setDotsPerMeterX(pagina.dotsPerMeterX());
    faixa.setDotsPerMeterY(pagina.dotsPerMeterY());
    faixa.fill(Qt::white);
    {
        QPainter p(&faixa);
        p.drawImage(QPoint(0, 0), pagina, QRect(kFichaEsquerda, topo, faixa.width(), altura));
    }
    return monocromatico(faixa.scaled(pagina.width(), altura, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace slip
