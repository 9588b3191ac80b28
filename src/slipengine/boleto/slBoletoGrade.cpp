// The parts of a slip as boxes on a grid, in layout units of 1/96 inch: a band 718 units wide, a
// left area of 512 units and a right value column of 205. The layouts differ in a few captions and
// boxes, which the builder asks the layout's model for.
#include "src/slipengine/boleto/Logotipos.h"
#include "src/slipengine/boleto/slBoletoComum.h"

#include "platform/report/Layout.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace slip {

// The suffix is the link between building and filling: MontarParte names a component with it and
// PreencherParte finds the component by the same stem and suffix. Two parts with one suffix would
// share names, and a lookup could no longer tell them apart. The payer's receipt has the empty
// suffix, so its names are the bare stems.
QString SufixoParte(TslParte AParte)
{
    switch (AParte) {
    case TslParte::Entrega:
        return u"Entrega"_s;
    case TslParte::Recibo:
        return {};
    case TslParte::Registro:
        return u"2"_s;
    case TslParte::Compensacao:
        return u"3"_s;
    }
    return {};
}

namespace {

using rpt::HAlign;
using rpt::px;

// The left area and the value column add up to this: 512 + 205 = 717.
constexpr double kDireita = 717;  // the last unit of the band, where the rules end
constexpr double kEsquerda = 512; // where the right value column starts
constexpr double kColuna = 205;
constexpr double kCabecalho = 36; // height of the bank header
constexpr double kLinha = 24;     // height of a row of boxes
// Five of these boxes make the instruction row 125 units high, and the memo beside them has to fit
// in that height.
constexpr double kValores = 25;   // height of a box of the amounts beside the instructions

// A label whose text stands in the middle of its box's height: the bank box and the code box.
class RotuloCentrado : public rpt::TppLabel
{
public:
    // The base class sets the text at the top of the box; each text item then moves down by half
    // of the height that one line leaves free. The lower bound of 0 keeps a font taller than the
    // box at the top edge instead of lifting it out of the box. Other items, such as a background,
    // stay where they are.
    void produce(rpt::Layouter& lay, rpt::ComponentOutput& out) override
    {
        TppLabel::produce(lay, out);
        const double desce = std::max(0.0, (Height - rpt::lineHeightMm(Font)) / 2);
        for (rpt::Primitive& p : out.items)
            if (p.kind == rpt::Primitive::Text) p.y += desce;
    }
};

// The dashed line along which a part is cut off the page.
class LinhaCorte : public rpt::TppComponent
{
public:
    // Lengths are in millimetres here: a dash of 1 mm starts every 2 mm, and the last one is cut
    // at the component's width. Over 717 units, about 189.7 mm, that gives 95 dashes, the last
    // starting at 188 mm.
    void produce(rpt::Layouter&, rpt::ComponentOutput& out) override
    {
        for (double x = 0; x < Width; x += 2) {
            rpt::Primitive p;
            p.kind = rpt::Primitive::Line;
            p.x = x;
            p.w = std::min(1.0, Width - x);
            p.penWidth = 0.2;
            out.items.push_back(p);
        }
    }
};

rpt::FontSpec fonte(double pontos, bool negrito = false)
{
    rpt::FontSpec f;
    f.family = u"Liberation Sans"_s; // Arial's metrics
    f.size = pontos;
    f.bold = negrito;
    return f;
}

// Places the components of one part, named with the part's suffix.
class Grade
{
public:
    // Holds a reference to the band, so a Grade must not outlive it; each one is a local of the
    // method that builds the part.
    Grade(rpt::TppBand& b, TslParte parte) : b_(b), suf_(SufixoParte(parte)) {}

