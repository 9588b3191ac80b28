// A payable's cost split written from a split table: shares in cents of what its lines leave that add
// up to the value, the remainder on the table's last line, and a failing line that leaves the payable's split
// as it was, also when the process dies in the middle of it. The same for the split an entry invoice's
// payable takes from the invoice's own distribution; and a payable saved with its lines in one transaction,
// of which a failing line or a killed process leaves nothing.

#include "ErpTestSupport.h"
#include "erp/demo/DemoDatabase.h"
#include "erp/packages/PackagesInternal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace erptest;

namespace {

const char* kAplica = R"(BEGIN NIMBO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(
  P_ID_TABELA_RATEIO => :TABELA, P_SEQUENCIAL_TITULO_PAGAR => :TITULO); COMMIT; END;)";

class SplitTable : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        demo_ = new TempDbFile("rateio_demo");
        erp::demo::buildDemoDatabase(demo_->path);
    }
    static void TearDownTestSuite()
    {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override
    {
        std::filesystem::copy_file(demo_->path, f.path, std::filesystem::copy_options::overwrite_existing);
        s = openErp(f.path, "NIMBO", false);
        // a payable the demo left without a split, worth 100,00
        titulo =
            s->scalar("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR T WHERE NOT EXISTS "
                      "(SELECT 1 FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C "
                      "WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)")
                .toDouble();
        defineValor(100);
    }
    void defineValor(double valor)
    {
        Binds b{{"V", Value(valor)}, {"T", Value(titulo)}};
        s->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET VALOR = :V WHERE SEQUENCIAL_TITULO_PAGAR = :T", b);
    }
    void aplica(Session& sessao, int tabela)
    {
        Binds b{{"TABELA", Value(tabela)}, {"TITULO", Value(titulo)}};
        sessao.execute(kAplica, b);
    }
    // The payable's lines as "commitment/object=value", in the order they were written.
    std::vector<std::string> linhas(Session& sessao)
    {
        Binds b{{"T", Value(titulo)}};
        std::vector<std::string> out;
        for (auto c = sessao.query("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, TO_CHAR(VALOR, 'FM9990.00') "
                                   "FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T "
                                   "ORDER BY ID_CUSTO_TITULO_PAGAR",
                                   b);
             c->next();)
            out.push_back(text(c->value(0)) + "/" + text(c->value(1)) + "=" + text(c->value(2)));
        return out;
    }
    double soma(Session& sessao)
    {
        Binds b{{"T", Value(titulo)}};
        return sessao
            .scalar("SELECT NVL(SUM(VALOR), 0) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE "
                    "SEQUENCIAL_TITULO_PAGAR = :T",
                    b)
            .toDouble();
    }

    static TempDbFile* demo_;
    TempDbFile f{"rateio"};
    std::unique_ptr<Session> s;
    double titulo = 0;
};

TempDbFile* SplitTable::demo_ = nullptr;

TEST(SplitInCents, ThePartsAlwaysAddUpToTheValue)
{
    using erp::packages::divideEmCentavos;
    const std::vector<std::int64_t> tercos{33'333'333, 33'333'333, 33'333'334};
    struct Caso
    {
        std::int64_t centavos;
        std::vector<std::int64_t> partes;
        std::vector<std::int64_t> esperado;
    } casos[] = {
        {10000, tercos, {3333, 3333, 3334}},
        {2, tercos, {1, 1, 0}},
        {1, tercos, {0, 0, 1}},
        {1000000000001, tercos, {333333330000, 333333330000, 333333340001}},
        {12345, {60'000'000, 40'000'000}, {7407, 4938}},
        {999, {100'000'000}, {999}},
    };
    for (const Caso& c : casos) {
        const std::vector<std::int64_t> r = divideEmCentavos(c.centavos, c.partes);
        EXPECT_EQ(r, c.esperado) << c.centavos;
        std::int64_t total = 0;
        for (std::int64_t v : r)
            total += v;
        EXPECT_EQ(total, c.centavos);
    }
}

TEST_F(SplitTable, AHundredSplitInThirdsAddsUpExactly)
{
    ASSERT_GT(titulo, 0);
    aplica(*s, 1);
    EXPECT_EQ(linhas(*s), (std::vector<std::string>{"31101/10=33.33", "31102/10=33.33", "31103/11=33.34"}));
    EXPECT_EQ(soma(*s), 100.0);
    // a payable split whole has nothing left for a table, and keeps its lines
    try {
        aplica(*s, 2);
        ADD_FAILURE() << "a second table was applied";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Não há valor a distribuir"), std::string::npos) << e.what();
    }
    EXPECT_EQ(soma(*s), 100.0);
    // what a higher value leaves is split by the next table (60 and 40 %), beside the lines there were
    defineValor(250.01);
    aplica(*s, 2);
    EXPECT_EQ(linhas(*s), (std::vector<std::string>{"31101/10=33.33", "31102/10=33.33", "31103/11=33.34",
                                                    "31101/10=90.01", "31104/NULL=60.00"}));
    EXPECT_EQ(soma(*s), 250.01);
    // a share that rounds to nothing writes no line
    defineValor(250.02);
    aplica(*s, 1);
    EXPECT_EQ(linhas(*s).back(), "31103/11=0.01");
    EXPECT_EQ(linhas(*s).size(), 6u);
}

