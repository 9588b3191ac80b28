// The schema loader and the tables as the screens read them.

#include "ErpTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

using namespace erptest;

namespace {

// Each table with the columns that the screens name; a misspelt or missing column fails here first.
struct TableColumns
{
    const char* table;
    // Pasted as it stands between SELECT and FROM, so it must be a valid select list, with a comma
    // between names and none at the end.
    const char* columns;
};

// Table and column names are spelt here in upper, lower and mixed case, and the lookup has to
// accept them all. Where a list runs over several literals the compiler joins them, so each piece
// but the last must end in a comma and a space.
const TableColumns kTables[] = {
    {"nimbo.nimbo_session", "name, c_value, n_value"},
    {"NIMBO.CLAUSULA_IN", "CHAVE, NUMERO, DATA, CARACTER"},
    {"NIMBO_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO, RAMO_ATIVIDADE, CGC, TIPO_PESSOA, "
                          "INSCRICAO_ESTADUAL, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONE, FAX, "
                          "CODIGO_INDICE, CODIGO_HISTORICO_RECEBIMENTO"},
    {"NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO",
     "CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"},
    {"NIMBO.EMPRESAS_PERMITIDAS", "CODIGO_EMPRESA"},
    {"NIMBO.PERMISSAO_PROGRAMA", "USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE"},
    {"NIMBO.USUARIO_EMPRESA", "USUARIO, CODIGO_EMPRESA"},
    {"NIMBO.MENSAGEM_ERRO", "CODIGO_ERRO, NOME_RESTRICAO, MENSAGEM"},
    {"NIMBO.CONFIG_NIMBO",
     "gera_doc_sequencial_bancario, utiliza_empresa_local, plano_contas_unificado, utiliza_leitor_cheque, "
     "utiliza_academico, UTILIZA_EMITENTE_TITULO, moeda_nacional, moeda_estrangeira1, moeda_estrangeira2, "
     "conta_moeda_internacional, utiliza_replicacao_dados, conta_corrente_titulo_receber, "
     "calculo_faturamento, "
     "calculo_mora, calculo_multa, Recibo_Titulo_Pagar, IMPRIME_RECIBO_PAGAR, APROVACAO_PAGAMENTO, "
     "validar_cnpj_cpf, MASCARA_CNPJ, MASCARA_CPF, codigo_cooperativa, controla_lucro_perda, "
     "FILTRA_AGENTE_TITULO_RECEBER, Data_Sistema_Custo_NE, imprime_ctrc, gerar_titulo_frete_ctrc, "
     "controla_numeracao_pedido, LIMITE_ITENS_PEDIDO, UTILIZA_TABELA_PRECO, valor_unitario_tabela_preco, "
     "condicao_pagamento_vista"},
    // the supplier's PIX key, the favoured party's account and the line an electronic payment pays
    {"NIMBO_MAT.FORNECEDOR", "CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR, "
                             "DIGITO_CONTA_CORRENTE, TIPO_CHAVE, CHAVE_PIX"},
    {"NIMBO_FIN.CONTA_CORRENTE_ENTIDADE", "ID_ENTIDADE, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, "
                                          "DIGITO_CONTA, ATIVA, ID_ENTIDADE_FAVORECIDO"},
    {"NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO", "SEQUENCIAL_TITULO_PAGAR, RETORNO, ID_TITULO_PAGAR_MODALIDADE"},
};

TEST(Schema, EveryTableHasTheColumnsTheScreensRead)
{
    auto s = openErp();
    // openErp without further arguments gives a session whose schema is already loaded. Checking
    // the version first tells a load that stopped early from a table that lacks a column.
    EXPECT_EQ(erp::schema::schemaVersion(*s), erp::schema::latestSchemaVersion());
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.table);
        // Only the query call itself is checked and no row is fetched, so a table that is still
        // empty passes as well as a filled one. Since this is an EXPECT, one bad table doesn't
        // stop the rest from being tried, and the trace above names the table that failed.
        EXPECT_NO_THROW(s->query(std::string("SELECT ") + t.columns + " FROM " + t.table));
    }
}

