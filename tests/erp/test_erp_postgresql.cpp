// The ERP's schema and demo database on the shared server, against the PostgreSQL server that
// scripts/test starts (skipped without one).

#include "ErpTestSupport.h"
#include "erp/demo/DemoDatabase.h"
#include "tests/support/dbserver/PgTestDatabase.h"

#include <gtest/gtest.h>

using namespace erptest;

namespace {

#define NEEDS_SERVER(db)                                                                                     \
    if (!(db).available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)"

std::string count(Session& s, const std::string& table)
{
    return text(s.scalar("SELECT COUNT(*) FROM " + table));
}

void expectRefused(Session& s, const std::string& ddl, const char* error)
{
    SCOPED_TRACE(ddl);
    try {
        s.execute(ddl);
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
    }
}

TEST(SchemaOnPostgreSql, LoadsIntoAFreshDatabaseOnceAndReadsAsOnTheFile)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    auto s = openErp(db.url);
    EXPECT_EQ(erp::schema::schemaVersion(*s), erp::schema::latestSchemaVersion());
    // a further load, and a session that loads it again, find nothing to do
    EXPECT_NO_THROW(erp::schema::loadSchema(*s));
    auto again = openErp(db.url);
    EXPECT_EQ(count(*again, "NIMBO.CONFIG_NIMBO"), "1");
    EXPECT_EQ(text(again->scalar("SELECT MASCARA_CNPJ FROM NIMBO.CONFIG_NIMBO")), "00.000.000/0000-00;0;_");
    for (const char* t :
         {"NIMBO.NIMBO_SESSION", "NIMBO.CLAUSULA_IN", "NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO",
          "NIMBO_VEN.VIAGEM_TRANSPORTADORA", "NIMBO_FRO.LANCAMENTO_DESPESA", "NIMBO_FIN.TITULO_PAGAR"})
        EXPECT_EQ(count(*again, t), "0") << t;
}

// A shared server's database whose schema the loader refuses is refused by the demo's builder too,
// and never dropped: it may hold an installation's data.
TEST(SchemaOnPostgreSql, ADatabaseOfAnotherSchemaIsRefusedAndKept)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    {
        auto s = openErp(db.url);
        s->execute("UPDATE NIMBO.PASSO_ESQUEMA SET SHA256 = 'antigo' WHERE VERSAO = 3");
        s->execute("INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (901, 'GUARDADO')");
    }
    try {
        erp::demo::buildDemoDatabase(db.url);
        ADD_FAILURE() << "built";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("O passo 3 do esquema"), std::string::npos) << e.what();
    }
    auto s = openErp(db.url, "NIMBO", false);
    EXPECT_THROW(erp::schema::loadSchema(*s), DatabaseError);
    EXPECT_EQ(text(s->scalar("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 901")), "GUARDADO");
}

