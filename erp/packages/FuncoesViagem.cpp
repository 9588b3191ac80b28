// The small server functions that the trip screens read in their statements:
// NIMBO_FRO.DESCRICAO_EQUIPAMENTO, NIMBO_MAT.GERAR_NUMERO_CTE, NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS,
// and the compensated values of supplier advances (NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO,
// NIMBO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO), with the gross received value of a
// reimbursing receivable (NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_NOMINAL).

#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

std::string textOf(Session& s, const Value& v)
{
    return v.isNull() ? std::string() : dbserver::toText(v, s.nls());
}

// The equipment's own description when it has one, else its make and model (its type when it has
// no model) and its model year. NULL for an unknown code.
Value descricaoEquipamento(Session& s, const Value& code)
{
    auto codigo = wholeNumber(s, code, "Código de equipamento");
    if (!codigo) return Value();
    Binds b{{"CODIGO", Value(*codigo)}};
    auto c = s.query(
        "SELECT E.DESCRICAO, M.DESCRICAO, MO.DESCRICAO, T.DESCRICAO, E.ANO_MODELO "
        "FROM NIMBO_FRO.EQUIPAMENTO E, NIMBO_FRO.TIPO_EQUIPAMENTO T, NIMBO_FRO.MODELO_EQUIPAMENTO MO, "
        "NIMBO_FRO.MARCA_EQUIPAMENTO M "
        "WHERE E.CODIGO_EQUIPAMENTO = :CODIGO AND T.CODIGO_TIPO_EQUIPAMENTO(+) = E.CODIGO_TIPO_EQUIPAMENTO "
        "AND MO.CODIGO_MODELO(+) = E.CODIGO_MODELO AND M.CODIGO_MARCA(+) = MO.CODIGO_MARCA",
        b);
    if (!c->next()) return Value();
    std::string own = textOf(s, c->value(0));
    if (!own.empty()) return Value(own);
    std::string d =
        c->isNull(2) ? textOf(s, c->value(3)) : textOf(s, c->value(1)) + " " + textOf(s, c->value(2));
    if (!c->isNull(4)) d += " " + textOf(s, c->value(4));
    return Value(d);
}

} // namespace

void registerTripFunctions(Session& session)
{
    auto& r = session.routines();
    r.addFunction("NIMBO_FRO.DESCRICAO_EQUIPAMENTO",
                  {{"P_CODIGO_EQUIPAMENTO", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) { return descricaoEquipamento(s, a[0]); });

    // The next number of a company's electronic freight documents: one past its highest.
    r.addFunction("NIMBO_MAT.GERAR_NUMERO_CTE", {{"P_CODIGO_EMPRESA", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"EMPRESA", a[0]}};
                      return s.scalar("SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM NIMBO_PEC.FRETE_CTRC "
                                      "WHERE CODIGO_EMPRESA = :EMPRESA",
                                      b);
                  });

    // 1 when the account has accounts under it (it takes no postings), else 0.
    r.addFunction("NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS",
                  {{"P_CODIGO_CONTA_CONTABIL", ParamMode::In, {}, ArgType::Number}}, [](Session& s, Args& a) {
                      Binds b{{"CONTA", a[0]}};
                      Value n = s.scalar(
                          "SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :CONTA", b);
                      return Value(std::int64_t(n.toDouble() > 0 ? 1 : 0));
                  });

    // What the supplier has paid back of an advance through its reimbursing receivable titles; 0 when
    // nothing.
    r.addFunction("NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO",
                  {{"P_ID_ADIANTAMENTO_FORNECEDOR", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"ID", a[0]}};
                      return s.scalar(
                          "SELECT NVL(SUM(T.VALOR_RECEBIDO), 0) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO R, "
                          "NIMBO_FIN.TITULO_RECEBER T WHERE R.ID_ADIANTAMENTO_FORNECEDOR = :ID "
                          "AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
                          b);
                  });

    // What a receivable title has received, before its discounts and additions; 0 when nothing.
    r.addFunction("NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_NOMINAL",
                  {{"P_SEQUENCIAL_TITULO_RECEBER", ParamMode::In, {}, ArgType::Number}},
                  [](Session& s, Args& a) {
                      Binds b{{"TITULO", a[0]}};
                      return s.scalar("SELECT NVL(MAX(VALOR_RECEBIDO), 0) FROM NIMBO_FIN.TITULO_RECEBER "
                                      "WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO",
                                      b);
                  });

    // What an advance's payable has paid of other payables through the advance compensation; 0 when
    // nothing.
    r.addFunction(
        "NIMBO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
        {{"P_SEQUENCIAL_TITULO_PAGAR", ParamMode::In, {}, ArgType::Number}}, [](Session& s, Args& a) {
            Binds b{{"TITULO", a[0]}};
            return s.scalar("SELECT NVL(SUM(VALOR_PAGO), 0) FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO "
                            "WHERE SEQUENCIAL_TITULO_ADIANTAMENTO = :TITULO",
                            b);
        });
}

} // namespace erp::packages
