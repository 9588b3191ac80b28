/*
 * Keeps the ordered list that ties dataset columns to the fields of a JSON request.
 */
#include "src/banking/json/UDeDadosParaJSON.h"

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

void TListaMapeamento::AddObject(const QString& nomeColuna, std::unique_ptr<TDeDadosParaJSON> entrada)
{
    itens_.emplace_back(nomeColuna, std::move(entrada));
}

int TListaMapeamento::IndexOf(const QString& nomeColuna) const
{
    // Searches in insertion order, so the earliest of several equal names wins, and an empty name
    // finds the first entry without a column.
    for (std::size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].first.compare(nomeColuna, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void liberarListaMapeamento(TListaMapeamento*& lista)
{
    if (!lista) return;
    // The caller's variable is cleared before the delete, so it does not point at a list half
    // destroyed.
    TListaMapeamento* l = lista;
    lista = nullptr;
    delete l;
}
