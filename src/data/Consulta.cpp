/*
 * Hands each parameter's value to the setter for the type it holds, using one visitor built from
 * several lambdas, between closing and reopening the query.
 */
#include "src/data/Consulta.h"

namespace {

// Inherits the call operator of every lambda given, so overload resolution picks the one for the
// held type.
template <class... F> struct Cada : F...
{
    using F::operator()...;
};
template <class... F> Cada(F...) -> Cada<F...>;

} // namespace

void ReabreConsulta(db::TQuery& consulta, std::initializer_list<ParametroConsulta> parametros)
{
    consulta.Close();
    for (const ParametroConsulta& p : parametros) {
        db::TParam& param = consulta.ParamByName(p.nome);
        std::visit(Cada{[&](double v) { param.SetAsFloat(v); }, [&](qint64 v) { param.SetAsInteger(v); },
                        [&](const QString& v) { param.SetAsString(v); },
                        [&](const QDate& v) { param.SetAsDate(v); },
                        [&](const QDateTime& v) { param.SetAsDateTime(v); },
                        [&](const QVariant& v) { param.SetValue(v); }},
                   p.valor);
    }
    consulta.Open();
}
