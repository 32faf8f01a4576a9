// Reading the system font, beside reading its bytes alone.
#pragma once

namespace tarvolin {

void register_font_benchmarks();
// Prints the section's lines of the table from the benchmarks' medians.
void print_font_figures();

}  // namespace tarvolin
