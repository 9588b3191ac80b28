#pragma once
// What the freight-document detail reads of the freight list whose row it edits. The list
// implements it; the detail holds it, so that the detail never includes the list and works on the
// list it was given, whoever created it (the list itself, or the trip detail over a hidden list).

#include <QDate>
#include <QString>

#include <optional>

class QVariant;
namespace db {
class TDataSource;
class TQuery;
} // namespace db

// What a caller that bills goods gives a new document (the list's public fields of that name).
struct TFaturamentoFrete
{
    QDate Emissao;
    int Empresa = 0;
    int Ent_Remetente = 0;
    int Tipo_Preco = 0;
    int Quem_Paga = 0;
    QString Especie;
    QString Placa;
    double Peso_Fatura = 0;
    double Total_Fatura = 0;
    double Qtd_Volumes = 0;
    double Peso_Frete = 0;
};

class TFretesLista
{
public:
    // Q_Fretes and DS_Fretes: the document the detail edits is their current row.
    virtual db::TQuery& ConsultaFretes() = 0;
    virtual db::TDataSource& FonteFretes() = 0;
    // Q_PropriedadeRural: a party's rural property, opened by the detail.
    virtual db::TQuery& PropriedadeRural() = 0;
    // The key of the list's company box.
    virtual QVariant EmpresaLista() const = 0;
    // A parameter of the company read, null when it has none.
    virtual QVariant Parametro(const QString& campo) const = 0;
    // The billing prefill of a new document, while the list's caller bills (`Faturamento`).
    virtual std::optional<TFaturamentoFrete> PreenchimentoFatura() const = 0;

protected:
    ~TFretesLista() = default;
};
