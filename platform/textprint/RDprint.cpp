#include "platform/textprint/RDprint.h"

#include "platform/textprint/Preview.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace textprint {

namespace {
constexpr double kUnidades = 60; // the absolute horizontal position counts sixtieths of an inch
} // namespace

int charactersPerInch(int fonte)
{
    switch (fonte & 0x0f) {
    case comp12:
        return 12;
    case comp17:
        return 17;
    case comp20:
        return 20;
    default:
        return 10;
    }
}

std::function<void(TRDprint&)>& TRDprint::Previewer()
{
    static std::function<void(TRDprint&)> f;
    return f;
}

QString TRDprint::transliterate(const QString& s)
{
    static const QString from = QStringLiteral("ÁÀÂÃÄáàâãäÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñºª°");
    static const QString to = QStringLiteral("AAAAAaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnoao");
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() < 128) {
            continue;
        }
        const qsizetype i = from.indexOf(c);
        c = i >= 0 ? to.at(i) : QLatin1Char('?');
    }
    return out;
}

void TRDprint::Abrir()
{
    pages_.clear();
    pages_.push_back({});
    open_ = true;
}

void TRDprint::Novapagina()
{
    if (!open_) {
        Abrir();
    }
    pages_.push_back({});
}

QString TRDprint::semControles(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127 || (u >= 128 && u < 160)) {
            c = QLatin1Char(' ');
        }
    }
    return out;
}

void TRDprint::add(int linha, int coluna, const QString& texto, int fonte, bool direita, int largura)
{
    if (!open_) {
        Abrir();
    }
    Pagina& p = pages_.back();
    if (linha < 0) {
        return;
    }
    if (int(p.lpp.size()) <= linha) {
        p.lpp.resize(std::size_t(linha) + 1, 0);
    }
    p.lpp[std::size_t(linha)] = TamanhoQteLPP;

    const double grade = charactersPerInch(FonteTamanhoPadrao);
    const double cpi = charactersPerInch(fonte);
    constexpr double folga = 1e-6; // a text that exactly fills its box still fits
    QString t = Acentuacao ? semControles(texto) : transliterate(semControles(texto));
    if (largura > 0) {
        t = t.left(qsizetype(std::floor(largura * cpi / grade + folga)));
    }
    double x = direita ? std::max(0.0, coluna / grade - t.size() / cpi) : std::max(0, coluna - 1) / grade;
    x = std::round(x * kUnidades) / kUnidades;
    const double pagina = TamanhoQteColunas / grade;
    const auto cabe = qsizetype(std::max(0.0, std::floor((pagina - x) * cpi + folga)));
    if (t.size() > cabe) {
        t = t.left(cabe);
    }
    p.items.push_back({linha, coluna, x, t, fonte, direita});
}

void TRDprint::ImpF(int linha, int coluna, const QString& texto, int fonte, int largura)
{
    add(linha, coluna, texto, fonte, false, largura);
}

void TRDprint::ImpD(int linha, int coluna, const QString& texto, int fonte, int largura)
{
    add(linha, coluna, texto, fonte, true, largura);
}

std::vector<TRDprint::Celula> TRDprint::celulas() const
{
    std::vector<Celula> out;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        for (const Item& it : pages_[i].items)
            out.push_back({int(i) + 1, it.line, it.column, it.text, it.fonte, it.right});
    return out;
}

double TRDprint::lineTop(const Pagina& p, int linha) const
{
    double y = 0;
    for (int i = 0; i < linha; ++i) {
        const int l =
            i < int(p.lpp.size()) && p.lpp[std::size_t(i)] ? p.lpp[std::size_t(i)] : int(TamanhoQteLPP);
        y += 1.0 / l;
    }
    return y;
}

