/*
 * Builds the printed payment history of one title from three data sources: the settlements feed
 * the detail lines, the title feeds the header and the first summary rows, and the per-currency
 * summary feeds the settled amounts. The constructor lays everything out and binds it, and the
 * caller adjusts the last three summary rows through the exposed pointers before printing. The
 * data sources are held by address and must outlive the report.
 */
#include "src/payables/RelatorioHistoricoPagamento.h"

#include "src/reports/MolduraBandas.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;
using namespace Qt::StringLiterals;

namespace {

// The part after the semicolon formats negatives: 1234.5 shows grouped with two decimals, and -3
// keeps its minus sign.
const QString kValor = u"#,0.00;-#,0.00"_s;

// The history's columns: head, field, left edge and width (millimetres), an amount.
struct ColunaHistorico
{
    const char* cabecalho;
    const char* campo;
    double esquerda, largura;
    // Marks an amount: its heading and value are right-aligned and the value takes kValor.
    bool valor;
};
// Columns are 1 mm apart, save for 2 mm before the bank (97 + 18 = 115, next at 117), and end at
// 197. Widening one means shifting those after it.
constexpr ColunaHistorico kColunas[] = {
    {"Conc.", "CONCILIADO", 0, 8, false},        {"Data", "DATA", 9, 16, false},
    {"Tipo", "CODIGO_TIPO_BAIXA", 26, 7, false}, {"Moeda", "CIFRA", 34, 9, false},
    {"Bruto", "VALOR_BRUTO", 44, 18, true},      {"Acréscimos", "ACRESCIMOS", 63, 16, true},
    {"Descontos", "DESCONTOS", 80, 16, true},    {"Líquido", "VALOR_LIQUIDO", 97, 18, true},
    {"Banco", "CODIGO_BANCO", 117, 9, false},    {"Agência", "CODIGO_AGENCIA", 127, 11, false},
    {"Conta", "NUMERO_CONTA", 139, 14, false},   {"Documento", "DOCUMENTO", 154, 27, false},
    {"Usuário", "USUARIO", 182, 15, false},
};

} // namespace

