#include "src/receivables/ListagemTituloReceber.h"

#include "src/reports/MolduraBandas.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;
using namespace Qt::StringLiterals;

namespace {

const QString kValorListagem = u"##,##0.00"_s;

struct ColunaListagem
{
    const char* cabecalho;
    const char* campo;
    double esquerda, largura;
    bool valor;
};
constexpr ColunaListagem kColunasListagem[] = {
    {"Emp.", "CODIGO_EMPRESA", 0, 8, false},
    {"Chave", "CHAVE", 9, 13, false},
    {"Esp.", "CODIGO_ESPECIE", 23, 8, false},
    {"Número", "NUMERO_TITULO", 32, 22, false},
    {"Favorecido", "DESCRICAO_TITULO", 55, 50, false},
    {"Emissão", "DATA_EMISSAO", 106, 16, false},
    {"Vencimento", "DATA_VENCIMENTO", 123, 16, false},
    {"Vr. Original", "VALOR", 140, 18, true},
    {"Vr. Recebido", "VALOR_RECEBIDO_GRID", 159, 18, true},
    {"Vr. Atualizado", "VALOR_ATUALIZADO", 178, 18, true},
};

} // namespace

TRelatorioListaTituloReceber::TRelatorioListaTituloReceber(db::TDataSource& titulos)
{
    ppBDEPipeline1.DataSource = &titulos;
    TppReport& r = ppRelatorio;
    r.Name = u"ppRelatorio"_s;
    r.Title = u"Listagem de Títulos a Receber"_s;
    r.DataPipeline = &ppBDEPipeline1;
    r.PassSetting = psTwoPass;
    r.AllowPrintToFile = true;
    const TMolduraBandas m = MontaCabecalhoBandas(r, 34, logoCarregado);
    const double largura = m.Largura;
    const FontSpec normal = FonteRelatorio(8);
    const FontSpec negrito = FonteRelatorio(8, true);
    TppBand& cab = r.HeaderBand();
    double esquerda = 45;
    TppCheckBox** caixas[] = {&myCheckBox1, &myCheckBox2, &myCheckBox3};
    const char* rotulos[] = {"Abertos", "Liquidados", "Vencidos"};
    for (int i = 0; i < 3; ++i) {
        *caixas[i] = &cab.Add<TppCheckBox>(esquerda, 14, 4, 4, normal);
        cab.Add<TppLabel>(esquerda + 5, 14, 20, 4.5, normal).Caption = QString::fromLatin1(rotulos[i]);
        esquerda += 26;
    }
    cab.Add<TppLabel>(45, 20, 16, 4.5, negrito).Caption = u"Empresa:"_s;
    ppLblEmpresa = &cab.Add<TppLabel>(62, 20, largura - 62, 4.5, normal);
    cab.Add<TppLine>(0, 27, largura, 1, normal).Weight = 0.5;
    for (const ColunaListagem& c : kColunasListagem) {
        auto& h = cab.Add<TppLabel>(c.esquerda, 28.5, c.largura, 4.5, FonteRelatorio(7, true));
        h.Caption = QString::fromUtf8(c.cabecalho);
        if (c.valor) h.Alignment = HAlign::Right;
    }
    cab.Add<TppLine>(0, 33.5, largura, 1, normal).Weight = 0.5;

    TppBand& det = r.DetailBand();
    det.Height = 4.5;
    for (const ColunaListagem& c : kColunasListagem) {
        auto& v = det.Add<TppDBText>(c.esquerda, 0.3, c.largura, 4, FonteRelatorio(7));
        v.DataPipeline = &ppBDEPipeline1;
        v.DataField = QString::fromLatin1(c.campo);
        if (QString::fromLatin1(c.campo).startsWith(u"DATA_"_s)) v.DisplayFormat = u"dd/mm/yyyy"_s;
        if (!c.valor) continue;
        v.DisplayFormat = kValorListagem;
        v.Alignment = HAlign::Right;
    }

    TppBand& soma = r.SummaryBand();
    soma.Height = 8;
    soma.Add<TppLine>(140, 0.5, largura - 140, 1, normal).Weight = 0.5;
    soma.Add<TppLabel>(106, 2, 30, 4.5, negrito).Caption = u"Total"_s;
    for (const ColunaListagem& c : kColunasListagem) {
        if (!c.valor) continue;
        auto& t = soma.Add<TppDBCalc>(c.esquerda, 2, c.largura, 4.5, FonteRelatorio(7, true));
        t.DataPipeline = &ppBDEPipeline1;
        t.DataField = QString::fromLatin1(c.campo);
        t.DBCalcType = dcSum;
        t.DisplayFormat = kValorListagem;
        t.Alignment = HAlign::Right;
    }

    MontaRodapeBandas(r, largura,
                      {u"NIMBO - Sistemas Corporativos"_s, 60, 62, u"dd/mm/yyyy hh:nn:ss"_s, u"Emissão: "_s});
    TppBand& rodape = r.FooterBand();
    ppNomeUsuario = &rodape.Add<TppLabel>(123, 3, 26, 4.5, FonteRelatorio(8));
}
