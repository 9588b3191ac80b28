#include "src/forms/base/C_OrdenaTitulo5.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "src/data/TextoSQL.h"

namespace {

// The lines before the last order marker; whether there was one.
bool CortaNoMarcador(QStringList& linhas)
{
    const int k = LinhaDoComentario(linhas, MarcadorOrderBy);
    if (k < 0) return false;
    if (k > 0) {
        linhas = linhas.mid(0, k);
        return true;
    }
    // The marker on the first line: what stands before it on that line stays.
    const QString texto = linhas.join(QLatin1Char('\n'));
    const int pos = PosicaoComentario(texto, MarcadorOrderBy);
    if (pos > 0) linhas = QStringList{texto.left(pos).trimmed()};
    return true;
}

// A statement that orders itself without a marker loses that ORDER BY, which the new one replaces.
void TiraOrderByProprio(QStringList& linhas)
{
    const QString texto = linhas.join(QLatin1Char('\n'));
    const int pos = PosicaoNoNivelDaInstrucao(texto, QStringLiteral("ORDER BY"));
    if (pos < 0) return;
    QString resto = texto.left(pos);
    while (!resto.isEmpty() && resto.back().isSpace())
        resto.chop(1);
    linhas = resto.split(QLatin1Char('\n'));
}
} // namespace

db::TQuery* ConsultaDaColuna(const vcl::TColumn& Column)
{
    if (!Column.Grid()) return nullptr;
    return qobject_cast<db::TQuery*>(Column.Grid()->DataSet());
}

QString CampoDaColuna(const vcl::TColumn& Column)
{
    if (!Column.FieldName.isEmpty()) return Column.FieldName;
    const db::TField* f = Column.Field();
    return f ? f->FieldName() : QString();
}

void OrdenaConsulta5(db::TQuery& consulta, const QString& campo, TMarcadorWhere marcadorWhere,
                     const QString& direcao)
{
    vcl::TWaitCursor espera;
    QStringList linhas = consulta.SQL();
    const bool tinhaOrderBy = CortaNoMarcador(linhas);
    if (!tinhaOrderBy) TiraOrderByProprio(linhas);
    const bool semWhere = PosicaoComentario(linhas.join(QLatin1Char('\n')), MarcadorWhere) < 0;
    if (marcadorWhere == TMarcadorWhere::QuandoNaoHaNenhum ? semWhere : !tinhaOrderBy)
        linhas << MarcadorWhere;
    QString ordem = QStringLiteral("ORDER BY ") + NomeEntreAspas(campo);
    if (!direcao.isEmpty()) ordem += QLatin1Char(' ') + direcao;
    linhas << MarcadorOrderBy << ordem;
    consulta.Close();
    consulta.SetSQL(linhas);
    consulta.Open();
}
