// The deal of every one of the 65,536 seeds, and of the seed whose deal
// rejects the most attempts, against the time of one display frame at 60 Hz:
// a deal that fits in a frame never holds up the picture after New Game.
#include "bench/deal_bench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/figure_table.h"
#include "bench/timings.h"
#include "game/board.h"

namespace tarvolin {

namespace {

constexpr int SEEDS = 65536;
constexpr double FRAME_NS = 1e9 / 60;

void deal_seed(uint16_t seed) {
    game_state().deal_seed = seed;
    deal_board(0);
}

void count_rejections(void* data, const DealtQuadruple& quadruple) {
    *static_cast<long*>(data) += quadruple.rejected_attempts;
}

struct Slowest {
    uint16_t seed = 0;
    long rejected = -1;
};

// Found once, by dealing every seed with an observer.
const Slowest& slowest() {
    static const Slowest found = [] {
        Slowest worst;
        for (int seed = 0; seed < SEEDS; ++seed) {
            long rejected = 0;
            DealObserver observer{count_rejections, &rejected};
            game_state().deal_seed = static_cast<uint16_t>(seed);
            deal_board(0, &observer);
            if (rejected > worst.rejected) worst = {static_cast<uint16_t>(seed), rejected};
        }
        return worst;
    }();
    return found;
}

}  // namespace

void register_deal_benchmarks() {
    benchmark::RegisterBenchmark("deal/every seed",
                                 [](benchmark::State& state) {
                                     for (auto _ : state)
                                         for (int seed = 0; seed < SEEDS; ++seed)
                                             deal_seed(static_cast<uint16_t>(seed));
                                     benchmark::DoNotOptimize(game_state().board);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("deal/slowest seed", [](benchmark::State& state) {
        uint16_t seed = slowest().seed;
        for (auto _ : state) {
            deal_seed(seed);
            benchmark::DoNotOptimize(game_state().board);
        }
    });
}

void print_deal_figures() {
    print_section("The deal");
    double every = median_ns("deal/every seed") / SEEDS;
    print_figure({"deal, mean over all 65,536 seeds", format_duration(every), "one frame at 60 Hz",
                  format_duration(FRAME_NS), every / FRAME_NS, Target{}});
    double worst = median_ns("deal/slowest seed");
    print_figure({"deal, slowest seed (" + std::to_string(slowest().seed) + ", " +
                      format_count(double(slowest().rejected)) + " rejected attempts)",
                  format_duration(worst), "one frame at 60 Hz", format_duration(FRAME_NS),
                  worst / FRAME_NS, Target{}});
}

}  // namespace tarvolin
