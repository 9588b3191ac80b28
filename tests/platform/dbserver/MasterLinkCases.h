/*
 * Runs statements through a session that knows both databases, and looks at the outcome through a
 * second session opened directly on the master, which sees only what was committed there. The
 * first check expects kLocalSchema and kMasterSchema to be loaded already; the second loads its
 * own tables, and needs databases without them. Within each check the steps build on one another:
 * rows and sequence values left by one are expected by the next, so a statement added or moved
 * shifts the numbers after it.
 */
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

// The two sides differ where a mix-up would show: order 1 here against 900 on the master, a
// sequence from 1 against one from 500. SO_LOCAL exists only here and EMPRESA_MASTER only there,
// which the missing-table checks rely on. Both orders carry company 1, so they can be joined
// across the link.
inline const char* kLocalSchema = R"(
CREATE TABLE NIMBO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER, CLIENTE VARCHAR2(40));
CREATE TABLE NIMBO_VEN.SO_LOCAL (ID NUMBER);
CREATE SEQUENCE NIMBO_VEN.SQ_PEDIDO START WITH 1 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_VEN.PEDIDO VALUES (1, 1, 'CLIENTE LOCAL');
)";

// Gives the error code of the DatabaseError that `run` throws, or 0 when it throws nothing, so an
// unexpected success shows up as a mismatch. Other exceptions pass through.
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
    // Opened directly rather than by openTestSession, because the master's path must be in the
    // options when the session opens. This session therefore has neither the fixed clock nor the
    // test routines.
    SessionOptions o;
    o.path = localPath;
    o.masterPath = masterPath;
    auto s = Session::open(o);
    // An independent session on the master, used to tell what is really stored there from what the
    // linked session sees inside its own transaction.
    auto master = openTestSession(masterPath);
    auto scalar = [&](Session& on, const char* sql) { return render(on.scalar(sql)); };

    // reads through the link, by the table's alias and by its name; CHAR compares blank-padded there too
    EXPECT_EQ(scalar(*s, "SELECT E.NOME FROM NIMBO_VEN.EMPRESA_MASTER@MASTER E WHERE E.CODIGO_EMPRESA = 1"),
              "MATRIZ");
    EXPECT_EQ(scalar(*s, "SELECT EMPRESA_MASTER.NOME FROM NIMBO_VEN.EMPRESA_MASTER@MASTER"), "MATRIZ");
    // The link name is in lower case here and must still be recognised. SIGLA has exactly its
    // three characters, so no blank comes before the dot.
    EXPECT_EQ(scalar(*s, "SELECT SIGLA || '.' FROM NIMBO_VEN.EMPRESA_MASTER@master WHERE SIGLA = 'MTZ'"),
              "MTZ.");
    // a name on both sides: without the link the local table, with it the master's
    EXPECT_EQ(scalar(*s, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO"), "CLIENTE LOCAL");
    EXPECT_EQ(scalar(*s, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO@MASTER"), "CLIENTE MASTER");
    {
        // One statement reads PEDIDO from both sides under two aliases. Company 1 joins the local
        // order to MATRIZ and on to the master's order 900, so exactly one row comes out.
        auto c =
            s->query("SELECT P.CLIENTE, E.NOME, M.SEQUENCIAL_PEDIDO FROM NIMBO_VEN.PEDIDO P,"
                     " NIMBO_VEN.EMPRESA_MASTER@MASTER E, NIMBO_VEN.PEDIDO@MASTER M"
                     " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND M.CODIGO_EMPRESA = E.CODIGO_EMPRESA");
        EXPECT_EQ(rowsOf(*c), (Rows{{"CLIENTE LOCAL", "MATRIZ", "900"}}));
    }

    // a union of the master's rows under the screens' optional filter, read whole and as a grid reads
    {
        // The bind :s appears four times and takes one value; 0 switches the filter off, any other
        // value must match the order's key.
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
        // Both branches find order 900, and UNION folds the two into one row.
        EXPECT_EQ(rowsOf(*s->query(items, f)), (Rows{{"900"}}));
        EXPECT_EQ(rowsOf(*s->browse(items, f)), (Rows{{"900"}}));
        // No order has the key 901, so the filter now empties both branches.
        f.set("S", Value(901));
        EXPECT_EQ(rowsOf(*s->query(items, f)), Rows{});
    }

    // the master's sequence, not the local one of the same name
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL@MASTER FROM DUAL"), "500");
    // Each side keeps its own current value: drawing 1 here must not disturb the 500 drawn through
    // the link, as the two CURRVAL reads confirm. CURRVAL needs a NEXTVAL in the same session
    // first, so these lines cannot be reordered.
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "1");
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.CURRVAL@MASTER FROM DUAL"), "500");
    EXPECT_EQ(scalar(*s, "SELECT NIMBO_VEN.SQ_PEDIDO.CURRVAL FROM DUAL"), "1");
    // The master's own session goes on with 501, so the link advanced the real sequence and not a
    // copy of it.
    EXPECT_EQ(scalar(*master, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "501");
    // A link name that is not configured is an error of its own, 2019, rather than a missing
    // sequence.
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
    // With P = 1 the block copies the local order to the master under a new key, appends ' *' to
    // the client of order 900, and deletes the local order. It thus writes to both databases, and
    // both must follow the same commit or rollback.
    Binds b{{"P", Value(1)}};
    s->startTransaction();
    s->execute(copy, b);
    // Still inside the transaction, the session sees its own uncommitted copy on the master.
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER WHERE CLIENTE = 'CLIENTE LOCAL'"),
              "1");
    // One rollback has to undo both sides: the master is back to one order and the deleted local
    // order returns.
    s->rollback();
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO@MASTER"), "1");
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO"), "1");
    // Without the ' *', so the update made in the loop was undone as well as the insert.
    EXPECT_EQ(scalar(*master, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO"), "CLIENTE MASTER");

    s->startTransaction();
    // The same block again, this time kept. It draws the key 503.
    s->execute(copy, b);
    s->commit();
    {
        // Read by the master's own session, so the rows were truly committed there. The loop picks
        // only order 900, which is why the copy has no ' *'.
        auto c = master->query("SELECT SEQUENCIAL_PEDIDO, CLIENTE FROM NIMBO_VEN.PEDIDO ORDER BY 1");
        // the rolled-back copy drew 502: a sequence leaves gaps
        EXPECT_EQ(rowsOf(*c), (Rows{{"503", "CLIENTE LOCAL"}, {"900", "CLIENTE MASTER *"}}));
    }
    // The local delete was committed together with the master's insert.
    EXPECT_EQ(scalar(*s, "SELECT COUNT(*) FROM NIMBO_VEN.PEDIDO"), "0");
    EXPECT_EQ(scalar(*master, "SELECT NIMBO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), "504");
    // a statement that fails on the master undoes only itself there
    s->startTransaction();
    // Order 900 already exists, so the insert breaks the primary key, which is code 1.
    EXPECT_EQ(
        oraCodeOf([&] { s->execute("INSERT INTO NIMBO_VEN.PEDIDO@MASTER VALUES (900, 1, 'DE NOVO')"); }), 1);
    // PostgreSQL by itself refuses further statements in a transaction after an error, until a
    // rollback. That this update runs and is committed shows that the failed insert was undone
    // alone.
    s->execute("UPDATE NIMBO_VEN.PEDIDO@MASTER SET CLIENTE = 'DEPOIS' WHERE SEQUENCIAL_PEDIDO = 900");
    s->commit();
    EXPECT_EQ(scalar(*master, "SELECT CLIENTE FROM NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 900"),
              "DEPOIS");
    // Only the second local draw: CURRVAL does not advance the sequence, and both copies took
    // their keys from the master.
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
    // Still the single row from the schema: the insert of FILIAL, written without the link, did
    // not land on the master.
    EXPECT_EQ(scalar(*master, "SELECT COUNT(*) FROM NIMBO_VEN.EMPRESA_MASTER"), "1");
}

// The goods-return screens' statements through the link, as they stand in the program: a box copied
// from a local order to an order of the master with the master's key, the master's items marked
// shipped, a box moved between the master's orders; committed with the caller's transaction.
inline const char* kBoxesSchema = R"(
CREATE TABLE NIMBO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE NUMBER PRIMARY KEY, SEQUENCIAL_ITEM_PEDIDO NUMBER,
  ID_LOTE NUMBER, PESO NUMBER(15,3), NUMERO_CAIXA VARCHAR2(20), DATA_PRODUCAO DATE, SEQUENCIAL_PRODUTO NUMBER,
  QUANTIDADE NUMBER, DATA_MOVIMENTACAO DATE, PESO_EMBALAGEM NUMBER(15,3), DISTRIBUIDO NUMBER(1),
  ID_LOTE_VALIDADE NUMBER, ID_ITEM_PRATELEIRA NUMBER, CODIGO_ALMOXARIFADO NUMBER, SEQUENCIAL_CONTA_CORRENTE NUMBER,
  DATA_DEVOLUCAO DATE, ID_ITEM_RECEPCAO_PRODUTO NUMBER, ID_ITEM_SAIDA_PRODUTO NUMBER,
  CONTA_CORRENTE_CANCELADA NUMBER(1), LIBERADO NUMBER(1), USUARIO_CRIACAO VARCHAR2(30));
CREATE TABLE NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO NUMBER PRIMARY KEY, SEQUENCIAL_PEDIDO NUMBER,
  SEQUENCIAL_PRODUTO NUMBER, EXPEDIDO NUMBER(1) DEFAULT 0);
CREATE TABLE NIMBO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO NUMBER, SEQUENCIAL_PRODUTO_FILHO NUMBER);
CREATE TABLE NIMBO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER PRIMARY KEY, CODIGO_CLIENTE NUMBER, CODIGO_EMPRESA NUMBER,
  SITUACAO CHAR(1));
CREATE TABLE NIMBO_FIN.CLIENTE (CODIGO_CLIENTE NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60));
CREATE TABLE NIMBO.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER);
)";

