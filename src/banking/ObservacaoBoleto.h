#pragma once
// The slip observation of a bank or of an account that overrides it: a free text whose variables in
// angle brackets ("<numero nota>", "<dias protesto>", ...) stand for values of the title. The
// producer replaces them for each title before the text reaches the slip's instructions or its
// stored lines.

#include "src/banking/LinhaBoleto.h"

#include <QString>

#include <functional>
#include <utility>

// What the variables read beyond the title's row: the outgoing invoice and the order related to the
// title (the first the database returns, empty when none) and the title's client and agent codes.
// Each may raise; the variables it serves are then left as they stand.
struct TBuscasObservacao
{
    std::function<QString()> numeroNota;
    std::function<QString()> numeroPedido;
    std::function<std::pair<QString, QString>()> clienteAgente;
};

// The three lookups by title key over the library's connection.
TBuscasObservacao BuscasObservacaoTitulo(double sequencialTitulo);

struct TObservacaoBoleto
{
    QString texto;
    // The observation named the abatement ("<valor abatimento>") or the protest days ("<dias protesto>"),
    // so the slip puts neither in again.
    int ObservacaoValorAbatimento = 0;
    int ObservacaoDiasProtesto = 0;
};

// The observation with every variable replaced, in a fixed order, each group working on the text the
// one before left; a group that fails (a lookup, a date that cannot be read) leaves the text as it got
// it. `linha` is the title's row of the slip title query; `opcaoValor` the value option of the call;
// `padraoVariaveis` 1 makes the abatement and the protest days whole sentences.
TObservacaoBoleto SubstituiVariaveisObservacao(const QString& observacao, const TLinhaBoleto& linha,
                                               int opcaoValor, int padraoVariaveis,
                                               const TBuscasObservacao& buscas);