    // Mind the units: x, y and w come in layout units and are converted here, but h must already
    // be in millimetres, because text boxes take theirs from the font. A row height passed as a
    // bare 24 would become 24 mm instead of 6.35 mm; callers with layout units wrap it in px().
    template <class T>
    T& item(const QString& nome, double x, double y, double w, double h, const rpt::FontSpec& f)
    {
        T& c = b_.Add<T>(nome);
        c.Left = px(x);
        c.Top = px(y);
        c.Width = px(w);
        c.Height = h;
        c.Font = f;
        return c;
    }
    // A fixed text; its name is "lbl" + stem + suffix when a stem is given.
    rpt::TppLabel& legenda(const QString& stem, const QString& texto, double x, double y, double w,
                           double pontos = 6, HAlign a = HAlign::Left, bool negrito = false)
    {
        // The height is one line of the chosen font, so a text that has to wrap needs its height
        // raised by the caller. Without a stem the label gets no name and the filling cannot reach
        // it, which suits captions that never change.
        const rpt::FontSpec f = fonte(pontos, negrito);
        auto& l = item<rpt::TppLabel>(stem.isEmpty() ? QString() : u"lbl"_s + stem + suf_, x, y, w,
                                      rpt::lineHeightMm(f), f);
        l.Caption = texto;
        l.Alignment = a;
        return l;
    }
    // A value field: a white, opaque label named "txt" + stem + suffix.
    rpt::TppLabel& campo(const QString& stem, double x, double y, double w, double pontos = 8,
                         bool negrito = false, HAlign a = HAlign::Left)
    {
        const rpt::FontSpec f = fonte(pontos, negrito);
        auto& l = item<rpt::TppLabel>(nome(stem), x, y, w, rpt::lineHeightMm(f), f);
        l.Transparent = false;
        l.Color = Qt::white;
        l.Alignment = a;
        return l;
    }
    // A box of the grid: its caption in the top left corner, the value under it.
    rpt::TppLabel& caixa(const QString& stem, const QString& titulo, double x, double y, double w,
                         double pontos = 8, bool negrito = false, HAlign a = HAlign::Left)
    {
        // The text keeps 3 units from both sides of the box. For the due date at x 512, y 36, w
        // 205 the caption starts at 515, 37 and is 199 wide, and the value starts at y 46.5. No
        // frame is drawn here; the rules come from horizontal() and vertical().
        legenda(stem, titulo, x + 3, y + 1, w - 6);
        return campo(stem, x + 3, y + 10.5, w - 6, pontos, negrito, a);
    }
    void horizontal(double y, double x0 = 0, double x1 = kDireita)
    {
        auto& l = item<rpt::TppLine>({}, x0, y, x1 - x0, 0, {});
        l.Weight = 0.5;
    }
    // Takes the two end positions, not a length: vertical(138, 6, 36) draws a rule 30 units long.
    void vertical(double x, double y0, double y1)
    {
        auto& l = item<rpt::TppLine>({}, x, y0, 0, px(y1 - y0), {});
        l.Width = 0;
        l.Position = rpt::lpLeft;
        l.Weight = 0.5;
    }
    void corte(double y) { item<LinhaCorte>(u"linCorte"_s + suf_, 0, y, kDireita, px(1), {}); }
    QString nome(const QString& stem) const
    {
        // The registration sheet's CIP field is spelt as the layouts always had it.
        if (stem == u"CIP"_s && suf_ == u"2"_s) return u"txtCip2"_s;
        return u"txt"_s + stem + suf_;
    }
    const QString& sufixo() const { return suf_; }
    rpt::TppBand& banda() { return b_; }

private:
    rpt::TppBand& b_;
    QString suf_;
};

// The layouts for one bank hold one mark each. The general layout holds all the others, HSBC among
// them, since it also prints bank 399 with registration. A mark added to NomesLogotipos()
// therefore gets its picture component in the general layout without a change here.
QStringList logotiposDo(TslModeloBoleto m)
{
    switch (m) {
    case mbBoleto104:
        return {u"Caixa"_s};
    case mbBoleto021:
        return {u"Banestes"_s};
    case mbBoletoSemRegistro:
        return {u"HSBC"_s};
    case mbBoleto:
        break;
    }
    QStringList todos = NomesLogotipos();
    todos.removeAll(u"Caixa"_s);
    todos.removeAll(u"Banestes"_s);
    return todos;
}

// The heights follow what the foot has to hold. With rows ending at 316, the service lines of bank
// 104 take 347 to 383 and the cut line stands at 384, 6 units above the band's end at 390. The
// unregistered layout has a beneficiary row 20 units higher, hence 388 against 367.
double alturaRecibo(TslModeloBoleto m)
{
    return m == mbBoleto104 ? 390 : m == mbBoletoSemRegistro ? 388 : 367;
}

} // namespace

