/*
 * Lays out the page, header band and footer band of a banded report, in millimetres.
 * MontaCabecalhoBandas sets up the paper and returns the items and width that a caller needs for
 * the rest, including the width MontaRodapeBandas takes. The logo is not read during layout but by
 * a handler that runs when the report prints.
 */
#include "src/reports/MolduraBandas.h"

#include "src/data/FuncoesBanco.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;
using namespace Qt::StringLiterals;

TMolduraBandas MontaCabecalhoBandas(TppReport& r, double altura, bool& carregado)
{
    TppPrinterSetup& p = r.PrinterSetup;
    p.PaperWidth = 210;
    p.PaperHeight = 297;
    p.MarginLeft = p.MarginRight = p.MarginTop = p.MarginBottom = 6.35;
    TMolduraBandas m{};
    // 210 less two margins of 6.35 leaves 197.3, taken as 197.
    m.Largura = 197;

    TppBand& cab = r.HeaderBand();
    cab.Height = altura;
    TppImage* logo = m.Logo = &cab.Add<TppImage>(0, 1, 40, 18, FonteRelatorio(8));
    logo->Name = u"ppImageLogo"_s;
    // The handler keeps a reference to carregado, so the flag must outlive it. A hidden logo
    // leaves the flag alone and can still load on a later print; otherwise the flag is set before
    // the read, so a company without a logo is not asked for it again.
    logo->BeforePrint = [logo, &carregado] {
        if (!logo->Visible || carregado) return;
        carregado = true;
        if (auto imagem = LogotipoEmpresa()) logo->Picture = *imagem;
    };
    m.Titulo = &cab.Add<TppLabel>(45, 2, m.Largura - 45, 7, FonteRelatorio(13, true));
    // The title is taken here, so r.Title must be set before this call.
    m.Titulo->Caption = r.Title;
    m.Titulo->Alignment = HAlign::Center;
    return m;
}

void MontaRodapeBandas(TppReport& r, double largura, const TRodapeBandas& rodape)
{
    const FontSpec normal = FonteRelatorio(8);
    TppBand& rod = r.FooterBand();
    rod.Height = 9;
    rod.Add<TppLine>(0, 1, largura, 1, normal).Weight = 0.5;
    rod.Add<TppLabel>(0, 3, rodape.larguraProduto, 4.5, normal).Caption = rodape.produto;
    auto& emissao = rod.Add<TppSystemVariable>(rodape.esquerdaEmissao, 3, 60, 4.5, normal);
    emissao.VarType = vtPrintDateTime;
    emissao.DisplayFormat = rodape.formatoEmissao;
    emissao.Prefix = rodape.prefixoEmissao;
    // The page number fills what is left from 150 to the right edge, 47 mm for a width of 197, so
    // largura must be above 150.
    auto& pagina = rod.Add<TppSystemVariable>(150, 3, largura - 150, 4.5, normal);
    pagina.VarType = vtPageNoDesc;
    pagina.Alignment = HAlign::Right;
}
