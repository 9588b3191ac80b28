#pragma once
// The page frame the banded listings share: A4 portrait with quarter-inch margins, the company's
// logo at the header's left with the report's title centred beside it, and a footer of a rule, the
// product, the date of issue and the page out of the pages.

#include "platform/report/Report.h"

struct TMolduraBandas
{
    rpt::TppImage* Logo;
    rpt::TppLabel* Titulo;
    double Largura; // the width the bands print in, millimetres
};

// The page, and the header band of that height with the logo and the title. The logo is read once
// per report (carregado, which lives as long as the report, says so; a caller clears it to read the
// logo again); a company without a logo, or one that cannot be read, leaves its space empty.
TMolduraBandas MontaCabecalhoBandas(rpt::TppReport& r, double altura, bool& carregado);

// The footer band: a rule, the product in its width, the date and time of issue from its left edge,
// in its format after its prefix, and "page N of M" at the right.
struct TRodapeBandas
{
    QString produto;
    double larguraProduto;
    double esquerdaEmissao;
    QString formatoEmissao;
    QString prefixoEmissao;
};

void MontaRodapeBandas(rpt::TppReport& r, double largura, const TRodapeBandas& rodape);
