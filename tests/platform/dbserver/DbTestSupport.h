/*
 * Turns result values into plain strings, so that a test can compare a whole result set with
 * literal rows, and opens the sessions those results come from. openTestSession gives a session
 * its clock and routines but no tables; openFixture adds the schema on top. onBothEngines builds
 * the fixture anew for the embedded engine, but on the server it opens a copy of one that
 * pgFixture made earlier. ruleName and checkNotYet serve the parameterised suites: one names the
 * cases, the other turns known failures into skips.
 */
#pragma once
// A fresh in-memory session with a small schema of banks and receivable titles, a fixed clock, and
// a few server routines, for the dialect's tests.

#include "PgTestSupport.h"
#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbtest {

using namespace dbserver;

using testsupport::fixedNow;

// Integers and reals with the same value render alike, so expected rows need not know which type
// the engine returned. A null renders as NULL, just as the text 'NULL' would, and a blob shows
// only its size, not its content.
inline std::string render(const Value& v)
{
    char buf[64];
    switch (v.type()) {
    case ValueType::Null:
        return "NULL";
    case ValueType::Integer:
        return std::to_string(v.integer());
    case ValueType::Real:
        // Ten significant digits without trailing zeros: 100.50 gives 100.5 and 14.0 gives 14,
        // while 12345678901 turns into 1.23456789e+10.
        std::snprintf(buf, sizeof buf, "%.10g", v.real());
        return buf;
    case ValueType::Text:
        return v.text();
    case ValueType::Blob:
        return "BLOB(" + std::to_string(v.blob().bytes.size()) + ")";
    case ValueType::Date: {
        CivilTime c = civilFromDays(v.days());
        // The D: prefix keeps a real date apart from a text that merely looks like one.
        std::snprintf(buf, sizeof buf, "D:%02d/%02d/%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour,
                      c.minute, c.second);
        return buf;
    }
    }
    return "?";
}

using Rows = std::vector<std::vector<std::string>>;

// Reads the cursor to its end, so it can be used once per cursor; a result without rows gives an
// empty Rows.
inline Rows rowsOf(Cursor& c)
{
    Rows out;
    while (c.next()) {
        std::vector<std::string> r;
        for (int i = 0; i < c.columnCount(); ++i)
            r.push_back(render(c.value(i)));
        out.push_back(std::move(r));
    }
    return out;
}

// Routines are registered on one session, so every session that calls them needs this first.
// REGISTRA also needs the table LOG_TESTE, which kSchema creates and this function does not.
inline void addTestRoutines(Session& s)
{
    auto& r = s.routines();
    r.addFunction("NIMBO.PKG_TESTE.DOBRO", {{"X"}},
                  [](Session&, Args& a) { return a[0].isNull() ? Value() : Value(a[0].toDouble() * 2); });
    // Answers whether the argument reached the routine as a date, which makes the handling of the
    // declared parameter type visible in a result.
    r.addFunction("NIMBO.PKG_TESTE.EH_DATA", {{"P_DATA", ParamMode::In, std::nullopt, ArgType::Date}},
                  [](Session&, Args& a) { return Value(a[0].isDate() ? "sim" : "nao"); });
    r.addFunction("NIMBO.PKG_TESTE.CONSTANTE", {}, [](Session&, Args&) { return Value(7); });
    // Dates count in days, so adding 1 is the next day at the same time; the trailing
    // ArgType::Date declares the return type.
    r.addFunction(
        "NIMBO.PKG_TESTE.DIA_SEGUINTE", {{"P_DATA", ParamMode::In, std::nullopt, ArgType::Date}},
        [](Session&, Args& a) { return a[0].isNull() ? Value() : Value::date(a[0].toDouble() + 1); },
        ArgType::Date);
    // With B defaulting to 0, SOMA(5) is 5 and SOMA(5, 2) is 7.
    r.addFunction("NIMBO.PKG_TESTE.SOMA", {{"A"}, {"B", ParamMode::In, Value(0)}},
                  [](Session&, Args& a) { return Value(a[0].toDouble() + a[1].toDouble()); });
    // An overload of the same name with three required parameters. The extra 1000 shows which one
    // was picked: SOMA(1, 2, 3) gives 1006, not 6.
    r.addFunction("NIMBO.PKG_TESTE.SOMA", {{"A"}, {"B"}, {"C"}}, [](Session&, Args& a) {
        return Value(a[0].toDouble() + a[1].toDouble() + a[2].toDouble() + 1000);
    });
    // The return type is written out because the body has no return statement to deduce it from.
    r.addFunction("NIMBO.PKG_TESTE.FALHA", {},
                  [](Session&, Args&) -> Value { raiseApplicationError(20001, "Falha de teste"); });
    r.addProcedure("NIMBO.PKG_TESTE.DIVIDE", {{"P_A"}, {"P_B"}, {"P_Q", ParamMode::Out}},
                   [](Session&, Args& a) {
                       // Checked before the out parameter is assigned, so P_Q is left untouched
                       // when this raises.
                       if (a[1].toDouble() == 0) raiseApplicationError(20002, "Divisão por zero");
                       a[2] = Value(a[0].toDouble() / a[1].toDouble());
                       return Value();
                   });
    r.addProcedure("NIMBO.PKG_TESTE.REGISTRA", {{"P_TEXTO", ParamMode::In, Value("padrão")}},
                   [](Session& session, Args& a) {
                       // The insert goes through the calling session, and DATA is left to its
                       // column default.
                       Binds b{{"T", a[0]}};
                       session.execute("INSERT INTO NIMBO.LOG_TESTE (TEXTO) VALUES (:T)", b);
                       return Value();
                   });
    // NUMEROS(3) yields (1, 1), (2, 4), (3, 9). A fraction is cut off, and zero or less yields no
    // rows.
    r.addPipelined("NIMBO.PKG_TESTE.NUMEROS", {{"N"}}, {"N", "QUADRADO"}, [](Session&, const Args& a) {
        std::vector<std::vector<Value>> rows;
        for (std::int64_t i = 1; i <= std::int64_t(a[0].toDouble()); ++i)
            rows.push_back({Value(i), Value(i * i)});
        return rows;
    });
}

