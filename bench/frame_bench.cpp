// Before each present the desktop backend compares display memory with the
// frame it last made and converts to ARGB only the rectangles that changed. Here
// that update follows a pointer move (a box the pointer's size), no change at all
// (the comparison alone), and a change of every pixel, which is what a backend
// that converts the whole picture for every present does each time.
#include "bench/frame_bench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <brimsett/platform/host/frame.h>

#include "bench/figure_table.h"
#include "bench/timings.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr int POINTER_ROWS = 20;  // rows a pointer move changes, about its height

struct Screen {
    Frame* frame = new Frame;
    std::vector<uint8_t> memory = std::vector<uint8_t>(FRAME_WIDTH * FRAME_HEIGHT, 3);
    uint8_t dac[256 * 3];
    Screen() {
        for (int i = 0; i < 256 * 3; ++i) dac[i] = static_cast<uint8_t>(i % 64);
        update_frame(*frame, memory.data(), FRAME_WIDTH, dac);
    }
};

// Changes width pixels of rows first to first + count - 1 of display memory,
// differently each time, then brings the frame up to date.
void register_update(const char* name, int first, int count, int width) {
    benchmark::RegisterBenchmark(name, [first, count, width](benchmark::State& state) {
        Screen screen;
        uint8_t value = 0;
        for (auto _ : state) {
            ++value;
            for (int row = first; row < first + count; ++row)
                std::memset(&screen.memory[std::size_t(row) * FRAME_WIDTH + FRAME_WIDTH - width],
                            value, std::size_t(width));
            FrameChanges changes =
                update_frame(*screen.frame, screen.memory.data(), FRAME_WIDTH, screen.dac);
            benchmark::DoNotOptimize(changes);
        }
        delete screen.frame;
    });
}

}  // namespace

void register_frame_benchmarks() {
    register_update("frame/pointer move", 200, POINTER_ROWS, 16);
    register_update("frame/no change", 0, 0, 0);
    register_update("frame/every row", 0, FRAME_HEIGHT, FRAME_WIDTH);
}

void print_frame_figures() {
    print_section("The desktop backend's frame, brought up to date before a present");
    double every = median_ns("frame/every row");
    for (const char* name : {"frame/pointer move", "frame/no change"}) {
        double time = median_ns(name);
        const char* figure = std::strcmp(name, "frame/no change") == 0
                                 ? "frame update, nothing changed (the comparison alone)"
                                 : "frame update after a pointer move (a 16 × 20 box)";
        print_figure({figure, format_duration(time), "every pixel converted", format_duration(every),
                      time / every, Target{}});
    }
}

}  // namespace tarvolin
