#pragma once
// The database link @MASTER between two databases of one engine (two files, or two databases of the
// test server): the same statements, and the same answers, on both engines.

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dbtest {

// The master's tables and sequence; the local database holds a table of the same name, a table of
// its own, and a sequence of the same name that starts elsewhere.
inline const char* kMasterSchema = R"(
CREATE TABLE NIMBO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER, CLIENTE VARCHAR2(40));
CREATE TABLE NIMBO_VEN.EMPRESA_MASTER (CODIGO_EMPRESA NUMBER PRIMARY KEY, NOME VARCHAR2(20), SIGLA CHAR(3));
CREATE SEQUENCE NIMBO_VEN.SQ_PEDIDO START WITH 500 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_VEN.PEDIDO VALUES (900, 1, 'CLIENTE MASTER');
INSERT INTO NIMBO_VEN.EMPRESA_MASTER VALUES (1, 'MATRIZ', 'MTZ');
)";

inline const char* kLocalSchema = R"(
CREATE TABLE NIMBO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER, CLIENTE VARCHAR2(40));
CREATE TABLE NIMBO_VEN.SO_LOCAL (ID NUMBER);
CREATE SEQUENCE NIMBO_VEN.SQ_PEDIDO START WITH 1 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_VEN.PEDIDO VALUES (1, 1, 'CLIENTE LOCAL');
)";

inline int oraCodeOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DatabaseError& e) {
        return e.code();
    }
    return 0;
}

