// The in-process benchmarks: primitives, the deal, the desktop backend's frame,
// the font and the repaint. Prints its
// part of the table of figures on standard output; the desktop figures come
// from the Xvfb driver (bench/desktop/).
#include <cstdio>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>

#include "bench/deal_bench.h"
#include "bench/figure_table.h"
#include "bench/font_bench.h"
#include "bench/frame_bench.h"
#include "bench/primitives_bench.h"
#include "bench/repaint_bench.h"
#include "bench/timings.h"

using namespace brimsett;
using namespace tarvolin;

int main(int argc, char** argv) {
    install_machine(fake_machine());
    register_primitive_benchmarks();
    register_deal_benchmarks();
    register_frame_benchmarks();
    register_font_benchmarks();
    run_benchmarks(argc, argv);
    print_table_header();
    print_primitive_figures();
    print_deal_figures();
    print_frame_figures();
    print_font_figures();
    print_repaint_figures();
    return 0;
}
