#pragma once
// What the receivable detail reads of the receivable list that created it. The list implements it;
// the detail holds it, so that the detail never includes the list and always works on the list it
// belongs to, even while another screen's hidden list is open.

#include <QString>

class QDate;
namespace db {
class TDataSet;
class TDataSource;
class TQuery;
class TUpdateSQL;
} // namespace db

class TTituloReceberLista
{
public:
    // Q_Titulo_Receber, its update statements and DS_Titulo_Receber: the title the detail edits is
    // the query's current row.
    virtual db::TQuery& ConsultaTitulo() = 0;
    virtual db::TUpdateSQL& AtualizacaoTitulo() = 0;
    virtual db::TDataSource& FonteTitulo() = 0;
    // The caller only shows a title (`consulta`).
    virtual bool SomenteConsulta() const = 0;
    virtual bool ConsultaCobranca() const = 0;
    // The title is edited from the supplier-advance detail.
    virtual bool DoAdiantamentoFornecedor() const = 0;
    // The title no longer reimburses the advance it was opened for.
    virtual void SoltaAdiantamento() = 0;
    virtual bool habilitarDataEmissao(db::TDataSet& dataSet) = 0;
    virtual void GeraRelatorio(double Chave, const QDate& Data, int GeraArquivo) = 0;
    // The list's search run again as it stands.
    virtual void Pesquisa() = 0;
    // The list searched again for the open titles of every company with that number.
    virtual void ReabreAbertos(const QString& numero) = 0;

protected:
    ~TTituloReceberLista() = default;
};
