#pragma once
// What the four slip layouts share: one builder of the parts of a slip (header, grid of boxes, foot)
// that follows the layout's differences, and the filling of those parts from a title. Each layout
// adds its bank header (bank box, code box and payment-place caption).

#include "src/slipengine/boleto/LayoutBoleto.h"

#include <QImage>

namespace slip {

// The parts of a slip, printed in this order; their component names carry the part's suffix.
enum class TslParte
{
    Entrega,     // delivery receipt, "Entrega"
    Recibo,      // payer's receipt, no suffix
    Registro,    // registration sheet, "2"
    Compensacao, // compensation sheet, "3"
};

QString SufixoParte(TslParte AParte);

class TslBoletoComum : public TslLayoutBoleto
{
public:
    TslModeloBoleto Modelo() const override { return modelo_; }
    void Preencher(const TslTitulo& ATitulo) override { PreencherBoleto(ATitulo); }
    QStringList LinhasInstrucao() const override { return instrucoes_; }

    // Puts the bar code read at filling into its picture just before the compensation sheet prints.
    void bandDetalheBeforePrint();

protected:
    explicit TslBoletoComum(TslModeloBoleto AModelo);

    // The bank header of one part: what the bank box shows, the code box and the caption of the
    // payment-place box. The code box comes in as the bank code, a hyphen and its check digit.
    virtual void PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte) = 0;

    // Helpers for the layouts: the component "txt"/"lbl"/"img" + stem + the part's suffix.
    rpt::TppLabel* Rotulo(const QString& APrefixoStem, TslParte AParte);
    void Escrever(const QString& APrefixoStem, TslParte AParte, const QString& ATexto);
    // Shows the mark of that stem in the part's bank box (and hides the bank's name) or, with an
    // empty stem, the bank's name in the given size.
    void MostrarBanco(const TslTitulo& ATitulo, TslParte AParte, const QString& ALogo, bool AManterNome,
                      double ATamanhoNome);

private:
    void Montar();
    void MontarEntrega();
    void MontarParte(TslParte AParte);
    void PreencherBoleto(const TslTitulo& ATitulo);
    struct Textos;
    void PreencherParte(const TslTitulo& ATitulo, const Textos& AT, TslParte AParte);

    TslModeloBoleto modelo_;
    QStringList instrucoes_;
    QImage codigoBarras_;
};

} // namespace slip
