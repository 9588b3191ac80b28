// The demo's fleet and trips: what the trip list and its detail will show a user.

#include "ErpTestSupport.h"
#include "erp/demo/DemoDatabase.h"
#include "erp/demo/DemoTrips.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

using namespace erptest;

namespace {

// A demo database built on the engine of the run, once for the program's tests.
struct Demo
{
    ErpTestDatabase db{ErpTestDatabase::Kind::Memory};
    std::unique_ptr<Session> session;
    Demo()
    {
        if (!db.available()) return;
        session = db.open();
        erp::demo::addDemoData(*session);
    }
};

struct DemoTrips : ::testing::Test
{
    static Demo& demo()
    {
        static Demo d;
        return d;
    }
    Session* s = demo().session.get();
    void SetUp() override { FV_NEEDS_DATABASE(demo().db); }
    std::string q(const char* sql, Binds b = {}) { return text(s->scalar(sql, b)); }
};

TEST_F(DemoTrips, HoldsTheFleetAUserRecognises)
{
    using C = erp::demo::DemoTripCounts;
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA"),
              std::to_string(C::kTrips + C::kWithoutLoad + 1)); // and the settlement trip
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_RH.FUNCIONARIO WHERE FUNCAO = 'MOTORISTA CARRETEIRO'"),
              std::to_string(C::kDrivers));
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_TIPO_EQUIPAMENTO IN (1, 2)"),
              std::to_string(C::kTrucks));
    // each company of the group has its carrier, by its own CNPJ
    EXPECT_EQ(
        q("SELECT COUNT(*) FROM NIMBO_FIS.EMPRESA E WHERE EXISTS (SELECT 1 FROM NIMBO_VEN.TRANSPORTADORA T "
          "WHERE T.CGC = E.CGC)"),
        "4");
    // Mercosur plates, each once
    auto plates = s->query("SELECT NUMERO_PLACA FROM NIMBO_FRO.EQUIPAMENTO");
    int n = 0;
    while (plates->next()) {
        const std::string p = plates->asText(0);
        ++n;
        ASSERT_EQ(p.size(), 7u) << p;
        for (int i : {0, 1, 2, 4})
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(p[std::size_t(i)]))) << p;
        for (int i : {3, 5, 6})
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(p[std::size_t(i)]))) << p;
    }
    EXPECT_EQ(q("SELECT COUNT(DISTINCT NUMERO_PLACA) FROM NIMBO_FRO.EQUIPAMENTO"), std::to_string(n));
    // expense types of both kinds a trip takes, each in a group; diesel counts its litres
    EXPECT_EQ(
        q("SELECT COUNT(DISTINCT TIPO_DESPESA) FROM NIMBO_FRO.TIPO_DESPESA WHERE TIPO_DESPESA IN ('D', 'M') "
          "AND ID_GRUPO_DESPESA IS NOT NULL"),
        "2");
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_FRO.TIPO_DESPESA T, NIMBO_FRO.GRUPO_DESPESA G WHERE "
                "G.ID_GRUPO_DESPESA = "
                "T.ID_GRUPO_DESPESA AND T.COMBUSTIVEL = 1 AND T.SOLICITA_QUANTIDADE = 1 AND G.DESCRICAO = "
                "'COMBUSTÍVEL'"),
              "2");
}