TslBoletoComum::TslBoletoComum(TslModeloBoleto AModelo) : modelo_(AModelo)
{
    // Building asks modelo_ for the differences and not a virtual method, because the derived
    // layout does not exist yet while this constructor runs. That is also why the bank header
    // waits for the filling.
    Montar();
}

// Each part lives in a band of its own: the delivery receipt in the title band, the payer's
// receipt and the registration sheet in the two subreports, the compensation sheet in the summary
// band. The main detail band has nothing to print and gets height 0. The subreports must be added
// in this order, as MontarParte and PreencherBoleto reach them by index.
void TslBoletoComum::Montar()
{
    rpt::TppPrinterSetup& p = PrinterSetup;
    // The side margins of 10 mm leave 190 mm of the sheet, which is just enough for the band's 718
    // units, about 189.97 mm. Wider margins would push the value column off the printable width.
    p.PaperWidth = 210;
    p.PaperHeight = 297;
    p.Orientation = rpt::poPortrait;
    p.MarginTop = 5;
    p.MarginLeft = p.MarginRight = 10;
    p.MarginBottom = 0;
    // The slip's preview carries the slip's title and opens in a window of its own size with the
    // whole page in view; the unregistered layout keeps the viewer's size and zoom.
    PreviewSetup.CaptionFromTitle = true;
    if (modelo_ != mbBoletoSemRegistro) {
        PreviewSetup.Maximized = false;
        PreviewSetup.Width = PreviewSetup.Height = 500;
        PreviewSetup.WholePage = true;
    }
    Name = u"Boleto"_s;

    TitleBand().Name = u"QRBandComprovanteEntrega"_s;
    TitleBand().Height = px(187);
    DetailBand().Height = 0;
    rpt::TppCustomReport& recibo = AddSubDetail(u"QRSubDetail1"_s);
    recibo.DetailBand().Name = u"QRSubDetail1"_s;
    recibo.DetailBand().Height = px(alturaRecibo(modelo_));
    rpt::TppCustomReport& registro = AddSubDetail(u"QRFichaRegistro"_s);
    registro.DetailBand().Name = u"QRFichaRegistro"_s;
    // With all four parts the general layout needs 187 + 367 + 339 + 378 = 1271 units, about 336
    // mm, more than the 292 mm under the top margin. Without the registration sheet it is 932
    // units, about 247 mm, and fits one page.
    registro.DetailBand().Height = px(339);
    SummaryBand().Name = u"bandDetalhe"_s;
    SummaryBand().Height = px(modelo_ == mbBoleto104 ? 380 : 378);
    // The hook captures this, so the layout must stay at its address for as long as its band can
    // print. The unregistered layout has no hook and gets its picture from the direct call at the
    // end of PreencherBoleto.
    if (modelo_ != mbBoletoSemRegistro) SummaryBand().BeforePrint = [this] { bandDetalheBeforePrint(); };

    // Runs after the bands have their heights and the subreports exist: the foot of a part
    // measures its cut line from the band's height.
    for (TslParte parte : {TslParte::Entrega, TslParte::Recibo, TslParte::Registro, TslParte::Compensacao})
        MontarParte(parte);
}

