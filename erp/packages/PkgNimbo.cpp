// NIMBO.PKG_NIMBO (the session's company and program, and the user's rights on it),
// NIMBO.PERMISSAO_EMPRESA and NIMBO.SET_NLS_PARAMETERS.

#include "erp/packages/PackagesInternal.h"

namespace erp::packages {

using dbserver::Args;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

// Package variables, one set per session as on the server.
const std::string kEmpresa = "NIMBO.PKG_NIMBO.EMPRESA";
const std::string kPrograma = "NIMBO.PKG_NIMBO.PROGRAMA";

Value stateOf(Session& s, const std::string& key)
{
    auto it = s.packageState().find(key);
    return it == s.packageState().end() ? Value() : it->second;
}

bool companyPermitted(Session& s, std::int64_t code)
{
    Binds b{{"CODIGO_EMPRESA", Value(code)}};
    return s.scalar("SELECT COUNT(*) FROM NIMBO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
                    b)
               .toDouble() > 0;
}

void setEmpresa(Session& s, const Value& arg)
{
    auto code = wholeNumber(s, arg, "Código de empresa");
    if (!code) {
        s.packageState().erase(kEmpresa);
        return;
    }
    Binds b{{"CODIGO_EMPRESA", Value(*code)}};
    if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA", b)
            .toDouble() == 0)
        dbserver::raiseApplicationError(20001, "Empresa " + std::to_string(*code) + " não cadastrada!");
    if (!companyPermitted(s, *code))
        dbserver::raiseApplicationError(20001, "O usuário " + s.user() +
                                                   " não tem permissão para a empresa " +
                                                   std::to_string(*code) + "!");
    s.packageState()[kEmpresa] = Value(*code);
}

// The denial flags of the session's user for a program: the program's own row, else the user's row
// for every program (0), else nothing is denied.
enum class Right
{
    Insert,
    Update,
    Delete
};

Value denied(Session& s, Right right, const Value& programArg)
{
    std::int64_t program = 0;
    if (auto p = wholeNumber(s, programArg, "Número de programa")) {
        program = *p;
    } else if (auto current = stateOf(s, kPrograma); !current.isNull()) {
        program = current.integer();
    }
    // The column comes from this fixed list, never from the caller.
    const char* sql = nullptr;
    switch (right) {
    case Right::Insert:
        sql = "SELECT NO_INSERT FROM NIMBO.PERMISSAO_PROGRAMA WHERE USUARIO = :USUARIO "
              "AND NUMERO_PROGRAMA IN (:PROGRAMA, 0) ORDER BY NUMERO_PROGRAMA DESC";
        break;
    case Right::Update:
        sql = "SELECT NO_UPDATE FROM NIMBO.PERMISSAO_PROGRAMA WHERE USUARIO = :USUARIO "
              "AND NUMERO_PROGRAMA IN (:PROGRAMA, 0) ORDER BY NUMERO_PROGRAMA DESC";
        break;
    case Right::Delete:
        sql = "SELECT NO_DELETE FROM NIMBO.PERMISSAO_PROGRAMA WHERE USUARIO = :USUARIO "
              "AND NUMERO_PROGRAMA IN (:PROGRAMA, 0) ORDER BY NUMERO_PROGRAMA DESC";
        break;
    }
    Binds b{{"USUARIO", Value(s.user())}, {"PROGRAMA", Value(program)}};
    Value v = s.scalar(sql, b);
    return Value(std::int64_t(v.toDouble() == 1 ? 1 : 0));
}

} // namespace

void registerPkgNimbo(Session& session)
{
    auto& r = session.routines();
    const std::string pkg = "NIMBO.PKG_NIMBO.";

    r.addProcedure(pkg + "SET_EMPRESA", {{"P_CODIGO_EMPRESA"}}, [](Session& s, Args& a) {
        setEmpresa(s, a[0]);
        return Value();
    });
    r.addFunction(pkg + "GET_EMPRESA", {}, [](Session& s, Args&) { return stateOf(s, kEmpresa); });

    // The program whose rights GET_NO_* answer: the host sets it for the screen it opens.
    r.addProcedure(pkg + "SET_PROGRAMA", {{"P_NUMERO_PROGRAMA"}}, [](Session& s, Args& a) {
        if (auto p = wholeNumber(s, a[0], "Número de programa"))
            s.packageState()[kPrograma] = Value(*p);
        else
            s.packageState().erase(kPrograma);
        return Value();
    });
    r.addFunction(pkg + "GET_PROGRAMA", {}, [](Session& s, Args&) { return stateOf(s, kPrograma); });

    const dbserver::Param program{"P_NUMERO_PROGRAMA", ParamMode::In, Value()};
    r.addFunction(pkg + "GET_NO_INSERT", {program},
                  [](Session& s, Args& a) { return denied(s, Right::Insert, a[0]); });
    r.addFunction(pkg + "GET_NO_UPDATE", {program},
                  [](Session& s, Args& a) { return denied(s, Right::Update, a[0]); });
    r.addFunction(pkg + "GET_NO_DELETE", {program},
                  [](Session& s, Args& a) { return denied(s, Right::Delete, a[0]); });

    // 1 for a company of the connected user, else 0 (also for NULL).
    r.addSqlFunction(
        "NIMBO.PERMISSAO_EMPRESA", {{"P_CODIGO_EMPRESA", ParamMode::In, {}, dbserver::ArgType::Number}},
        dbserver::ArgType::Number,
        "SELECT COUNT(*) FROM NIMBO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :P_CODIGO_EMPRESA");

    r.addProcedure("NIMBO.SET_NLS_PARAMETERS", {}, [](Session& s, Args&) {
        dbserver::Nls& nls = s.nls();
        nls.decimalSeparator = ',';
        nls.groupSeparator = '.';
        nls.dateFormat = "DD/MM/YYYY";
        nls.dateLanguage = "PORTUGUESE";
        return Value();
    });
}

} // namespace erp::packages
