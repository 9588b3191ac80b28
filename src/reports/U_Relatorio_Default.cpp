#include "src/reports/U_Relatorio_Default.h"

#include "src/reports/MolduraRelatorio.h"

TF_Relatorio_Default::TF_Relatorio_Default()
{
    Name = QStringLiteral("F_Relatorio_Default");
    PrintIfEmpty = false;
    const TMolduraRelatorio m =
        MontaMoldura(*this, {QStringLiteral("Tahoma"), QStringLiteral("QRShape1"), QStringLiteral("QRShape2"),
                             QStringLiteral("NIMBO - Sistemas Corporativos")});
    QRBand2 = &HeaderBand();
    QRImage1 = m.Logo;
    QRLabel1 = m.Titulo;
    QRShape1 = m.LinhaCabecalho;
    QRBand4 = &FooterBand();
    QRShape2 = m.LinhaRodape;
    QRLabel4 = m.Produto;
    QRLabel5 = m.Emissao;
    QRSysData1 = m.DataEmissao;
    QRLabel6 = m.Pagina;
    QRSysData2 = m.NumeroPagina;
    BeforePrint = [this, m] {
        AlinhaNaBanda(*this, m);
        CarregaLogotipo();
    };
}

double TF_Relatorio_Default::LarguraBanda() const
{
    return ::LarguraBanda(*this);
}

void TF_Relatorio_Default::CarregaLogotipo()
{
    CarregaLogotipoEm(*QRImage1);
}
