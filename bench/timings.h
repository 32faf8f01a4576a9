// Running the registered benchmarks and reading back what they measured.
#pragma once

#include <string>

namespace tarvolin {

// Runs every registered benchmark (or those the command line's
// --benchmark_filter names), each repeated, and keeps the median of the
// repetitions. Progress goes to standard error.
void run_benchmarks(int argc, char** argv);
// The median real time of one iteration of the named benchmark, in
// nanoseconds; NaN when it didn't run.
double median_ns(const std::string& name);

}  // namespace tarvolin