TEST(Schema, TheConfigurationHasOneRowFromTheStart)
{
    auto s = openErp();
    // FormataNumeroTitulo uses the table in place of DUAL.
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM nimbo.config_nimbo")), "1");
    EXPECT_EQ(text(s->scalar("SELECT MASCARA_CNPJ FROM NIMBO.CONFIG_NIMBO")), "00.000.000/0000-00;0;_");
    // A primary key alone would let in a second row under a code not yet used. With both 2 and 1
    // tried, at least one differs from the code of the row already there, so both can fail only if
    // a further row is refused whatever its code.
    EXPECT_THROW(s->execute("INSERT INTO NIMBO.CONFIG_NIMBO (CODIGO_CONFIGURACAO) VALUES (2)"),
                 DatabaseError);
    EXPECT_THROW(s->execute("INSERT INTO NIMBO.CONFIG_NIMBO (CODIGO_CONFIGURACAO) VALUES (1)"),
                 DatabaseError);
    // a name that is no column fails with the server's error
    try {
        s->query("SELECT NAO_EXISTE FROM NIMBO.CONFIG_NIMBO");
        // FAIL returns from the test, so anything added after this block would not run if the
        // query were accepted.
        FAIL();
    } catch (const DatabaseError& e) {
        // 904 is Oracle's number for an invalid identifier (ORA-00904).
        EXPECT_EQ(e.code(), 904) << e.what();
    }
}

TEST(Schema, LoadingAgainAppliesNothingTwice)
{
    TempDbFile f("schema_twice");
    auto s = openErp(f.path);
    // Puts a marker value into the row, so that a load which wrote the configuration afresh would
    // show up as a lost value and not only as an extra row.
    s->execute("UPDATE NIMBO.CONFIG_NIMBO SET CALCULO_MORA = 'METODO_C'");
    // The count is taken before the second load and kept as text. The test thus compares before
    // with after and needs no change when messages are added to the schema.
    const std::string messages = text(s->scalar("SELECT COUNT(*) FROM NIMBO.MENSAGEM_ERRO"));
    // The first repeat runs in the session that has just loaded the schema; the second comes with
    // the reopening of the file below.
    erp::schema::loadSchema(*s);
    s.reset();
    auto again = openErp(f.path); // a new session loads it once more
    // Joins both checks in one string: '1' shows there is still one row and 'METODO_C' that the
    // update survived. MAX is there because a plain column can't stand beside COUNT(*) without a
    // GROUP BY; with one row it yields that row's value.
    EXPECT_EQ(text(again->scalar("SELECT COUNT(*) || '/' || MAX(CALCULO_MORA) FROM NIMBO.CONFIG_NIMBO")),
              "1/METODO_C");
    EXPECT_EQ(text(again->scalar("SELECT COUNT(*) FROM NIMBO.MENSAGEM_ERRO")), messages);
    EXPECT_EQ(erp::schema::schemaVersion(*again), erp::schema::latestSchemaVersion());
}

TEST(Schema, RefusesADatabaseOfANewerVersionOrWithoutOne)
{
    TempDbFile f("schema_newer");
    {
        auto s = openErp(f.path);
        // One above the latest step is the smallest version this program doesn't know, and it
        // stays so as steps are added.
        Binds b{{"V", Value(erp::schema::latestSchemaVersion() + 1)}};
        s->execute("UPDATE NIMBO.VERSAO_ESQUEMA SET VERSAO = :V", b);
    }
    // The last argument, false, opens the file without loading the schema. With the default the
    // refusal would be thrown here, outside the try block.
    auto s = openErp(f.path, "NIMBO", false);
    try {
        erp::schema::loadSchema(*s);
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("mais nova"), std::string::npos) << e.what();
    }

    // The second half of the test: a database that has a table but no record of a version. Its
    // version reads as 0, as if no step had been applied, yet the load must refuse it instead of
    // building on a table it didn't create.
    auto foreign = openErp(":memory:", "NIMBO", false);
    foreign->execute("CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3))");
    EXPECT_EQ(erp::schema::schemaVersion(*foreign), 0);
    EXPECT_THROW(erp::schema::loadSchema(*foreign), DatabaseError);
    // EMPRESA is one of the schema's own tables. That the catalogue has no column of it shows that
    // the refused load left no such table behind.
    EXPECT_EQ(text(foreign->scalar("SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'EMPRESA'")),
              "0");
}