TEST_F(DemoTrips, TripsOfTheLast90DaysWithWhatTheirScreensRead)
{
    Binds today{{"HOJE", Value::date(std::floor(fixedNow()))}};
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE DATA > :HOJE OR DATA_SAIDA < "
                ":HOJE - 90 "
                "OR DATA_RETORNO > DATA OR DATA_SAIDA > DATA_RETORNO OR KM_FINAL <= KM_INICIAL",
                today),
              "0");
    // every trip that carried a load has its expense entry, expenses, and freight documents and revenue
    // titles adding up to its freight value
    EXPECT_EQ(
        q("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V WHERE V.VALOR_FRETE > 0 AND "
          "(NOT EXISTS (SELECT 1 FROM "
          "NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA I WHERE I.ID_VIAGEM_TRANSPORTADORA = "
          "V.ID_VIAGEM_TRANSPORTADORA) "
          "OR ABS(V.VALOR_FRETE - (SELECT SUM(C.VALOR_TOTAL) FROM NIMBO_PEC.FRETE_CTRC C WHERE "
          "C.ID_VIAGEM_TRANSPORTADORA = V.ID_VIAGEM_TRANSPORTADORA) - NVL((SELECT SUM(T.VALOR) FROM "
          "NIMBO_VEN.RECEITA_VIAGEM R, NIMBO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = "
          "R.SEQUENCIAL_TITULO_RECEBER AND R.ID_VIAGEM_TRANSPORTADORA = V.ID_VIAGEM_TRANSPORTADORA), 0)) "
          "> 0.001)"),
        "0");
    // each company has a pending trip of today that nothing holds, so that one can be deleted
    const char* semCarga =
        "FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V WHERE V.DATA = :HOJE AND V.DATA_FECHAMENTO_FRETE IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM NIMBO_PEC.FRETE_CTRC C WHERE C.ID_VIAGEM_TRANSPORTADORA = "
        "V.ID_VIAGEM_TRANSPORTADORA) AND NOT EXISTS (SELECT 1 FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM A WHERE "
        "A.ID_VIAGEM_TRANSPORTADORA = V.ID_VIAGEM_TRANSPORTADORA) AND NOT EXISTS (SELECT 1 FROM "
        "NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA I WHERE I.ID_VIAGEM_TRANSPORTADORA = "
        "V.ID_VIAGEM_TRANSPORTADORA)";
    auto conta = [&](const char* what) {
        return q((std::string("SELECT ") + what + semCarga).c_str(), today);
    };
    EXPECT_EQ(conta("COUNT(DISTINCT V.CODIGO_EMPRESA) "), "4");
    EXPECT_EQ(conta("COUNT(*) "), std::to_string(erp::demo::DemoTripCounts::kWithoutLoad));
    s->startTransaction();
    s->execute(std::string("DELETE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA IN "
                           "(SELECT V.ID_VIAGEM_TRANSPORTADORA ") +
                   semCarga + ")",
               today);
    EXPECT_EQ(conta("COUNT(*) "), "0");
    s->rollback();
    // some freight documents wait for a trip
    EXPECT_NE(q("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA IS NULL"), "0");
    // every company's list opens on pending trips settled today
    EXPECT_EQ(
        q("SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE DATA = :HOJE AND "
          "DATA_FECHAMENTO_FRETE IS NULL",
          today),
        "4");
}

TEST_F(DemoTrips, ClosedTripsCarryWhatTheirClosingPosted)
{
    const int closed =
        std::stoi(q("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE DATA_FECHAMENTO_FRETE "
                    "IS NOT NULL"));
    EXPECT_GT(closed, 100);
    EXPECT_LT(closed, erp::demo::DemoTripCounts::kTrips);
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_VEN.FECHAMENTO_VIAGEM"), std::to_string(closed));
    // a positive balance came back as a movement, a negative one is a reimbursement: both kinds occur
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_VEN.FECHAMENTO_VIAGEM F WHERE (F.TOTAL > 0 AND NOT EXISTS "
                "(SELECT 1 FROM "
                "NIMBO_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_MOVIMENTO = F.SEQUENCIAL_MOVIMENTO AND "
                "M.VALOR = "
                "F.TOTAL)) OR (F.TOTAL < 0 AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.TITULO_PAGAR T WHERE "
                "T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR AND T.VALOR = -F.TOTAL))"),
              "0");
    EXPECT_NE(q("SELECT COUNT(*) FROM NIMBO_VEN.FECHAMENTO_VIAGEM WHERE TOTAL > 0"), "0");
    EXPECT_NE(q("SELECT COUNT(*) FROM NIMBO_VEN.FECHAMENTO_VIAGEM WHERE TOTAL < 0"), "0");
    // their freight documents are invoiced, each collected by a receivable of its value
    EXPECT_EQ(
        q("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC C WHERE C.SEQUENCIAL_NOTA_SAIDA_FRETE IS NOT NULL AND "
          "NOT EXISTS (SELECT 1 FROM "
          "NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R, NIMBO_FIN.TITULO_RECEBER T WHERE "
          "R.SEQUENCIAL_NOTA_SAIDA = "
          "C.SEQUENCIAL_NOTA_SAIDA_FRETE AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER AND "
          "T.VALOR = C.VALOR_TOTAL)"),
        "0");
    EXPECT_NE(q("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE SEQUENCIAL_NOTA_SAIDA_FRETE IS NOT NULL"),
              "0");
    // closed on their settlement day, not on the day the demo was built
    EXPECT_EQ(
        q("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE TRUNC(DATA_FECHAMENTO_FRETE) <> DATA"),
        "0");
}

// The same rows on every build of the same day: tests and pictures can count on them.
TEST_F(DemoTrips, IsTheSameOnEveryBuild)
{
    const char* digest =
        "SELECT COUNT(*) || '/' || SUM(VALOR_FRETE) || '/' || SUM(KM_FINAL) || '/' || "
        "SUM(CODIGO_MOTORISTA * ID_VIAGEM_TRANSPORTADORA) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA";
    ErpTestDatabase again(ErpTestDatabase::Kind::Memory);
    auto other = again.open();
    erp::demo::addDemoData(*other);
    EXPECT_EQ(text(other->scalar(digest)), q(digest));
    EXPECT_EQ(text(other->scalar("SELECT SUM(VALOR_DESPESA) FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA")),
              q("SELECT SUM(VALOR_DESPESA) FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA"));
}

} // namespace
