// The closing block of a trip with 500 cash expense items, as the trip detail sends it, and its
// undo block: on the workstation's file and on the shared server that FV_TEST_POSTGRESQL names
// (scripts/with-postgresql). Goal: the closing under 50 ms.

#include "ClosingRoad.h"

#include <benchmark/benchmark.h>

using namespace closingroad;

namespace {

struct Road
{
    Database db;
    std::unique_ptr<Session> s;
    std::int64_t trip = 0;
    std::unique_ptr<CashParameters> cash;
    explicit Road(bool postgresql) : db(postgresql)
    {
        if (!db.available) return;
        s = db.open();
        trip = addTrip(*s, 1000.0, 500);
        cash = std::make_unique<CashParameters>(*s);
    }
};

Road& road(bool postgresql)
{
    static Road file(false);
    if (!postgresql) return file;
    static Road server(true);
    return server;
}

void closing(benchmark::State& state, bool postgresql)
{
    Road& r = road(postgresql);
    if (!r.s) {
        state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
        return;
    }
    Binds close = closingBinds(r.trip, *r.cash, std::floor(r.s->now()));
    Binds undo{{"id_viagem_transportadora", Value(r.trip)}};
    for (auto _ : state) {
        r.s->execute(kClose, close);
        state.PauseTiming();
        r.s->execute(kUndo, undo);
        state.ResumeTiming();
    }
}

void undoing(benchmark::State& state, bool postgresql)
{
    Road& r = road(postgresql);
    if (!r.s) {
        state.SkipWithError("no PostgreSQL server (FV_TEST_POSTGRESQL)");
        return;
    }
    Binds close = closingBinds(r.trip, *r.cash, std::floor(r.s->now()));
    Binds undo{{"id_viagem_transportadora", Value(r.trip)}};
    for (auto _ : state) {
        state.PauseTiming();
        r.s->execute(kClose, close);
        state.ResumeTiming();
        r.s->execute(kUndo, undo);
    }
}

void BM_ClosingBlock_500Items_File(benchmark::State& s)
{
    closing(s, false);
}
void BM_ClosingBlock_500Items_PostgreSql(benchmark::State& s)
{
    closing(s, true);
}
void BM_UndoBlock_File(benchmark::State& s)
{
    undoing(s, false);
}
void BM_UndoBlock_PostgreSql(benchmark::State& s)
{
    undoing(s, true);
}

} // namespace

BENCHMARK(BM_ClosingBlock_500Items_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosingBlock_500Items_PostgreSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoBlock_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoBlock_PostgreSql)->Unit(benchmark::kMillisecond);
