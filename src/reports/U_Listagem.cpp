/*
 * Turns a data grid into a printed listing on the default report frame. The constructor resizes
 * the inherited header and sets up the two column bands; CriaRelatorio then takes the grid's
 * dataset and passes each visible column, in grid order, to AdicionaColuna. It must run before the
 * preview, and once per object, since a second call would add its columns after the first ones.
 */
#include "src/reports/U_Listagem.h"

#include "platform/vcl/TableView.h"
#include "src/forms/base/C_OrdenaTitulo5.h"
#include "src/reports/ColunasListagem.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;

// Set by visualiza for the length of one preview and null otherwise.
TF_Listagem* F_Listagem = nullptr;

TF_Listagem::TF_Listagem()
{
    Name = QStringLiteral("F_Listagem");
    ColumnHeaderBand1 = &ColumnHeaderBand();
    ColumnHeaderBand1->Name = QStringLiteral("ColumnHeaderBand1");
    ColumnHeaderBand1->Color = QColor(0xc0, 0xc0, 0xc0);
    ColumnHeaderBand1->Height = px(18);
    DetailBand1 = &DetailBand();
    DetailBand1->Name = QStringLiteral("DetailBand1");
    DetailBand1->Color = Qt::white;
    DetailBand1->Height = px(14);
    // The base constructor has already made these items; only their size, place and visibility
    // change here.
    QRBand2->Height = px(49);
    QRImage1->Height = px(41);
    QRLabel1->Top = px(10);
    QRShape1->Visible = false;
    QRShape2->Visible = false;
}

void TF_Listagem::CriaRelatorio(vcl::TDBGrid& Grid)
{
    DataSet = Grid.DataSet();
    if (!DataSet) {
        return;
    }
    const FontSpec dados = FonteRelatorio(9);      // Arial 12 pixels
    const FontSpec titulos = FonteRelatorio(9.75); // the report's Arial 13 pixels
    // The values follow the field order of TBandasListagem. The title font comes before the data
    // font, and swapping them would still compile.
    const TBandasListagem bandas{
        ColumnHeaderBand1, DetailBand1, DataSet,
        titulos,           dados,       {QRLabel5, QRSysData1, QRLabel6, QRSysData2}};
    for (int i = 0; i < Grid.ColumnCount(); ++i) {
        const vcl::TColumn& c = Grid.Columns(i);
        if (!c.Visible) {
            continue;
        }
        TColunaListagem coluna;
        coluna.Titulo = TituloDaColuna(c);
        coluna.Largura = LarguraDaColuna(c);
        coluna.Campo = CampoDaColuna(c);
        // Only the grid library's columns carry a header alignment; for a plain column the cast
        // gives null and the title stands left.
        const auto* cx = dynamic_cast<const vcl::TcxGridDBColumn*>(&c);
        coluna.AlinhamentoTitulo = cx ? Alinhamento(cx->HeaderAlignmentHorz) : HAlign::Left;
        // An alignment set on the column wins over the field's. Without one, a field that is not
        // right-aligned, or no field at all, gives left.
        if (c.AlignmentSet) {
            coluna.AlinhamentoDados = Alinhamento(c.Alignment);
        } else {
            const db::TField* f = c.Field();
            coluna.AlinhamentoDados = f && (f->Alignment() & Qt::AlignRight) ? HAlign::Right : HAlign::Left;
        }
        // The result is ignored so that the loop goes on to columns that may still fit.
        AdicionaColuna(*this, bandas, coluna);
    }
}
