// The trip list's search over 100,000 trips of one company: the list reopens its statement with a
// range of settlement dates and a state, and shows its first screen of rows.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/db/DataSet.h"
#include "platform/db/Format.h"
#include "platform/dbserver/Session.h"
#include "tests/support/dbserver/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace dbserver;

namespace {

// The trip list's statement, as the list sends it.
const char* const kTripList = R"(SELECT * FROM (
SELECT /*PRG# 8241*/ V.CODIGO_EMPRESA, TO_NUMBER(NULL) SEQUENCIAL_ROMANEIO, V.ID_VIAGEM_TRANSPORTADORA, V.DATA,
       V.SEQUENCIAL_TRANSPORTADORA, V.CODIGO_VEICULO, V.PLACA_VEICULO, V.CODIGO_MOTORISTA, V.KM_INICIAL, V.KM_FINAL,
       V.DATA_SAIDA, V.HORA_SAIDA, V.DATA_RETORNO, V.HORA_RETORNO, V.KM_FINAL - V.KM_INICIAL KM_RODADOS,
       V.VALOR_FRETE, V.DATA_FECHAMENTO_FRETE, V.ID_CATEGORIA_VIAGEM, C.CODIGO COD_CATEGORIA, C.DESCRICAO CATEGORIA,
       T.RAZAO_SOCIAL, SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(V.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,
       F.NOME MOTORISTA_NOME, 0 ENTREGAS, V.NUMERO_VALE, V.OBSERVACOES, V.CODIGO_EMPRESA_LOCAL
  FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V, NIMBO_VEN.TRANSPORTADORA T, NIMBO_RH.FUNCIONARIO F,
       NIMBO_FRO.CATEGORIA_VIAGEM C
 WHERE T.SEQUENCIAL_TRANSPORTADORA = V.SEQUENCIAL_TRANSPORTADORA
   AND F.CODIGO_FUNCIONARIO(+) = V.CODIGO_MOTORISTA
   AND C.ID_CATEGORIA_VIAGEM(+) = V.ID_CATEGORIA_VIAGEM
   AND V.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
   AND V.CODIGO_EMPRESA = :EMPRESA
   AND (:SITUACAO = 'A'
        OR (:SITUACAO = 'P' AND V.DATA_FECHAMENTO_FRETE IS NULL)
        OR (:SITUACAO = 'F' AND V.DATA_FECHAMENTO_FRETE IS NOT NULL))
))";

constexpr int kTrips = 100000;
constexpr int kDays = 1000; // a hundred trips settled a day
constexpr int kScreen = 30; // rows the grid shows at once

// The demo database with 100,000 more trips of the transport company, built once in a temporary
// file: the last 1,000 days, the older ones closed.
struct Trips
{
    std::string path = testsupport::tempPath("bench_viagens");
    std::unique_ptr<Session> session;
    double today = 0;

    Trips()
    {
        removeFiles();
        SessionOptions o;
        o.path = path;
        session = Session::open(o);
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        erp::demo::addDemoData(*session);
        today = std::floor(session->now());
        session->startTransaction();
        Binds b;
        for (int i = 0; i < kTrips; ++i) {
            const double day = today - (i % kDays);
            const int truck = 101 + i % 16;
            b.set("ID", Value(session->nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA")))
                .set("DATA", Value::date(day))
                .set("VEICULO", Value(truck))
                .set("MOTORISTA", Value(1 + i % 40))
                .set("SAIDA", Value::date(day - 3))
                .set("KM", Value(100000 + i))
                .set("FECHADA", day < today - 7 ? Value::date(day + 0.7) : Value());
            session->execute(
                "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
                "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, PLACA_VEICULO, "
                "CODIGO_MOTORISTA, KM_INICIAL, KM_FINAL, DATA_SAIDA, DATA_RETORNO, VALOR_FRETE, "
                "DATA_FECHAMENTO_FRETE, "
                "ID_CATEGORIA_VIAGEM) SELECT :ID, 3, 3, :DATA, 3, :VEICULO, NUMERO_PLACA, :MOTORISTA, :KM, "
                ":KM + 1850, "
                ":SAIDA, :DATA - 1, 7321.45, :FECHADA, 1 FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO "
                "= "
                ":VEICULO",
                b);
        }
        session->commit();
    }
    ~Trips()
    {
        session.reset();
        removeFiles();
    }
    void removeFiles() const
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::remove((path + suffix).c_str());
    }
};

Trips& trips()
{
    static Trips t;
    return t;
}

// One search: open the statement and read the first screen of rows, every column, as the grid does.
void search(benchmark::State& state, int days, const char* situacao)
{
    Trips& t = trips();
    Binds b{{"DATA_INICIAL", Value::date(t.today - days)},
            {"DATA_FINAL", Value::date(t.today)},
            {"EMPRESA", Value(3)},
            {"SITUACAO", Value(situacao)}};
    for (auto _ : state) {
        auto c = t.session->query(kTripList, b);
        int rows = 0;
        while (rows < kScreen && c->next()) {
            for (int i = 0; i < c->columnCount(); ++i)
                benchmark::DoNotOptimize(c->value(i));
            ++rows;
        }
        if (rows < kScreen) state.SkipWithError("less than a screen of trips");
    }
}

// The same search as the list runs it: its query closed, its parameters set, opened again, and the
// first screen of rows read as the grid shows them (every column's display text).
void searchAsTheList(benchmark::State& state, int days, const char* situacao)
{
    Trips& t = trips();
    static db::TDatabase database;
    database.SetHandle(t.session.get());
    db::TQuery q;
    q.SetSQLText(QString::fromUtf8(kTripList));
    q.ParamByName(QStringLiteral("DATA_INICIAL")).SetDataType(db::ftDate);
    q.ParamByName(QStringLiteral("DATA_FINAL")).SetDataType(db::ftDate);
    for (auto _ : state) {
        q.Close();
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(3);
        q.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDateTime(db::dateTimeFromDays(t.today - days));
        q.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDateTime(db::dateTimeFromDays(t.today));
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QString::fromLatin1(situacao));
        q.Open();
        int rows = 0;
        for (; rows < kScreen && !q.Eof(); ++rows, q.Next())
            for (int i = 0; i < q.FieldCount(); ++i)
                benchmark::DoNotOptimize(q.Fields(i).DisplayText());
        if (rows < kScreen) state.SkipWithError("less than a screen of trips");
    }
}

void BM_TripListQuery_Month_Pending(benchmark::State& s)
{
    searchAsTheList(s, 30, "P");
}
void BM_TripListQuery_Year_Closed(benchmark::State& s)
{
    searchAsTheList(s, 365, "F");
}
void BM_TripListQuery_Everything_All(benchmark::State& s)
{
    searchAsTheList(s, kDays + 100, "A");
}

void BM_TripList_Today_Pending(benchmark::State& s)
{
    search(s, 0, "P");
}
void BM_TripList_Month_Pending(benchmark::State& s)
{
    search(s, 30, "P");
}
void BM_TripList_Month_All(benchmark::State& s)
{
    search(s, 30, "A");
}
void BM_TripList_Year_Closed(benchmark::State& s)
{
    search(s, 365, "F");
}
void BM_TripList_Everything_All(benchmark::State& s)
{
    search(s, kDays + 100, "A");
}

} // namespace

BENCHMARK(BM_TripList_Today_Pending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripList_Month_Pending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripList_Month_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripList_Year_Closed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripList_Everything_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripListQuery_Month_Pending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripListQuery_Year_Closed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripListQuery_Everything_All)->Unit(benchmark::kMillisecond);
