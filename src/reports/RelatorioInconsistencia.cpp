/*
 * Lays out and prints the list of accounting inconsistencies. The constructor builds the whole
 * report over the given data source, with one column table driving both the header titles and the
 * detail fields. The company and period are only known afterwards, so their labels start empty and
 * are filled by a handler when printing begins. ImprimeInconsistencias shows the order needed:
 * construct, set the two texts, then print.
 */
#include "src/reports/RelatorioInconsistencia.h"

using namespace rpt;

namespace {

FontSpec fonte(double pontos, bool negrito = false)
{
    FontSpec f;
    f.family = QStringLiteral("Arial");
    f.size = pontos;
    f.bold = negrito;
    return f;
}

template <class T>
T& item(TppBand& b, double left, double top, double width, double height, const FontSpec& f)
{
    // Positions here are millimetres already and are used as they come, with no conversion from
    // design pixels.
    T& c = b.Add<T>();
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Font = f;
    return c;
}

TppLabel& rotulo(TppBand& b, const QString& texto, double left, double top, double width, const FontSpec& f,
                 HAlign a = HAlign::Left)
{
    // Labels get one line's height of 4.5; a larger font needs it changed afterwards, as the
    // report's title does.
    auto& l = item<TppLabel>(b, left, top, width, 4.5, f);
    l.Caption = texto;
    l.Alignment = a;
    return l;
}

// One printed column, in millimetres. The header and the detail band both read left, width and
// align from it, so a title cannot drift from its values. When a width changes, the last column
// should still end at the band's edge: 105 + 85 = 190.
struct Coluna
{
    const char* titulo;
    const char* campo;
    double left, width;
    HAlign align;
};

// The description takes what the other columns leave of the 190 mm band.
constexpr Coluna kColunas[] = {{"Empresa", "CODIGO_EMPRESA", 0, 16, HAlign::Right},
                               {"Data", "DATA", 19, 20, HAlign::Left},
                               {"Chave", "CHAVE", 41, 17, HAlign::Right},
                               {"Espécie", "ESPECIE", 61, 15, HAlign::Left},
                               {"Documento", "DOCUMENTO", 78, 25, HAlign::Left},
                               {"Descrição", "DESCRICAO_ERRO", 105, 85, HAlign::Left}};

} // namespace

TRelatorioInconsistencia::TRelatorioInconsistencia(db::TDataSource& dados)
{
    // The report points at Q_Relatorio, a member of this same object, and the handler set below
    // captures this, so the object must stay where it was built. The data source is kept by
    // address and has to outlive it.
    Q_Relatorio.DataSource = &dados;
    Relatorio.Name = QStringLiteral("Relatorio");
    Relatorio.DataPipeline = &Q_Relatorio;
    Relatorio.Title = QStringLiteral("Relação Inconsistências Contabilização");
    TppPrinterSetup& p = Relatorio.PrinterSetup;
    p.PaperWidth = 210;
    p.PaperHeight = 297;
    p.MarginLeft = p.MarginRight = p.MarginTop = p.MarginBottom = 10;
    // The paper's 210 less the two margins of 10; it must change together with them.
    const double largura = 190;

    TppBand& cab = Relatorio.HeaderBand();
    cab.Height = 33;
    auto& titulo = rotulo(cab, Relatorio.Title, 0, 1, largura, fonte(14, true), HAlign::Center);
    titulo.Height = 7;
    const FontSpec negrito = fonte(9, true);
    const FontSpec normal = fonte(9);
    rotulo(cab, QStringLiteral("Empresa:"), 0, 11, 17, negrito);
    // Left empty and remembered, since the text arrives after construction. 18 + 172 ends at the
    // band's edge.
    pplbEmpresa = &rotulo(cab, QString(), 18, 11, 172, normal);
    pplbEmpresa->Name = QStringLiteral("pplbEmpresa");
    rotulo(cab, QStringLiteral("Período:"), 0, 16, 17, negrito);
    pplbPeriodo = &rotulo(cab, QString(), 18, 16, 172, normal);
    pplbPeriodo->Name = QStringLiteral("pplbPeriodo");
    // The grey strip runs from 25 to 31. The titles start at 25.8 and end at 30.3, inside it, and
    // the rule stands at its lower edge.
    auto& faixa = item<TppShape>(cab, 0, 25, largura, 6, normal);
    faixa.BrushColor = QColor(0xe4, 0xe4, 0xe4);
    faixa.PenWidth = 0;
    for (const Coluna& c : kColunas) {
        rotulo(cab, QString::fromUtf8(c.titulo), c.left, 25.8, c.width, negrito, c.align);
    }
    auto& sob = item<TppLine>(cab, 0, 31, largura, 1, normal);
    sob.Weight = 0.5;

    TppBand& det = Relatorio.DetailBand();
    det.Height = 5;
    for (const Coluna& c : kColunas) {
        const QString campo = QString::fromLatin1(c.campo);
        // The description is a memo that stretches, so a long text takes more lines instead of
        // being cut at the column's width. It skips the alignment and format steps meant for the
        // one-line fields.
        if (campo == QLatin1String("DESCRICAO_ERRO")) {
            auto& m = item<TppDBMemo>(det, c.left, 0.5, c.width, 4, normal);
            m.DataPipeline = &Q_Relatorio;
            m.DataField = campo;
            m.Stretch = true;
            continue;
        }
        auto& t = item<TppDBText>(det, c.left, 0.5, c.width, 4, normal);
        t.DataPipeline = &Q_Relatorio;
        t.DataField = campo;
        t.Alignment = c.align;
        if (campo == QLatin1String("DATA")) {
            t.DisplayFormat = QStringLiteral("dd/mm/yyyy");
        }
    }

    TppBand& rod = Relatorio.FooterBand();
    rod.Height = 9;
    item<TppLine>(rod, 0, 1, largura, 1, normal).Weight = 0.5;
    const FontSpec oito = fonte(8);
    rotulo(rod, QStringLiteral("Nimbo - Sistemas Corporativos - RB"), 0, 3, 70, oito);
    auto& emissao = item<TppSystemVariable>(rod, 80, 3, 40, 4.5, oito);
    emissao.VarType = vtDate;
    emissao.Prefix = QStringLiteral("Emissão: ");
    // 160 + 30 ends at 190, so the right-aligned number meets the band's edge.
    auto& pagina = item<TppSystemVariable>(rod, 160, 3, 30, 4.5, oito);
    pagina.VarType = vtPageNo;
    pagina.Prefix = QStringLiteral("Pag.: ");
    pagina.Alignment = HAlign::Right;

    // Runs at print time and not now, which lets the two header texts be assigned after the
    // constructor.
    Relatorio.BeforePrint = [this] { RelatorioBeforePrint(); };
}

void TRelatorioInconsistencia::RelatorioBeforePrint()
{
    pplbEmpresa->Caption = sEmpresaContabil;
    pplbPeriodo->Caption = sPeriodoContabil;
}

void ImprimeInconsistencias(db::TDataSource& dados, const QString& empresa, const QString& periodo)
{
    // The report is a local object and is destroyed on return, so all its printing has to happen
    // inside Print.
    TRelatorioInconsistencia r(dados);
    r.sEmpresaContabil = empresa;
    r.sPeriodoContabil = periodo;
    r.Relatorio.DeviceType = QStringLiteral("Printer");
    r.Relatorio.Print();
}
