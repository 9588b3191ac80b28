#pragma once
// What an Epson dot-matrix printer does with an ESC/P stream, read independently of the code that
// writes it: the commands of a text job (reset, pitch, condensed, bold, line spacing, page length,
// absolute horizontal position, CR, LF, FF) move a print head, and each run of printed characters is
// kept with the page, the line (line feeds since the form's top), where it starts in inches and its
// pitch. Anything else (an unknown command, a control byte, a text past the page's width) is noted in
// `erros`, so that a test sees it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

namespace escp {

struct Trecho
{
    int pagina = 1; // from 1
    int linha = 0;  // line feeds since the top of the form
    double x = 0;   // inches from the left margin where its first character stands
    int cpi = 10;
    bool negrito = false;
    QString texto;
    double fim() const { return x + texto.size() / double(cpi); }
    // Where its last character that strikes the paper ends (trailing blanks print nothing).
    double fimImpresso() const
    {
        qsizetype n = texto.size();
        while (n > 0 && texto[n - 1] == QLatin1Char(' '))
            --n;
        return x + n / double(cpi);
    }
    // The column of a grid of `grade` characters per inch (from 1) where it starts, or 0 when it
    // does not start on one; colunaFinal: the column of its last character.
    int coluna(int grade) const { return naGrade(x * grade) + 1; }
    int colunaFinal(int grade) const { return naGrade(fim() * grade); }

private:
    static int naGrade(double v)
    {
        const double r = std::round(v);
        // positions are whole sixtieths of an inch: a column of 17 or 20 characters per inch is
        // reached within a sixth of a column
        return std::abs(v - r) < 0.2 ? int(r) : -1;
    }
};

struct Leitura
{
    std::vector<Trecho> trechos;
    int paginas = 0;               // form feeds
    int linhasPorPagina = 0;       // ESC C n: the form's length in lines, 0 when never set
    double polegadasPorPagina = 0; // the form's length in inches
    bool reiniciada = false;       // ESC @ before anything else
    QStringList erros;

    std::vector<Trecho> daPagina(int pagina) const
    {
        std::vector<Trecho> v;
        for (const Trecho& t : trechos)
            if (t.pagina == pagina) v.push_back(t);
        return v;
    }
    // The run of the page and line that starts at the column of the grid; null when there is none.
    const Trecho* em(int pagina, int linha, int coluna, int grade) const
    {
        for (const Trecho& t : trechos)
            if (t.pagina == pagina && t.linha == linha && t.coluna(grade) == coluna) return &t;
        return nullptr;
    }
    const Trecho* terminaEm(int pagina, int linha, int coluna, int grade) const
    {
        for (const Trecho& t : trechos)
            if (t.pagina == pagina && t.linha == linha && t.colunaFinal(grade) == coluna) return &t;
        return nullptr;
    }
};

// Reads the stream; `larguraPolegadas`, when above 0, is the page's printable width.
inline Leitura le(const QByteArray& b, double larguraPolegadas = 0)
{
    Leitura r;
    int base = 10; // ESC P 10, ESC M 12, ESC g 15
    bool condensado = false;
    bool negrito = false;
    double entrelinha = 1.0 / 6; // inches
    double x = 0;
    int linha = 0;
    int pagina = 1;
    Trecho* atual = nullptr;
    auto cpi = [&] {
        if (!condensado) return base;
        return base == 12 ? 20 : 17;
    };
    auto quebra = [&] { atual = nullptr; };
    auto erro = [&](qsizetype i, const QString& o) {
        r.erros << QStringLiteral("byte %1: %2").arg(i).arg(o);
    };
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c == 0x1b) {
            if (i + 1 >= b.size()) {
                erro(i, QStringLiteral("ESC at the end"));
                break;
            }
            const char k = b[++i];
            auto arg = [&]() -> int {
                if (i + 1 >= b.size()) {
                    erro(i, QStringLiteral("missing argument"));
                    return 0;
                }
                return static_cast<unsigned char>(b[++i]);
            };
            quebra();
            switch (k) {
            case '@':
                if (i == 1) r.reiniciada = true;
                base = 10;
                condensado = negrito = false;
                entrelinha = 1.0 / 6;
                break;
            case 'P':
                base = 10;
                break;
            case 'M':
                base = 12;
                break;
            case 'g':
                base = 15;
                break;
            case 'E':
                negrito = true;
                break;
            case 'F':
                negrito = false;
                break;
            case '0':
                entrelinha = 1.0 / 8;
                break;
            case '2':
                entrelinha = 1.0 / 6;
                break;
            case '3':
                entrelinha = arg() / 180.0;
                break;
            case 'A':
                entrelinha = arg() / 60.0;
                break;
            case 'C': {
                const int n = arg();
                if (n == 0) {
                    r.polegadasPorPagina = arg();
                    r.linhasPorPagina = 0;
                } else {
                    r.linhasPorPagina = n;
                    r.polegadasPorPagina = n * entrelinha;
                }
                break;
            }
            case '$': {
                const int lo = arg();
                const int hi = arg();
                x = (lo + 256 * hi) / 60.0;
                break;
            }
            default:
                erro(i, QStringLiteral("unknown command ESC %1").arg(QLatin1Char(k)));
            }
            continue;
        }
        switch (c) {
        case 0x0f:
            condensado = true;
            quebra();
            continue;
        case 0x12:
            condensado = false;
            quebra();
            continue;
        case '\r':
            x = 0;
            quebra();
            continue;
        case '\n':
            ++linha;
            quebra();
            continue;
        case '\f':
            ++r.paginas;
            ++pagina;
            linha = 0;
            x = 0;
            quebra();
            continue;
        default:
            break;
        }
        if (c < 32 || c == 127) {
            erro(i, QStringLiteral("control byte %1 in the text").arg(int(c)));
            continue;
        }
        if (!atual) {
            r.trechos.push_back({pagina, linha, x, cpi(), negrito, {}});
            atual = &r.trechos.back();
        }
        atual->texto += QChar(char16_t(c));
        x += 1.0 / cpi();
        if (larguraPolegadas > 0 && x > larguraPolegadas + 1e-6)
            erro(i, QStringLiteral("past the page's width on page %1 line %2").arg(pagina).arg(linha));
    }
    return r;
}

} // namespace escp
