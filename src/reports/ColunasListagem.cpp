/*
 * Places one grid column at a time on a listing's header and detail bands, and works out the
 * title, width and alignment that a grid column gives. The bands themselves hold the state: each
 * call takes its position from what the header band already contains, so columns stand in the
 * order of the calls. AdicionaColuna may also turn the report's page, which changes the room for
 * later calls.
 */
#include "src/reports/ColunasListagem.h"

#include "src/reports/MolduraRelatorio.h"

#include <algorithm>

using namespace rpt;

namespace {

constexpr double kEps = 0.005;                // mm: what rounding of design pixels may add
constexpr double kDeslocamentoPaisagem = 328; // design pixels: the footer items' move to landscape

double bordaDireita(const TppBand& b)
{
    double direita = -1;
    for (const auto& c : b.Components()) {
        direita = std::max(direita, c->Left + c->Width);
    }
    return direita;
}

} // namespace

bool AdicionaColuna(TQuickRep& rel, const TBandasListagem& bandas, const TColunaListagem& coluna)
{
    // Measured before the caption is added, or the new item would count itself; a negative result
    // means an empty band.
    const double direita = bordaDireita(*bandas.Cabecalho);
    auto& titulo = bandas.Cabecalho->Add<TQRLabel>();
    // The first column starts at 1 design pixel; with a width of 64 it ends at 65 and the next one
    // starts at 75.
    titulo.Left = direita < 0 ? px(1) : direita + px(10);
    titulo.Top = px(2);
    titulo.Width = px(coluna.Largura);
    titulo.Height = bandas.Cabecalho->Height - px(3);
    titulo.Caption = coluna.Titulo;
    titulo.Font = bandas.FonteTitulo;
    titulo.Font.bold = true;
    titulo.Transparent = true;
    titulo.AutoSize = false;
    titulo.Alignment = coluna.AlinhamentoTitulo;

    auto& dado = bandas.Detalhe->Add<TQRDBText>();
    dado.DataSet = bandas.Dados;
    dado.DataField = coluna.Campo;
    dado.AutoSize = false;
    dado.Left = titulo.Left;
    dado.Width = titulo.Width;
    dado.Top = px(1);
    dado.Height = bandas.Detalhe->Height - px(1);
    dado.Font = bandas.FonteDados;
    dado.Alignment = coluna.AlinhamentoDados;

    const double borda = dado.Left + dado.Width;
    // The portrait test also keeps the footer items from moving a second time.
    if (borda > LarguraBanda(rel) + kEps && rel.PrinterSetup.Orientation == poPortrait) {
        rel.PrinterSetup.Orientation = poLandscape;
        for (TppComponent* c : bandas.RodapeMovel) {
            c->Left += px(kDeslocamentoPaisagem);
        }
    }
    // The band width is read again because the page may just have turned. Both items go, so that
    // the next call measures the header without them; the page stays landscape.
    if (borda > LarguraBanda(rel) + kEps) {
        bandas.Cabecalho->RemoveComponent(&titulo);
        bandas.Detalhe->RemoveComponent(&dado);
        return false;
    }
    return true;
}

QString TituloDaColuna(const vcl::TColumn& c)
{
    if (!c.Caption.isEmpty()) {
        return c.Caption;
    }
    const db::TField* f = c.Field();
    return f ? f->DisplayLabel() : c.FieldName;
}

double LarguraDaColuna(const vcl::TColumn& c)
{
    if (c.Width > 0) {
        return c.Width;
    }
    const vcl::TDBGrid* g = c.Grid();
    const int w = g ? g->columnWidth(c.Index()) : 0;
    return w > 0 ? w : 64;
}

HAlign Alinhamento(vcl::TAlignment a)
{
    switch (a) {
    case vcl::taRightJustify:
        return HAlign::Right;
    case vcl::taCenter:
        return HAlign::Center;
    default:
        return HAlign::Left;
    }
}