// A global temporary table's rows are its session's: written, read, deleted and undone by it alone,
// gone when the session ends, also when another session later gets the same server process.
TEST(SchemaOnPostgreSql, TemporaryTablesHoldEachSessionsOwnRows)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    auto a = openErp(db.url);
    auto b = openErp(db.url, "NIMBO", false);
    a->execute("INSERT INTO NIMBO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    a->execute("INSERT INTO NIMBO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 11)");
    b->execute("INSERT INTO NIMBO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 20)");
    EXPECT_EQ(text(a->scalar("SELECT SUM(NUMERO) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 1")), "21");
    EXPECT_EQ(text(b->scalar("SELECT SUM(NUMERO) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 1")), "20");

    b->execute("DELETE FROM NIMBO.CLAUSULA_IN");
    EXPECT_EQ(count(*a, "NIMBO.CLAUSULA_IN"), "2");
    a->startTransaction();
    a->execute("UPDATE NIMBO.CLAUSULA_IN SET NUMERO = NUMERO + 1");
    a->execute("INSERT INTO NIMBO.NIMBO_SESSION (NAME, C_VALUE) VALUES ('COMPANY', 'A')");
    a->rollback();
    EXPECT_EQ(text(a->scalar("SELECT SUM(NUMERO) FROM NIMBO.CLAUSULA_IN")), "21");
    EXPECT_EQ(count(*a, "NIMBO.NIMBO_SESSION"), "0");

    // rows left by a server process that ended, or by an earlier session of this one's process
    a->execute("INSERT INTO NIMBO.NIMBO_SESSION (NAME, C_VALUE) VALUES ('COMPANY', 'A')");
    auto admin = dbtest::PgTestDatabase::engine(db.url);
    admin->exec("INSERT INTO nimbo.\"clausula_in$rows\" (ora_session, chave, numero) VALUES (-1, 9, 9)");
    admin->exec(
        "INSERT INTO nimbo.\"nimbo_session$rows\" (ora_session, name) SELECT pg_backend_pid(), 'OLD'");
    a.reset();
    auto c = openErp(db.url, "NIMBO", false);
    EXPECT_EQ(count(*c, "NIMBO.CLAUSULA_IN") + count(*c, "NIMBO.NIMBO_SESSION"), "00");
    auto left = admin->prepare("SELECT COUNT(*) FROM nimbo.\"clausula_in$rows\" WHERE ora_session = -1");
    ASSERT_TRUE(left->step());
    EXPECT_EQ(left->columnInteger(0), 0);
}

TEST(SchemaOnPostgreSql, TemporaryTablesRefuseWhatTheyCannotKeep)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    auto s = openErp(db.url, "NIMBO", false);
    const struct
    {
        const char* ddl;
        const char* error;
    } cases[] = {
        {"CREATE GLOBAL TEMPORARY TABLE NIMBO.T (N NUMBER) ON COMMIT DELETE ROWS", "ON COMMIT DELETE ROWS"},
        {"CREATE GLOBAL TEMPORARY TABLE NIMBO.T (N NUMBER PRIMARY KEY) ON COMMIT PRESERVE ROWS",
         "a key or constraint"},
        {"CREATE GLOBAL TEMPORARY TABLE T (N NUMBER) ON COMMIT PRESERVE ROWS", "SCHEMA.NAME"},
    };
    for (const auto& c : cases)
        expectRefused(*s, c.ddl, c.error);
    // nothing of a refused table stays behind
    EXPECT_EQ(text(s->scalar(
                  "SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE OWNER = 'NIMBO' AND TABLE_NAME LIKE 'T%'")),
              "0");
}

TEST(SchemaOnPostgreSql, TriggersRefuseWhatPostgreSqlCannotRun)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    auto s = openErp(db.url);
    const std::string head =
        "CREATE TRIGGER NIMBO_VEN.TG_X AFTER INSERT ON NIMBO_VEN.VIAGEM_TRANSPORTADORA FOR EACH ROW ";
    const struct
    {
        std::string ddl;
        const char* error;
    } cases[] = {
        {"CREATE TRIGGER NIMBO_VEN.TG_X AFTER INSERT ON NIMBO_VEN.VIAGEM_TRANSPORTADORA FOR EACH ROW "
         "WHEN (NEW.CODIGO_EMPRESA = 1) BEGIN DELETE FROM NIMBO.CLAUSULA_IN; END;",
         "WHEN condition"},
        {head + "BEGIN IF :NEW.CODIGO_EMPRESA = 1 THEN DELETE FROM NIMBO.CLAUSULA_IN; END IF; END;",
         "other than a list of INSERT, UPDATE and DELETE statements and refusals"},
        {head + "BEGIN IF :NEW.CODIGO_EMPRESA = 1 THEN RAISE_APPLICATION_ERROR(-20001, 'x'); "
                "ELSE RAISE_APPLICATION_ERROR(-20002, 'y'); END IF; END;",
         "other than a list of INSERT, UPDATE and DELETE statements and refusals"},
        {head + "DECLARE N NUMBER; BEGIN DELETE FROM NIMBO.CLAUSULA_IN; END;",
         "other than a list of INSERT, UPDATE and DELETE statements and refusals"},
        {head + "BEGIN DELETE FROM NIMBO.CLAUSULA_IN WHERE NUMERO = NIMBO.PKG_NIMBO.GET_EMPRESA; END;",
         "routines in a trigger"},
    };
    for (const auto& c : cases)
        expectRefused(*s, c.ddl, c.error);
}

