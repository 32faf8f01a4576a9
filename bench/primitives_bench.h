// The raw primitives against memset, memcpy and SDL2's 8-bit blitters.
#pragma once

namespace tarvolin {

void register_primitive_benchmarks();
// Prints the section's lines of the table from the benchmarks' medians.
void print_primitive_figures();

}  // namespace tarvolin