QByteArray TRDprint::rawOutput() const
{
    QByteArray out;
    out += "\x1b@"; // reset
    out += "\x1b"
           "2"; // six lines per inch, the spacing the form's length is counted in
    out += "\x1b"
           "C";
    out += char(std::clamp(TamanhoQteLinhas, 1, 127));
    for (const Pagina& p : pages_) {
        std::vector<Item> items = p.items;
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.line != b.line ? a.line < b.line : a.x < b.x;
        });
        std::size_t k = 0;
        const int last = items.empty() ? -1 : items.back().line;
        for (int line = 0; line <= last; ++line) {
            for (; k < items.size() && items[k].line == line; ++k) {
                const Item& it = items[k];
                if (it.text.isEmpty()) {
                    continue;
                }
                const int cpi = charactersPerInch(it.fonte);
                out += cpi == 12 || cpi == 20 ? "\x1bM" : "\x1bP";
                out += cpi == 17 || cpi == 20 ? "\x0f" : "\x12";
                out += it.fonte & negrito ? "\x1b"
                                            "E"
                                          : "\x1b"
                                            "F";
                const int n = int(std::lround(it.x * kUnidades));
                out += "\x1b$";
                out += char(n % 256);
                out += char(n / 256);
                out += it.text.toLatin1();
            }
            const int lpp = line < int(p.lpp.size()) && p.lpp[std::size_t(line)] ? p.lpp[std::size_t(line)]
                                                                                 : int(TamanhoQteLPP);
            out += lpp == 8 ? "\x1b"
                              "0"
                            : "\x1b"
                              "2";
            out += "\r\n";
        }
        out += '\f';
    }
    return out;
}

rpt::Document TRDprint::document() const
{
    rpt::Document d;
    d.title = TitulodoRelatorio;
    const double colMm = 25.4 / charactersPerInch(FonteTamanhoPadrao);
    for (const Pagina& p : pages_) {
        rpt::Page pg;
        pg.width = 2 * MargemEsquerda + TamanhoQteColunas * colMm + 10;
        pg.height = 2 * MargemSuperior + TamanhoQteLinhas * 25.4 / int(TamanhoQteLPP) + 10;
        for (const Item& it : p.items) {
            const double charMm = 25.4 / charactersPerInch(it.fonte);
            rpt::FontSpec f;
            f.family = QStringLiteral("Courier New");
            f.size = charMm / 0.602 * 72 / 25.4; // DejaVu Sans Mono: an advance of 0.602 em
            f.bold = it.fonte & negrito;
            f.italic = it.fonte & italico;
            rpt::Primitive t;
            t.x = MargemEsquerda + 5 + it.x * 25.4;
            t.y = MargemSuperior + 5 + lineTop(p, it.line) * 25.4;
            t.w = it.text.size() * charMm + 0.5;
            t.h = 25.4 / (it.line < int(p.lpp.size()) && p.lpp[std::size_t(it.line)]
                              ? p.lpp[std::size_t(it.line)]
                              : 6);
            t.text = it.text;
            t.font = d.fontIndex(f);
            pg.items.push_back(t);
        }
        d.pages.push_back(std::move(pg));
    }
    return d;
}

void TRDprint::Fechar()
{
    if (!open_) {
        return;
    }
    open_ = false;
    if (OpcoesPreview.Preview) {
        if (Previewer()) {
            Previewer()(*this);
        } else {
            TRDprintPreview janela(*this);
            janela.exec();
        }
        return;
    }
    Imprime();
}

void TRDprint::Imprime()
{
    const QByteArray raw = rawOutput();
    if (!FileName.isEmpty()) {
        QFile f(FileName);
        if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size()) {
            throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                         .arg(FileName, f.errorString())
                                         .toStdString());
        }
        return;
    }
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-n"),
                     QString::number(Copias)};
    if (!Impressora.isEmpty()) {
        args << QStringLiteral("-d") << Impressora;
    }
    if (!TitulodoRelatorio.isEmpty()) {
        args << QStringLiteral("-t") << TitulodoRelatorio;
    }
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted()) {
        throw std::runtime_error("Não foi possível enviar a impressão: o comando lp não está disponível");
    }
    lp.write(raw);
    lp.closeWriteChannel();
    lp.waitForFinished();
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        throw std::runtime_error(QStringLiteral("A impressora recusou o trabalho: %1")
                                     .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed())
                                     .toStdString());
    }
}

} // namespace textprint