// The demo database built on the server holds what the file's holds, and the trip's triggers run
// there as PostgreSQL's own: a stored trip has its expense entry, kept in step with the trip. Its
// sequences go on past the demo's keys, as on the file.
TEST(DemoOnPostgreSql, HoldsTheFilesRowsAndTheTripTriggersRunOnTheServer)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    erp::demo::buildDemoDatabase(db.url, testsupport::demoNow);
    auto file = openErp(":memory:", "NIMBO", true, testsupport::demoNow);
    erp::demo::addDemoData(*file);
    auto s = openErp(db.url, "NIMBO", false, testsupport::demoNow);
    for (const char* t :
         {"NIMBO_VEN.VIAGEM_TRANSPORTADORA", "NIMBO_FRO.LANCAMENTO_DESPESA", "NIMBO_FIN.TITULO_PAGAR",
          "NIMBO_FIN.TITULO_RECEBER", "NIMBO_FIS.EMPRESA", "NIMBO_FIN.BANCO"})
        EXPECT_EQ(count(*s, t), count(*file, t)) << t;
    EXPECT_NE(count(*s, "NIMBO_VEN.VIAGEM_TRANSPORTADORA"), "0");
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME IN ('MSANTOS', 'JFERREIRA')")),
              "2");
    // built once: a second build leaves it as it is
    EXPECT_NO_THROW(erp::demo::buildDemoDatabase(db.url, testsupport::demoNow));
    EXPECT_EQ(count(*s, "NIMBO_VEN.VIAGEM_TRANSPORTADORA"), count(*file, "NIMBO_VEN.VIAGEM_TRANSPORTADORA"));
    expectDemoSequencesPastKeys(*s);

    const std::string trip =
        text(s->scalar("SELECT MIN(ID_VIAGEM_TRANSPORTADORA) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE "
                       "DATA_FECHAMENTO_FRETE IS NULL"));
    const std::string truck = text(s->scalar(
        "SELECT MAX(CODIGO_VEICULO) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA <> " +
        trip));
    Binds b{{"ID", Value(std::int64_t(std::stoll(trip)))},
            {"VEICULO", Value(std::int64_t(std::stoll(truck)))}};
    s->execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET CODIGO_VEICULO = :VEICULO WHERE "
               "ID_VIAGEM_TRANSPORTADORA = :ID",
               b);
    EXPECT_EQ(text(s->scalar("SELECT CODIGO_EQUIPAMENTO FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE "
                             "ID_VIAGEM_TRANSPORTADORA = :ID",
                             b)),
              truck);
}

