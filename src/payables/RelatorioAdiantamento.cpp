/*
 * Lays out a columnar listing in code: a header with the search filter, one detail line per record
 * and a summary with two totals. One table of columns drives both the headings and the detail
 * fields, which keeps them aligned. The constructor only builds the report and binds it to the
 * data source; the filter's labels and boxes are handed out through the struct's pointers and must
 * be filled before printing.
 */
#include "src/payables/RelatorioAdiantamento.h"

#include "src/reports/MolduraBandas.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;
using namespace Qt::StringLiterals;

namespace {

// The listing's columns: head, field, left edge and width (millimetres), format, right-aligned.
struct Coluna
{
    const char* cabecalho;
    const char* campo;
    double esquerda, largura;
    const char* formato;
    // Applied to the heading and to the value alike, so that both end at the same right edge.
    bool direita;
};
// Each column starts 1 mm after the previous one ends (15 + 17 = 32, next at 33) and the last ends
// at 197. The summary picks its two amounts by the positions 4 and 5, so a column inserted before
// them means changing those indexes too.
constexpr Coluna kColunas[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 14, "", false},
    {"Data", "DATA_CRIACAO", 15, 17, "dd/mm/yyyy", false},
    {"Fornecedor", "CODIGO_FORNECEDOR", 33, 19, "", false},
    {"Razão Social", "DESCRICAO_FORNECEDOR", 53, 57, "", false},
    {"Adiantamento", "VALOR_ADIANTAMENTO", 111, 24, "#,##0.00", true},
    {"Ressarcimento", "VALOR_RESARCIMENTO", 136, 25, "#,##0.00", true},
    {"Título Pagar(Chave)", "SEQUENCIAL_TITULO_PAGAR", 162, 35, "", true},
};

} // namespace

// Keeps the address of dados, which has to outlive this report.
TRelatorioAdiantamento::TRelatorioAdiantamento(db::TDataSource& dados)
{
    ppDBPipeline1.DataSource = &dados;
    TppReport& r = Report;
    r.Name = u"Report"_s;
    r.Title = u"Listagem Adiantamento de Fornecedores"_s;
    r.DataPipeline = &ppDBPipeline1;
    r.PassSetting = psTwoPass;
    const TMolduraBandas m = MontaCabecalhoBandas(r, 37, logoCarregado);
    ppImageLogo = m.Logo;
    const double largura = m.Largura;
    const FontSpec normal = FonteRelatorio(8);
    const FontSpec negrito = FonteRelatorio(8, true);
    TppBand& cab = r.HeaderBand();
    // Adds a bold caption and an empty label beside it, and returns the empty one through valor
    // for the filter's text.
    auto rotulo = [&](double top, const QString& texto, TppLabel*& valor) {
        cab.Add<TppLabel>(45, top, 20, 4.5, negrito).Caption = texto;
        valor = &cab.Add<TppLabel>(66, top, 95, 4.5, normal);
    };
    rotulo(11, u"Empresa:"_s, ppLabelEmpresa);
    rotulo(16, u"Fornecedor:"_s, ppLabelFornecedor);
    rotulo(21, u"Período:"_s, ppLabelPeriodo);
    auto caixa = [&](double top, const QString& texto, TppCheckBox*& c) {
        c = &cab.Add<TppCheckBox>(165, top, 4, 4, normal);
        cab.Add<TppLabel>(170, top, 27, 4.5, normal).Caption = texto;
    };
    caixa(11, u"Pendentes"_s, ppCheckPendente);
    caixa(16, u"Compensados"_s, ppCheckCompensado);
    caixa(21, u"Incompleto"_s, ppCheckIncompleto);
    cab.Add<TppLine>(0, 27, largura, 1, normal).Weight = 0.5;
    for (const Coluna& c : kColunas) {
        auto& h = cab.Add<TppLabel>(c.esquerda, 29, c.largura, 4.5, negrito);
        // The headings carry accents and are read as UTF-8; the field names below are plain ASCII,
        // for which Latin-1 is enough.
        h.Caption = QString::fromUtf8(c.cabecalho);
        if (c.direita) h.Alignment = HAlign::Right;
    }
    cab.Add<TppLine>(0, 34.5, largura, 1, normal).Weight = 0.5;

    TppBand& det = r.DetailBand();
    det.Height = 5;
    for (const Coluna& c : kColunas) {
        auto& v = det.Add<TppDBText>(c.esquerda, 0.5, c.largura, 4, normal);
        v.DataPipeline = &ppDBPipeline1;
        v.DataField = QString::fromLatin1(c.campo);
        v.DisplayFormat = QString::fromLatin1(c.formato);
        if (c.direita) v.Alignment = HAlign::Right;
    }

    TppBand& resumo = r.SummaryBand();
    resumo.Height = 8;
    resumo.Add<TppLine>(0, 0.5, largura, 1, normal).Weight = 0.5;
    resumo.Add<TppLabel>(52, 2, 40, 4.5, negrito).Caption = u"TOTAL"_s;
    for (const Coluna* c : {&kColunas[4], &kColunas[5]}) {
        // Starting 8 further left and being 8 wider keeps the column's right edge, 103 + 32 = 111
        // + 24 = 135, while giving the longer bold total more room.
        auto& soma = resumo.Add<TppDBCalc>(c->esquerda - 8, 2, c->largura + 8, 4.5, negrito);
        soma.DataPipeline = &ppDBPipeline1;
        soma.DataField = QString::fromLatin1(c->campo);
        soma.DisplayFormat = u"#,##0.00"_s;
        soma.Alignment = HAlign::Right;
    }

    MontaRodapeBandas(r, largura, {u"BRENTOVA Software"_s, 45, 60, u"dd/mm/yyyy hh:nn"_s, u"Emissão: "_s});
}
