#pragma once
// The coded values of the payment-modality record that the dialog offers in its radio groups and
// check boxes: per control, the column it writes, the bank tab it lies on, and the stored value with
// the caption shown for it. The remittance run reads the stored codes as they are, so the lists are
// fixed here and nowhere else; the dialog fills its groups from them.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace payables {

struct ValorCodificado
{
    QString valor;
    QString legenda;
};

struct ListaValores
{
    QString coluna;
    // The bank tabs the controls lie on, one per control, in the order of `controles`.
    QStringList controles;
    QStringList abas;
    std::vector<ValorCodificado> valores;
};

// A check box that stores one value when checked and another (empty on some tabs) when not.
struct CaixaMarcacao
{
    QString controle;
    QString aba;
    QString marcado;
    QString desmarcado;
};

// Every list, in the order the dialog lays them out.
const std::vector<ListaValores>& ListasValoresModalidade();

// The favoured party's, payer's and drawer's person type, the same on every bank tab.
const ListaValores& ListaTipoPessoa();

// The FGTS payment check boxes (`PAGAMENTO_FGTS`).
const std::vector<CaixaMarcacao>& CaixasPagamentoFgts();

// The list a control offers, or none when the control offers no coded list.
const ListaValores* ListaDoControle(const QString& controle);

// The caption a control shows for a stored value; empty when the value is not one of its choices.
QString LegendaDoValor(const QString& controle, const QString& valor);

// The position (from 0) of a stored value in a control's list.
std::optional<int> IndiceDoValor(const QString& controle, const QString& valor);

} // namespace payables
