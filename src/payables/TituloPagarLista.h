#pragma once
// What the payable detail reads of the payables list that created it. The list implements it; the
// detail holds it, so that the detail never includes the list and always works on the list it
// belongs to, even while another screen's hidden list is open.

#include <QString>

namespace db {
class TDataSet;
class TDataSource;
class TQuery;
} // namespace db

// The goods return a payable is entered for: `utiliza_devolucao` 1 while the returns screens enter
// it, with its company, client (a supplier code) and value.
struct TDevolucaoPagar
{
    int utiliza_devolucao = 0;
    double v_EmpresaDevolucao = 0;
    double v_ClienteDevolucao = 0;
    double v_ValorDevolucao = 0;
};

class TTituloPagarLista
{
public:
    // Q_TituloPagar and DS_TituloPagar: the payable the detail edits is their current row.
    virtual db::TQuery& ConsultaTitulo() = 0;
    virtual db::TDataSource& FonteTitulo() = 0;
    // Q_BloqueiaAlteracaoTitulo: whether approved or visaed payables may still change.
    virtual const db::TQuery& BloqueioAlteracao() const = 0;
    virtual TDevolucaoPagar Devolucao() const = 0;
    // The list is on screen (not a hidden holder of another screen's payable).
    virtual bool ListaNaTela() const = 0;
    virtual bool habilitarDataEmissao(db::TDataSet& dataSet) = 0;
    // The list's statement as it was when the list was shown; empty when it never was.
    virtual QString SQLPrincipal() const = 0;
    // The list searched again for the open payables of every company.
    virtual void ReabreAbertos() = 0;

protected:
    ~TTituloPagarLista() = default;
};
