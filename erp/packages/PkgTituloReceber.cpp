// The values of a receivable title as the server works them out (NIMBO_FIN.PKG_TITULO_RECEBER:
// VALOR_LIQUIDADO, VALOR_ABERTO, VALOR_ATUALIZADO, VALOR_CANCELADO), its nosso número
// (GERANOSSONUMERO) and the due date a company's calendar moves a title to
// (NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO). An index's value on a day (NIMBO_FIN.VALOR_INDICE)
// is the payables' function, shared by both.
//
// A title's settled value is its VALOR_RECEBIDO; its open value the value less the abatement and what
// was settled, never below 0. Its updated value on a day is the open value with, after the due
// date, the fine (MULTA, percent) and the daily interest (MORA_DIARIA, percent a day) of the open
// value, and, up to the discount date, less the discount (DESCONTO, percent). Amounts are in cents.

#include "erp/packages/PackagesInternal.h"

#include "platform/dbserver/Functions.h"

#include <cmath>
#include <optional>

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

double centavos(double v)
{
    return std::nearbyint(v * 100.0) / 100.0;
}

struct Titulo
{
    double valor = 0, abatimento = 0, recebido = 0, multa = 0, mora = 0, desconto = 0;
    double vencimento = 0;
    bool temDesconto = false;
    double dataDesconto = 0;
};

std::optional<Titulo> leTitulo(Session& s, const Value& chave)
{
    if (chave.isNull()) return std::nullopt;
    Binds b{{"CHAVE", chave}};
    auto c = s.query("SELECT VALOR, NVL(ABATIMENTO, 0), NVL(VALOR_RECEBIDO, 0), NVL(MULTA, 0), "
                     "NVL(MORA_DIARIA, 0), NVL(DESCONTO, 0), TRUNC(DATA_VENCIMENTO), TRUNC(DATA_DESCONTO) "
                     "FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                     b);
    if (!c->next()) return std::nullopt;
    Titulo t;
    t.valor = c->value(0).toDouble();
    t.abatimento = c->value(1).toDouble();
    t.recebido = c->value(2).toDouble();
    t.multa = c->value(3).toDouble();
    t.mora = c->value(4).toDouble();
    t.desconto = c->value(5).toDouble();
    t.vencimento = c->value(6).toDouble();
    t.temDesconto = !c->value(7).isNull();
    t.dataDesconto = c->value(7).toDouble();
    return t;
}

double aberto(const Titulo& t)
{
    return std::max(0.0, centavos(t.valor - t.abatimento - t.recebido));
}

double atualizado(const Titulo& t, double dia)
{
    const double a = aberto(t);
    if (a == 0) return 0;
    if (dia > t.vencimento) {
        const double atraso = std::floor(dia - t.vencimento);
        return centavos(a + a * t.multa / 100.0 + a * t.mora / 100.0 * atraso);
    }
    if (t.desconto > 0 && t.temDesconto && dia <= t.dataDesconto) return centavos(a - a * t.desconto / 100.0);
    return a;
}

double dia(Session& s, const Args& a, std::size_t i)
{
    if (a.size() > i && !a[i].isNull()) return std::floor(a[i].toDouble());
    return std::floor(s.now());
}

// The next number of the account's counter, or of its bank's when the bank numbers its slips
// itself; the title keeps the number it has.
Value geraNossoNumero(Session& s, Args& a)
{
    Binds b{{"CHAVE", a[0]}};
    auto c = s.query("SELECT T.NUMERO_TITULO_BANCO, T.CODIGO_BANCO, T.SEQUENCIAL_CONTA_CORRENTE, "
                     "B.TIPO_NUMERACAO_BOLETO FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.BANCO B "
                     "WHERE B.CODIGO_BANCO(+) = T.CODIGO_BANCO AND T.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                     b);
    if (!c->next()) dbserver::raiseApplicationError(20001, "Título a receber não encontrado!");
    const std::string atual = c->value(0).isNull() ? std::string() : dbserver::toText(c->value(0), s.nls());
    if (!atual.empty() && atual != ".") return Value();
    if (c->value(1).isNull())
        dbserver::raiseApplicationError(20001, "Título a receber sem banco: não há nosso número a gerar!");
    const bool daConta = !c->value(3).isNull() && dbserver::toText(c->value(3), s.nls()) == "C";
    Value numero;
    if (daConta) {
        if (c->value(2).isNull())
            dbserver::raiseApplicationError(
                20001, "Título a receber sem conta corrente: não há nosso número a gerar!");
        Binds cb{{"CONTA", c->value(2)}};
        s.execute("UPDATE NIMBO_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = GREATEST(NVL(NUMERO_BOLETO, 0), "
                  "NVL(NOSSO_NUMERO_INI, 1) - 1) + 1 WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
                  cb);
        numero = s.scalar(
            "SELECT NUMERO_BOLETO FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA",
            cb);
    } else {
        Binds bb{{"BANCO", c->value(1)}};
        s.execute("UPDATE NIMBO_FIN.BANCO SET NUMERO_BOLETO = NVL(NUMERO_BOLETO, 0) + 1 WHERE CODIGO_BANCO = "
                  ":BANCO",
                  bb);
        numero = s.scalar("SELECT NUMERO_BOLETO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :BANCO", bb);
    }
    Binds tb{{"CHAVE", a[0]}, {"NUMERO", numero}};
    s.execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = TO_CHAR(:NUMERO) "
              "WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
              tb);
    return Value();
}

// Saturdays and Sundays move to the Monday after.
Value vencimentoProrrogado(Session&, Args& a)
{
    if (a[1].isNull()) return Value();
    double d = std::floor(a[1].toDouble());
    // day 0 (30/12/1899) was a Saturday
    const auto semana = [](double x) { return int(std::fmod(std::fmod(x, 7.0) + 7.0, 7.0)); };
    if (semana(d) == 0)
        d += 2;
    else if (semana(d) == 1)
        d += 1;
    return Value::date(d);
}

} // namespace

void registerPkgTituloReceber(Session& session)
{
    auto& r = session.routines();
    const std::string pkg = "NIMBO_FIN.PKG_TITULO_RECEBER.";
    const dbserver::Param chave{"P_SEQUENCIAL_TITULO_RECEBER", ParamMode::In, {}, ArgType::Number};
    const dbserver::Param data{"P_DATA", ParamMode::In, Value(), ArgType::Date};
    r.addFunction(pkg + "VALOR_LIQUIDADO", {chave, data}, [](Session& s, Args& a) {
        auto t = leTitulo(s, a[0]);
        return t ? Value(centavos(t->recebido)) : Value();
    });
    r.addFunction(pkg + "VALOR_ABERTO", {chave}, [](Session& s, Args& a) {
        auto t = leTitulo(s, a[0]);
        return t ? Value(aberto(*t)) : Value();
    });
    r.addFunction(pkg + "VALOR_ATUALIZADO", {chave, data}, [](Session& s, Args& a) {
        auto t = leTitulo(s, a[0]);
        return t ? Value(atualizado(*t, dia(s, a, 1))) : Value();
    });
    // No cancellation of a settlement is recorded in this ERP's stand-in.
    r.addFunction(pkg + "VALOR_CANCELADO", {chave},
                  [](Session& s, Args& a) { return leTitulo(s, a[0]) ? Value(0) : Value(); });
    r.addProcedure(pkg + "GERANOSSONUMERO", {chave}, geraNossoNumero);

    r.addFunction("NIMBO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                  {{"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number},
                   {"P_DATA", ParamMode::In, {}, ArgType::Date}},
                  vencimentoProrrogado);
}

} // namespace erp::packages
