/*
 * Builds the common page frame of the QuickRep reports and keeps it fitted to the page.
 * MontaMoldura sets the paper first, creates the header and footer items from design pixels and
 * hands back pointers to them. LarguraBanda gives the printable width that the layout and the
 * column fitting rely on, and AlinhaNaBanda uses it to place the right-hand items again once the
 * page's orientation is settled. CarregaLogotipoEm fills the logo separately, with the image's tag
 * as its only state.
 */
#include "src/reports/MolduraRelatorio.h"

#include "src/data/FuncoesBanco.h"

using namespace rpt;

FontSpec FonteRelatorio(double pontos, bool negrito)
{
    FontSpec f;
    f.family = QString::fromLatin1(kArial);
    f.size = pontos;
    f.bold = negrito;
    return f;
}

namespace {

template <class T>
T& item(TppBand& b, const QString& name, double left, double top, double width, double height)
{
    // Callers give positions in design pixels; the change to millimetres happens only here, so a
    // value already in millimetres must not be passed.
    T& c = b.Add<T>(name);
    c.Left = px(left);
    c.Top = px(top);
    c.Width = px(width);
    c.Height = px(height);
    return c;
}

} // namespace

TMolduraRelatorio MontaMoldura(TQuickRep& rel, const TDesenhoMoldura& desenho)
{
    TppPrinterSetup& p = rel.PrinterSetup;
    p.PaperWidth = 210;
    p.PaperHeight = 297;
    p.Orientation = poPortrait;
    p.MarginLeft = p.MarginRight = 10;
    p.MarginTop = p.MarginBottom = 10;
    // The paper, orientation and margins must be set before this line. 210 less two margins of 10
    // is 190 mm, which is about 718 design pixels.
    const double largura = LarguraBanda(rel) * 96 / 25.4; // design pixels
    // Both bases preview maximised with the whole page in view.
    rel.PreviewSetup.Maximized = true;
    rel.PreviewSetup.WholePage = true;

    TMolduraRelatorio m{};
    TppBand& cab = rel.HeaderBand();
    cab.Name = QStringLiteral("QRBand2");
    cab.Height = px(56);
    cab.PrintOnFirstPage = true;
    m.Logo = &item<TQRImage>(cab, QStringLiteral("QRImage1"), 0, 2, 146, 47);
    m.Logo->Stretch = true;
    // Starting at 160 and taking the rest of the width puts the title's right edge on the band's
    // edge, where its alignment needs it.
    m.Titulo = &item<TQRLabel>(cab, QStringLiteral("QRLabel1"), 160, 14, largura - 160, 26);
    m.Titulo->Caption = QStringLiteral("Título do Relatório");
    m.Titulo->Alignment = HAlign::Right;
    m.Titulo->Font = FonteRelatorio(14);
    // FonteRelatorio brings its own family, so the design's family has to be set after it.
    m.Titulo->Font.family = desenho.fonteTitulo;
    m.LinhaCabecalho = &item<TQRShape>(cab, desenho.nomeLinhaCabecalho, 0, 50, largura, 4);
    m.LinhaCabecalho->Shape = qrsHorLine;

    TppBand& rod = rel.FooterBand();
    rod.Name = QStringLiteral("QRBand4");
    rod.Height = px(26);
    rod.PrintOnLastPage = true;
    m.LinhaRodape = &item<TQRShape>(rod, desenho.nomeLinhaRodape, 0, 0, largura, 4);
    m.LinhaRodape->Shape = qrsHorLine;
    const FontSpec dez = FonteRelatorio(10);
    m.Produto = &item<TQRLabel>(rod, QStringLiteral("QRLabel4"), 1, 6, 250, 17);
    m.Produto->Caption = desenho.produto;
    m.Emissao = &item<TQRLabel>(rod, QStringLiteral("QRLabel5"), 352, 6, 60, 17);
    m.Emissao->Caption = QStringLiteral("Emissão:");
    m.DataEmissao = &item<TQRSysData>(rod, QStringLiteral("QRSysData1"), 416, 6, 164, 17);
    m.DataEmissao->Data = qrsDateTime;
    m.Pagina = &item<TQRLabel>(rod, QStringLiteral("QRLabel6"), 612, 6, 58, 17);
    m.Pagina->Caption = QStringLiteral("Página:");
    m.NumeroPagina = &item<TQRSysData>(rod, QStringLiteral("QRSysData2"), largura - 50, 6, 50, 17);
    m.NumeroPagina->Data = qrsPageNumber;
    m.NumeroPagina->Alignment = HAlign::Right;
    // The list needs its base type spelled out because the pointers are of different types. The
    // title is not in it and keeps its 14 points.
    for (TppComponent* c : std::initializer_list<TppComponent*>{m.Produto, m.Emissao, m.DataEmissao, m.Pagina,
                                                                m.NumeroPagina}) {
        c->Font = dez;
    }
    return m;
}

double LarguraBanda(const TppReport& rel)
{
    // Computed on each call, so a caller must ask again after changing the orientation or a
    // margin.
    return rel.pageWidth() - rel.PrinterSetup.MarginLeft - rel.PrinterSetup.MarginRight;
}

void CarregaLogotipoEm(TQRImage& imagem)
{
    // A hidden image returns before its tag is set, so it can still load if it is shown later.
    if (!imagem.Visible || imagem.Tag != 0) {
        return;
    }
    // Marked before the read, so that a logo that fails is not tried again.
    imagem.Tag = 1;
    try {
        std::unique_ptr<QImage> logo = LogotipoEmpresa();
        imagem.Picture = logo ? *logo : QImage();
    } catch (const std::exception&) {
        imagem.Picture = QImage(); // the report prints without the logo
    }
}

void AlinhaNaBanda(const TppReport& rel, const TMolduraRelatorio& m)
{
    // Works in millimetres from the items' present widths, so it belongs after any change to those
    // or to the orientation. On a 190 mm band a page number 50 design pixels wide (13.23 mm) gets
    // its left edge at 176.77.
    const double largura = LarguraBanda(rel);
    m.Titulo->Left = largura - m.Titulo->Width;
    m.NumeroPagina->Left = largura - m.NumeroPagina->Width;
    m.LinhaCabecalho->Width = largura;
    m.LinhaRodape->Width = largura;
}