// y is a cursor that moves down the band: a row places its boxes at y, adds its height and draws
// the rule that closes it. A row made higher therefore shifts everything under it, and the band
// height in Montar has to grow by as much.
void TslBoletoComum::MontarParte(TslParte AParte)
{
    rpt::TppBand& banda = AParte == TslParte::Entrega    ? TitleBand()
                          : AParte == TslParte::Recibo   ? SubDetails()[0]->DetailBand()
                          : AParte == TslParte::Registro ? SubDetails()[1]->DetailBand()
                                                         : SummaryBand();
    Grade g(banda, AParte);
    const bool entrega = AParte == TslParte::Entrega;
    const bool sr = modelo_ == mbBoletoSemRegistro, m104 = modelo_ == mbBoleto104,
               m021 = modelo_ == mbBoleto021;

    // Bank box: the marks the layout can show and the bank's name. Components print in the order of
    // their tops, and in the order they were added where the tops are equal: on the delivery receipt
    // the HSBC mark lies under the name and the others over it, so there they all start where the
    // HSBC mark does (drawn at its own size, lower in the box); everywhere else the marks lie over it.
    const QStringList logos = logotiposDo(modelo_);
    constexpr double topoHsbc = 2 + 2.5;
    // The box keeps its lower edge at 34 whatever its top: the name and the marks other than HSBC
    // are 29.5 units high on the delivery receipt and 32 on the other parts.
    const double topo = entrega ? topoHsbc : 2;
    auto logotipo = [&](const QString& nome) {
        const bool hsbc = nome == u"HSBC"_s;
        auto& img =
            g.item<rpt::TppImage>(u"imgNomeBanco"_s + nome + g.sufixo(), hsbc ? 17 : 0,
                                  hsbc ? topoHsbc : topo, hsbc ? 108 : 136, px(hsbc ? 27 : 34 - topo), {});
        img.Picture = Logotipo(nome);
        img.Stretch = true;
        // In the general layout all marks lie on top of each other, so they start hidden and
        // MostrarBanco shows the one it is given. In the layouts with a single mark it is visible
        // from the start, and bank 021, whose header is never filled, depends on that.
        img.Visible = modelo_ != mbBoleto;
    };
    if (entrega && logos.contains(u"HSBC"_s)) logotipo(u"HSBC"_s);
    // The layout of bank 021 has no name label at all, only the mark.
    if (!m021) {
        auto& nome = g.item<RotuloCentrado>(u"txtNomeBanco"_s + g.sufixo(), 0, topo, 136, px(34 - topo),
                                            fonte(entrega ? 9 : 10, true));
        nome.Alignment = HAlign::Center;
    }
    for (const QString& nome : logos)
        if (!(entrega && nome == u"HSBC"_s)) logotipo(nome);

    // Code box, framed left and right.
    g.vertical(138, 6, kCabecalho);
    g.vertical(212, 6, kCabecalho);
    auto& codigo = g.item<RotuloCentrado>(u"txtCodigoBanco"_s + g.sufixo(), 139, 7, 72, px(29),
                                          fonte(entrega ? 16 : 18, true));
    codigo.Alignment = HAlign::Center;

    // Title area, right of the code box.
    const double xt = 216, wt = kDireita - xt;
    switch (AParte) {
    case TslParte::Entrega:
        g.legenda(u"ComprovanteEntrega"_s, u"Comprovante de Entrega"_s, xt, 16, wt, 11, HAlign::Right);
        break;
    case TslParte::Recibo:
        // The payer's receipt of bank 104 always carries the typeable line, in a field with its
        // own name, so it needs no second title to switch to.
        if (m104) {
            g.legenda(u"ReciboPagador"_s, u"Recibo do Pagador"_s, xt, 0, wt, 9, HAlign::Right);
            g.campo(u"LinhaDigitavel4"_s, xt, 15, wt, 12, false, HAlign::Center);
        } else if (sr) {
            g.legenda(u"CNR"_s, u"CNR - COBRANÇA NÃO REGISTRADA"_s, xt, 15, 360, 12);
            g.legenda(u"ReciboSacado"_s, u"Recibo do Sacado"_s, xt + 360, 15, wt - 360, 12, HAlign::Right);
        } else {
            // These three are never all seen together. The large title at 16 and the typeable line
            // at 17 cover the same place; PreencherParte shows either the large title alone or the
            // line with the small title above it.
            g.legenda(u"ReciboPagador"_s, u"Recibo Pagador"_s, xt, 1, wt, 10, HAlign::Right);
            g.legenda(u"ReciboSacado"_s, u"Recibo do Pagador"_s, xt, 16, wt, 11, HAlign::Right);
            g.campo(u"LinhaDigitavel"_s, xt, 17, wt, 11, false, HAlign::Right);
        }
        break;
    case TslParte::Registro:
        g.legenda(u"FichaCaixa"_s, u"Ficha de Registro"_s, xt, 15, wt, 12, HAlign::Right);
        break;
    case TslParte::Compensacao:
        g.campo(u"LinhaDigitavel"_s, xt, 15, wt, 12, false, HAlign::Center);
        break;
    }
    g.horizontal(kCabecalho);

    // The delivery receipt shares only the bank header with the other parts; its rows are
    // different, so it leaves here.
    if (entrega) {
        MontarEntrega();
        return;
    }

    const QString beneficiario = sr ? u"Cedente"_s : u"Beneficiário"_s;
    const QString pagador = sr ? u"Sacado"_s : u"Pagador"_s;
    const double L = kEsquerda;
    double y = kCabecalho;

    // Row 1: payment place and due date (with the instalment before it in the unregistered layout).
    const double larguraLocal = sr ? 430 : L;
    // This caption stays on the slips of banks 021 and 104. The general and the unregistered
    // layout write over it in PreencherCabecalho.
    g.caixa(u"LocalPagamento"_s,
            m104 ? u"Local de Pagamento"_s
                 : u"Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"_s,
            0, y, larguraLocal);
    if (sr) {
        g.caixa(u"Parcela"_s, u"Parcela"_s, larguraLocal, y, L - larguraLocal, 9, true, HAlign::Center);
        g.vertical(larguraLocal, y, y + kLinha);
    }
    g.caixa(u"DataVencimento"_s, u"Vencimento"_s, L, y, kColuna, 9, true,
            sr ? HAlign::Center : HAlign::Right);
    y += kLinha;
    g.horizontal(y);

    // Row 2: beneficiary. With an address the name stands on the caption's line and the address under
    // it; the filling moves the name down when there is no address.
    const bool enderecos = sr && AParte == TslParte::Recibo;
    // 44 units hold the name at 10 and the two address lines at 22 and 32 under the caption.
    const double h2 = enderecos ? 44 : kLinha;
    g.legenda(u"NomeCedente"_s, beneficiario, 3, y + 1, 60);
    // No address field is built on these parts, so the name goes straight under its caption. The
    // filling looks for the address field, finds none and leaves the name here.
    if (sr || (m021 && AParte == TslParte::Compensacao)) {
        g.campo(u"NomeCedente"_s, 3, y + 10, L - 6);
    } else {
        // The name begins at 50 to clear the caption at the left, and the address takes the line
        // under both in a font of 5.
        g.campo(u"NomeCedente"_s, 50, y + 0.5, L - 53);
        g.campo(u"EnderecoCedente"_s, 3, y + 13.5, L - 6, 5);
    }
    if (enderecos) {
        g.campo(u"CedenteRuaNumeroComplementoBairro"_s, 3, y + 22, L - 6, 7);
        g.campo(u"CedenteCEPEstado"_s, 3, y + 32, L - 6, 7);
    }
    g.caixa(u"AgenciaCodigoCedente"_s,
            sr                           ? u"Agência/Código Cedente"_s
            : AParte == TslParte::Recibo ? u"Agência/Código Beneficiario"_s
                                         : u"Agência/Código Beneficiário"_s,
            L, y, kColuna, 8, false, HAlign::Right);
    // The higher row leaves 20 units free under the agency box, and these become a box of their
    // own for the bank.
    if (enderecos) {
        g.horizontal(y + kLinha, L);
        g.legenda(u"UsoDoBanco"_s, u"Para Uso do Banco"_s, L + 3, y + kLinha + 1, kColuna - 6);
    }
    y += h2;
    g.horizontal(y);

    // Row 3: the document.
    struct Caixa
    {
        QString stem, titulo;
        double x, w;
    };
    // Draws one row at the current y, which it reads by reference, so the same lambda serves two
    // rows; moving y on is left to the caller. A box gets a rule on its left side only, and the
    // box at 0 gets none because it starts at the band's edge.
    auto linha = [&](const std::vector<Caixa>& caixas, double pontos) {
        for (const Caixa& c : caixas) {
            g.caixa(c.stem, c.titulo, c.x, y, c.w, pontos, false, HAlign::Center);
            if (c.x > 0) g.vertical(c.x, y, y + kLinha);
        }
    };
    // The widths have to fill the left area without a gap: 100 + 130 + 70 + 50 + 162 = 512.
    linha({{u"DataDocumento"_s, sr ? u"Data de Emissão"_s : u"Data do Documento"_s, 0, 100},
           {u"NumeroDocumento"_s, u"Número do Documento"_s, 100, 130},
           {u"EspecieDocumento"_s, u"Espécie Doc."_s, 230, 70},
           {u"Aceite"_s, u"Aceite"_s, 300, 50},
           {u"DataProcessamento"_s, u"Data do Processamento"_s, 350, L - 350}},
          8);
    g.caixa(u"NossoNumero"_s, u"Nosso Número"_s, L, y, kColuna, 8, false, HAlign::Right);
    y += kLinha;
    g.horizontal(y);

    // Row 4: bank use, CIP, portfolio and currency.
    std::vector<Caixa> moeda;
    // Either way the first 100 units are used up, 100 or 64 + 36, so the portfolio starts at the
    // same place in all layouts. Where there is no CIP box the filling's write to it finds no
    // component and does nothing.
    if (m104 || sr) {
        moeda.push_back({u"UsoBanco"_s, u"Uso do Banco"_s, 0, 100});
    } else {
        moeda.push_back({u"UsoBanco"_s, u"Uso do Banco"_s, 0, 64});
        moeda.push_back({u"CIP"_s, u"CIP"_s, 64, 36});
    }
    moeda.push_back({u"Carteira"_s, u"Carteira"_s, 100, 130});
    moeda.push_back({u"EspecieMoeda"_s, m104 ? u"Espécie Moeda"_s : u"Espécie"_s, 230, 70});
    moeda.push_back({u"QuantidadeMoeda"_s, m104 ? u"Quantidade Moeda "_s : u"Quantidade"_s, 300, 100});
    moeda.push_back({u"ValorMoeda"_s, m104 ? u"xValor"_s : u"Valor"_s, 400, L - 400});
    linha(moeda, 8);
    g.caixa(u"ValorDocumento"_s, u"(=) Valor do Documento"_s, L, y, kColuna, 9, true, HAlign::Right);
    y += kLinha;
    g.horizontal(y);

    // Row 5: instructions on the left, the amounts on the right.
    g.legenda(
        u"Instrucoes"_s,
        sr ? u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)"_s
        : m104
            ? u"Instruções (Texto de Responsabilidade do Beneficiário)"_s
            : u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)"_s,
        3, y + 1, L - 6);
    // The memo ends at 115 of the row's 125 units, which leaves some room to move down when the
    // filling needs two lines for the caption above it. For bank 021 it is 10 units shorter,
    // ending at 105, so that the key fits at 107.
    auto& memo = g.item<rpt::TppMemo>(u"txtInstrucoes"_s + g.sufixo(), 5, y + 10, m104 ? 500 : 502,
                                      px(m021 ? 95 : 105), fonte(m104 ? 6 : 7));
    memo.Alignment = HAlign::Justify;
    memo.Transparent = false;
    memo.Color = Qt::white;
    if (m021) {
        // On the payer's receipt the key is named with "1" and not with the empty suffix.
        // PreencherParte builds the name by the same rule, so the two must change together.
        const QString n = AParte == TslParte::Recibo ? u"1"_s : g.sufixo();
        auto& asbace = g.campo(u"ChaveASBACE"_s, 5, y + 107, 502, 6, true);
        asbace.Name = u"txtChaveASBACE"_s + n;
    }
    const struct
    {
        const char16_t* stem;
        QString titulo;
    } valores[] = {
        {u"ValorDescontoAbatimento", m104 ? u"(-) Desconto"_s : u"(-) Desconto/Abatimento"_s},
        {u"ValorDescontoAbatimentoB", m104 ? u"(-) Outras Deduções/Abatimentos"_s : u"(-) Outras Deduções"_s},
        {u"ValorMoraMulta", m104 ? u"(+) Mora/Multa/Juros"_s : u"(+) Mora/Multa"_s},
        {u"ValorMoraMultaB", u"(+) Outros Acréscimos"_s},
        {u"ValorCobrado", u"(=) Valor Cobrado"_s},
    };
    for (int i = 0; i < 5; ++i) {
        g.caixa(QString::fromUtf16(valores[i].stem), valores[i].titulo, L, y + i * kValores, kColuna, 8,
                false, HAlign::Right);
        // The first box already has the rule that closes the row above.
        if (i > 0) g.horizontal(y + i * kValores, L);
    }
    y += 5 * kValores;
    g.horizontal(y);

    // Row 6: the payer.
    g.legenda(u"SacadoNome"_s, pagador, 3, y + 1, 100);
    g.campo(u"SacadoNome"_s, 3, y + 10.5, L - 6);
    g.campo(u"SacadoRuaNumeroComplemento"_s, 3, y + 22.5, L - 6);
    g.campo(u"SacadoCEPBairroCidadeEstado"_s, 3, y + 34.5, L - 6);
    g.legenda(u"SacadoCPFCGC"_s, sr ? u"CPF/CNPJ do Sacado"_s : u"CPF/CNPJ do Pagador"_s, L + 3, y + 1,
              kColuna - 6);
    g.campo(u"SacadoCPFCGC"_s, L + 3, y + 10.5, kColuna - 6);
    // The right side is split in two at 23 of the 47 units: the tax number above, the write-off
    // code below. The three payer lines on the left stand 12 units apart.
    g.horizontal(y + 23, L);
    g.legenda(u"CodigoBaixa"_s, u"Código de Baixa"_s, L + 3, y + 24, kColuna - 6);
    g.campo(u"CodigoBaixa"_s, L + 3, y + 33.5, kColuna - 6);
    y += 47;
    g.horizontal(y);
    // One rule separates the left area from the value column over all rows, from the header to the
    // end of the payer's row, so it can only be drawn once y is known.
    g.vertical(L, kCabecalho, y);

    // Row 7: the guarantor, on the payer's receipt and the compensation sheet.
    if (AParte != TslParte::Registro) {
        // The registration sheet has no such row and is 12 units shorter for it. The filling
        // writes these fields for every part and passes over the missing ones.
        g.legenda(u"SacadoAvalista"_s, u"Sacador / Avalista "_s, 3, y + 2, 72, 6, HAlign::Left, true);
        g.campo(u"SacadoAvalistaNome"_s, 76, y + 2, 320, 6, true);
        g.campo(u"SacadoAvalistaCPFCGC"_s, 400, y + 2, 200, 6, true);
        y += 12;
        g.horizontal(y);
    }

    // Foot.
    const double altura = banda.Height / px(1);
    switch (AParte) {
    case TslParte::Recibo: {
        g.legenda(u"Autenticacao"_s, u"Autenticação mecânica"_s, L + 3, y + 2, kColuna - 6);
        g.legenda(u"Cheque1"_s, u"Recebimento através do cheque núm.                             do banco"_s,
                  3, y + 2, 400);
        g.legenda(u"Cheque2"_s, u"Esta quitação só terá validade após o pagamento do cheque pelo"_s, 3,
                  y + 11, 400);
        g.legenda(u"Cheque3"_s, sr ? u"banco sacado."_s : u"banco pagador."_s, 3, y + 20, 400);
        if (m104) {
            auto& sac = g.item<rpt::TppMemo>(u"memSACCaixa"_s, 0, y + 31, kDireita, px(36), fonte(7));
            sac.Alignment = HAlign::Center;
            sac.Lines = {u"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"_s,
                         u"Para pessoas com deficiência auditiva ou de fala: 0800 726 2492"_s,
                         u"Ouvidoria: 0800 725 7474    www.caixa.gov.br"_s};
        }
        g.corte(altura - 6);
        break;
    }
    case TslParte::Registro:
        g.legenda(u"Autenticacao"_s, u"Autenticação mecânica"_s, L + 3, y + 2, kColuna - 6);
        g.corte(altura - 6);
        break;
    case TslParte::Compensacao: {
        g.legenda(u"Autenticacao"_s, u"Autenticação mecânica - Ficha de Compensação"_s, 420, y + 2,
                  kDireita - 423, 6, HAlign::Right);
        // The picture stays empty until the filling. Stretching gives the bars the same printed
        // size, 415 by 49 units or about 110 by 13 mm, whatever the pixel size of the image.
        auto& barras = g.item<rpt::TppImage>(u"imgCodigoBarras3"_s, 3, y + 6, 415, px(49), {});
        barras.Stretch = true;
        break;
    }
    // Not reached, as the delivery receipt returned after its header; the case only makes the
    // switch name every part.
    case TslParte::Entrega:
        break;
    }
}

