#pragma once
// One entry of a map from a dataset's column to a field of a JSON request: the column's name in the
// query, the field's name in the request, and the kind of value the column becomes.

#include <QString>

#include <memory>
#include <utility>
#include <vector>

enum TJSONTipoCampo
{
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

class TDeDadosParaJSON
{
public:
    // The column may be empty: a request field that no column feeds.
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString& v) { FNomeColunaDataSet = v; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString& v) { FNomeColunaAPI = v; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo v) { FTipoDoCampoJSON = v; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A mapping list: entries in the order the request takes its fields, each under its column's name
// (empty when it has none). The list owns its entries.
class TListaMapeamento
{
public:
    void AddObject(const QString& nomeColuna, std::unique_ptr<TDeDadosParaJSON> entrada);
    int Count() const { return int(itens_.size()); }
    const QString& Strings(int i) const { return itens_[std::size_t(i)].first; }
    TDeDadosParaJSON* Objects(int i) const { return itens_[std::size_t(i)].second.get(); }
    // The first entry under the column's name (letter case ignored), -1 when there is none.
    int IndexOf(const QString& nomeColuna) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> itens_;
};

// Releases the list with its entries and leaves the variable null; a list never filled (null) is
// skipped.
void liberarListaMapeamento(TListaMapeamento*& lista);
