#include "src/reports/U_Relatorio_Default5.h"

#include "src/reports/MolduraRelatorio.h"

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    Name = QStringLiteral("F_Relatorio_Default5");
    PrintIfEmpty = true;
    ReportTitle = QStringLiteral("Visualização");
    const TMolduraRelatorio m = MontaMoldura(*this, {QString::fromLatin1(kArial), QStringLiteral("QRShape2"),
                                                     QStringLiteral("ShapeRodape"),
                                                     QStringLiteral(" NIMBO - Sistemas Corporativos")});
    QRBand2 = &HeaderBand();
    QRImage1 = m.Logo;
    QRLabel1 = m.Titulo;
    QRShape2 = m.LinhaCabecalho;
    QRBand4 = &FooterBand();
    ShapeRodape = m.LinhaRodape;
    QRLabel4 = m.Produto;
    QRLabel5 = m.Emissao;
    QRSysData1 = m.DataEmissao;
    QRLabel6 = m.Pagina;
    QRSysData2 = m.NumeroPagina;
    BeforePrint = [this, m] {
        AlinhaNaBanda(*this, m);
        CarregaLogotipo();
    };
    QRBand2->BeforePrint = [this] { CarregaLogotipo(); };
}

double TF_Relatorio_Default5::LarguraBanda() const
{
    return ::LarguraBanda(*this);
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    CarregaLogotipoEm(*QRImage1);
}