TEST_F(SplitTable, ARefusedTableWritesNothing)
{
    aplica(*s, 1);
    // half of the value is left to split, so that a table's first lines are written before it fails
    defineValor(200);
    const std::vector<std::string> antes = linhas(*s);
    s->executeScript(R"(
INSERT INTO NIMBO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (8, 'METADE');
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (91, 8, 31101, 10, 50);
INSERT INTO NIMBO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (9, 'ÚLTIMA LINHA INATIVA');
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (92, 9, 31101, 10, 50);
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (93, 9, 31102, 10, 25);
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (94, 9, 31199, 10, 25);
)");
    struct Caso
    {
        int tabela;
        const char* erro;
    } casos[] = {
        {8, "não somam 100%"},
        {9, "Empenho 31199 da tabela de rateio inativo ou não financeiro!"},
        {77, "Tabela de rateio 77 inexistente ou sem itens!"},
    };
    for (const Caso& c : casos) {
        try {
            aplica(*s, c.tabela);
            ADD_FAILURE() << c.tabela;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
        }
        // the lines deleted and those written before the failing one are undone with it
        EXPECT_EQ(linhas(*s), antes) << c.tabela;
    }
}

TEST_F(SplitTable, AProcessKilledBeforeTheCommitLeavesTheSplitAsItWas)
{
    aplica(*s, 1);
    defineValor(200);
    const std::vector<std::string> antes = linhas(*s);
    s.reset();
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        auto sessao = openErp(f.path, "NIMBO", false);
        sessao->startTransaction();
        Binds b{{"TABELA", Value(2)}, {"TITULO", Value(titulo)}};
        sessao->execute(R"(BEGIN NIMBO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(
  P_ID_TABELA_RATEIO => :TABELA, P_SEQUENCIAL_TITULO_PAGAR => :TITULO); END;)",
                        b);
        // the new lines are written, uncommitted, when the process dies
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);
    s = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(linhas(*s), antes);
    EXPECT_EQ(soma(*s), 100.0);
}

TEST(SplitInCents, SharesInProportionAddUpToTheValue)
{
    using erp::packages::divideNaProporcao;
    struct Caso
    {
        std::int64_t centavos;
        std::vector<std::int64_t> pesos;
        std::vector<std::int64_t> esperado;
    } casos[] = {
        {10000, {100, 100, 100}, {3333, 3333, 3334}},
        {5000, {30000, 20000, 50000}, {1500, 1000, 2500}},
        {1, {1, 1}, {1, 0}}, // half a cent goes up, the last line takes what is left
        {333, {1, 0, 2}, {111, 0, 222}},
        {700, {0, 0}, {0, 700}},
        {-1000, {1, 2}, {-333, -667}},
        {999, {5}, {999}},
    };
    for (const Caso& c : casos) {
        const std::vector<std::int64_t> r = divideNaProporcao(c.centavos, c.pesos);
        EXPECT_EQ(r, c.esperado) << c.centavos;
    }
}

// The payable is one instalment of an entry invoice of 300,00 whose cost is distributed 150,00,
// 100,00 and 50,00: its lines follow that distribution in proportion to its own value.
class InvoiceCost : public SplitTable
{
protected:
    void SetUp() override
    {
        SplitTable::SetUp();
        Binds b{{"T", Value(titulo)}};
        s->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NOTA_ENTRADA,
  DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL)
  SELECT 900, CODIGO_EMPRESA, CODIGO_FORNECEDOR, 4711, DATA_EMISSAO, DATA_EMISSAO, 300 FROM NIMBO_FIN.TITULO_PAGAR
   WHERE SEQUENCIAL_TITULO_PAGAR = (SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR);
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO VALUES (1, 900, 31101, 10, 150);
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO VALUES (2, 900, 31102, 10, 100);
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO VALUES (3, 900, 31103, 11, 50);
)");
        s->execute("UPDATE NIMBO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 900 WHERE "
                   "SEQUENCIAL_TITULO_PAGAR = :T",
                   b);
    }
    void gera(Session& sessao, int nota, bool commit = true)
    {
        Binds b{{"NOTA", Value(nota)}, {"TITULO", Value(titulo)}, {"VENCIMENTO", Value()}};
        sessao.execute(std::string("BEGIN NIMBO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:NOTA, "
                                   ":TITULO, :VENCIMENTO);") +
                           (commit ? " COMMIT;" : "") + " END;",
                       b);
    }
};

