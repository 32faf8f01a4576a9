// The deal over every seed, and over the seed that takes the most attempts.
#pragma once

namespace tarvolin {

void register_deal_benchmarks();
// Prints the section's lines of the table from the benchmarks' medians.
void print_deal_figures();

}  // namespace tarvolin
