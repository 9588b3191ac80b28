/*
 * Prints a listing from any of three kinds of grid. Each CriaRelatorio gathers the column pointers
 * its grid offers and passes them to adicionaColunas, which sets the report's dataset and adds the
 * columns in that order. The overloads differ in which columns they take and in whether the data
 * comes from a grid library view, which decides how text and date-time columns align.
 */
#include "src/reports/U_Listagem5.h"

#include "src/forms/base/C_OrdenaTitulo5.h"
#include "src/reports/ColunasListagem.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

// Right-justified types: the numeric ones, and for the grid library's views also text and
// date-time, as those views tell them.
bool alinhaDireita(const db::TField* f, bool daVisao)
{
    // A column need not have a field behind it; it is then aligned left.
    if (!f) {
        return false;
    }
    // With daVisao a string column goes right, and the same column from a plain grid goes left.
    // Types not named here, ftDate among them, stay left in both cases.
    switch (f->DataType()) {
    case db::ftInteger:
    case db::ftFloat:
    case db::ftCurrency:
        return true;
    case db::ftString:
    case db::ftDateTime:
        return daVisao;
    default:
        return false;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    Name = QStringLiteral("F_Listagem5");
    ColumnHeaderBand1 = &ColumnHeaderBand();
    ColumnHeaderBand1->Name = QStringLiteral("ColumnHeaderBand1");
    ColumnHeaderBand1->Color = QColor(0xc0, 0xc0, 0xc0);
    ColumnHeaderBand1->Height = px(20);
    DetailBand1 = &DetailBand();
    DetailBand1->Name = QStringLiteral("DetailBand1");
    DetailBand1->Color = Qt::white;
    DetailBand1->Height = px(17);
    // The header is taller than in F_Listagem, 66 design pixels against 49, to hold a logo of 61
    // and a title that starts at 40.
    QRBand2->Height = px(66);
    QRImage1->Height = px(61);
    QRLabel1->Top = px(40);
    QRShape2->Visible = false;
    ShapeRodape->Visible = false;
}

void TF_Listagem5::adicionaColunas(vcl::TDBGrid& grade, const QList<const vcl::TColumn*>& colunas,
                                   bool daVisao)
{
    DataSet = grade.DataSet();
    // Without a dataset nothing is added, and the report keeps its empty bands.
    if (!DataSet) {
        return;
    }
    const FontSpec fonte = FonteRelatorio(9.75); // the report's Arial 13 pixels
    // The same font serves titles and data. The last list is what AdicionaColuna moves when the
    // page turns, so a footer item added on the right would have to join it.
    const TBandasListagem bandas{
        ColumnHeaderBand1, DetailBand1, DataSet, fonte, fonte, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}};
    for (const vcl::TColumn* c : colunas) {
        TColunaListagem coluna;
        coluna.Titulo = TituloDaColuna(*c);
        coluna.Largura = LarguraDaColuna(*c);
        coluna.Campo = CampoDaColuna(*c);
        // The title follows its data, so a right-aligned number has its title above it on the
        // right.
        coluna.AlinhamentoTitulo = coluna.AlinhamentoDados =
            alinhaDireita(c->Field(), daVisao) ? HAlign::Right : HAlign::Left;
        AdicionaColuna(*this, bandas, coluna);
    }
}

void TF_Listagem5::CriaRelatorio(vcl::TDBGrid& Grid)
{
    QList<const vcl::TColumn*> colunas;
    for (int i = 0; i < Grid.ColumnCount(); ++i) {
        // Every column is taken, whatever its Visible says. The pointers refer to the grid's own
        // columns and are used only during this call.
        colunas << &Grid.Columns(i);
    }
    adicionaColunas(Grid, colunas, false);
}

void TF_Listagem5::CriaRelatorio(vcl::TcxGridDBTableView& cxGridTV)
{
    QList<const vcl::TColumn*> colunas;
    // This view also gives all its columns, without a test of Visible.
    for (const vcl::TcxGridDBColumn* c : cxGridTV.AllColumns()) {
        colunas << c;
    }
    adicionaColunas(cxGridTV, colunas, true);
}

void TF_Listagem5::CriaRelatorio(vcl::TcxGridDBBandedTableView& cxGridBDTV)
{
    QList<const vcl::TColumn*> colunas;
    for (const vcl::TcxGridDBColumn* c : cxGridBDTV.ListedColumns()) {
        // The banded view is the only one of the three that leaves hidden columns out.
        if (c->Visible) {
            colunas << c;
        }
    }
    adicionaColunas(cxGridBDTV, colunas, true);
}