TEST_F(InvoiceCost, ThePayableFollowsTheInvoicesDistributionToTheCent)
{
    gera(*s, 900);
    EXPECT_EQ(linhas(*s), (std::vector<std::string>{"31101/10=50.00", "31102/10=33.33", "31103/11=16.67"}));
    EXPECT_EQ(soma(*s), 100.0);
    // a changed value is distributed afresh, the lines there were replaced
    defineValor(0.05);
    gera(*s, 900);
    EXPECT_EQ(linhas(*s), (std::vector<std::string>{"31101/10=0.03", "31102/10=0.02", "31103/11=0.00"}));
}

TEST_F(InvoiceCost, AnotherInvoiceOrOneWithoutDistributionChangesNothing)
{
    aplica(*s, 1);
    const std::vector<std::string> antes = linhas(*s);
    try {
        gera(*s, 901);
        ADD_FAILURE() << "a payable took the costs of an invoice it does not belong to";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("não pertence à nota de entrada 901"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(linhas(*s), antes);
    s->execute("DELETE FROM NIMBO_MAT.NOTA_ENTRADA_CUSTO");
    gera(*s, 900);
    EXPECT_EQ(linhas(*s), antes);
}

TEST_F(InvoiceCost, AProcessKilledBeforeTheCommitLeavesTheSplitAsItWas)
{
    aplica(*s, 1);
    const std::vector<std::string> antes = linhas(*s);
    s.reset();
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        auto sessao = openErp(f.path, "NIMBO", false);
        sessao->startTransaction();
        gera(*sessao, 900, false);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    s = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(linhas(*s), antes);
}

// A payable saved with its cost lines in one transaction, as the returns screens save them: a line
// that fails, or a process that dies before the commit, leaves neither the payable nor any line.
class PayableWithLines : public SplitTable
{
protected:
    // A copy of the fixture's payable under the key `novo`, and its lines of the given commitments.
    void gravaTituloELinhas(Session& sessao, double novo, const std::vector<int>& empenhos)
    {
        Binds t{{"NOVO", Value(novo)}, {"T", Value(titulo)}};
        sessao.execute(R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,
  CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO,
  DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO, CODIGO_USUARIO,
  USUARIO_CRIACAO, DATA_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO)
  SELECT :NOVO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, 'NOVO-' || NUMERO_TITULO,
         SEQUENCIAL_ESPECIE_TITULO, 'D', DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, 100,
         CODIGO_INDICE, 'N', 0, USER, SYSDATE, MODALIDADE_PAGAMENTO, TIPO_DESCONTO
    FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T)",
                       t);
        for (int e : empenhos) {
            Binds l{{"ID", Value(sessao.nextValue("NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"))},
                    {"NOVO", Value(novo)},
                    {"EMPENHO", Value(e)},
                    {"VALOR", Value(100.0 / double(empenhos.size()))}};
            sessao.execute(R"(INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR,
  SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (:ID, :NOVO, :EMPENHO, 10, :VALOR))",
                           l);
        }
    }
    // The payable `novo` and its lines as the database holds them.
    std::pair<double, double> gravados(Session& sessao, double novo)
    {
        Binds b{{"NOVO", Value(novo)}};
        return {
            sessao
                .scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :NOVO",
                        b)
                .toDouble(),
            sessao
                .scalar(
                    "SELECT COUNT(*) FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :NOVO",
                    b)
                .toDouble()};
    }
};

TEST_F(PayableWithLines, AFailingLastLineLeavesNeitherThePayableNorItsLines)
{
    const double novo = s->nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
    s->startTransaction();
    // the last line names a commitment that does not exist
    EXPECT_THROW(gravaTituloELinhas(*s, novo, {31101, 31102, 99999}), DatabaseError);
    s->rollback();
    EXPECT_EQ(gravados(*s, novo), (std::pair<double, double>{0, 0}));
    // the same save whole is kept whole
    s->startTransaction();
    gravaTituloELinhas(*s, novo, {31101, 31102});
    s->commit();
    EXPECT_EQ(gravados(*s, novo), (std::pair<double, double>{1, 2}));
}

TEST_F(PayableWithLines, AProcessKilledBetweenThePayableAndItsLinesLeavesNeither)
{
    const double novo = s->nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
    s.reset();
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        auto sessao = openErp(f.path, "NIMBO", false);
        sessao->startTransaction();
        // the payable and the first of its lines are written when the process dies
        gravaTituloELinhas(*sessao, novo, {31101});
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    s = openErp(f.path, "NIMBO", false);
    EXPECT_EQ(gravados(*s, novo), (std::pair<double, double>{0, 0}));
}

} // namespace
