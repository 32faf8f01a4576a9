// The desktop backend's picture: bringing its frame up to date with display
// memory after a small change, after none, and after a change of everything.
#pragma once

namespace tarvolin {

void register_frame_benchmarks();
// Prints the section's lines of the table from the benchmarks' medians.
void print_frame_figures();

}  // namespace tarvolin