// Each released step's scripts as they were released: a step's text is never edited in place,
// since a database built before would never get the change. A change is a new step, whose checksum
// is recorded here when it is released.
TEST(Schema, EveryReleasedStepKeepsTheTextItWasReleasedWith)
{
    const std::pair<int, const char*> released[] = {
        {1, "cf3fd0febfa0e59e58f948622973a59f0b0b6d286b81438b13390ca66fbe025d"},
        {2, "cbc480526309c8cb06e0bb9f606583f72fcb22560922e0501e514f50053f5702"},
        {3, "aa5bfca54ec8987cf802d9086ca2b6a51c293a0a3bef9d878118bd515367c119"},
        {4, "43d88a1de8490b85c3384b626a372022a414915a9103dd75b30b33bbbb1b6684"},
        {5, "3b8d0b51c401ee786f6a7cbea52b15d5f718898561f2ec1fbcd56133f6ae7698"},
        {6, "855ff6ba00a54de65cfa9bae7b2ebbc7e3ed6cbb188bcc046e0eae55ce1b23db"},
        {7, "5a89405d9deab8c36aa318f9e0563ccd630be2043df9c13993a76d6da7780315"},
        {8, "a20eaff510df0a2ca3fb312d58e6808bdbad6320a64d70b0444d3f21f507f405"},
        {9, "b63ec3ef4bfb12fea44b464bbb9132158d946ba00316cef4b6d9bc7b6e47d2a6"},
        {10, "35c9981261cebff32ec919f4d983c0e6f04332b23c46269338b0ad5719733ef4"},
        {11, "41c8bcfc36fa4e0d2ee4374bf0fdbc5df3c23dc48398178ad97cb9ca2e28c11f"},
        {12, "e7e150864a2b7bfc4c9a28d148d2b3f9da04daf9a2dff56a76c6d847645676ba"},
        {13, "7c7034dc6b102b95d2eed4b9a46f61cca4b0c4c91da6346dbc7b3ab34b80b236"},
        {14, "3af51887df013b160411b10f50eebe921e99662153772202c68de0d8b5c299e9"},
        {15, "1d3aef8a8e720e3a0580bbba225ca9843b32b97537039007a01a8d25d613d4ed"},
        {16, "66b21a0f33e190832191c73de7b476003e28b7fbcdbae3a956d7f7cac92ee676"},
        {17, "e11e42145d2866d0a2a0239babd02db14de8e217655475b25eb7cf13d386953d"},
        {18, "7f0c9339dacbca77ec44aab80a85a08fcfbcf108b6e0306977d8337283ee9a4c"},
        {19, "e4a1f319e5fd428c27d171a6dbc0472ffdbfb1c875b479088b1947f1b0e83858"},
        {20, "9e01b56ad9295868ecb6014662d847fe14e9d750f19146b886973a97c8445b51"},
        {21, "50dbd4ad2915273c27a60f7bb70f7809171c3c3ca142b71c4e32d59cce030563"},
        {22, "30149893215891152225c7d087873f0a91b7bd46ca82f8ef9b7f02f7bb9a604f"},
        {23, "379d660f543f437b2c5b7ab2befe5a61cf0fad2462b96e1efff82252008851df"},
        {24, "5ece50934829fb1d5449d3e5215aa984f74372509823b79b01a614b79242ff7d"},
        {25, "69ff2cc6b0c6cd00d74207136dc6acbbff2d9225b4a7d7e524a0e560fa01e779"},
        {26, "23ef4430ab98499b19c8fad2c3e7c536466a9899c2b2512f9ec117378d86886c"},
        {27, "a98be7dec4ad93fe70b0ca47c2c79499f96eec6b5f25013d70d21668c33173a2"},
    };
    // Runs over the program's steps and not over the list above, so a new step without a recorded
    // checksum fails too.
    for (int version = 1; version <= erp::schema::latestSchemaVersion(); ++version) {
        SCOPED_TRACE("step " + std::to_string(version));
        const auto* r = std::find_if(std::begin(released), std::end(released),
                                     [&](const auto& p) { return p.first == version; });
        if (r == std::end(released)) {
            // The message prints the checksum just computed, which is the text to record in the
            // list for a new step. The continue after it is needed, because r points past the end
            // of the array and must not be read.
            ADD_FAILURE() << "no checksum recorded: " << erp::schema::stepChecksum(version);
            continue;
        }
        EXPECT_EQ(erp::schema::stepChecksum(version), r->second)
            << "the step's scripts were edited: put the change into a new step";
    }
}

