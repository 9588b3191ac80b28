#include "src/receivables/RelatorioTituloReceber.h"

#include "src/data/FuncoesBanco.h"

using namespace rpt;
using namespace Qt::StringLiterals;

namespace {

FontSpec fonte(double pontos, bool negrito = false)
{
    FontSpec f;
    f.family = u"Arial"_s;
    f.size = pontos;
    f.bold = negrito;
    return f;
}

// What the report shows, in its order: caption, column and format ("" for text).
struct Linha
{
    const char* rotulo;
    const char* campo;
    const char* formato;
};
constexpr Linha kLinhas[] = {
    {"Local", "LOCAL", ""},
    {"Chave", "CHAVE", ""},
    {"Número", "NUMERO_TITULO", ""},
    {"Empresa", "EMPRESA", ""},
    {"Espécie", "ESPECIE", ""},
    {"Cliente", "CLIENTE", ""},
    {"Emitente", "EMITENTE", ""},
    {"Agente", "AGENTE", ""},
    {"Conta Contábil", "CONTA_CONTABIL", ""},
    {"Banco", "BANCO", ""},
    {"Conta Corrente", "CONTA_CORRENTE", ""},
    {"Movimento", "DATA_EMISSAO", "dd/mm/yyyy"},
    {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", "dd/mm/yyyy"},
    {"Vencimento", "DATA_VENCIMENTO", "dd/mm/yyyy"},
    {"Moeda", "MOEDA", ""},
    {"Valor", "VALOR", "#,0.00;-#,0.00"},
    {"Multa", "MULTA", "#,0.00;-#,0.00"},
    {"Mora Diária", "MORA_DIARIA", "#,0.00;-#,0.00"},
    {"Desconto", "DESCONTO", "#,0.00;-#,0.00"},
    {"%        Até", "DATA_DESCONTO", "dd/mm/yyyy"},
    {"Abatimento", "ABATIMENTO", "#,0.00;-#,0.00"},
    {"Valor Atualizado", "VALOR_ATUALIZADO", "#,0.00;-#,0.00"},
    {"Criação", "CRIACAO", ""},
};

} // namespace

TRelatorioTituloReceber::TRelatorioTituloReceber(db::TDataSource& dados)
{
    ppDBPipelineRelatorioTituloReceber.DataSource = &dados;
    TppReport& r = ppReport_Ocorrencia;
    r.Name = u"ppReport_Ocorrencia"_s;
    r.Title = u"Título a Receber Manual"_s;
    r.DataPipeline = &ppDBPipelineRelatorioTituloReceber;
    r.PrintIfEmpty = false;
    TppPrinterSetup& p = r.PrinterSetup;
    p.PaperWidth = 210;
    p.PaperHeight = 297;
    p.MarginLeft = p.MarginRight = p.MarginTop = p.MarginBottom = 10;
    const double largura = 190;

    TppBand& cab = r.HeaderBand();
    cab.Height = 24;
    ppImageLogo = &cab.Add<TppImage>(0, 1, 40, 20, fonte(9));
    ppImageLogo->Name = u"ppImageLogo"_s;
    ppImageLogo->BeforePrint = [this] {
        if (!ppImageLogo->Visible || logoCarregado) return;
        logoCarregado = true;
        // a missing or unreadable logo leaves the space empty
        if (auto logo = LogotipoEmpresa()) ppImageLogo->Picture = *logo;
    };
    auto& titulo = cab.Add<TppLabel>(45, 7, largura - 45, 8, fonte(14, true));
    titulo.Caption = r.Title;
    titulo.Alignment = HAlign::Center;
    cab.Add<TppLine>(0, 22, largura, 1, fonte(9)).Weight = 0.5;

    TppBand& det = r.DetailBand();
    const FontSpec negrito = fonte(9, true);
    const FontSpec normal = fonte(9);
    double top = 1;
    for (const Linha& l : kLinhas) {
        det.Add<TppLabel>(0, top, 40, 4.5, negrito).Caption = QString::fromUtf8(l.rotulo);
        auto& valor = det.Add<TppDBText>(42, top, largura - 42, 4.5, normal);
        valor.DataPipeline = &ppDBPipelineRelatorioTituloReceber;
        valor.DataField = QString::fromLatin1(l.campo);
        valor.DisplayFormat = QString::fromLatin1(l.formato);
        top += 5.5;
    }
    det.Add<TppLabel>(0, top, 40, 4.5, negrito).Caption = u"Observação"_s;
    auto& obs = det.Add<TppDBMemo>(42, top, largura - 42, 4.5, normal);
    obs.DataPipeline = &ppDBPipelineRelatorioTituloReceber;
    obs.DataField = u"OBSERVACAO"_s;
    obs.Stretch = true;
    det.Height = top + 6;

    TppBand& rod = r.FooterBand();
    rod.Height = 9;
    const FontSpec oito = fonte(8);
    rod.Add<TppLine>(0, 1, largura, 1, oito).Weight = 0.5;
    rod.Add<TppLabel>(0, 3, 45, 4.5, oito).Caption = u"BRENTOVA Software"_s;
    auto& emissao = rod.Add<TppSystemVariable>(50, 3, 45, 4.5, oito);
    emissao.VarType = vtPrintDateTime;
    emissao.DisplayFormat = u"dd/mm/yyyy hh:nn"_s;
    emissao.Prefix = u"Emissão: "_s;
    ppLabelUsuario = &rod.Add<TppLabel>(100, 3, 55, 4.5, oito);
    ppLabelUsuario->Name = u"ppLabelUsuario"_s;
    auto& pagina = rod.Add<TppSystemVariable>(160, 3, 30, 4.5, oito);
    pagina.VarType = vtPageNo;
    pagina.Prefix = u"Página: "_s;
    pagina.Alignment = HAlign::Right;
    r.BeforePrint = [this] { ppLabelUsuario->Caption = u"Usuário: "_s + UsuarioBanco(); };
}