// `localPath` and `masterPath` hold their schemas already.
inline void checkMasterDatabaseLink(const std::string& localPath, const std::string& masterPath)
{
    SessionOptions o;
    o.path = localPath;
    o.masterPath = masterPath;
    auto s = Session::open(o);
    auto master = openTestSession(masterPath);
    auto scalar = [&](Session& on, const char* sql) { return render(on.scalar(sql)); };

    // reads through the link, by the table's alias and by its name; CHAR compares blank-padded there too
    EXPECT_EQ(scalar(*s, "SELECT E.NOME FROM NIMBO_VEN.EMPRESA_MASTER@MASTER E WHERE E.CODIGO_EMPRESA = 1"),
              "MATRIZ");
    EXPECT_EQ(scalar(*s, "SELECT EMPRESA_MASTER.NOME FROM NIMBO_VEN.EMPRESA_MASTER@MASTER"), "MATRIZ");
    EXPECT_EQ(scalar(*s, "SELECT SIGLA || '.' FROM NIMBO_VEN.EMPRESA_MASTER@master WHERE SIGLA = 'MTZ'"),
              "MTZ.");
    // a name on both sides: without the link the local table, with it the master's
    EXPECT_EQ(scalar(*s, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO"), "CLIENTE LOCAL");
    EXPECT_EQ(scalar(*s, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO@MASTER"), "CLIENTE MASTER");
    {
        auto c =
            s->query("SELECT P.CLIENTE, E.NOME, M.SEQUENCIAL_PEDIDO FROM NIMBO_VEN.PEDIDO P,"
                     " NIMBO_VEN.EMPRESA_MASTER@MASTER E, NIMBO_VEN.PEDIDO@MASTER M"
                     " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND M.CODIGO_EMPRESA = E.CODIGO_EMPRESA");
        EXPECT_EQ(rowsOf(*c), (Rows{{"CLIENTE LOCAL", "MATRIZ", "900"}}));
    }

    // a union of the master's rows under the screens' optional filter, read whole and as a grid reads
    {
        const char* items = R"(SELECT p.sequencial_pedido
  FROM nimbo_ven.pedido@MASTER p
 WHERE p.codigo_empresa = :e
   AND ((:s = 0) or (p.sequencial_pedido = :s))
UNION
SELECT p.sequencial_pedido
  FROM nimbo_ven.pedido@MASTER p, nimbo_ven.empresa_master@MASTER e
 WHERE e.codigo_empresa = p.codigo_empresa
   AND ((:s = 0) or (p.sequencial_pedido = :s)))";
        Binds f{{"E", Value(1)}, {"S", Value(0)}};
        EXPECT_EQ(rowsOf(*s->query(items, f)), (Rows{{"900"}}));
        EXPECT_EQ(rowsOf(*s->browse(items, f)), (Rows{{"900"}}));
        f.set("S", Value(901));
        EXPECT_EQ(rowsOf(*s->query(items, f)), Rows{});
    }

    // the master's sequence, not the local one of the same name
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL@MASTER FROM DUAL"), "500");
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "1");
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.CURRVAL@MASTER FROM DUAL"), "500");
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"), "1");
    EXPECT_EQ(scalar(*master, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "501");
    EXPECT_EQ(oraCodeOf([&] { s->scalar("SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL@OUTRO FROM DUAL"); }), 2019);

    // a box copied to the master with the master's key, inside the caller's transaction: rolled back
    // it is nowhere, committed it is there for the master's own sessions
    const char* copy = R"(
BEGIN
INSERT INTO nimbo_ven.pedido@MASTER (sequencial_pedido, codigo_empresa, cliente)
SELECT nimbo_ven.sq_pedido.nextval@MASTER, codigo_empresa, cliente
  FROM nimbo_ven.pedido
 WHERE sequencial_pedido = :p;
FOR reg IN (SELECT sequencial_pedido FROM nimbo_ven.pedido@MASTER WHERE sequencial_pedido = 900) LOOP
UPDATE nimbo_ven.pedido@MASTER SET cliente = cliente || ' *' WHERE sequencial_pedido = reg.sequencial_pedido;
END LOOP;
DELETE FROM nimbo_ven.pedido WHERE sequencial_pedido = :p;
END;)";
    Binds b{{"P", Value(1)}};
    s->startTransaction();
    s->execute(copy, b);
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER WHERE CLIENTE = 'CLIENTE LOCAL'"),
              "1");
    s->rollback();
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER"), "1");
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO"), "1");
    EXPECT_EQ(scalar(*master, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO"), "CLIENTE MASTER");

    s->startTransaction();
    s->execute(copy, b);
    s->commit();
    {
        auto c = master->query("SELECT SEQUENCIAL_PEDIDO, CLIENTE FROM NIMBO_VEN.PEDIDO ORDER BY 1");
        // the rolled-back copy drew 502: a sequence leaves gaps
        EXPECT_EQ(rowsOf(*c), (Rows{{"503", "CLIENTE LOCAL"}, {"900", "CLIENTE MASTER *"}}));
    }
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO"), "0");
    EXPECT_EQ(scalar(*master, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "504");
    // a statement that fails on the master undoes only itself there
    s->startTransaction();
    EXPECT_EQ(
        oraCodeOf([&] { s->execute("INSERT INTO NIMBO_VEN.PEDIDO@MASTER VALUES (900, 1, 'DE NOVO')"); }), 1);
    s->execute("UPDATE NIMBO_VEN.PEDIDO@MASTER SET CLIENTE = 'DEPOIS' WHERE SEQUENCIAL_PEDIDO = 900");
    s->commit();
    EXPECT_EQ(scalar(*master, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 900"),
              "DEPOIS");
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "2");

    // a name without the link never reaches the master, nor one with it the local database
    for (const char* sql : {
             "SELECT COUNT(*) FROM NIMBO_VEN.EMPRESA_MASTER",
             "SELECT NOME FROM NIMBO_VEN.EMPRESA_MASTER WHERE CODIGO_EMPRESA = 1",
             "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER P, NIMBO_VEN.EMPRESA_MASTER E"
             " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
             "INSERT INTO NIMBO_VEN.EMPRESA_MASTER (CODIGO_EMPRESA, NOME) VALUES (2, 'FILIAL')",
             "UPDATE NIMBO_VEN.EMPRESA_MASTER SET NOME = 'X'",
             "SELECT COUNT(*) FROM NIMBO_VEN.SO_LOCAL@MASTER",
             "INSERT INTO NIMBO_VEN.SO_LOCAL@MASTER (ID) VALUES (1)",
         })
        EXPECT_EQ(oraCodeOf([&] { s->execute(sql); }), 942) << sql;
    EXPECT_EQ(scalar(*master, "SELECT COUNT(*) FROM NIMBO_VEN.EMPRESA_MASTER"), "1");
}

} // namespace dbtest