// Both databases must be without these tables, since kBoxesSchema is run on each of them. It
// defines PEDIDO with other columns than kMasterSchema does, so the two checks cannot share a
// database.
inline void checkGoodsReturnThroughTheLink(const std::string& localPath, const std::string& masterPath)
{
    // The routines do nothing; what counts is that the calls are resolved, with the link and
    // without it, and that the block around them runs.
    auto noop = [](Session&, Args&) { return Value(); };
    // Takes the session over and hands it back with the routines added. Only the linked session
    // gets them, so the calls written with @MASTER have to work with what is registered here.
    auto withRoutines = [&](std::unique_ptr<Session> s) {
        auto& r = s->routines();
        r.addProcedure("NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE", {}, noop);
        r.addProcedure("NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE", {}, noop);
        r.addProcedure("NIMBO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO", {{"P_ID"}}, noop);
        r.addProcedure("NIMBO_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO", {{"P_SEQ"}}, noop);
        return s;
    };
    {
        // The block closes this session before the linked one is opened; the same goes for the
        // local one below.
        auto m = openTestSession(masterPath);
        m->executeScript(kBoxesSchema);
        // Order 200 is open for the test and 201 is in state F. Item 20 holds product 70, which is
        // composed of product 77, and item 21 holds product 71. Box keys start at 5000, so a key
        // drawn on the wrong side would stand out.
        m->executeScript(R"(
CREATE SEQUENCE NIMBO_VEN.SQ_ITEM_PEDIDO_LOTE START WITH 5000 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_FIN.CLIENTE VALUES (5, 'CLIENTE DA MATRIZ');
INSERT INTO NIMBO_VEN.PEDIDO VALUES (200, 5, 1, 'A');
INSERT INTO NIMBO_VEN.PEDIDO VALUES (201, 5, 1, 'F');
INSERT INTO NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (20, 200, 70);
INSERT INTO NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (21, 200, 71);
INSERT INTO NIMBO_VEN.COMPOSICAO VALUES (70, 77);
)");
    }
    {
        auto l = openTestSession(localPath);
        l->executeScript(kBoxesSchema);
        // Box 10 holds product 77 and starts with LIBERADO 0, so that the 1 written by the copy
        // can be told apart. The row (2, 20) in CLAUSULA_IN names item 20 of the master, and the
        // master's own table of that name stays empty.
        l->executeScript(R"(
CREATE SEQUENCE NIMBO_VEN.SQ_ITEM_PEDIDO_LOTE START WITH 1 INCREMENT BY 1 NOCACHE;
INSERT INTO NIMBO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (1, 100, 77);
INSERT INTO NIMBO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, PESO, NUMERO_CAIXA,
  DATA_PRODUCAO, SEQUENCIAL_PRODUTO, QUANTIDADE, LIBERADO)
  VALUES (10, 1, 12.5, 'CX-10', TO_DATE('01/12/2026', 'DD/MM/YYYY'), 77, 3, 0);
INSERT INTO NIMBO.CLAUSULA_IN VALUES (2, 20);
)");
    }
    SessionOptions o;
    o.path = localPath;
    o.masterPath = masterPath;
    auto s = withRoutines(Session::open(o));

    // Order 200 has state A and passes the filter; 201, with state F, would not.
    Binds order{{"SEQUENCIAL_PEDIDO", Value(200)}};
    EXPECT_EQ(
        rowsOf(*s->query(
            R"(SELECT /*PRG #6174*/ c.razao_social, p.codigo_empresa FROM nimbo_ven.pedido@MASTER p, nimbo_fin.cliente@MASTER c
 WHERE p.codigo_cliente = c.codigo_cliente
   AND p.sequencial_pedido = :sequencial_pedido
   AND p.situacao NOT IN ('F', 'C'))",
            order)),
        (Rows{{"CLIENTE DA MATRIZ", "1"}}));
    // Product 77 is not itself on order 200, whose items hold 70 and 71, so the first branch finds
    // nothing. The second goes through COMPOSICAO from 70 to 77 and finds item 20. The item bind
    // of 0 switches that filter off.
    Binds items{{"SEQUENCIAL_PEDIDO", Value(200)},
                {"SEQUENCIAL_PRODUTO_EXPEDIDO", Value(77)},
                {"SEQUENCIAL_ITEM_PEDIDO", Value(0)}};
    EXPECT_EQ(rowsOf(*s->query(R"(SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido@MASTER ip
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND ip.sequencial_produto = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
UNION
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido@MASTER ip, nimbo_ven.composicao@MASTER c
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND c.sequencial_produto = ip.sequencial_produto
   AND c.sequencial_produto_filho = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido)))",
                               items)),
              (Rows{{"20"}}));

    // One transaction spans both blocks below, so the copy, the local delete and the shipped mark
    // are committed together.
    s->startTransaction();
    Binds box{{"ID_ITEM_PEDIDO_LOTE", Value(10)}, {"SEQ_ITEM_PEDIDO_DESTINO", Value(20)}};
    // The select fills the columns by position: five NULLs from the current account to its
    // cancelled flag, then 1 for LIBERADO and the session's user. The insert must come before the
    // delete, which removes the row it reads. The handler switches replication mode off on both
    // sides before raising again, so an error does not leave it on.
    s->execute(R"(BEGIN
BEGIN
NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE;
NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;
INSERT INTO nimbo_ven.item_pedido_lote@MASTER
  (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa, data_producao, sequencial_produto,
   quantidade, data_movimentacao, peso_embalagem, distribuido, id_lote_validade, id_item_prateleira,
   codigo_almoxarifado, sequencial_conta_corrente, data_devolucao, id_item_recepcao_produto, id_item_saida_produto,
   conta_corrente_cancelada, liberado, usuario_criacao)
SELECT nimbo_ven.sq_item_pedido_lote.nextval@MASTER, :seq_item_pedido_destino, id_lote, peso, numero_caixa,
       data_producao, sequencial_produto, quantidade, data_movimentacao, peso_embalagem, distribuido, id_lote_validade,
       id_item_prateleira, codigo_almoxarifado, NULL, NULL, NULL, NULL, NULL, 1, user
  FROM nimbo_ven.item_pedido_lote
 WHERE id_item_pedido_lote = :id_item_pedido_lote;
DELETE FROM nimbo_ven.item_pedido_lote WHERE id_item_pedido_lote = :id_item_pedido_lote;
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE;
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
EXCEPTION WHEN OTHERS THEN
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE;
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
RAISE;
END;
END;)",
               box);
    // The loop reads the master's items but takes its list from the local CLAUSULA_IN, named
    // without the link. Were the list read on the master, it would be empty and no item would be
    // marked.
    s->execute(R"(BEGIN
for reg in (select sequencial_item_pedido
from nimbo_ven.item_pedido@MASTER
where sequencial_item_pedido in (select distinct numero from nimbo.clausula_in where chave = 2) )
loop
update nimbo_ven.item_pedido@MASTER set expedido = 1 where sequencial_item_pedido = reg.sequencial_item_pedido;
nimbo_ven.pkg_item_pedido_lote.atualiza_item_pedido@MASTER(reg.sequencial_item_pedido);
end loop;
END;)");
    s->commit();

    auto m = openTestSession(masterPath);
    // The key 5000 comes from the master's sequence and item 20 from the bind, while box number,
    // weight, quantity and date are carried over from the local box. A date lost or shifted on the
    // way would show in the formatted text.
    EXPECT_EQ(
        rowsOf(*m->query("SELECT ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, NUMERO_CAIXA, PESO, QUANTIDADE,"
                         " TO_CHAR(DATA_PRODUCAO, 'DD/MM/YYYY'), LIBERADO, USUARIO_CRIACAO"
                         " FROM NIMBO_VEN.ITEM_PEDIDO_LOTE")),
        (Rows{{"5000", "20", "CX-10", "12.5", "3", "01/12/2026", "1", "NIMBO"}}));
    // The column defaults to 0, so the 1 can only come from the loop.
    EXPECT_EQ(
        render(m->scalar("SELECT EXPEDIDO FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 20")),
        "1");
    // The box was moved, not duplicated: its local row is gone.
    EXPECT_EQ(render(s->scalar("SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO_LOTE")), "0");

    // between two orders of the master
    box.set("ID_ITEM_PEDIDO_LOTE", Value(5000)).set("SEQ_ITEM_PEDIDO_DESTINO", Value(21));
    s->startTransaction();
    // Box 5000 goes from item 20 to item 21 in place, keeping its key, and no local table is
    // touched. One call writes the link in lower case. As before, the handler ends replication
    // mode before raising again.
    s->execute(R"(BEGIN
BEGIN
NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;
UPDATE nimbo_ven.item_pedido_lote@MASTER SET sequencial_item_pedido = :seq_item_pedido_destino WHERE id_item_pedido_lote = :id_item_pedido_lote;
nimbo_ven.pkg_item_pedido_lote.atualiza_consist_item_recepcao@master(:id_item_pedido_lote);
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
EXCEPTION WHEN OTHERS THEN
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
RAISE;
END;
END;)",
               box);
    s->commit();
    // The table holds a single box, so no filter is needed. This session was opened before the
    // second commit and must still see its result.
    EXPECT_EQ(render(m->scalar("SELECT SEQUENCIAL_ITEM_PEDIDO FROM NIMBO_VEN.ITEM_PEDIDO_LOTE")), "21");
}

} // namespace dbtest
