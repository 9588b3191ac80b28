#pragma once
// What the two report bases share: the page frame they lay out, the logo loading and the items
// that stand right-aligned to their band.

#include "platform/report/QuickRep.h"

// The reports' Arial: Liberation Sans, which has Arial's metrics, so that the widths a grid gives in
// pixels hold its captions and values as they were designed to.
constexpr const char* kArial = "Liberation Sans";
rpt::FontSpec FonteRelatorio(double pontos, bool negrito = false);

struct TMolduraRelatorio
{
    rpt::TQRImage* Logo;
    rpt::TQRLabel* Titulo;
    rpt::TQRShape* LinhaCabecalho;
    rpt::TQRShape* LinhaRodape;
    rpt::TQRLabel* Produto;
    rpt::TQRLabel* Emissao;
    rpt::TQRSysData* DataEmissao;
    rpt::TQRLabel* Pagina;
    rpt::TQRSysData* NumeroPagina;
};

struct TDesenhoMoldura
{
    QString fonteTitulo; // "Tahoma" or "Arial", 14 points
    QString nomeLinhaCabecalho;
    QString nomeLinhaRodape;
    QString produto; // the product footer's text
};

// A4 portrait, millimetres, one column, Arial 13 pixels; header and footer on every page.
TMolduraRelatorio MontaMoldura(rpt::TQuickRep& rel, const TDesenhoMoldura& desenho);

// The width the report's bands print in, millimetres.
double LarguraBanda(const rpt::TppReport& rel);

// The company's logo into the image, once per report object (the image's tag remembers it); a
// disabled image stays empty, and a logo that cannot be read leaves it empty.
void CarregaLogotipoEm(rpt::TQRImage& imagem);

// The title and the page number stand at the band's right edge, whatever the page's orientation.
void AlinhaNaBanda(const rpt::TppReport& rel, const TMolduraRelatorio& m);
