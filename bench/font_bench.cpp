// Reading the system font of the play folder (1.1 MB of BDF, the JIS X 0208
// set among it) into glyphs, as the start-up does, against reading the same
// file's bytes in one piece, the least any reader of it pays.
#include "bench/font_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <brimsett/widgets/font.h>

#include "bench/figure_table.h"
#include "bench/timings.h"

namespace tarvolin {
using namespace brimsett;

namespace {

const char* const FONT_PATH = TARVOLIN_PLAY_FOLDER "/brimsett.dat/system.bdf";

}  // namespace

void register_font_benchmarks() {
    benchmark::RegisterBenchmark("font/read", [](benchmark::State& state) {
        for (auto _ : state) {
            std::FILE* file = std::fopen(FONT_PATH, "r");
            Font* font = file != nullptr ? read_font(file) : nullptr;
            if (file != nullptr) std::fclose(file);
            if (font == nullptr) {
                state.SkipWithError("the font can't be read");
                break;
            }
            free_font(font);
        }
    });
    benchmark::RegisterBenchmark("font/bytes", [](benchmark::State& state) {
        std::vector<char> bytes(1 << 22);
        for (auto _ : state) {
            std::FILE* file = std::fopen(FONT_PATH, "r");
            if (file == nullptr) {
                state.SkipWithError("the font can't be opened");
                break;
            }
            benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
            std::fclose(file);
        }
    });
}

void print_font_figures() {
    print_section("The system font, read at start-up");
    double read = median_ns("font/read"), bytes = median_ns("font/bytes");
    print_figure({"reading the font into glyphs", format_duration(read),
                  "reading its bytes in one piece", format_duration(bytes), read / bytes,
                  Target{}});
}

}  // namespace tarvolin
