// Many workstations on the shared server at once (FV_TEST_POSTGRESQL, scripts/with-postgresql):
// each client runs the trip list's search and closes and undoes a trip, in a loop, for a while.
// The clients share a few trips, so that they close the same trip at once; and each counts its
// closings on a shared row under its lock, so that a lost update shows as a count that falls
// short. Prints the figures and fails on any error other than a trip found closed by another.
//
//   fv_many_clients [clients=20] [seconds=30] [trips=10]

#include "ClosingRoad.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace closingroad;

namespace {

struct Tally
{
    std::int64_t searches = 0, rows = 0, closings = 0, undos = 0, refused = 0;
    std::vector<double> searchMs, closeMs;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    const int clients = argc > 1 ? std::atoi(argv[1]) : 20;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    const int tripCount = argc > 3 ? std::atoi(argv[3]) : 10;
    Database db(true);
    if (!db.available) {
        std::fprintf(stderr, "no PostgreSQL server (FV_TEST_POSTGRESQL)\n");
        return 2;
    }
    std::vector<std::int64_t> trips;
    std::int64_t counterTrip = 0;
    CashParameters* cash = nullptr;
    std::unique_ptr<CashParameters> cashOwned;
    const char* const movements = "SELECT COUNT(*) FROM NIMBO_FIN.MOVIMENTO_BANCARIO";
    std::int64_t movementsBefore = 0;
    {
        auto s = db.open();
        movementsBefore = std::int64_t(s->scalar(movements).toDouble());
        for (int i = 0; i < tripCount; ++i)
            trips.push_back(addTrip(*s, 1000.0, 20));
        counterTrip = addTrip(*s, 0.0, 0);
        Binds counter{{"ID", Value(counterTrip)}};
        s->execute(
            "UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET KM_FINAL = 0 WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
            counter);
        cashOwned = std::make_unique<CashParameters>(*s);
        cash = cashOwned.get();
    }

    std::atomic<bool> stop{false};
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    std::vector<Tally> tallies(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            Tally& t = tallies[std::size_t(c)];
            try {
                auto s = db.open(c % 2 ? "MSANTOS" : "NIMBO");
                std::mt19937 random(unsigned(c + 1));
                const double today = std::floor(s->now());
                Binds list{{"DATA_INICIAL", Value::date(today - 30)},
                           {"DATA_FINAL", Value::date(today)},
                           {"EMPRESA", Value(3)},
                           {"SITUACAO", Value("A")}};
                while (!stop) {
                    auto t0 = std::chrono::steady_clock::now();
                    auto cursor = s->query(kTripList, list);
                    while (cursor->next())
                        ++t.rows;
                    cursor.reset();
                    auto t1 = std::chrono::steady_clock::now();
                    t.searchMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                    ++t.searches;

                    const std::int64_t trip = trips[random() % trips.size()];
                    try {
                        t0 = std::chrono::steady_clock::now();
                        Binds close = closingBinds(trip, *cash, today);
                        s->execute(kClose, close);
                        t1 = std::chrono::steady_clock::now();
                        t.closeMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                        ++t.closings;
                    } catch (const DatabaseError& e) {
                        // another client closed it first: the clear refusal, nothing posted
                        if (std::string(e.what()).find("já está fechada") == std::string::npos) throw;
                        ++t.refused;
                        continue;
                    }
                    // exactly one posting of the closing stands
                    const Value posted = s->scalar("SELECT COUNT(*) FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE "
                                                   "ID_VIAGEM_TRANSPORTADORA = :ID",
                                                   Binds{{"ID", Value(trip)}});
                    if (posted.toDouble() != 1)
                        throw DatabaseError(0, "trip " + std::to_string(trip) + " has " +
                                                   std::to_string(posted.toDouble()) + " movements");
                    // the closing counted on the shared row, read and written under its lock
                    s->startTransaction();
                    Binds k{{"ID", Value(counterTrip)}};
                    const Value km = s->scalar("SELECT KM_FINAL FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA "
                                               "WHERE ID_VIAGEM_TRANSPORTADORA = :ID FOR UPDATE",
                                               k);
                    k.set("KM", Value(std::int64_t(km.toDouble()) + 1));
                    s->execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET KM_FINAL = :KM "
                               "WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                               k);
                    s->commit();
                    Binds undo{{"id_viagem_transportadora", Value(trip)}};
                    s->execute(kUndo, undo);
                    ++t.undos;
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errorsMutex);
                errors.push_back("client " + std::to_string(c) + ": " + e.what());
                stop = true;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Tally all;
    for (const Tally& t : tallies) {
        all.searches += t.searches;
        all.rows += t.rows;
        all.closings += t.closings;
        all.undos += t.undos;
        all.refused += t.refused;
        all.searchMs.insert(all.searchMs.end(), t.searchMs.begin(), t.searchMs.end());
        all.closeMs.insert(all.closeMs.end(), t.closeMs.begin(), t.closeMs.end());
    }
    auto s = db.open();
    const std::int64_t counted = std::int64_t(
        s->scalar("SELECT KM_FINAL FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                  Binds{{"ID", Value(counterTrip)}})
            .toDouble());
    const std::int64_t left = std::int64_t(s->scalar(movements).toDouble()) - movementsBefore;
    std::printf("%d clients for %.1f s on %d shared trips\n", clients, elapsed, tripCount);
    std::printf("searches %lld (%lld rows), median %.1f ms, 95th %.1f ms\n", (long long)all.searches,
                (long long)all.rows, percentile(all.searchMs, 0.5), percentile(all.searchMs, 0.95));
    std::printf(
        "closings %lld, undone %lld, refused as closed by another %lld; closing median %.1f ms, 95th %.1f "
        "ms\n",
        (long long)all.closings, (long long)all.undos, (long long)all.refused, percentile(all.closeMs, 0.5),
        percentile(all.closeMs, 0.95));
    std::printf("closings counted under the row lock %lld of %lld; movements left after the undos %lld\n",
                (long long)counted, (long long)all.closings, (long long)left);
    for (const std::string& e : errors)
        std::printf("ERROR %s\n", e.c_str());
    const bool sound = errors.empty() && counted == all.closings && all.undos == all.closings && left == 0;
    std::printf("%s\n", sound ? "no error, no lost update" : "FAILED");
    return sound ? 0 : 1;
}