TRelatorioHistoricoPagamento::TRelatorioHistoricoPagamento(db::TDataSource& baixas, db::TDataSource& titulo,
                                                           db::TDataSource& resumo)
{
    ppBaixa.DataSource = &baixas;
    ppTitulo.DataSource = &titulo;
    ppResumo.DataSource = &resumo;
    TppReport& r = RB_Relatorio;
    r.Name = u"RB_Relatorio"_s;
    r.Title = u"Histórico Pagamento"_s;
    // Only the settlements drive the detail band; the other two pipelines are read through the
    // fields bound to them.
    r.DataPipeline = &ppBaixa;
    r.PassSetting = psTwoPass;
    r.AllowPrintToFile = true;
    const TMolduraBandas m = MontaCabecalhoBandas(r, 44, logoCarregado);
    ppImageLogo = m.Logo;
    ppImageLogo->Stretch = true;
    const double largura = m.Largura;
    const FontSpec normal = FonteRelatorio(8);
    const FontSpec negrito = FonteRelatorio(8, true);
    TppBand& cab = r.HeaderBand();
    double topo = 11;
    // The first entry is spelled as a tuple to fix the element type for the braced ones after it.
    // Five rows, 5 mm apart from 11, put the last at 31 and its end at 35.5, just above the rule
    // at 37; a sixth would run into it.
    for (auto [rotulo, campo, formato] : {std::tuple{"Empresa:", "RAZAO_SOCIAL_EMPRESA", ""},
                                          {"N° Título:", "NUMERO_TITULO", ""},
                                          {"Fornecedor:", "RAZAO_SOCIAL_FORNECEDOR", ""},
                                          {"Vencimento:", "DATA_VENCIMENTO", "dd/mm/yyyy"},
                                          {"Valor:", "VALOR", "#,0.00;-#,0.00"}}) {
        cab.Add<TppLabel>(45, topo, 20, 4.5, negrito).Caption = QString::fromUtf8(rotulo);
        auto& v = cab.Add<TppDBText>(66, topo, largura - 66, 4.5, normal);
        v.DataPipeline = &ppTitulo;
        v.DataField = QString::fromLatin1(campo);
        v.DisplayFormat = QString::fromLatin1(formato);
        topo += 5;
    }
    cab.Add<TppLine>(0, 37, largura, 1, normal).Weight = 0.5;
    for (const ColunaHistorico& c : kColunas) {
        auto& h = cab.Add<TppLabel>(c.esquerda, 38.5, c.largura, 4.5, FonteRelatorio(7, true));
        h.Caption = QString::fromUtf8(c.cabecalho);
        if (c.valor) h.Alignment = HAlign::Right;
    }
    cab.Add<TppLine>(0, 43.5, largura, 1, normal).Weight = 0.5;

    TppBand& det = r.DetailBand();
    det.Height = 4.5;
    for (const ColunaHistorico& c : kColunas) {
        auto& v = det.Add<TppDBText>(c.esquerda, 0.3, c.largura, 4, FonteRelatorio(7));
        v.DataPipeline = &ppBaixa;
        v.DataField = QString::fromLatin1(c.campo);
        // Columns that are not amounts keep the left edge and the field's own text.
        if (!c.valor) continue;
        v.DisplayFormat = kValor;
        v.Alignment = HAlign::Right;
    }

    // the summary's rows, from the band's top
    TppBand& soma = r.SummaryBand();
    // Holds the last row, which ends at 26.194 + 4.5 = 30.694.
    soma.Height = 32;
    soma.Add<TppLine>(0, 1, largura, 1, normal).Weight = 0.5;
    soma.Add<TppLabel>(0, 3, 60, 4.5, negrito).Caption = u"Resumo"_s;
    // Adds one caption and amount at height y. The optional l and v return the two components to
    // the caller; rows added without them stay fixed, since nothing outside can reach them.
    auto linha = [&](double y, const QString& rotulo, TppDBPipeline& fonte, const char* campo,
                     TppLabel** l = nullptr, TppDBText** v = nullptr) {
        auto& lb = soma.Add<TppLabel>(0, y, 45, 4.5, negrito);
        lb.Caption = rotulo;
        auto& valor = soma.Add<TppDBText>(46, y, 30, 4.5, normal);
        valor.DataPipeline = &fonte;
        valor.DataField = QString::fromLatin1(campo);
        valor.DisplayFormat = kValor;
        valor.Alignment = HAlign::Right;
        if (l) *l = &lb;
        if (v) *v = &valor;
    };
    linha(9.260, u"Original"_s, ppTitulo, "VALOR");
    linha(13.494, u"Atualizado"_s, ppTitulo, "VALOR_LIQUIDO");
    // This row and the next carry the same caption and differ in the field they read, so both
    // pointers are needed to show one, the other or both.
    linha(17.727, u"Liquidado"_s, ppResumo, "VALOR_LIQUIDADO_N", &ppLabelLiquidadoN, &ppDBLiquidadoN);
    linha(21.960, u"Liquidado"_s, ppResumo, "VALOR_LIQUIDADO1_E", &ppLabelLiquidado1E, &ppDBLiquidado1E);
    // The open amount is read from the settlements' pipeline, so that query has to supply
    // VALOR_ABERTO.
    linha(26.194, u"Em Aberto"_s, ppBaixa, "VALOR_ABERTO", &ppLabelEmAberto, &ppDBEmAberto);

    MontaRodapeBandas(
        r, largura,
        {u"NIMBO - Sistemas Corporativos (RB)"_s, 70, 75, u"dd/mm/yyyy hh:nn:ss"_s, u"Emissão : "_s});
}
