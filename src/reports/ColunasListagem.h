#pragma once
// How a listing takes a grid's column: a bold caption in the column header band over the field's
// text in the detail band, to the right of the columns already there. The first column that does
// not fit turns the page to landscape; a column that still does not fit is left out, and a later,
// narrower one may take its place.

#include "platform/report/QuickRep.h"
#include "platform/vcl/DBGrids.h"

#include <vector>

struct TColunaListagem
{
    QString Titulo;
    double Largura = 0; // design pixels
    rpt::HAlign AlinhamentoTitulo = rpt::HAlign::Left;
    rpt::HAlign AlinhamentoDados = rpt::HAlign::Left;
    QString Campo;
};

struct TBandasListagem
{
    rpt::TQRBand* Cabecalho;
    rpt::TQRBand* Detalhe;
    db::TDataSet* Dados;
    rpt::FontSpec FonteTitulo;
    rpt::FontSpec FonteDados;
    // What moves right when the page turns to landscape: the issue date and the page number.
    std::vector<rpt::TppComponent*> RodapeMovel;
};

// Returns false when the column was left out.
bool AdicionaColuna(rpt::TQuickRep& rel, const TBandasListagem& bandas, const TColunaListagem& coluna);

// The column's title and width as the grid shows them: the title, else the field's label; the
// width set, else the width the grid gives it.
QString TituloDaColuna(const vcl::TColumn& c);
double LarguraDaColuna(const vcl::TColumn& c);

rpt::HAlign Alinhamento(vcl::TAlignment a);
