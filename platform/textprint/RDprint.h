#pragma once
// Text printing on pre-printed forms of dot-matrix printers: a page of lines and columns, texts
// placed at a line and column in a pitch (10, 12, 17 or 20 characters per inch), six or eight
// lines per inch switched mid-page, accents transliterated for printers without them. Closing the
// job shows a preview or sends Epson (ESC/P) text to a print queue or a file.
//
// Every text is placed at its own position (the printer's absolute horizontal position, in sixtieths
// of an inch), so that a long text never pushes the ones after it; a text is cut to its box when the
// caller gives the box's width, and always to the page's width. Control characters of the data
// (line breaks, form feeds, escapes) become blanks: no byte below 32 reaches the printer from a
// text. Each job starts by setting the form's length (TamanhoQteLinhas at six lines per inch), so
// that a form feed lands on the next form whatever the printer's own setting.

#include "platform/report/Document.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace textprint {

enum TFonte
{
    normal = 0, // 10 characters per inch
    comp12 = 1,
    comp17 = 2,
    comp20 = 3,
    negrito = 0x10, // combined with a pitch: comp17 | negrito
    italico = 0x20
};
int charactersPerInch(int fonte);

enum TLpp
{
    seis = 6,
    oito = 8
};

struct TOpcoesPreview
{
    bool Preview = false;
    QString CaptionPreview = QStringLiteral("Rdprint Preview");
    int PreviewZoom = 100;
    bool BotaoImprimir = true; // the preview's print key is active
    bool BotaoImprimirVisivel = true;
    bool BotaoSetup = true;
};

class TRDprint
{
public:
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TLpp TamanhoQteLPP = seis;       // rows printed from now on take this spacing
    int FonteTamanhoPadrao = normal; // the pitch that columns are counted in
    bool Acentuacao = false;         // false: accents transliterated (the printer has none)
    QString TitulodoRelatorio;
    TOpcoesPreview OpcoesPreview;
    QString Impressora; // the print queue; empty: the default one
    QString FileName;   // when set, the job is written to this file instead of a queue
    int Copias = 1;
    double MargemEsquerda = 0, MargemSuperior = 0; // millimetres, for the preview

    void Abrir();
    void Novapagina();
    // Text whose first character stands at the column; ImpD: whose last character does. largura,
    // when above 0, is the width of the text's box in columns (of FonteTamanhoPadrao): the text is
    // cut to what fits in it, in its own pitch (ImpD keeps its first characters, still ending at the
    // column).
    void ImpF(int linha, int coluna, const QString& texto, int fonte, int largura = 0);
    void ImpD(int linha, int coluna, const QString& texto, int fonte, int largura = 0);
    void Imp(int linha, int coluna, const QString& texto) { ImpF(linha, coluna, texto, FonteTamanhoPadrao); }
    // Ends the job: the preview when asked for, else the printer or the file. Throws
    // std::runtime_error with the cause when the queue or the file refuses it.
    void Fechar();
    // Sends the pages to the file or the queue, as Fechar does without the preview.
    void Imprime();
    bool Aberto() const { return open_; }
    int PaginaAtual() const { return int(pages_.size()); }

    // What was placed, page by page (from 1), each text at the line and column it was given, ImpD's
    // column being its last character's.
    struct Celula
    {
        int pagina, linha, coluna;
        QString texto;
        int fonte;
        bool direita;
    };
    std::vector<Celula> celulas() const;

    // What Fechar sends: ESC/P text, one form feed per page.
    QByteArray rawOutput() const;
    // The pages as a report document, in a monospaced font at the pitches used.
    rpt::Document document() const;

    // Shows the preview in place of the job's own window (TRDprintPreview), when set.
    static std::function<void(TRDprint&)>& Previewer();

    static QString transliterate(const QString& s);
    // The text with every control character (below 32, DEL and 128 to 159) turned into a blank.
    static QString semControles(const QString& s);

private:
    struct Item
    {
        int line, column; // the column given, in FonteTamanhoPadrao columns (from 1)
        double x;         // inches from the left edge, in whole sixtieths
        QString text;
        int fonte;
        bool right;
    };
    struct Pagina
    {
        std::vector<Item> items;
        std::vector<int> lpp; // per line
    };
    void add(int linha, int coluna, const QString& texto, int fonte, bool direita, int largura);
    double lineTop(const Pagina& p, int linha) const; // inches
    std::vector<Pagina> pages_;
    bool open_ = false;
};

} // namespace textprint