// Continues the delivery receipt under the header that MontarParte has drawn. Five rows of 24
// units fill the left area from 36 to 156, and the reasons for non-delivery take the right column
// beside them. The stems are those of the other parts, so PreencherParte fills this part with the
// same calls.
void TslBoletoComum::MontarEntrega()
{
    Grade g(TitleBand(), TslParte::Entrega);
    const bool sr = modelo_ == mbBoletoSemRegistro;
    const double L = kEsquerda;
    double y = kCabecalho;
    // A box without a stem has a caption and no value field, for what is written in by hand on
    // delivery.
    auto caixa = [&](const QString& stem, const QString& titulo, double x, double w) {
        if (stem.isEmpty())
            g.legenda({}, titulo, x + 3, y + 1, w - 6);
        else
            g.caixa(stem, titulo, x, y, w, 7);
        if (x > 0) g.vertical(x, y, y + kLinha);
    };
    // Closes a row with a rule that ends at the left area, so that it does not cross the list of
    // reasons.
    auto fecha = [&] {
        y += kLinha;
        g.horizontal(y, 0, L);
    };
    caixa(u"NomeCedente"_s, sr ? u"Cedente"_s : u"Beneficiário"_s, 0, 300);
    caixa(u"AgenciaCodigoCedente"_s, sr ? u"Agência/Código Cedente"_s : u"Agência/Código Beneficiário"_s, 300,
          L - 300);
    fecha();
    caixa(u"SacadoNome"_s, sr ? u"Sacado"_s : u"Pagador"_s, 0, 300);
    caixa(u"NossoNumero"_s, u"Nosso Número"_s, 300, L - 300);
    fecha();
    caixa(u"DataVencimento"_s, u"Vencimento"_s, 0, 100);
    caixa(u"NumeroDocumento"_s, u"N. do Documento"_s, 100, 130);
    caixa(u"EspecieMoeda"_s, u"Espécie Moeda"_s, 230, 70);
    caixa(u"ValorDocumento"_s, u"Valor do Documento"_s, 300, L - 300);
    fecha();
    caixa({}, u"Recebi(emos) o bloqueto"_s, 0, 130);
    caixa({}, u"Data"_s, 130, 70);
    caixa({}, u"Assinatura"_s, 200, 130);
    caixa({}, u"Data"_s, 330, 70);
    caixa({}, u"Entregador"_s, 400, L - 400);
    fecha();
    caixa(u"LocalPagamento"_s, u"Local de Pagamento"_s, 0, 400);
    caixa(u"DataProcessamento"_s, u"Data Processamento"_s, 400, L - 400);
    // The last row does not use fecha, because its rule runs over the whole band and closes the
    // right column too.
    y += kLinha;
    g.horizontal(y);
    g.vertical(L, kCabecalho, y);

    auto& motivos =
        g.legenda(u"MotivosNaoEntrega"_s, u"Motivos de não entrega(para uso da empresa entregadora)"_s, L + 3,
                  kCabecalho + 1, kColuna - 6);
    // The caption is too long for the column, so it may wrap, and the height set for one line is
    // doubled to hold the second.
    motivos.WordWrap = true;
    motivos.Height *= 2;
    const char16_t* textos[] = {u"(  ) Mudou-se",
                                u"(  ) Recusado",
                                u"(  ) Desconhecido",
                                u"(  ) Ausente",
                                u"(  ) Não Procurado",
                                u"(  ) Endereço insuficiente",
                                u"(  ) Não existe n. indicado",
                                u"(  ) Falecido",
                                u"(  ) Outros(anotar no verso)"};
    for (int i = 0; i < 9; ++i) {
        // The first five reasons go in the left column and the other four 100 units further right,
        // 16 units apart. The eighth, i = 7, lands at x = 512 + 6 + 100 = 618 and y = 36 + 22 + 2
        // * 16 = 90.
        const double x = L + 6 + (i < 5 ? 0 : 100);
        const double yy = kCabecalho + 22 + (i % 5) * 16;
        g.legenda(u"Motivo"_s + QString::number(i + 1), QString::fromUtf16(textos[i]), x, yy, 98);
    }
    g.corte(TitleBand().Height / px(1) - 6);
}

} // namespace slip