// The ERP's routines that are one query run inside PostgreSQL where a statement calls them with
// arguments read from rows: row by row they answer what the file's session answers, in the select
// list and in a condition, and called with known arguments as well.
TEST(QueryRoutinesOnPostgreSql, AnswerRowByRowAsOnTheFile)
{
    dbtest::PgTestDatabase db;
    NEEDS_SERVER(db);
    erp::demo::buildDemoDatabase(db.url, testsupport::demoNow);
    TempDbFile f;
    testsupport::copyDemoDatabase(f);
    auto file = openErp(f.path, "MSANTOS", false, testsupport::demoNow);
    auto server = openErp(db.url, "MSANTOS", false, testsupport::demoNow);
    const char* statements[] = {
        "SELECT CODIGO_EMPRESA, NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) FROM NIMBO_FIS.EMPRESA ORDER BY 1",
        "SELECT CODIGO_EMPRESA FROM NIMBO_FIS.EMPRESA WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 "
        "ORDER BY 1",
        "SELECT NIMBO.PERMISSAO_EMPRESA(1), NIMBO.PERMISSAO_EMPRESA(3), NIMBO.PERMISSAO_EMPRESA(NULL) FROM "
        "DUAL",
        "SELECT CODIGO_EQUIPAMENTO, SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO), 1, 100) "
        "FROM NIMBO_FRO.EQUIPAMENTO ORDER BY 1",
        "SELECT CODIGO_CONTA_CONTABIL, NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL), "
        "NIMBO_FIN.PROCURA_CONTA_EMPENHO(CONTA, CODIGO_EMPRESA, NULL) FROM NIMBO_FIS.CONTA_CONTABIL ORDER BY "
        "1",
        "SELECT ID_ADIANTAMENTO_FORNECEDOR, "
        "NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(ID_ADIANTAMENTO_FORNECEDOR) "
        "FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR ORDER BY 1",
        "SELECT SEQUENCIAL_TITULO_RECEBER, "
        "NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_NOMINAL(SEQUENCIAL_TITULO_RECEBER), "
        "NIMBO_FIN.VALOR_INDICE(CODIGO_INDICE, DATA_EMISSAO) FROM NIMBO_FIN.TITULO_RECEBER ORDER BY 1",
        "SELECT T.SEQUENCIAL_TITULO_PAGAR, NIMBO_FIN.DESCRICAO_TITULO(T.SEQUENCIAL_TITULO_PAGAR), "
        "NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), "
        "NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE), "
        "NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, T.DATA_VENCIMENTO + 40), "
        "NIMBO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO(T.SEQUENCIAL_TITULO_PAGAR) "
        "FROM NIMBO_FIN.TITULO_PAGAR T ORDER BY 1",
        // the instruction list's search: an instruction restricted to other users is left out
        "SELECT CODIGO_INSTRUCAO_COBRANCA FROM NIMBO_FIN.INSTRUCAO_COBRANCA WHERE VISIVEL_TITULO_RECEBER = 1 "
        "AND NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1 ORDER BY 1",
        "SELECT CODIGO_FORNECEDOR, NIMBO_MAT.SITUACAO_FORNECEDOR(CODIGO_FORNECEDOR) FROM "
        "NIMBO_MAT.FORNECEDOR "
        "WHERE NIMBO_MAT.SITUACAO_FORNECEDOR(CODIGO_FORNECEDOR) IS NOT NULL ORDER BY 1",
    };
    auto rows = [](Session& s, const char* sql) {
        Binds b{{"HOJE", Value::date(testsupport::demoNow())}};
        auto c = s.query(sql, b);
        std::string out;
        std::size_t n = 0;
        while (c->next()) {
            ++n;
            for (int i = 0; i < c->columnCount(); ++i)
                out += (i ? "|" : "") + text(c->value(i));
            out += "\n";
        }
        return std::to_string(n) + " rows\n" + out;
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        const std::string expected = rows(*file, sql);
        EXPECT_NE(expected, "0 rows\n");
        try {
            EXPECT_EQ(rows(*server, sql), expected);
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // a second session finds them made and calls them as they stand
    auto other = openErp(db.url, "JFERREIRA", false, testsupport::demoNow);
    auto fileOther = openErp(f.path, "JFERREIRA", false, testsupport::demoNow);
    EXPECT_EQ(rows(*other, statements[1]), rows(*fileOther, statements[1]));
    EXPECT_EQ(rows(*other, statements[8]), rows(*fileOther, statements[8]));
    EXPECT_NE(rows(*other, statements[8]), rows(*server, statements[8]));
}

} // namespace
