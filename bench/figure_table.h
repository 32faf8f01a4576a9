// The one table the benchmark command prints: each line a figure of ours, the
// peer or limit it is measured against in the same run, their ratio, and the
// target the ratio is held to, if any.
#pragma once

#include <string>

namespace tarvolin {

// Whether a ratio is held to a bound, and which way.
struct Target {
    enum Kind { NONE, AT_MOST, BELOW } kind = NONE;
    double bound = 0;
};

inline Target at_most(double bound) {
    return {Target::AT_MOST, bound};
}
inline Target below(double bound) {
    return {Target::BELOW, bound};
}

struct Figure {
    std::string name;      // what is measured
    std::string measured;  // its value, with its unit
    std::string against;   // the peer or limit
    std::string peer;      // the peer's value, with its unit
    double ratio;          // measured / peer
    Target target;
};

void print_table_header();
void print_figure(const Figure& figure);
// A row that names a section of the table.
void print_section(const std::string& title);

// A duration in nanoseconds with a readable unit: "812 ns", "41.3 µs", "2.05 ms".
std::string format_duration(double nanoseconds);
// A count with thousands separated: "307,200".
std::string format_count(double count);

}  // namespace tarvolin