// A database whose steps cannot be told to be this program's is refused, naming the step, and
// nothing is applied to it: one built from other scripts of a step, or before the checksums were
// recorded (which may lack what a step gained in place).
TEST(Schema, RefusesADatabaseBuiltFromOtherScriptsOfAStepNamingTheStep)
{
    struct Case
    {
        const char* change;
        // A part of the refusal that includes the step's number, so a refusal for another step or
        // another reason doesn't pass.
        const char* named;
    };
    // The first case leaves step 2 a checksum of the usual 64 characters that differs from that of
    // its scripts. The other two take checksums away: one row for step 3, then the whole table,
    // where step 1 is the first found without one.
    const Case cases[] = {
        {"UPDATE NIMBO.PASSO_ESQUEMA SET SHA256 = RPAD('0', 64, '0') WHERE VERSAO = 2",
         "O passo 2 do esquema desta base de dados foi aplicado com scripts diferentes"},
        {"DELETE FROM NIMBO.PASSO_ESQUEMA WHERE VERSAO = 3", "soma de verificação do passo 3"},
        {"DROP TABLE NIMBO.PASSO_ESQUEMA", "soma de verificação do passo 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Declared inside the loop, so each case damages a database of its own and the changes
        // don't add up.
        TempDbFile f("schema_steps");
        {
            auto s = openErp(f.path);
            // An empty text means that nothing is refused. Checking it before the change proves
            // that the refusal below comes from the change.
            EXPECT_EQ(erp::schema::schemaRefusal(*s), "");
            s->execute(c.change);
        }
        auto s = openErp(f.path, "NIMBO", false);
        // schemaRefusal returns the reason as text while loadSchema throws it; both must name the
        // same step.
        EXPECT_NE(erp::schema::schemaRefusal(*s).find(c.named), std::string::npos)
            << erp::schema::schemaRefusal(*s);
        try {
            erp::schema::loadSchema(*s);
            ADD_FAILURE() << "loaded";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(Schema, KeyListsOfTwoSessionsNeverMix)
{
    TempDbFile f("clausula_in");
    auto a = openErp(f.path);
    // The first session has already loaded the schema into the file, so this one opens it without
    // loading.
    auto b = openErp(f.path, "NIMBO", false);
    // written as GravaClausulaIn writes: the value as text, converted by the column's type
    const char* grava[] = {
        "INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
        "INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )",
        "INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )"};
    // The three statements use the same two bind names, so one helper serves the number, date and
    // text columns.
    auto write = [](Session& s, const char* sql, int key, const char* value) {
        Binds bind{{"CHAVE", Value(key)}, {"DADOS", Value(value)}};
        s.execute(sql, bind);
    };
    write(*a, grava[0], 0, "10");
    write(*a, grava[0], 0, "11,5");
    write(*a, grava[1], 1, "15/12/2026");
    // Uses key 0, as the first session does, so only the separation of sessions can keep the two
    // sums apart.
    write(*b, grava[0], 0, "20");
    write(*b, grava[2], 1, "ABC");

    const char* sum = "SELECT SUM(NUMERO) FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 0";
    // 10 + 11,5 = 21,5: the comma is read as the decimal sign on the way in and written as such on
    // the way out. The 20 of the other session would make it 41,5.
    EXPECT_EQ(text(a->scalar(sum)), "21,5");
    EXPECT_EQ(text(b->scalar(sum)), "20");
    Value d = a->scalar("SELECT DATA FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 1");
    // Has to be an ASSERT, since days() below is meaningful only for a date. The text 15/12/2026
    // was read day first.
    ASSERT_TRUE(d.isDate()) << text(d);
    EXPECT_EQ(d.days(), daysFromCivil(2026, 12, 15));

    // LimpaClausulaIn in one session leaves the other's list alone
    Binds key{{"Chave", Value(0)}};
    a->execute("DELETE NIMBO.CLAUSULA_IN WHERE CHAVE = :Chave", key);
    // SUM over no rows gives NULL and not 0, which text() shows as "NULL".
    EXPECT_EQ(text(a->scalar(sum)), "NULL");
    EXPECT_EQ(text(b->scalar(sum)), "20");
    // The screens' way of using the list, as a subquery. Only the row with 20 matches: the 'ABC'
    // row has no NUMERO, and a NULL never satisfies IN.
    EXPECT_EQ(text(b->scalar("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN WHERE NUMERO IN (SELECT NUMERO FROM "
                             "NIMBO.CLAUSULA_IN WHERE CHAVE = 0)")),
              "1");
    // a row with no key, as one screen writes it
    EXPECT_NO_THROW(b->execute("INSERT INTO nimbo.clausula_in(numero)VALUES(NULL)"));
    // the rows belong to the session: a new one starts with an empty list
    a.reset();
    // The second session is still open and holds three rows at this point, so a count of 0 shows
    // that the new one sees neither those nor any left by the closed session.
    auto c = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(text(c->scalar("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN")), "0");
}

TEST(Schema, SessionRowsOfTheHostStayInItsSession)
{
    TempDbFile f("nimbo_session");
    auto host = openErp(f.path);
    auto other = openErp(f.path, "NIMBO", false);
    Binds b{{"N", Value("*BDE*LANGUAGE")}, {"C", Value("3")}, {"V", Value(1)}};
    host->execute("INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES (:N, :C, :V)", b);
    // The asterisks are ordinary characters in LIKE; only the closing % is a wildcard. The pattern
    // matches names that start with *BDE*.
    const char* read = "select count(*) from nimbo.nimbo_session where name like '*BDE*%'";
    EXPECT_EQ(text(host->scalar(read)), "1");
    EXPECT_EQ(text(other->scalar(read)), "0");
    host->execute("delete nimbo.nimbo_session where name like '*BDE*%'");
    EXPECT_EQ(text(host->scalar(read)), "0");
}

TEST(Schema, CompanyRowsKeepTheirConstraints)
{
    auto s = openErp();
    // The row that the cases below collide with: company 1 with this CGC.
    s->execute("INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'UM', "
               "'47382516000101')");
    struct Bad
    {
        const char* sql;
        // The number of the Oracle error expected: 1 for a duplicate in a unique key, 1400 for a
        // missing mandatory value, 2290 for a failed check and 2291 for a parent row that doesn't
        // exist.
        int code;
    };
    // Each row breaks one rule. The second has a new company code, so only the repeated CGC can
    // refuse it, and the fifth names company 9, which was never inserted.
    const Bad bad[] = {
        {"INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'OUTRA')", 1},
        {"INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (2, 'OUTRA', "
         "'47382516000101')",
         1},
        {"INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (3)", 1400},
        {"INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (4, 'X', 'Q')",
         2290},
        {"INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NIMBO', 9)", 2291},
        {"INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA) VALUES ('NINGUEM', 1)", 2291},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.sql);
        try {
            s->execute(c.sql);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            // Comparing the number matters, since a statement refused for some other reason, such
            // as a misspelt column, would also throw a DatabaseError.
            EXPECT_EQ(e.code(), c.code) << e.what();
        }
    }
    // The same user is accepted with company 1, which confirms that the refusal above was about
    // company 9. This row also makes company 1 a parent for the delete that follows.
    s->execute("INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NIMBO', 1)");
    try {
        s->execute("DELETE FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
        ADD_FAILURE() << "deleted a company that a user is permitted";
    } catch (const DatabaseError& e) {
        // 2292 is the other side of 2291: the parent can't be deleted while a child row refers to
        // it, so the delete doesn't cascade to the user's permission.
        EXPECT_EQ(e.code(), 2292) << e.what();
    }
}

} // namespace
