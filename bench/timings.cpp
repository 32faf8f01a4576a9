#include "bench/timings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tarvolin {

namespace {

std::map<std::string, double> medians;

double to_nanoseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return time;
        case benchmark::kMicrosecond:
            return time * 1e3;
        case benchmark::kMillisecond:
            return time * 1e6;
        case benchmark::kSecond:
            return time * 1e9;
    }
    return time;
}

// Keeps the medians and shows each as it comes, on standard error, so that
// standard output holds the table alone.
class MedianCollector : public benchmark::BenchmarkReporter {
   public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            if (run.error_occurred) continue;
            double time = to_nanoseconds(run.GetAdjustedRealTime(), run.time_unit);
            // Under the name it was registered with, without the
            // iteration count that a fixed one adds.
            medians[run.run_name.function_name] = time;
            std::fprintf(stderr, "  %-40s %12.0f ns\n", run.run_name.function_name.c_str(), time);
        }
    }
};

}  // namespace

void run_benchmarks(int argc, char** argv) {
    // Five repetitions of at least 50 ms each; the median stands for the
    // benchmark, so that one disturbed repetition on a shared machine moves
    // nothing. The command line can say otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string min_time = "--benchmark_min_time=0.05";
    arguments.insert(arguments.begin() + 1, {repetitions.data(), min_time.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
}

double median_ns(const std::string& name) {
    auto found = medians.find(name);
    return found == medians.end() ? std::nan("") : found->second;
}

}  // namespace tarvolin