// Bank 3 has no title and title 2 has no bank, so inner and outer joins give different results.
// The sequence starts at 10, clear of the keys 1 and 2 inserted by hand.
inline const char* kSchema = R"(
CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3) PRIMARY KEY, NOME VARCHAR2(40 BYTE) NOT NULL);
CREATE TABLE NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER NUMBER PRIMARY KEY, CODIGO_BANCO NUMBER(3),
  VALOR NUMBER(15,2), DATA_VENCIMENTO DATE, HISTORICO VARCHAR2(100), DOCUMENTO BLOB);
CREATE TABLE NIMBO.LOG_TESTE (TEXTO VARCHAR2(100), DATA DATE DEFAULT SYSDATE);
CREATE SEQUENCE NIMBO_FIN.SQ_TITULO_RECEBER START WITH 10 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_FIN.BANCO VALUES (1, 'BANCO UM');
INSERT INTO NIMBO_FIN.BANCO VALUES (2, 'BANCO DOIS');
INSERT INTO NIMBO_FIN.BANCO VALUES (3, 'CAIXA');
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR, DATA_VENCIMENTO, HISTORICO)
  VALUES (1, 1, 100.5, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'Frete');
INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_BANCO, VALOR, DATA_VENCIMENTO, HISTORICO)
  VALUES (2, NULL, 200, TO_DATE('20/12/2026', 'DD/MM/YYYY'), NULL);
)";

inline std::unique_ptr<Session> openTestSession(const std::string& path = ":memory:")
{
    SessionOptions o;
    o.path = path;
    o.user = "NIMBO";
    auto s = Session::open(o);
    // A fixed clock keeps expected dates independent of the day the tests run.
    s->setClock(fixedNow);
    addTestRoutines(*s);
    return s;
}

// On the embedded engine by default; given a connection string, on the shared server.
inline std::unique_ptr<Session> openFixture(const std::string& path = ":memory:")
{
    auto s = openTestSession(path);
    // The script creates its tables without looking for existing ones, so the path must name a
    // database that does not have them yet.
    s->executeScript(kSchema);
    return s;
}

// The fixture on the PostgreSQL test server, made once per process: each test takes a copy of it
// (PgTestDatabase(pgFixture())); empty without a test server.
inline std::string pgFixture()
{
    // Static, so the database outlives this call and later copies can still be taken from it.
    static PgTestDatabase made;
    static const std::string name = [] {
        if (!made.available()) return std::string();
        // The returned session is dropped at the end of this statement, so none opened here is
        // still connected to the fixture when it is copied.
        openFixture(made.url);
        return made.name;
    }();
    return name;
}

// Runs a check on the embedded file and, with a test server, on the shared server.
inline void onBothEngines(const std::function<void(Session&, const char* engine)>& check)
{
    {
        auto s = openFixture();
        check(*s, "embedded");
    }
    if (pgFixture().empty()) return;
    // Declared before the session, so the session closes first and the database copy goes after
    // it.
    PgTestDatabase db(pgFixture());
    // The copy already holds the tables; openFixture would try to create them again.
    auto s = openTestSession(db.url);
    check(*s, "shared server");
}

// A parameterised case's test name, from its rule's text.
template <class C> std::string ruleName(const ::testing::TestParamInfo<C>& info)
{
    // Test names may hold only letters, digits and underscores. The index keeps them unique when
    // two rules differ just in replaced characters: "a+b" and "a-b" become a_b_0 and a_b_1.
    std::string n;
    for (const char* p = info.param.rule; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n + "_" + std::to_string(info.index);
}

// Runs a rule's check on the shared server where it is listed as not kept there yet (`why`): its
// failures make the test a skip that says why; a pass fails it, so that such lists only shrink.
template <class F> void checkNotYet(const char* why, F&& check)
{
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        try {
            check();
        } catch (const std::exception& e) {
            // Recorded while the reporter is still in place, so an exception counts as one more
            // captured failure instead of ending the test.
            ADD_FAILURE() << e.what();
        }
    }
    // By now the reporter is out of scope, so what is reported from here on reaches the real test
    // result.
    if (failures.size() == 0) {
        ADD_FAILURE() << "kept on PostgreSQL now: take it off the list";
        return;
    }
    GTEST_SKIP() << "not yet on PostgreSQL: " << why;
}

using testsupport::TempDbFile;

} // namespace dbtest
